/*
 * Checks every path a UI description gives, as the program would use it. Each panel's nodes
 * pattern is parsed as XPath and tested for what on-demand creation and Ajouter would make of it.
 * Each field's node path gets the same tests. Panels seen only as list sub-panels skip the pattern
 * checks, since the entry is given to them directly. Only the first panel of each name is checked.
 */
#include "engine/verification/chemins.h"

#include "dom/noms.h"
#include "dom/xpath.h"
#include "engine/chemin.h"
#include "engine/verification/carte.h"

namespace ombel::verification {

namespace {

QString Ecrit(const QString& attribut, const QString& valeur)
{
    return QStringLiteral("%1=\"%2\"").arg(attribut, valeur);
}

bool ExpressionCorrecte(const dom::Node& element, const QString& attribut, const QString& chemin,
                        Signaleur& signaleur)
{
    try {
        // Parsed against the element's own node, so the path is checked in the same context it has
        // in the document.
        dom::xpath::verifier(chemin, element.raw());
        return true;
    } catch (const dom::ErreurDom& e) {
        signaleur.erreur(element, QStringLiteral("%1 : %2").arg(Ecrit(attribut, chemin), e.message()));
        return false;
    }
}

// What creation on demand would do with this path when it selects nothing.
void VerifierCreation(const dom::Node& element, const QString& attribut, const QString& chemin,
                      Signaleur& signaleur)
{
    // CouperChemin splits the path into the rest and its last step; creation needs both to be
    // usable.
    const CheminCoupe coupe = CouperChemin(chemin);
    if (!EtapeCreable(coupe.dernier))
        signaleur.erreur(element, QStringLiteral("%1 : s'il ne désigne rien, ce chemin ne peut pas être créé : "
                                                 "sa dernière étape \"%2\" n'est ni un nom d'élément ni un "
                                                 "attribut (@nom)")
                                      .arg(Ecrit(attribut, chemin), coupe.dernier));
    else if (coupe.parent == QLatin1String("/"))
        signaleur.erreur(element, QStringLiteral("%1 : s'il ne désigne rien, ce chemin ne peut pas être créé : "
                                                 "il faudrait un second élément racine")
                                      .arg(Ecrit(attribut, chemin)));
}

// Ajouter appends an element named by the pattern's last step to what the
// rest selects in the document, whatever the panel's record is relative to.
void VerifierAjout(const dom::Node& panneau, const QString& motif, Signaleur& signaleur)
{
    const CheminCoupe coupe = CouperChemin(motif);
    // The three checks are exclusive: only the first problem found is reported.
    if (motif.startsWith(u'.'))
        signaleur.erreur(panneau, QStringLiteral("crd=\"yes\" avec nodes=\"%1\" : Ajouter ne suit pas un motif "
                                                 "relatif, il chercherait le parent des enregistrements depuis "
                                                 "la racine du document")
                                      .arg(motif));
    else if (!motif.contains(u'/'))
        signaleur.erreur(panneau, QStringLiteral("crd=\"yes\" avec nodes=\"%1\" : Ajouter a besoin d'un motif "
                                                 "parent/enregistrement pour savoir où ajouter")
                                      .arg(motif));
    else if (!dom::estNomXml(coupe.dernier))
        signaleur.erreur(panneau, QStringLiteral("crd=\"yes\" avec nodes=\"%1\" : Ajouter crée un élément nommé "
                                                 "\"%2\", qui n'est pas un nom d'élément")
                                      .arg(motif, coupe.dernier));
}

void VerifierMotif(const dom::Node& panneau, Signaleur& signaleur)
{
    const dom::Node attribut = panneau.getNamedItem(QStringLiteral("nodes"));
    if (!attribut)
        return;
    const QString motif = attribut.text();
    const bool defaut = NomDe(panneau) == QLatin1String("default");
    // An empty pattern is reported only when the panel has fields that would stay empty.
    if (motif.isEmpty()) {
        if (!ChampsDe(panneau).empty())
            signaleur.attention(panneau, QStringLiteral("nodes=\"\" : le volet n'a pas d'enregistrement, ses champs "
                                                        "resteront vides"));
        return;
    }
    if (defaut && motif.startsWith(u'.'))
        signaleur.erreur(panneau, QStringLiteral("nodes=\"%1\" sur le volet \"default\" : un motif commençant par "
                                                 "\".\" part du volet précédent, et au démarrage il n'y en a pas")
                                      .arg(motif));
    // Runs before the syntax check, so a bad crd pattern may give both an Ajouter error and an
    // XPath error.
    if (LireAttribut(panneau, QStringLiteral("crd")) == QLatin1String("yes"))
        VerifierAjout(panneau, motif, signaleur);
    // "." is the previous panel's record itself: nothing to parse or create.
    if (motif == QLatin1String(".") || !ExpressionCorrecte(panneau, QStringLiteral("nodes"), motif, signaleur))
        return;
    VerifierCreation(panneau, QStringLiteral("nodes"), motif, signaleur);
}

void VerifierCheminListe(const dom::Node& champ, const QString& chemin, Signaleur& signaleur)
{
    // A list field's path is also the name of the entries it adds, so only a plain element name
    // passes.
    if (!dom::estNomXml(chemin))
        signaleur.erreur(champ, QStringLiteral("node=\"%1\" : les entrées que la liste ajoute portent ce nom, qui "
                                               "doit être un simple nom d'élément")
                                    .arg(chemin));
}

void VerifierCheminChamp(const dom::Node& champ, bool ajout, Signaleur& signaleur)
{
    const dom::Node attribut = champ.getNamedItem(QStringLiteral("node"));
    if (!attribut)
        return;
    const QString chemin = attribut.text();
    // Returns here because XPath parsing and creation checks mean nothing for an empty path.
    if (chemin.isEmpty()) {
        signaleur.erreur(champ, QStringLiteral("node=\"\" : un chemin vide ne désigne rien et ne peut pas être "
                                               "créé ; le programme abandonnerait l'affichage sans message"));
        return;
    }
    if (!ExpressionCorrecte(champ, QStringLiteral("node"), chemin, signaleur))
        return;
    // A list path gets only the name check; it is not created on demand the way other fields are.
    if (champ.nodeName() == QLatin1String("LISTBOX")) {
        VerifierCheminListe(champ, chemin, signaleur);
        return;
    }
    if (chemin != QLatin1String("."))
        VerifierCreation(champ, QStringLiteral("node"), chemin, signaleur);
    // Ajouter names the new field after the path itself, uncut.
    if (ajout && EtapeCreable(CouperChemin(chemin).dernier) && !EtapeCreable(chemin))
        signaleur.erreur(champ, QStringLiteral("node=\"%1\" sur un volet crd=\"yes\" : Ajouter crée le champ sous "
                                               "ce nom entier, qui n'est ni un nom d'élément ni un attribut (@nom) ; "
                                               "le nouvel enregistrement resterait incomplet")
                                    .arg(chemin));
}

}  // namespace

bool EtapeCreable(const QString& etape)
{
    // "@id" is checked as "id", so an attribute step passes when its name would pass as an element
    // name.
    return dom::estNomXml(etape.startsWith(u'@') ? etape.mid(1) : etape);
}

void VerifierChemins(const dom::Document& interface, Signaleur& signaleur)
{
    const std::set<QString> parLien = VoletsParLien(interface);
    const std::set<QString> deListe = VoletsDeListe(interface);
    std::set<QString> vus;
    // Panels are taken in document order, so of two with one name the first is the one checked.
    for (const dom::Node& panneau : Panneaux(interface)) {
        const QString nom = NomDe(panneau);
        if (!vus.insert(nom).second)
            continue;  // never shown
        const bool sousVolet = SeulementSousVolet(nom, parLien, deListe);
        if (!sousVolet)
            VerifierMotif(panneau, signaleur);
        // A sub-panel-only panel is never given a new record by Ajouter, so its fields skip that
        // check.
        const bool ajout = !sousVolet && LireAttribut(panneau, QStringLiteral("crd")) == QLatin1String("yes");
        for (const dom::Node& champ : ChampsDe(panneau))
            VerifierCheminChamp(champ, ajout, signaleur);
    }
}

}  // namespace ombel::verification
