/*
 * Turns a wrapped libxml2 node into a line number and a path for messages, reading both from
 * libxml2 without changing the tree.
 */
#include "dom/reperes.h"

#include <libxml/tree.h>

namespace dom {

int ligneDe(const Node& noeud)
{
    xmlNode* n = noeud.raw();
    if (n && n->type == XML_ATTRIBUTE_NODE)
        n = n->parent;
    if (!n)
        return 0;
    const long ligne = xmlGetLineNo(n);
    return ligne > 0 ? int(ligne) : 0;
}

QString cheminDe(const Node& noeud)
{
    if (!noeud)
        return {};
    xmlChar* chemin = xmlGetNodePath(noeud.raw());
    const QString texte = QString::fromUtf8(reinterpret_cast<const char*>(chemin));
    // xmlGetNodePath allocates the path, so it is freed once copied into the QString.
    xmlFree(chemin);
    return texte;
}

}  // namespace dom
