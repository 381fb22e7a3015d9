#pragma once
// XPath 1.0 selection from a context node.
//
// Names are read as authors mean them: in a document whose root element is in
// a namespace without prefix, an element name without prefix designates
// elements of that namespace; a prefix must be declared (xmlns:p="...") on the
// `portee` element or one of its ancestors, usually in the UI description that
// holds the expression. Attribute names without prefix have no namespace.
// Without namespaces this is plain XPath 1.0.

#include "dom/node.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

struct _xmlDoc;
struct _xmlError;
struct _xmlXPathContext;
struct _xmlXPathCompExpr;
struct _xmlXPathObject;

namespace dom::xpath {

// All nodes the expression selects, in document order. An empty expression
// selects nothing. An invalid expression, an undeclared prefix, or an
// expression whose value is not a node set, raises ErreurDom.
NodeList selectionner(_xmlNode* contexte, const QString& expression, const _xmlNode* portee = nullptr);
// The first of them, found without building the whole set where possible.
Node premier(_xmlNode* contexte, const QString& expression, const _xmlNode* portee = nullptr);

// The namespace URI an element or attribute name of an expression designates,
// read as `selectionner` reads it against `document`; empty for none. An
// undeclared prefix raises ErreurDom.
QByteArray espaceDuNom(const _xmlDoc* document, const QString& nom, bool element, const _xmlNode* portee);

// One XPath context per document, and the expressions compiled for it: the
// context and its function table are built once, an expression is parsed
// once for each way its names resolve.
class Moteur {
public:
    explicit Moteur(_xmlDoc* document);
    ~Moteur();
    Moteur(const Moteur&) = delete;
    Moteur& operator=(const Moteur&) = delete;

    struct Compilee;
    // Compiles (or finds compiled) the expression for this document, with the
    // prefixes declared around `portee`.
    Compilee& compiler(const QString& expression, const _xmlNode* portee);
    NodeList tous(Compilee& compilee, _xmlNode* contexte);
    Node premier(Compilee& compilee, _xmlNode* contexte);

private:
    struct Entree;
    QString prefixeInterne(const QByteArray& uri);
    _xmlXPathCompExpr* compilerTexte(const QString& texte, const QString& expression);
    _xmlXPathObject* evaluer(_xmlXPathCompExpr* compile, _xmlNode* contexte, bool sousCapture, QString* raison);
    _xmlXPathObject* evaluerEnCapture(_xmlXPathCompExpr* compile, _xmlNode* contexte, QString* raison);
    static void noterErreur(void* moteur, _xmlError* erreur);

    _xmlXPathContext* ctx_;
    int erreurs_ = 0;
    QHash<QByteArray, QString> prefixesInternes_;
    QHash<QString, std::shared_ptr<Entree>> cache_;
};

// Checks an expression with no document at hand: compiled by libxml2 with
// the prefixes declared around `portee`, then run on an empty document to
// learn whether it yields nodes. Raises the ErreurDom that selectionner()
// would raise for it.
void verifier(const QString& expression, const _xmlNode* portee = nullptr);

}  // namespace dom::xpath
