#pragma once
// A libxml2 document, shared by everyone who works on it.
//
// The Document owns the whole tree and every node it ever created: a node
// removed from the tree, or created and never inserted, is kept until the
// Document is destroyed, so a dom::Node handle stays valid for the Document's
// whole life. Hold a Document through DocumentPtr.

#include "dom/etatfichier.h"
#include "dom/miseenpage.h"
#include "dom/node.h"
#include "dom/progression.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <unordered_set>
#include <vector>

struct _xmlDoc;
class QIODevice;

namespace dom {

namespace xpath {
class Moteur;
}

class Document;
class TexteUtf8;
using DocumentPtr = std::shared_ptr<Document>;

class Document {
public:
    // Takes ownership of a parsed tree. `declarationXml` tells whether the
    // text began with an XML declaration, which libxml2 does not keep as a node.
    Document(_xmlDoc* doc, bool declarationXml);
    // The same, with the layout learned from the text, which saves keep.
    Document(_xmlDoc* doc, const MiseEnPage& miseEnPage);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    Node node() const;
    Node documentElement() const;
    bool aDeclarationXml() const { return declarationXml_; }
    // The encoding the document declared, empty for UTF-8 without declaration.
    QString encodage() const;

    Node createElement(const QString& nom);
    Node createAttribute(const QString& nom);
    Node createTextNode(const QString& texte);
    // An element named as an expression names it (see dom/xpath.h), in the
    // namespace that name designates, to be put under `parent`: written the
    // way the document already writes that namespace there, or declared on
    // the element itself. Without a namespace, as createElement(nom).
    Node createElement(const QString& nom, const Node& parent, const Node& portee);
    // The same for an attribute of `element`; a declaration it needs goes on
    // `element`.
    Node createAttribute(const QString& nom, const Node& element, const Node& portee);

    Node selectSingleNode(const QString& expression, const Node& portee = Node()) const
    {
        return node().selectSingleNode(expression, portee);
    }
    NodeList selectNodes(const QString& expression, const Node& portee = Node()) const
    {
        return node().selectNodes(expression, portee);
    }
    // Compiles the expression as a selection over this document with the
    // prefixes declared around `portee` would, without evaluating it: raises
    // ErreurDom for what would fail to compile or an undeclared prefix.
    void verifierExpression(const QString& expression, const Node& portee = Node()) const;

    // The whole document, in its own encoding and layout.
    QByteArray serialiser() const;
    // `progression` follows the bytes written, out of `tailleAttendue`.
    void ecrire(QIODevice& sortie, const Progression& progression = {}, qint64 tailleAttendue = 0) const;
    // Replaces the file only once the new content is complete on disk (see
    // FichierAtomique); on failure the file is left as it was and ErreurDom is
    // raised. The total told to `progression` is the size of the file it
    // replaces.
    void enregistrer(const QString& fichier, const Progression& progression = {}) const;
    const MiseEnPage& miseEnPage() const { return miseEnPage_; }

    // The file the document was read from or last saved to: whether another
    // program has changed it since.
    void noterFichier(const EtatFichier& etat) const { etatFichier_ = etat; }
    bool modifieAilleurs(const QString& fichier) const { return modifieDepuis(etatFichier_, fichier); }

    // Bookkeeping for Node: the node is out of the tree / back in it.
    void garder(_xmlNode* detache);
    void liberer(_xmlNode* rattache);
    // Nodes kept out of the tree for the handles: removed or never inserted.
    size_t nombreNoeudsGardes() const { return horsArbre_.size(); }
    // Grows at every change made through a Node: what is computed from the
    // tree stays true while it has not moved.
    quint64 version() const { return version_; }
    void noterModification() { ++version_; }
    // Bookkeeping for TexteUtf8: the texts read in place, which copy their
    // bytes before `n` is given another text (it may free them).
    void inscrire(TexteUtf8* lecture) { lectures_.push_back(lecture); }
    void desinscrire(TexteUtf8* lecture);
    void avantReecriture(const _xmlNode* n);
    static Document* de(const _xmlNode* n);
    _xmlDoc* raw() const { return doc_; }
    // The XPath context of this document, made on first use.
    xpath::Moteur& moteurXPath() const;

private:
    struct Ecrit {
        qint64 taille;
        quint32 somme;
    };
    Ecrit ecrireMisEnPage(QIODevice& sortie, Avancement& avancement) const;
    const char* encodageSortie() const;

    _xmlDoc* doc_;
    mutable std::unique_ptr<xpath::Moteur> moteur_;
    bool declarationXml_;
    MiseEnPage miseEnPage_;
    mutable EtatFichier etatFichier_;
    std::unordered_set<_xmlNode*> horsArbre_;
    quint64 version_ = 0;
    // Read in place: anything that frees a node's text (a new text, the
    // end of the document) has them copy it first.
    std::vector<TexteUtf8*> lectures_;
};

}  // namespace dom
