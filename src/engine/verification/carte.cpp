/*
 * Finds the panels of a UI description and which of them can be reached and how. Panneaux is the
 * list every check walks. VoletsParLien and VoletsDeListe gather names reached through links and
 * through list sub-panels, and SeulementSousVolet compares the two sets for one panel name.
 */
#include "engine/verification/carte.h"

#include "engine/chemin.h"
#include "engine/fabrique.h"

namespace ombel::verification {

dom::NodeList Panneaux(const dom::Document& interface)
{
    // Matches PANEL children of an OMBEL element anywhere in the document.
    return interface.selectNodes(QStringLiteral("//OMBEL/PANEL"));
}

QString NomDe(const dom::Node& panneau) { return LireAttribut(panneau, QStringLiteral("name")); }

dom::NodeList ChampsDe(const dom::Node& panneau)
{
    dom::NodeList champs;
    // Direct children only; LINK elements and text are left out.
    for (dom::Node enfant = panneau.firstChild(); enfant; enfant = enfant.nextSibling())
        if (enfant.isElement() && EstElementChamp(enfant.nodeName()))
            champs.push_back(enfant);
    return champs;
}

std::set<QString> VoletsParLien(const dom::Document& interface)
{
    // "default" is in the set even with no link to it, since it is the panel shown first.
    std::set<QString> noms{QStringLiteral("default")};
    for (const dom::Node& panneau : Panneaux(interface))
        for (const dom::Node& lien : LiensDe(panneau))
            if (const dom::Node dest = lien.getNamedItem(QStringLiteral("dest")))
                noms.insert(dest.text());
    return noms;
}

std::set<QString> VoletsDeListe(const dom::Document& interface)
{
    std::set<QString> noms;
    for (const dom::Node& panneau : Panneaux(interface))
        for (const dom::Node& champ : ChampsDe(panneau))
            if (const dom::Node sousVolet = champ.getNamedItem(QStringLiteral("subpanel"));
                sousVolet && champ.nodeName() == QLatin1String("LISTBOX"))
                noms.insert(sousVolet.text());
    return noms;
}

bool SeulementSousVolet(const QString& nom, const std::set<QString>& parLien, const std::set<QString>& deListe)
{
    // A panel both linked and used as a sub-panel is not counted here: its pattern is still
    // evaluated through the link.
    return deListe.count(nom) && !parLien.count(nom);
}

}  // namespace ombel::verification
