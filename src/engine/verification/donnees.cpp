/*
 * Replays what the program would show for a data document. Promenade starts at the "default" panel
 * and picks its records through the "nodes" pattern. It resolves each field's "node" path against
 * the record, using the program's own lookup and creation, and follows links and list sub-panels
 * recursively. pile_ stops cycles, and the two seen-sets stop repeated visits. Findings are merged
 * in releves_ by element line, severity and message, across every record where they occur. They
 * reach the Signaleur only in rendre, so parcourir must run first. VerifierDeclaration separately
 * checks that the data document's declaration names the checked UI description.
 */
#include "engine/verification/donnees.h"

#include "core/rapport.h"
#include "dom/reperes.h"
#include "engine/chemin.h"
#include "engine/declaration.h"
#include "engine/verification/carte.h"

#include <QDir>
#include <QFileInfo>

#include <map>
#include <set>
#include <tuple>

namespace ombel::verification {

namespace {

// The order matters: "\r\r" must become ". " before single CR and LF become spaces. For example,
// "A\r\rB\nC" gives "A. B C"; the other order would leave two spaces.
QString SurUneLigne(QString message)
{
    message.replace(QLatin1String("\r\r"), QLatin1String(". "));
    message.replace(u'\r', u' ').replace(u'\n', u' ');
    return message;
}

// Boxes the program would show are kept here instead, for as long as it lives.
class BoitesRetenues {
public:
    // The handler keeps only the first text, so a message shows the box that caused the give-up,
    // not later ones.
    BoitesRetenues()
    {
        remplacerAfficheurErreur([this](const QString& texte) {
            if (premiere_.isEmpty())
                premiere_ = texte;
        });
    }
    // The destructor passes an empty handler, so the replacement lasts only as long as this
    // object.
    ~BoitesRetenues() { remplacerAfficheurErreur({}); }
    // Copying is deleted because the installed lambda captures this: a copy would read a premiere_
    // that the handler never fills.
    BoitesRetenues(const BoitesRetenues&) = delete;
    BoitesRetenues& operator=(const BoitesRetenues&) = delete;
    const QString& premiere() const { return premiere_; }

private:
    QString premiere_;
};

// One finding of the walk, gathered over all the records where it occurs.
struct Releve {
    // The UI description element the finding is reported at; its line is part of the merge key.
    dom::Node element;
    Gravite gravite;
    QString message;
    // The data path of the first record where the finding occurred; later occurrences only raise
    // fois.
    QString premierLieu;
    int fois = 0;
};

class Promenade {
public:
    Promenade(const dom::Document& interface, const dom::Document& donnees, const Parcours& parcours)
        : interface_(interface), donnees_(donnees), parcours_(parcours)
    {
    }

    void parcourir();
    void rendre(Signaleur& signaleur) const;

private:
    void visiterVolet(const QString& nom, const dom::Node& precedent);
    void visiterEnregistrement(const dom::Node& panneau, const dom::Node& enregistrement, bool principal);
    void visiterListe(const dom::Node& champ, const dom::Node& enregistrement);
    dom::NodeList enregistrements(const dom::Node& panneau, const dom::Node& precedent);
    dom::Node choisir(const dom::Node& panneau, const dom::Node& precedent);
    dom::Node resoudre(const dom::Node& element, const QString& attribut, const dom::Node& contexte);
    void relever(const dom::Node& element, Gravite gravite, const QString& message, const dom::Node& lieu);

    const dom::Document& interface_;
    const dom::Document& donnees_;
    const Parcours& parcours_;
    // Keyed by panel name and preceding record, with nullptr for a panel whose pattern is
    // absolute, so such a panel is walked once whatever leads to it.
    std::set<std::pair<QString, _xmlNode*>> voletsVus_;
    // Each pair of panel name and record is visited once, even when reached by several links.
    std::set<std::pair<QString, _xmlNode*>> enregistrementsVus_;
    // Names of the panels being visited now. A link or list back to one of them is not followed,
    // which stops cycles.
    std::vector<QString> pile_;
    // Being a std::map, releves_ lets rendre report in order of line, then severity, then message.
    std::map<std::tuple<int, int, QString>, Releve> releves_;
};

void Promenade::relever(const dom::Node& element, Gravite gravite, const QString& message, const dom::Node& lieu)
{
    Releve& releve = releves_[{dom::ligneDe(element), int(gravite), message}];
    // The first occurrence fills the whole entry with fois set back to 1, overwriting the
    // incremented default; later ones only count. Three records with the same problem give fois 3
    // and the first record's path.
    if (releve.fois++ == 0)
        releve = {element, gravite, message, dom::cheminDe(lieu), 1};
}

void Promenade::rendre(Signaleur& signaleur) const
{
    for (const auto& [cle, releve] : releves_) {
        // fois 1 gives " (dans <path>)"; fois 3 gives " (dans 3 enregistrements, dont <path>)",
        // naming only the first record.
        const QString ou = releve.fois == 1 ? QStringLiteral(" (dans %1)").arg(releve.premierLieu)
                                            : QStringLiteral(" (dans %1 enregistrements, dont %2)")
                                                  .arg(releve.fois)
                                                  .arg(releve.premierLieu);
        if (releve.gravite == Gravite::Erreur)
            signaleur.erreur(releve.element, releve.message + ou);
        else
            signaleur.attention(releve.element, releve.message + ou);
    }
}

// The program's own resolution, with its boxes kept aside: the node the path
// selects, or the one it would create; null when it would give up.
dom::Node Promenade::resoudre(const dom::Node& element, const QString& attribut, const dom::Node& contexte)
{
    const QString chemin = LireAttribut(element, attribut);
    const QString ecrit = QStringLiteral("%1=\"%2\"").arg(attribut, chemin);
    // Constructed before the try so it is still alive in the Abandon handler, where premiere()
    // tells which box the program would have shown.
    BoitesRetenues boites;
    try {
        // A node that already exists is returned with no finding.
        if (const dom::Node trouve = contexte.selectSingleNode(chemin, element))
            return trouve;
        // The creation happens in the in-memory data document, so later fields and records see the
        // created node and report nothing more for it.
        const dom::Node cree = ResoudreChemin(chemin, contexte, element);
        relever(element, Gravite::Attention,
                QStringLiteral("%1 ne désigne rien : le programme créera ce nœud à l'affichage").arg(ecrit),
                contexte);
        return cree;
    } catch (const Abandon&) {
        relever(element, Gravite::Erreur,
                boites.premiere().isEmpty()
                    ? QStringLiteral("%1 ne désigne rien et ne peut pas être créé : le programme abandonnerait "
                                     "sans message")
                          .arg(ecrit)
                    : QStringLiteral("%1 ne désigne rien et ne peut pas être créé : le programme dirait « %2 » "
                                     "et abandonnerait")
                          .arg(ecrit, SurUneLigne(boites.premiere())),
                contexte);
    } catch (const Erreur& e) {
        relever(element, Gravite::Erreur,
                QStringLiteral("%1 : le programme dirait « %2 »").arg(ecrit, SurUneLigne(e.message())), contexte);
    }
    // Both failure paths end here with a null node after recording an error.
    return {};
}

dom::Node Promenade::choisir(const dom::Node& panneau, const dom::Node& precedent)
{
    // An empty pattern gives no record. A pattern not starting with "." is resolved from the
    // document node. A relative one needs a preceding record: without one it gives null, and "."
    // gives that record itself with no lookup.
    const QString motif = LireAttribut(panneau, QStringLiteral("nodes"));
    if (motif.isEmpty())
        return {};
    if (!motif.startsWith(u'.'))
        return resoudre(panneau, QStringLiteral("nodes"), donnees_.node());
    if (!precedent || motif == QLatin1String("."))
        return precedent;
    return resoudre(panneau, QStringLiteral("nodes"), precedent);
}

// The first record, and with `tout` the records navigation reaches from it.
dom::NodeList Promenade::enregistrements(const dom::Node& panneau, const dom::Node& precedent)
{
    const dom::Node premier = choisir(panneau, precedent);
    if (!premier)
        return {};
    dom::NodeList liste{premier};
    // Without tout, or without navigation="yes", only the first record is shown.
    if (!parcours_.tout || LireAttribut(panneau, QStringLiteral("navigation")) != QLatin1String("yes"))
        return liste;
    // Earlier same-named siblings are added nearest first, then later ones. With r1 r2 r3 r4 and
    // r3 first, the list is r3, r2, r1, r4.
    for (dom::Node n = premier.previousSibling(); n && n.nodeName() == premier.nodeName(); n = n.previousSibling())
        liste.push_back(n);
    for (dom::Node n = premier.nextSibling(); n && n.nodeName() == premier.nodeName(); n = n.nextSibling())
        liste.push_back(n);
    return liste;
}

void Promenade::visiterVolet(const QString& nom, const dom::Node& precedent)
{
    const dom::Node panneau = TrouverPanneau(interface_, nom);
    // A missing panel is skipped here, since VerifierVolets reports it; a panel already on pile_
    // is a cycle.
    if (!panneau || std::find(pile_.begin(), pile_.end(), nom) != pile_.end())
        return;
    // A pattern that does not begin with "." gives the same record whatever
    // panel leads to it.
    const bool relatif = LireAttribut(panneau, QStringLiteral("nodes")).startsWith(u'.');
    // A relative pattern is walked once per preceding record, because each may select different
    // records.
    if (!voletsVus_.insert({nom, relatif ? precedent.raw() : nullptr}).second)
        return;
    for (const dom::Node& enregistrement : enregistrements(panneau, precedent))
        visiterEnregistrement(panneau, enregistrement, true);
}

void Promenade::visiterEnregistrement(const dom::Node& panneau, const dom::Node& enregistrement, bool principal)
{
    const QString nom = NomDe(panneau);
    if (!enregistrementsVus_.insert({nom, enregistrement.raw()}).second)
        return;
    // Pushed before the fields and links and popped at the end, so every nested visit sees this
    // panel as in progress.
    pile_.push_back(nom);
    for (const dom::Node& champ : ChampsDe(panneau)) {
        // LISTBOX fields go to visiterListe. Other fields are resolved only when they carry a
        // "node" attribute.
        if (champ.nodeName() == QLatin1String("LISTBOX"))
            visiterListe(champ, enregistrement);
        else if (champ.getNamedItem(QStringLiteral("node")))
            resoudre(champ, QStringLiteral("node"), enregistrement);
    }
    // A link in the sub-panel dialog is followed from the main window's panel,
    // not from the dialog's.
    if (principal)
        for (const dom::Node& lien : LiensDe(panneau))
            visiterVolet(LireAttribut(lien, QStringLiteral("dest")), enregistrement);
    pile_.pop_back();
}

// A list selects its entries and creates nothing; "Attributs..." shows its
// sub-panel on an entry.
void Promenade::visiterListe(const dom::Node& champ, const dom::Node& enregistrement)
{
    const QString chemin = LireAttribut(champ, QStringLiteral("node"));
    dom::NodeList entrees;
    try {
        // A path the program would refuse is reported, and no sub-panel is walked for this list.
        entrees = enregistrement.selectNodes(chemin, champ);
    } catch (const Erreur& e) {
        relever(champ, Gravite::Erreur,
                QStringLiteral("node=\"%1\" : le programme dirait « %2 »").arg(chemin, SurUneLigne(e.message())),
                enregistrement);
        return;
    }
    const dom::Node sousVolet = TrouverPanneau(interface_, LireAttribut(champ, QStringLiteral("subpanel")));
    // The sub-panel is walked only when the attribute is present, names an existing panel and that
    // panel is not already in progress.
    if (!sousVolet || !champ.getNamedItem(QStringLiteral("subpanel"))
        || std::find(pile_.begin(), pile_.end(), NomDe(sousVolet)) != pile_.end())
        return;
    for (const dom::Node& entree : entrees) {
        // The sub-panel's own links are not followed (principal false), since the program follows
        // them from the main window's panel.
        visiterEnregistrement(sousVolet, entree, false);
        // Without tout, only the first entry opens the sub-panel; an empty selection opens
        // nothing.
        if (!parcours_.tout)
            break;
    }
}

void Promenade::parcourir()
{
    // Without a "default" panel nothing is walked; VerifierVolets reports that absence.
    const dom::Node defaut = TrouverPanneau(interface_, QStringLiteral("default"));
    if (!defaut)
        return;
    // Marks "default" as seen under the key visiterVolet uses for an absolute pattern, so a link
    // back to it with such a pattern is not walked again.
    voletsVus_.insert({QStringLiteral("default"), nullptr});
    // No preceding record is passed, so a relative pattern on "default" selects nothing.
    const dom::NodeList liste = enregistrements(defaut, {});
    qint64 fait = 0;
    for (const dom::Node& enregistrement : liste) {
        visiterEnregistrement(defaut, enregistrement, true);
        // Progress counts only the records of "default"; everything reached from a record is done
        // within its step.
        if (parcours_.progression)
            parcours_.progression(++fait, qint64(liste.size()));
    }
}

}  // namespace

void VerifierDeclaration(const dom::Document& donnees, const QString& fichierDonnees,
                         const QString& fichierInterface, Signaleur& signaleur)
{
    Declaration declaration;
    try {
        declaration = LireDeclaration(donnees, fichierDonnees);
    } catch (const Erreur& e) {
        signaleur.erreurLigne(1, QStringLiteral("ouvert seul, le document ne trouverait pas sa description "
                                                "d'interface : %1")
                                     .arg(SurUneLigne(e.message())));
        return;
    }
    // The declared name is taken relative to the data file's directory.
    const QFileInfo declaree(QFileInfo(fichierDonnees).dir(), declaration.fichier);
    // Clamped to 1 so the finding always has a usable line, even when the declaration node gives
    // none.
    const int ligne = std::max(1, dom::ligneDe(declaration.noeud));
    if (!declaree.exists())
        signaleur.erreurLigne(ligne, QStringLiteral("la déclaration <?ombel %1?> désigne \"%2\", qui n'existe pas")
                                         .arg(declaration.fichier, QDir::cleanPath(declaree.filePath())));
    else if (declaree.canonicalFilePath() != QFileInfo(fichierInterface).canonicalFilePath())
        signaleur.erreurLigne(ligne, QStringLiteral("la déclaration <?ombel %1?> désigne \"%2\", pas la description "
                                                    "vérifiée \"%3\"")
                                         .arg(declaration.fichier, QDir::cleanPath(declaree.filePath()),
                                              fichierInterface));
}

void ParcourirVolets(const dom::Document& interface, const dom::Document& donnees, const Parcours& parcours,
                     Signaleur& signaleur)
{
    // parcourir must run before rendre, which reports through the given Signaleur; Verifier passes
    // the UI description's.
    Promenade promenade(interface, donnees, parcours);
    promenade.parcourir();
    promenade.rendre(signaleur);
}

}  // namespace ombel::verification
