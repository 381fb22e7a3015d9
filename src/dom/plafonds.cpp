/*
 * Estimates, before a value is stored, the bytes libxml2 would write for the node holding it, and
 * refuses values that would take a start tag, comment, processing instruction or CDATA section
 * past kTailleLisibleMax. For an attribute, the whole start tag of its element is summed, with the
 * new value standing in for the attribute's current one; each character is counted at the most it
 * could take once escaped.
 */
#include "dom/plafonds.h"

#include "dom/node.h"

#include <libxml/tree.h>

namespace dom::detail {

namespace {

bool enUnicode(const xmlDoc* doc)
{
    // With no declared encoding the document is treated as Unicode.
    if (!doc || !doc->encoding)
        return true;
    const QByteArray encodage = QByteArray(reinterpret_cast<const char*>(doc->encoding)).toUpper();
    return encodage.startsWith("UTF-");
}

// The bytes an attribute value takes once written, at most: the characters
// libxml2 escapes take a reference, and outside Unicode so may any
// character beyond ASCII.
qsizetype tailleEcrite(const char* valeur, qsizetype longueur, bool unicode)
{
    qsizetype taille = 0;
    for (qsizetype i = 0; i < longueur; ++i) {
        const auto c = uchar(valeur[i]);
        if (c >= 0x80)
            taille += unicode ? 1 : ((c & 0xC0) == 0xC0 ? 10 : 0);
        else if (c == '<' || c == '>' || c == '&' || c == '"' || c == '\n' || c == '\r' || c == '\t')
            taille += 6;
        else
            taille += 1;
    }
    return taille;
}

qsizetype tailleAttribut(const xmlAttr* a, const QByteArray* remplacement, bool unicode)
{
    // Name, then space, "=" and two quotes, plus the prefix and its colon. Example: b="x<y" gives
    // 1 + 4 + (1 + 6 + 1) = 13.
    qsizetype taille = xmlStrlen(a->name) + 4 + (a->ns && a->ns->prefix ? xmlStrlen(a->ns->prefix) + 1 : 0);
    if (remplacement)
        return taille + tailleEcrite(remplacement->constData(), remplacement->size(), unicode);
    // The current value, entities resolved, freed once measured.
    xmlChar* valeur = xmlNodeListGetString(a->doc, a->children, 1);
    taille += tailleEcrite(reinterpret_cast<const char*>(valeur), xmlStrlen(valeur), unicode);
    xmlFree(valeur);
    return taille;
}

void verifierBaliseOuvrante(const xmlNode* attribut, const QByteArray& valeur)
{
    const xmlNode* element = attribut->parent;
    // An attribute not yet attached to an element has no start tag to outgrow.
    if (!element)
        return;
    const bool unicode = enUnicode(attribut->doc);
    // "<" and ">" around the element name: an element a holding only b="x<y" totals 3 + 13 = 16.
    qsizetype taille = xmlStrlen(element->name) + 2;
    for (const xmlAttr* a = element->properties; a; a = a->next)
        taille += tailleAttribut(a, reinterpret_cast<const xmlNode*>(a) == attribut ? &valeur : nullptr, unicode);
    if (taille > kTailleLisibleMax)
        throw ErreurDom(QStringLiteral("Les attributs de l'élément « %1 » dépasseraient 9 000 000 octets : "
                                       "le document ainsi écrit ne pourrait plus être ouvert. "
                                       "La valeur n'est pas écrite.")
                            .arg(Node(const_cast<xmlNode*>(element)).nodeName()));
}

}  // namespace

void verifierTailleLisible(const _xmlNode* n, const QByteArray& valeur)
{
    // Text nodes and elements fall to default and are not checked, as such a node has no bound on
    // reading.
    switch (n->type) {
    case XML_ATTRIBUTE_NODE:
        verifierBaliseOuvrante(n, valeur);
        break;
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        // Only the raw length is compared: these nodes are written without escaping.
        if (valeur.size() > kTailleLisibleMax)
            throw ErreurDom(QStringLiteral("Un texte de %1 octets ne peut pas être écrit dans un nœud « %2 » "
                                           "(au plus 9 000 000 octets) : le document ainsi écrit ne pourrait "
                                           "plus être ouvert.")
                                .arg(valeur.size())
                                .arg(Node(const_cast<xmlNode*>(n)).nodeName()));
        break;
    default:
        break;
    }
}

}  // namespace dom::detail
