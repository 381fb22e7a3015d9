// Arbitrary strings as field paths and "nodes" patterns: resolved directly on
// a record, then used as a panel's pattern and a field's path.

#include "hote_fuzz.h"

#include "engine/chemin.h"

#include <cstddef>
#include <cstdint>

namespace {

using namespace ombel;

// The attribute value that gives back `texte` once parsed.
QByteArray enAttribut(const QString& texte)
{
    return texte.toHtmlEscaped().replace(u'\n', QStringLiteral("&#10;")).replace(u'\t', QStringLiteral("&#9;"))
        .replace(u'\r', QStringLiteral("&#13;")).toUtf8();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialiser(argc, argv);
    return 0;
}

// The first line is the pattern of the panel's records, the second the path of
// its field.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* octets, size_t taille)
{
    const QString texte = QString::fromUtf8(reinterpret_cast<const char*>(octets), qsizetype(taille));
    const qsizetype coupure = texte.indexOf(u'\n');
    const QString motif = coupure < 0 ? texte : texte.left(coupure);
    const QString chemin = coupure < 0 ? QStringLiteral("nom") : texte.mid(coupure + 1);

    const dom::DocumentPtr donnees = dom::chargerTexte(fuzz::kDonnees, fuzz::dossier().filePath(QStringLiteral("d.xml")));
    const dom::Node fiche = donnees->documentElement().firstChild();
    for (const QString& essai : {motif, chemin}) {
        executerProtege([&] { donnees->selectNodes(essai); });
        executerProtege([&] { ResoudreChemin(essai, fiche); });
        executerProtege([&] { ResoudreChemin(essai, donnees->node()); });
    }

    const QByteArray interface = "<OMBEL><PANEL name=\"default\" title=\"T\" nodes=\"" + enAttribut(motif)
                                 + "\" navigation=\"yes\" crd=\"yes\"><EDIT node=\"" + enAttribut(chemin)
                                 + "\" caption=\"C\"/><LISTBOX node=\"" + enAttribut(chemin)
                                 + "\" caption=\"L\" subpanel=\"default\"/></PANEL></OMBEL>";
    dom::DocumentPtr ui;
    try {
        ui = dom::chargerTexte(interface, fuzz::dossier().filePath(QStringLiteral("ui.xml")));
    } catch (const Erreur&) {
        return 0;
    }
    fuzz::HoteFuzz hote(donnees, ui);
    if (hote.afficher(QStringLiteral("default"), false) && hote.courant->Noeud()) {
        executerProtege([&] { hote.courant->Suivant(); });
        executerProtege([&] { hote.courant->Ajouter(); });
        executerProtege([&] { hote.courant->Valider(); });
    }
    return 0;
}
