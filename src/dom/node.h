#pragma once
// A node handle over libxml2: one pointer, cheap to copy, null by default.
//
// A handle is valid as long as its Document lives: nodes removed from the tree,
// and nodes created but never inserted, stay owned by their Document until it
// is destroyed. Every getter of a null handle returns an empty value, so chained
// navigation never crashes; mutations on a null handle raise dom::ErreurDom.
//
// Attributes are nodes too (as in the classic DOM), and so is the document node.

#include "core/erreurs.h"

#include <QString>
#include <vector>

struct _xmlNode;

namespace dom {

class Document;
class Node;
using NodeList = std::vector<Node>;

// A failure reported by the DOM (bad name, bad pattern, forbidden insertion...).
class ErreurDom : public ombel::Erreur {
public:
    using ombel::Erreur::Erreur;
};

class Node {
public:
    Node() = default;
    explicit Node(_xmlNode* n) : n_(n) {}

    explicit operator bool() const { return n_ != nullptr; }
    bool isNull() const { return n_ == nullptr; }
    _xmlNode* raw() const { return n_; }
    friend bool operator==(const Node& a, const Node& b) { return a.n_ == b.n_; }

    bool isElement() const;
    bool isAttribute() const;
    bool isDocument() const;
    bool isText() const;

    // "#text", "#comment", the target of a processing instruction, the
    // qualified name of an element or attribute...
    QString nodeName() const;

    // Attribute: its value. Element or document: the concatenated text of all
    // descendants. Other nodes: their content.
    QString text() const;
    // text() == valeur, without making a copy of the text where it can.
    bool aPourTexte(QStringView valeur) const;
    // text().left(longueur), converting no more of the text than that where
    // it is kept in one piece: the start of an entry of megabytes.
    QString debutDuTexte(qsizetype longueur) const;
    // The node whose content is the whole of text(), UTF-8, where there is
    // one (an element holding a single text node, a text node...); null
    // where text() puts it together.
    _xmlNode* porteurDuTexte() const;
    // Attribute: its value, raw. Element: all children replaced by one text
    // node; an element holding a single text node keeps that node, which gets
    // the new text. Other nodes: their content. The text is stored as given:
    // no entity is interpreted.
    void setText(const QString& valeur) const;

    Node parentNode() const;
    Node firstChild() const;
    Node lastChild() const;
    Node previousSibling() const;
    Node nextSibling() const;
    NodeList childNodes() const;
    Document* ownerDocument() const;

    // Attributes in document order; null / empty for other nodes.
    NodeList attributes() const;
    Node attribute(int position) const;
    Node getNamedItem(const QString& nom) const;
    // Puts an attribute (created by the same document, not attached) into this
    // element's map, replacing any attribute of the same name; returns the
    // replaced one, or null.
    Node setNamedItem(const Node& attribut) const;

    Node appendChild(const Node& enfant) const;
    // Inserts before `reference`, or appends when `reference` is null.
    Node insertBefore(const Node& enfant, const Node& reference) const;
    Node removeChild(const Node& enfant) const;

    // Element or attribute: the name without its prefix, and the URI of its
    // namespace (empty for none). Other nodes: nodeName() and nothing.
    QString localName() const;
    QString namespaceURI() const;
    // Elements and attributes have the same name when their local names and
    // namespaces match, whatever prefixes they are written with; other nodes
    // when their nodeName() does.
    bool aMemeNomQue(const Node& autre) const;

    // XPath 1.0 from this node (see dom/xpath.h for how names are read; the
    // prefixes are those declared around `portee`); the first match in
    // document order, or null.
    Node selectSingleNode(const QString& expression) const;
    Node selectSingleNode(const QString& expression, const Node& portee) const;
    NodeList selectNodes(const QString& expression) const;
    NodeList selectNodes(const QString& expression, const Node& portee) const;

private:
    _xmlNode* n_ = nullptr;
};

}  // namespace dom
