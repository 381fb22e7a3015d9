/*
 * Checks the panels as a graph. PremiersParNom keeps the first panel of each name and reports
 * later ones. VerifierDestinations reports every link dest or list subpanel that names no panel.
 * If "default" exists, Atteints runs a breadth-first search from it over those exits. Every kept
 * panel it does not reach gets a warning. Without "default", one error is reported and the
 * reachability check is skipped.
 */
#include "engine/verification/volets.h"

#include "dom/reperes.h"
#include "engine/chemin.h"
#include "engine/verification/carte.h"

#include <deque>
#include <map>
#include <set>

namespace ombel::verification {

namespace {

const QString kDefaut = QStringLiteral("default");

// Where a panel leads: its links' dest and its lists' subpanel.
std::vector<std::pair<dom::Node, QString>> Sorties(const dom::Node& panneau)
{
    // Links with a dest come first, then list sub-panels; a subpanel attribute on any field other
    // than LISTBOX is not an exit.
    std::vector<std::pair<dom::Node, QString>> sorties;
    for (const dom::Node& lien : LiensDe(panneau))
        if (const dom::Node dest = lien.getNamedItem(QStringLiteral("dest")))
            sorties.emplace_back(lien, dest.text());
    for (const dom::Node& champ : ChampsDe(panneau))
        if (const dom::Node sousVolet = champ.getNamedItem(QStringLiteral("subpanel"));
            sousVolet && champ.nodeName() == QLatin1String("LISTBOX"))
            sorties.emplace_back(champ, sousVolet.text());
    return sorties;
}

void VerifierDestinations(const dom::Document& interface, Signaleur& signaleur)
{
    for (const dom::Node& panneau : Panneaux(interface))
        for (const auto& [element, nom] : Sorties(panneau))
            if (!TrouverPanneau(interface, nom))
                signaleur.erreur(element, (element.nodeName() == QLatin1String("LINK")
                                               ? QStringLiteral("le lien mène au volet \"%1\", qui n'existe pas")
                                               : QStringLiteral("la liste ouvre le volet \"%1\", qui n'existe pas"))
                                              .arg(nom));
}

// The first panel of each name; the others are reported and never shown.
std::map<QString, dom::Node> PremiersParNom(const dom::Document& interface, Signaleur& signaleur)
{
    std::map<QString, dom::Node> premiers;
    for (const dom::Node& panneau : Panneaux(interface)) {
        // Panels without a name attribute are neither kept nor reported as duplicates.
        if (!panneau.getNamedItem(QStringLiteral("name")))
            continue;
        // On a collision, place points at the panel kept first, whose name and line go into the
        // message.
        const auto [place, nouveau] = premiers.emplace(NomDe(panneau), panneau);
        if (!nouveau)
            signaleur.erreur(panneau, QStringLiteral("un volet \"%1\" existe déjà ligne %2 : celui-ci ne sera "
                                                     "jamais affiché")
                                          .arg(place->first)
                                          .arg(dom::ligneDe(place->second)));
    }
    return premiers;
}

std::set<QString> Atteints(const std::map<QString, dom::Node>& premiers)
{
    // A name is marked reached when first met, even when no panel has it. find then fails and the
    // search moves on. Only the exits of the first panel of each name are followed.
    std::set<QString> atteints{kDefaut};
    std::deque<QString> aVoir{kDefaut};
    while (!aVoir.empty()) {
        const auto place = premiers.find(aVoir.front());
        aVoir.pop_front();
        if (place == premiers.end())
            continue;
        for (const auto& sortie : Sorties(place->second))
            if (atteints.insert(sortie.second).second)
                aVoir.push_back(sortie.second);
    }
    return atteints;
}

dom::Node ElementOmbel(const dom::Document& interface)
{
    // The error is reported at the first OMBEL element anywhere in the document, or at the root
    // element if there is none.
    const dom::Node ombel = interface.selectSingleNode(QStringLiteral("//OMBEL"));
    return ombel ? ombel : interface.documentElement();
}

}  // namespace

void VerifierVolets(const dom::Document& interface, Signaleur& signaleur)
{
    const std::map<QString, dom::Node> premiers = PremiersParNom(interface, signaleur);
    VerifierDestinations(interface, signaleur);
    if (!premiers.count(kDefaut)) {
        signaleur.erreur(ElementOmbel(interface),
                         QStringLiteral("aucun volet ne s'appelle \"default\" : au démarrage le programme dirait "
                                        "« Le volet \"default\" n'existe pas » et s'arrêterait"));
        // Without "default" every panel would count as unreachable, so no warnings are added.
        return;
    }
    const std::set<QString> atteints = Atteints(premiers);
    // Only named panels kept by PremiersParNom are checked, so unnamed panels and duplicates never
    // get this warning.
    for (const auto& [nom, panneau] : premiers)
        if (!atteints.count(nom))
            signaleur.attention(panneau, QStringLiteral("le volet \"%1\" n'est accessible depuis \"default\" par "
                                                        "aucun lien ni aucune liste")
                                             .arg(nom));
}

}  // namespace ombel::verification
