/*
 * Wraps libxml2 nodes in a DOM-like Node handle for reading names and text, walking the tree, and
 * editing attributes and children. Text is read straight from a node's content when a single
 * text-like node holds all of it; otherwise it is gathered with xmlNodeGetContent. Each edit
 * checks its input first and throws ErreurDom, then tells the owning Document of the change. Nodes
 * taken out of the tree are handed to Document::garder, and nodes without a parent that are put
 * into it are passed to Document::liberer. Children are linked by hand, so libxml2 never merges or
 * frees a node a handle refers to.
 */
#include "dom/node.h"

#include "dom/document.h"
#include "dom/plafonds.h"
#include "dom/texteutf8.h"
#include "dom/xpath.h"

#include <libxml/tree.h>

#include <cstring>

namespace dom {

namespace {

// QString::fromUtf8 drops a leading U+FEFF as a byte-order mark; in a text of
// the document it is a character, which the next write-back would lose.
QString depuisXml(const xmlChar* texte)
{
    // A null pointer gives a null QString.
    return texte ? versTexte(reinterpret_cast<const char*>(texte)) : QString();
}

// The node whose content holds the whole text of `n`, as for nearly every
// field: read there, libxml2 would copy it into a fresh buffer first. Null
// when the text must be put together from several nodes.
xmlNode* porteurDe(xmlNode* n)
{
    // An element or attribute qualifies only with exactly one child, and that child text or CDATA:
    // '<a>x</a>' gives the text node, while '<a>x<b/></a>' gives null and the text is gathered.
    switch (n->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: {
        xmlNode* enfant = n->children;
        const bool seulTexte = enfant && !enfant->next
                               && (enfant->type == XML_TEXT_NODE || enfant->type == XML_CDATA_SECTION_NODE);
        return seulTexte ? enfant : nullptr;
    }
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        return n;
    default:
        return nullptr;
    }
}

const xmlChar* texteEnPlace(xmlNode* n)
{
    const xmlNode* porteur = porteurDe(n);
    return porteur ? porteur->content : nullptr;
}

QString nomQualifie(const xmlChar* nom, const xmlNs* ns)
{
    // The prefix is taken from the node's namespace, so 'xlink:href' is rebuilt from ns->prefix
    // and the local name.
    if (ns && ns->prefix)
        return depuisXml(ns->prefix) + u':' + depuisXml(nom);
    return depuisXml(nom);
}

[[noreturn]] void echec(const QString& message)
{
    throw ErreurDom(message);
}

xmlNode* exiger(xmlNode* n, const char* operation)
{
    if (!n)
        echec(QStringLiteral("Opération « %1 » sur un nœud inexistant").arg(QLatin1String(operation)));
    return n;
}

bool peutAvoirEnfants(const xmlNode* n)
{
    // Only an element or the document node accepts children here; every other type is refused.
    return n->type == XML_ELEMENT_NODE || n->type == XML_DOCUMENT_NODE;
}

bool estAncetreOuSoi(const xmlNode* candidat, const xmlNode* n)
{
    for (; n; n = n->parent)
        if (n == candidat)
            return true;
    return false;
}

bool aUnElementRacineAutreQue(const xmlNode* document, const xmlNode* enfant)
{
    for (const xmlNode* c = document->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && c != enfant)
            return true;
    return false;
}

void verifierInsertion(xmlNode* parent, xmlNode* enfant, xmlNode* reference)
{
    exiger(parent, "insertion");
    exiger(enfant, "insertion");
    // Nodes never move between documents: the check compares the owning xmlDoc pointers.
    if (parent->doc != enfant->doc)
        echec(QStringLiteral("Le nœud à insérer appartient à un autre document"));
    if (!peutAvoirEnfants(parent))
        echec(QStringLiteral("Un nœud « %1 » ne peut pas recevoir d'enfant").arg(Node(parent).nodeName()));
    // Attributes go through setNamedItem instead; a document or DTD node has no place as a child.
    if (enfant->type == XML_ATTRIBUTE_NODE || enfant->type == XML_DOCUMENT_NODE || enfant->type == XML_DTD_NODE)
        echec(QStringLiteral("Un nœud « %1 » ne peut pas être inséré ici").arg(Node(enfant).nodeName()));
    // Walks up from the parent. Inserting a node below itself or below one of its descendants
    // would make a cycle.
    if (estAncetreOuSoi(enfant, parent))
        echec(QStringLiteral("Un nœud ne peut pas être inséré dans lui-même ou dans un de ses descendants"));
    if (reference && reference->parent != parent)
        echec(QStringLiteral("Le nœud de référence n'est pas un enfant de ce nœud"));
    if (parent->type == XML_DOCUMENT_NODE) {
        if (enfant->type == XML_TEXT_NODE || enfant->type == XML_CDATA_SECTION_NODE
            || enfant->type == XML_ENTITY_REF_NODE)
            echec(QStringLiteral("Un document ne peut pas contenir de texte hors de son élément racine"));
        // The child itself is left out of the count, so the current root may be moved within the
        // document.
        if (enfant->type == XML_ELEMENT_NODE && aUnElementRacineAutreQue(parent, enfant))
            echec(QStringLiteral("Le document a déjà un élément racine : un second élément ne peut pas y être ajouté"));
    }
}

// Links by hand: xmlAddChild and friends merge adjacent text nodes and free
// the one given, which would leave a handle dangling.
void lier(xmlNode* parent, xmlNode* enfant, xmlNode* reference)
{
    // The child must already be unlinked: only its new links are set here, and it is not removed
    // from anywhere.
    enfant->parent = parent;
    if (!reference) {
        enfant->prev = parent->last;
        enfant->next = nullptr;
        if (parent->last)
            parent->last->next = enfant;
        else
            parent->children = enfant;
        parent->last = enfant;
        return;
    }
    // With children a and c and reference c, the new node b gets prev a and next c, and a's next
    // and c's prev then point to b.
    enfant->next = reference;
    enfant->prev = reference->prev;
    if (reference->prev)
        reference->prev->next = enfant;
    else
        parent->children = enfant;
    reference->prev = enfant;
}

// An xmlAttr is handed out as an xmlNode and back by pointer casts.
xmlNode* versNoeud(xmlAttr* a) { return reinterpret_cast<xmlNode*>(a); }
xmlAttr* versAttribut(xmlNode* n) { return reinterpret_cast<xmlAttr*>(n); }

void remplacerTexteAttribut(xmlNode* n, const QByteArray& valeur)
{
    xmlAttr* attribut = versAttribut(n);
    // The attribute's previous text nodes are freed at once, then replaced by a single new text
    // node.
    xmlFreeNodeList(attribut->children);
    xmlNode* texte = xmlNewDocTextLen(n->doc, reinterpret_cast<const xmlChar*>(valeur.constData()),
                                      int(valeur.size()));
    // xmlNewDocTextLen gives an unlinked node: its parent and the attribute's child pointers are
    // set here.
    texte->parent = n;
    attribut->children = attribut->last = texte;
}

bool estTexteSimple(const xmlNode* n)
{
    // Only an ordinary text node, with libxml2's usual name, is rewritten in place.
    return n->type == XML_TEXT_NODE && xmlStrEqual(n->name, BAD_CAST "text");
}

void remplacerTexteElement(xmlNode* n, const QByteArray& valeur)
{
    // A field written again and again keeps its one text node: replacing it
    // would keep the old one alive for the handles, one per write.
    if (n->children && n->children == n->last && estTexteSimple(n->children)) {
        xmlNodeSetContentLen(n->children, reinterpret_cast<const xmlChar*>(valeur.constData()), int(valeur.size()));
        return;
    }
    Document* proprietaire = Document::de(n);
    // Each old child is unlinked and handed to the document rather than freed, since a handle may
    // still refer to it.
    while (xmlNode* enfant = n->children) {
        xmlUnlinkNode(enfant);
        proprietaire->garder(enfant);
    }
    xmlNode* texte = xmlNewDocTextLen(n->doc, reinterpret_cast<const xmlChar*>(valeur.constData()),
                                      int(valeur.size()));
    lier(n, texte, nullptr);
}

}  // namespace

bool Node::isElement() const { return n_ && n_->type == XML_ELEMENT_NODE; }
bool Node::isAttribute() const { return n_ && n_->type == XML_ATTRIBUTE_NODE; }
bool Node::isDocument() const { return n_ && n_->type == XML_DOCUMENT_NODE; }
bool Node::isText() const { return n_ && n_->type == XML_TEXT_NODE; }

QString Node::nodeName() const
{
    if (!n_)
        return {};
    switch (n_->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
        return nomQualifie(n_->name, n_->ns);
    case XML_TEXT_NODE:
        return QStringLiteral("#text");
    case XML_CDATA_SECTION_NODE:
        return QStringLiteral("#cdata-section");
    case XML_COMMENT_NODE:
        return QStringLiteral("#comment");
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
        return QStringLiteral("#document");
    case XML_DOCUMENT_FRAG_NODE:
        return QStringLiteral("#document-fragment");
    default:
        return depuisXml(n_->name);
    }
}

QString Node::text() const
{
    if (!n_)
        return {};
    // Read in place, without the copy that xmlNodeGetContent makes. That copy is freed with
    // xmlFree after conversion.
    if (const xmlChar* enPlace = texteEnPlace(n_))
        return depuisXml(enPlace);
    xmlChar* contenu = xmlNodeGetContent(n_);
    QString texte = depuisXml(contenu);
    xmlFree(contenu);
    return texte;
}

_xmlNode* Node::porteurDuTexte() const { return n_ ? porteurDe(n_) : nullptr; }

bool Node::aPourTexte(QStringView valeur) const
{
    if (n_)
        if (const xmlChar* enPlace = texteEnPlace(n_))
            return QAnyStringView::equal(QUtf8StringView(reinterpret_cast<const char*>(enPlace)), valeur);
    return text() == valeur;
}

QString Node::debutDuTexte(qsizetype longueur) const
{
    const xmlChar* enPlace = n_ ? texteEnPlace(n_) : nullptr;
    if (!enPlace)
        return text().left(longueur);
    // No UTF-16 unit takes more than three bytes of UTF-8, and three more
    // finish a character of four cut after its first unit: these bytes hold
    // `longueur` whole units, and what the last cut character turns into
    // comes after them.
    const size_t octets = strnlen(reinterpret_cast<const char*>(enPlace), size_t(longueur) * 3 + 3);
    return versTexte(QByteArrayView(enPlace, qsizetype(octets))).left(longueur);
}

void Node::setText(const QString& valeur) const
{
    exiger(n_, "text");
    const QByteArray utf8 = valeur.toUtf8();
    // Runs before the document is told of any change.
    detail::verifierTailleLisible(n_, utf8);
    // Document::de may give null, and then the text is changed without any notice.
    if (Document* proprietaire = Document::de(n_)) {
        proprietaire->noterModification();
        proprietaire->avantReecriture(n_);
    }
    switch (n_->type) {
    case XML_ATTRIBUTE_NODE:
        remplacerTexteAttribut(n_, utf8);
        break;
    case XML_ELEMENT_NODE:
        remplacerTexteElement(n_, utf8);
        break;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        xmlNodeSetContentLen(n_, reinterpret_cast<const xmlChar*>(utf8.constData()), int(utf8.size()));
        break;
    default:
        echec(QStringLiteral("Le texte d'un nœud « %1 » ne peut pas être modifié").arg(nodeName()));
    }
}

Node Node::parentNode() const
{
    // libxml2 gives an attribute its element as parent; here it has none, as in the DOM.
    if (!n_ || n_->type == XML_ATTRIBUTE_NODE)
        return {};
    return Node(n_->parent);
}

Node Node::firstChild() const
{
    // Attributes show no children, although libxml2 stores their value as child text nodes.
    return (n_ && n_->type != XML_ATTRIBUTE_NODE) ? Node(n_->children) : Node();
}

Node Node::lastChild() const
{
    return (n_ && n_->type != XML_ATTRIBUTE_NODE) ? Node(n_->last) : Node();
}

Node Node::previousSibling() const
{
    return (n_ && n_->type != XML_ATTRIBUTE_NODE) ? Node(n_->prev) : Node();
}

Node Node::nextSibling() const
{
    return (n_ && n_->type != XML_ATTRIBUTE_NODE) ? Node(n_->next) : Node();
}

NodeList Node::childNodes() const
{
    NodeList enfants;
    // Collects the children as they are now; later edits do not update the list.
    for (Node c = firstChild(); c; c = c.nextSibling())
        enfants.push_back(c);
    return enfants;
}

Document* Node::ownerDocument() const
{
    return n_ ? Document::de(n_) : nullptr;
}

NodeList Node::attributes() const
{
    NodeList liste;
    if (isElement())
        for (xmlAttr* a = n_->properties; a; a = a->next)
            liste.push_back(Node(versNoeud(a)));
    return liste;
}

Node Node::attribute(int position) const
{
    if (!isElement() || position < 0)
        return {};
    // Walks the properties list; a position past the last attribute ends on null and gives a null
    // Node.
    xmlAttr* a = n_->properties;
    for (; a && position > 0; --position)
        a = a->next;
    return Node(versNoeud(a));
}

Node Node::getNamedItem(const QString& nom) const
{
    if (!isElement())
        return {};
    for (xmlAttr* a = n_->properties; a; a = a->next)
        if (nomQualifie(a->name, a->ns) == nom)
            return Node(versNoeud(a));
    return {};
}

Node Node::setNamedItem(const Node& attribut) const
{
    if (!isElement())
        echec(QStringLiteral("Seul un élément peut recevoir un attribut"));
    xmlNode* a = exiger(attribut.n_, "setNamedItem");
    if (a->type != XML_ATTRIBUTE_NODE)
        echec(QStringLiteral("Le nœud « %1 » n'est pas un attribut").arg(attribut.nodeName()));
    if (a->doc != n_->doc)
        echec(QStringLiteral("L'attribut appartient à un autre document"));
    // Already on this element: nothing changes and a null Node comes back.
    if (a->parent == n_)
        return {};
    if (a->parent)
        echec(QStringLiteral("L'attribut « %1 » appartient déjà à un autre élément").arg(attribut.nodeName()));

    Document* proprietaire = Document::de(n_);
    proprietaire->noterModification();
    // An attribute of the same qualified name is unlinked, handed to the document and returned to
    // the caller.
    Node remplace = getNamedItem(attribut.nodeName());
    if (remplace) {
        xmlUnlinkNode(remplace.n_);
        proprietaire->garder(remplace.n_);
    }
    xmlAttr* nouveau = versAttribut(a);
    nouveau->parent = n_;
    nouveau->next = nullptr;
    nouveau->prev = nullptr;
    // Appended at the end of the properties, after any others, so the existing attribute order is
    // kept.
    if (!n_->properties) {
        n_->properties = nouveau;
    } else {
        xmlAttr* dernier = n_->properties;
        while (dernier->next)
            dernier = dernier->next;
        dernier->next = nouveau;
        nouveau->prev = dernier;
    }
    // The attribute had no parent until now, as with a free node inserted by insertBefore, and is
    // passed to liberer once linked.
    proprietaire->liberer(a);
    return remplace;
}

Node Node::appendChild(const Node& enfant) const
{
    return insertBefore(enfant, Node());
}

Node Node::insertBefore(const Node& enfant, const Node& reference) const
{
    verifierInsertion(n_, enfant.n_, reference.n_);
    // Inserting a node before itself leaves the tree as it is.
    if (enfant == reference)
        return enfant;
    Document* proprietaire = Document::de(n_);
    proprietaire->noterModification();
    // A node already in the tree is unlinked from its old place; a node without a parent is passed
    // to liberer instead.
    if (enfant.n_->parent)
        xmlUnlinkNode(enfant.n_);
    else
        proprietaire->liberer(enfant.n_);
    lier(n_, enfant.n_, reference.n_);
    return enfant;
}

Node Node::removeChild(const Node& enfant) const
{
    exiger(n_, "removeChild");
    // Attributes are taken off their element through setNamedItem's replacement, not here.
    if (!enfant || enfant.n_->parent != n_ || enfant.isAttribute())
        echec(QStringLiteral("Le nœud à retirer n'est pas un enfant de ce nœud"));
    xmlUnlinkNode(enfant.n_);
    Document* proprietaire = Document::de(n_);
    proprietaire->noterModification();
    proprietaire->garder(enfant.n_);
    return enfant;
}

QString Node::localName() const
{
    // The name without its prefix; other node types give their nodeName.
    if (isElement() || isAttribute())
        return depuisXml(n_->name);
    return nodeName();
}

QString Node::namespaceURI() const
{
    if ((isElement() || isAttribute()) && n_->ns)
        return depuisXml(n_->ns->href);
    return {};
}

bool Node::aMemeNomQue(const Node& autre) const
{
    // Nodes of different types never match.
    if (!n_ || !autre.n_ || n_->type != autre.n_->type)
        return false;
    if (!isElement() && !isAttribute())
        return nodeName() == autre.nodeName();
    const xmlChar* espace = n_->ns ? n_->ns->href : nullptr;
    const xmlChar* autreEspace = autre.n_->ns ? autre.n_->ns->href : nullptr;
    // Elements and attributes compare by local name and namespace URI, so 'a:x' and 'b:x' bound to
    // the same URI match. Two nodes without a namespace match on name alone, since xmlStrEqual
    // treats two nulls as equal.
    return xmlStrEqual(n_->name, autre.n_->name) && xmlStrEqual(espace, autreEspace);
}

// A null scope is passed on to the xpath functions.
Node Node::selectSingleNode(const QString& expression) const { return selectSingleNode(expression, Node()); }

NodeList Node::selectNodes(const QString& expression) const { return selectNodes(expression, Node()); }

Node Node::selectSingleNode(const QString& expression, const Node& portee) const
{
    exiger(n_, "selectSingleNode");
    return xpath::premier(n_, expression, portee.n_);
}

NodeList Node::selectNodes(const QString& expression, const Node& portee) const
{
    exiger(n_, "selectNodes");
    return xpath::selectionner(n_, expression, portee.n_);
}

}  // namespace dom
