/*
 * Walks each PANEL of a UI description and reports what the program would read differently than
 * written. Fields are checked for their node, their caption in second place, unread attributes and
 * whole-number sizes; links are checked for dest and a caption in first place. Every other child
 * is reported as an empty row, and the navigation and crd flags are checked for near-miss
 * spellings of "yes". Errors mean the panel cannot be shown as meant; warnings mean something is
 * silently ignored.
 */
#include "engine/verification/attributs.h"

#include "engine/chemin.h"
#include "engine/conversions.h"
#include "engine/fabrique.h"
#include "engine/verification/carte.h"

#include <QStringList>

namespace ombel::verification {

namespace {

// Attribute names the program reads by name: one of them in second place cannot be the caption.
const QStringList kAttributsLus{QStringLiteral("node"),    QStringLiteral("width"),
                                QStringLiteral("height"),  QStringLiteral("items"),
                                QStringLiteral("columns"), QStringLiteral("subpanel")};

QString Ecrit(const dom::Node& attribut)
{
    // Writes the attribute as it would appear in the source, e.g. width="abc".
    return QStringLiteral("%1=\"%2\"").arg(attribut.nodeName(), attribut.text());
}

// The attributes a field element has beyond its path and its caption.
QStringList AttributsPropres(const QString& element)
{
    QStringList noms{QStringLiteral("node"), QStringLiteral("width"), QStringLiteral("height")};
    if (element == QLatin1String("RADIOGROUP"))
        noms << QStringLiteral("items") << QStringLiteral("columns");
    if (element == QLatin1String("LISTBOX"))
        noms << QStringLiteral("subpanel");
    return noms;
}

// `regle` names what the value is, with its verb: "la taille doit être comprise".
void VerifierEntier(const dom::Node& element, const QString& nom, int min, int max, const QString& regle,
                    Signaleur& signaleur)
{
    // An absent attribute is not an error here: only a present one is parsed.
    const dom::Node attribut = element.getNamedItem(nom);
    if (!attribut)
        return;
    int valeur = 0;
    try {
        valeur = EntierDepuisTexte(attribut.text());
    } catch (const Erreur& e) {
        signaleur.erreur(element, QStringLiteral("%1 : %2 ; le volet ne pourra pas s'afficher")
                                      .arg(Ecrit(attribut), e.message()));
        return;
    }
    // width="0" gives width="0" : la taille en pixels doit être comprise entre 1 et 5000.
    if (valeur < min || valeur > max)
        signaleur.erreur(element, QStringLiteral("%1 : %2 entre %3 et %4")
                                      .arg(Ecrit(attribut), regle)
                                      .arg(min)
                                      .arg(max));
}

// True when path and caption stand where the program reads them.
bool VerifierOrdreChamp(const dom::Node& champ, Signaleur& signaleur)
{
    const dom::NodeList attributs = champ.attributes();
    // Checked before front() below, which is then known to exist.
    if (!champ.getNamedItem(QStringLiteral("node"))) {
        signaleur.erreur(champ, QStringLiteral("le champ %1 n'a pas d'attribut node").arg(champ.nodeName()));
        return false;
    }
    if (attributs.front().nodeName() != QLatin1String("node")) {
        signaleur.erreur(champ, QStringLiteral("le premier attribut d'un champ doit être node, pas %1 : "
                                               "Ajouter le prendrait pour le chemin du champ")
                                    .arg(Ecrit(attributs.front())));
        return false;
    }
    // Each check returns at the first failure, so one badly ordered field yields a single error.
    if (attributs.size() < 2) {
        signaleur.erreur(champ, QStringLiteral("le champ %1 n'a pas de libellé : c'est son deuxième attribut")
                                    .arg(champ.nodeName()));
        return false;
    }
    if (kAttributsLus.contains(attributs[1].nodeName())) {
        signaleur.erreur(champ, QStringLiteral("le libellé d'un champ est son deuxième attribut : ici %1")
                                    .arg(Ecrit(attributs[1])));
        return false;
    }
    return true;
}

void VerifierChamp(const dom::Node& champ, Signaleur& signaleur)
{
    const dom::NodeList attributs = champ.attributes();
    const QStringList propres = AttributsPropres(champ.nodeName());
    // Out of order, the attribute left over is the misplaced one, not an unknown one.
    const bool enOrdre = VerifierOrdreChamp(champ, signaleur);
    // Starts at index 2: the node and the caption are already checked.
    for (size_t i = 2; enOrdre && i < attributs.size(); ++i)
        if (!propres.contains(attributs[i].nodeName()))
            signaleur.attention(champ, QStringLiteral("l'attribut %1 n'est pas lu par le programme dans un %2")
                                           .arg(attributs[i].nodeName(), champ.nodeName()));
    const QString pixels = QStringLiteral("la taille en pixels doit être comprise");
    VerifierEntier(champ, QStringLiteral("width"), kTailleMin, kTailleMax, pixels, signaleur);
    VerifierEntier(champ, QStringLiteral("height"), kTailleMin, kTailleMax, pixels, signaleur);
    // Only a radio group reads columns; on other fields it is already reported as unread above.
    if (champ.nodeName() == QLatin1String("RADIOGROUP"))
        VerifierEntier(champ, QStringLiteral("columns"), kColonnesMin, kColonnesMax,
                       QStringLiteral("le nombre de colonnes doit être compris"), signaleur);
}

void VerifierLien(const dom::Node& lien, Signaleur& signaleur)
{
    const dom::NodeList attributs = lien.attributes();
    // A missing dest is reported but the caption checks still run.
    if (!lien.getNamedItem(QStringLiteral("dest")))
        signaleur.erreur(lien, QStringLiteral("le lien n'a pas d'attribut dest"));
    // No attributes, or dest alone, means there is no caption to show.
    if (attributs.empty() || (attributs.size() == 1 && attributs.front().nodeName() == QLatin1String("dest"))) {
        signaleur.erreur(lien, QStringLiteral("le lien n'a pas de libellé : c'est son premier attribut"));
        return;
    }
    if (attributs.front().nodeName() == QLatin1String("dest")) {
        signaleur.erreur(lien, QStringLiteral("le libellé d'un lien est son premier attribut : ici %1")
                                   .arg(Ecrit(attributs.front())));
        return;
    }
    // Starts at 1 because the first attribute is the caption, whatever its name.
    for (size_t i = 1; i < attributs.size(); ++i)
        if (attributs[i].nodeName() != QLatin1String("dest"))
            signaleur.attention(lien, QStringLiteral("l'attribut %1 n'est pas lu par le programme dans un LINK")
                                          .arg(attributs[i].nodeName()));
}

QString RangeeVide(const dom::Node& enfant)
{
    // Tested first: an element not recognised as a field or a LINK lands here.
    if (enfant.isElement())
        return QStringLiteral("l'élément %1 n'est pas un champ : le volet l'affiche comme une rangée vide")
            .arg(enfant.nodeName());
    // Blanks between elements are dropped, unless the panel also holds text.
    if (enfant.isText() && enfant.text().trimmed().isEmpty())
        return QStringLiteral("parce que ce volet contient du texte, ce blanc entre deux éléments s'affiche aussi "
                              "comme une rangée vide");
    if (enfant.isText())
        return QStringLiteral("du texte dans un volet s'affiche comme une rangée vide");
    // Any other kind of node falls through to the last message, named by its nodeName.
    if (enfant.nodeName() == QLatin1String("#comment"))
        return QStringLiteral("un commentaire dans un volet s'affiche comme une rangée vide");
    return QStringLiteral("ce nœud (%1) s'affiche comme une rangée vide").arg(enfant.nodeName());
}

void VerifierEnfants(const dom::Node& panneau, Signaleur& signaleur)
{
    // Children are taken in document order, text and comments included, since each one takes a
    // row.
    for (dom::Node enfant = panneau.firstChild(); enfant; enfant = enfant.nextSibling()) {
        const QString nom = enfant.nodeName();
        if (enfant.isElement() && EstElementChamp(nom))
            VerifierChamp(enfant, signaleur);
        else if (enfant.isElement() && nom == QLatin1String("LINK"))
            VerifierLien(enfant, signaleur);
        else
            signaleur.attention(enfant, RangeeVide(enfant));
    }
}

void VerifierOuiNon(const dom::Node& panneau, const QString& nom, Signaleur& signaleur)
{
    const dom::Node attribut = panneau.getNamedItem(nom);
    // A missing attribute or one written exactly "yes" is fine.
    if (!attribut || attribut.text() == QLatin1String("yes"))
        return;
    // Only near misses such as " Yes" or "YES" are reported; any other value is taken as no
    // without a message.
    if (attribut.text().trimmed().compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
        signaleur.attention(panneau, QStringLiteral("%1 : seule la valeur \"yes\", écrite ainsi, est comprise ; "
                                                    "celle-ci vaut non")
                                         .arg(Ecrit(attribut)));
}

void VerifierPanneau(const dom::Node& panneau, Signaleur& signaleur)
{
    // Each missing attribute gives its own error, naming the panel when it has a name.
    for (const char* requis : {"name", "title", "nodes"})
        if (!panneau.getNamedItem(QLatin1String(requis)))
            signaleur.erreur(panneau, QStringLiteral("le volet%1 n'a pas d'attribut %2")
                                          .arg(panneau.getNamedItem(QStringLiteral("name"))
                                                   ? QStringLiteral(" \"%1\"").arg(NomDe(panneau))
                                                   : QString(),
                                               QLatin1String(requis)));
    VerifierOuiNon(panneau, QStringLiteral("navigation"), signaleur);
    VerifierOuiNon(panneau, QStringLiteral("crd"), signaleur);
    VerifierEnfants(panneau, signaleur);
}

}  // namespace

void VerifierAttributs(const dom::Document& interface, Signaleur& signaleur)
{
    // Panels outside //OMBEL/PANEL are never looked at, since the program does not find them.
    for (const dom::Node& panneau : Panneaux(interface))
        VerifierPanneau(panneau, signaleur);
}

}  // namespace ombel::verification
