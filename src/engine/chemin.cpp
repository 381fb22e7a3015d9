/*
 * Locates and reads the nodes that UI descriptions name. ResoudreChemin cuts a path at its last
 * slash and creates the missing final element or attribute under the node that the rest of the
 * path selects. TrouverPanneau and ComptePanneaux look over the PANEL elements under OMBEL.
 * LiensDe and LireAttribut read a panel's LINK children and its attributes. ComptePanneaux keeps
 * its count between calls, keyed on the document and its version.
 */
#include "engine/chemin.h"

#include "core/rapport.h"

namespace ombel {

CheminCoupe CouperChemin(const QString& chemin)
{
    // Example: "a/b/@id" cuts into parent "a/b" and last step "@id".
    const qsizetype barre = chemin.lastIndexOf(u'/');
    if (barre < 0)
        return {QString(), chemin};
    return {chemin.left(barre), chemin.mid(barre + 1)};
}

dom::Node ResoudreChemin(const QString& chemin, const dom::Node& contexte, const dom::Node& portee)
{
    const CheminCoupe coupe = CouperChemin(chemin);
    dom::Node parent = contexte;
    if (!coupe.parent.isEmpty()) {
        parent = contexte.selectSingleNode(coupe.parent, portee);
        if (!parent) {
            afficherErreur(QStringLiteral("La chaîne de sélection \"%1\" n'est pas valide !").arg(chemin));
            throw Abandon();
        }
    }
    // A path ending in "/", such as "a/", leaves the last step empty.
    if (coupe.dernier.isEmpty())
        throw Abandon();

    dom::Document* document = contexte.ownerDocument();
    if (coupe.dernier.startsWith(u'@')) {
        dom::Node attribut = document->createAttribute(coupe.dernier.mid(1), parent, portee);
        parent.setNamedItem(attribut);
        return attribut;
    }
    dom::Node element = document->createElement(coupe.dernier, parent, portee);
    parent.appendChild(element);
    return element;
}

dom::Node TrouverPanneau(const dom::Document& interface, const QString& nom)
{
    for (const dom::Node& panneau : interface.selectNodes(QStringLiteral("//OMBEL/PANEL"))) {
        const dom::Node attribut = panneau.getNamedItem(QStringLiteral("name"));
        if (attribut && attribut.text() == nom)
            return panneau;
    }
    return {};
}

bool ComptePanneaux::Plusieurs(const dom::DocumentPtr& interface)
{
    if (!interface)
        return false;
    // An expired document locks to null, so it never matches the non-null one asked about and the
    // panels are counted again.
    if (FInterface.lock() != interface || FVersion != interface->version()) {
        FPlusieurs = interface->selectNodes(QStringLiteral("//OMBEL/PANEL")).size() >= 2;
        FInterface = interface;
        FVersion = interface->version();
    }
    return FPlusieurs;
}

dom::NodeList LiensDe(const dom::Node& panneau)
{
    dom::NodeList liens;
    // Only direct children are looked at, so a LINK nested deeper is not returned.
    for (dom::Node enfant = panneau.firstChild(); enfant; enfant = enfant.nextSibling())
        if (enfant.isElement() && enfant.nodeName() == QLatin1String("LINK"))
            liens.push_back(enfant);
    return liens;
}

QString LireAttribut(const dom::Node& element, const QString& nom, const QString& defaut)
{
    const dom::Node attribut = element.getNamedItem(nom);
    return attribut ? attribut.text() : defaut;
}

}  // namespace ombel
