/*
 * Wraps a parsed libxml2 tree and owns every node made or detached through it, so Node handles
 * stay valid until the Document dies. Nodes created here start outside the tree in horsArbre_ and
 * leave that set through liberer once inserted. Texts read in place register in lectures_ and must
 * copy their bytes before a node's text is replaced or the tree is freed. Saving goes through one
 * path: ecrireMisEnPage picks libxml2 save options from the layout, writes a known prologue
 * itself, and streams libxml2's output through a SortieMiseEnPage filter that counts bytes and a
 * checksum, which enregistrer records after an atomic replace.
 */
#include "dom/document.h"

#include "dom/fichieratomique.h"
#include "dom/texteutf8.h"
#include "dom/xpath.h"

#include <libxml/parser.h>
#include <libxml/dict.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

namespace dom {

namespace {

// Every string given to libxml2 goes as UTF-8; xc only reinterprets the bytes, so the QByteArray
// must stay alive while libxml2 reads the pointer.
QByteArray versXml(const QString& texte) { return texte.toUtf8(); }
const xmlChar* xc(const QByteArray& octets) { return reinterpret_cast<const xmlChar*>(octets.constData()); }

// The empty name is rejected before libxml2 sees it, and any nonzero result from xmlValidateName
// means the name breaks XML naming rules, such as "1a".
void verifierNom(const QString& nom)
{
    const QByteArray utf8 = versXml(nom);
    if (nom.isEmpty() || xmlValidateName(xc(utf8), 0) != 0)
        throw ErreurDom(QStringLiteral("\"%1\" n'est pas un nom XML valide").arg(nom));
}

// The same check as verifierNom, but with QName rules: at most one prefix before a colon.
void verifierNomQualifie(const QString& nom)
{
    const QByteArray utf8 = versXml(nom);
    if (nom.isEmpty() || xmlValidateQName(xc(utf8), 0) != 0)
        throw ErreurDom(QStringLiteral("\"%1\" n'est pas un nom XML valide").arg(nom));
}

struct NomQualifie {
    QByteArray prefixe;  // null when the name has none
    QByteArray local;
};

// Splits at the first colon: "xs:element" gives prefix "xs" and local "element", while "element"
// gives a null prefix. Null, not empty, marks the absence that declarer tests with isNull.
NomQualifie couper(const QString& nom)
{
    const qsizetype deuxPoints = nom.indexOf(u':');
    if (deuxPoints < 0)
        return {QByteArray(), versXml(nom)};
    return {versXml(nom.left(deuxPoints)), versXml(nom.mid(deuxPoints + 1))};
}

// xmlNewNs returns null when the prefix is already declared on this element, so numbered variants
// are tried, e.g. "a" then "a2", "a3" up to "a99". A default declaration (null prefix) gets a
// single attempt.
xmlNs* declarer(xmlNode* element, const QByteArray& uri, const QByteArray& prefixe)
{
    xmlNs* ns = xmlNewNs(element, xc(uri), prefixe.isNull() ? nullptr : xc(prefixe));
    // The prefix may already stand for another namespace on this element.
    for (int i = 2; !ns && !prefixe.isNull() && i < 100; ++i)
        ns = xmlNewNs(element, xc(uri), xc(prefixe + QByteArray::number(i)));
    if (!ns)
        throw ErreurDom(QStringLiteral("L'espace de noms \"%1\" n'a pas pu être déclaré").arg(QString::fromUtf8(uri)));
    return ns;
}

// A declaration with a prefix, in scope at `element`, for this namespace: an
// attribute without prefix has none, whatever the default namespace.
xmlNs* declarationPrefixee(xmlDoc* doc, xmlNode* element, const QByteArray& uri)
{
    // Walks up through ancestor elements. A declaration counts only if searching its prefix from
    // `element` finds that very declaration, so one hidden by a nearer redeclaration of the same
    // prefix is skipped.
    for (xmlNode* n = element; n && n->type == XML_ELEMENT_NODE; n = n->parent)
        for (xmlNs* ns = n->nsDef; ns; ns = ns->next)
            if (ns->prefix && xmlStrEqual(ns->href, xc(uri)) && xmlSearchNs(doc, element, ns->prefix) == ns)
                return ns;
    return nullptr;
}

// Matches on the "xml" prefix and the local name "space", not on the namespace URI.
bool estXmlSpace(const xmlAttr* a)
{
    return a->ns && a->ns->prefix && xmlStrEqual(a->ns->prefix, BAD_CAST "xml")
           && xmlStrEqual(a->name, BAD_CAST "space");
}

// Every name read or created in a document goes through its dictionary:
// where "space" was never seen, no xml:space can be there, and the 300,000
// records of a large document need not be walked before each save.
bool peutContenirXmlSpace(const xmlDoc* doc)
{
    // A document without a dictionary gives no such proof, so xml:space is assumed possible. The 5
    // is the length of "space".
    return !doc->dict || xmlDictExists(doc->dict, BAD_CAST "space", 5);
}

// Indenting the output is only safe where no element asks to keep its spaces.
bool contientXmlSpace(const xmlNode* n)
{
    // Recurses into children for each element sibling, so every element of the subtree is checked
    // and the search stops at the first match.
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        for (const xmlAttr* a = n->properties; a; a = a->next)
            if (estXmlSpace(a))
                return true;
        if (contientXmlSpace(n->children))
            return true;
    }
    return false;
}

// Close callback for xmlSaveToIO. The device belongs to the caller, so nothing is closed and
// success is reported.
int fermer(void*) { return 0; }

// libxml2 copies its indentation string when a save context is created.
class IndentationLibxml {
public:
    // Points libxml2's global indentation settings at unite_ for the object's lifetime and
    // restores the previous values on destruction. unite_ keeps the bytes alive while the global
    // points at them. Copying is deleted so one buffer is never restored twice.
    explicit IndentationLibxml(const QByteArray& unite)
        : unite_(unite), ancienne_(xmlTreeIndentString), ancienneSortie_(xmlIndentTreeOutput)
    {
        xmlTreeIndentString = unite_.constData();
        xmlIndentTreeOutput = 1;
    }
    ~IndentationLibxml()
    {
        xmlTreeIndentString = ancienne_;
        xmlIndentTreeOutput = ancienneSortie_;
    }
    IndentationLibxml(const IndentationLibxml&) = delete;
    IndentationLibxml& operator=(const IndentationLibxml&) = delete;

private:
    QByteArray unite_;
    const char* ancienne_;
    int ancienneSortie_;
};

// Closes the save context when an exception leaves the scope before the explicit xmlSaveClose in
// ecrireMisEnPage.
struct LibererSauvegarde {
    void operator()(xmlSaveCtxt* c) const { xmlSaveClose(c); }
};

// Never returns: every save failure surfaces as ErreurDom naming the target file.
[[noreturn]] void echecEnregistrement(const QString& fichier, const QString& raison)
{
    throw ErreurDom(QStringLiteral("Le document n'a pas pu être enregistré dans \"%1\" : %2").arg(fichier, raison));
}

// Runs before the atomic file is opened, so a missing folder, a directory or a read-only file is
// reported with its own reason rather than a generic I/O error.
void verifierCible(const QString& fichier)
{
    const QFileInfo info(fichier);
    if (!info.absoluteDir().exists())
        echecEnregistrement(fichier, QStringLiteral("le dossier n'existe pas"));
    if (info.isDir())
        echecEnregistrement(fichier, QStringLiteral("c'est un dossier"));
    // The permission bits count too: root may write anywhere, but a file marked
    // read-only is not ours to replace. WriteUser is left out: it tells what the
    // current user may do, which for root is everything.
    constexpr auto ecriture = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (info.exists() && (!info.isWritable() || !(info.permissions() & ecriture)))
        echecEnregistrement(fichier, QStringLiteral("le fichier est en lecture seule"));
}

}  // namespace

// Builds a layout holding only the declaration flag. prologueConnu is false, so saves let libxml2
// write or omit the declaration instead of writing a stored prologue.
Document::Document(_xmlDoc* doc, bool declarationXml) : Document(doc, [declarationXml] {
    MiseEnPage mep;
    mep.declarationXml = declarationXml;
    mep.prologueConnu = false;
    return mep;
}())
{
}

Document::Document(_xmlDoc* doc, const MiseEnPage& miseEnPage)
    : doc_(doc), declarationXml_(miseEnPage.declarationXml), miseEnPage_(miseEnPage)
{
    // The back-pointer that de() reads to find the Document from any of its nodes.
    doc_->_private = this;
}

// Order matters: in-place readers copy their text while the nodes still exist, the XPath engine
// built on doc_ goes next, then the detached nodes, which libxml2 frees by kind (an attribute
// needs xmlFreeProp), and the document last.
Document::~Document()
{
    for (TexteUtf8* lecture : lectures_)
        if (!lecture->copier())
            lecture->perdre();
    moteur_.reset();
    for (xmlNode* n : horsArbre_) {
        if (n->type == XML_ATTRIBUTE_NODE)
            xmlFreeProp(reinterpret_cast<xmlAttr*>(n));
        else
            xmlFreeNode(n);
    }
    xmlFreeDoc(doc_);
}

Document* Document::de(const _xmlNode* n)
{
    return (n && n->doc) ? static_cast<Document*>(n->doc->_private) : nullptr;
}

void Document::desinscrire(TexteUtf8* lecture) { std::erase(lectures_, lecture); }

// Readers of n's own text or of a direct child's text copy it. Every reader that copied is
// unregistered, and if any copy failed, bad_alloc is thrown before the caller replaces the text.
void Document::avantReecriture(const _xmlNode* n)
{
    bool manque = false;
    for (TexteUtf8* lecture : lectures_) {
        const xmlNode* porteur = lecture->porteur();
        if ((porteur == n || porteur->parent == n) && !lecture->copier())
            manque = true;
    }
    // A copy reads in place no more.
    std::erase_if(lectures_, [](const TexteUtf8* lecture) { return !lecture->porteur(); });
    // The node keeps its text when a copy could not be made.
    if (manque)
        throw std::bad_alloc();
}

// horsArbre_ is a set, so keeping a node twice or freeing one never kept changes nothing.
void Document::garder(_xmlNode* detache) { horsArbre_.insert(detache); }
void Document::liberer(_xmlNode* rattache) { horsArbre_.erase(rattache); }

Node Document::node() const { return Node(reinterpret_cast<xmlNode*>(doc_)); }
Node Document::documentElement() const { return Node(xmlDocGetRootElement(doc_)); }

QString Document::encodage() const
{
    // A document parsed without a declared encoding has a null encoding, which gives an empty
    // string.
    return doc_->encoding ? QString::fromUtf8(reinterpret_cast<const char*>(doc_->encoding)) : QString();
}

// The element has no parent and stays in horsArbre_ until it is inserted.
Node Document::createElement(const QString& nom)
{
    verifierNom(nom);
    const QByteArray utf8 = versXml(nom);
    xmlNode* n = xmlNewDocNode(doc_, nullptr, xc(utf8), nullptr);
    if (!n)
        throw std::bad_alloc();
    garder(n);
    return Node(n);
}

Node Document::createAttribute(const QString& nom)
{
    verifierNom(nom);
    const QByteArray utf8 = versXml(nom);
    xmlAttr* a = xmlNewDocProp(doc_, xc(utf8), nullptr);
    if (!a)
        throw std::bad_alloc();
    xmlNode* n = reinterpret_cast<xmlNode*>(a);
    garder(n);
    return Node(n);
}

// The prefix is resolved in the scope of `portee`. A null URI means no namespace. Otherwise a
// declaration for that URI already in scope at `parent` is reused, even under another prefix.
// Failing that, the name's prefix is declared on the new element.
Node Document::createElement(const QString& nom, const Node& parent, const Node& portee)
{
    verifierNomQualifie(nom);
    const QByteArray uri = xpath::espaceDuNom(doc_, nom, true, portee.raw());
    if (uri.isNull())
        return createElement(nom);
    const NomQualifie qualifie = couper(nom);
    xmlNode* n = xmlNewDocNode(doc_, nullptr, xc(qualifie.local), nullptr);
    if (!n)
        throw std::bad_alloc();
    garder(n);
    xmlNode* p = parent.raw();
    xmlNs* ns = (p && p->type == XML_ELEMENT_NODE) ? xmlSearchNsByHref(doc_, p, xc(uri)) : nullptr;
    n->ns = ns ? ns : declarer(n, uri, qualifie.prefixe);
    return Node(n);
}

Node Document::createAttribute(const QString& nom, const Node& element, const Node& portee)
{
    verifierNomQualifie(nom);
    const QByteArray uri = xpath::espaceDuNom(doc_, nom, false, portee.raw());
    if (uri.isNull())
        return createAttribute(nom);
    if (!element.isElement())
        throw ErreurDom(QStringLiteral("Seul un élément peut recevoir un attribut"));
    const NomQualifie qualifie = couper(nom);
    xmlNode* proprietaire = element.raw();
    // The xml prefix is bound implicitly and is found by xmlSearchNs. Any other namespace needs a
    // prefixed declaration, because an attribute without a prefix has no namespace.
    xmlNs* ns = qualifie.prefixe == "xml" ? xmlSearchNs(doc_, proprietaire, BAD_CAST "xml")
                                         : declarationPrefixee(doc_, proprietaire, uri);
    if (!ns)
        ns = declarer(proprietaire, uri, qualifie.prefixe);
    xmlAttr* a = xmlNewDocProp(doc_, xc(qualifie.local), nullptr);
    if (!a)
        throw std::bad_alloc();
    a->ns = ns;
    xmlNode* n = reinterpret_cast<xmlNode*>(a);
    garder(n);
    return Node(n);
}

void Document::verifierExpression(const QString& expression, const Node& portee) const
{
    // An empty expression is accepted without compiling.
    if (!expression.isEmpty())
        moteurXPath().compiler(expression, portee.raw());
}

xpath::Moteur& Document::moteurXPath() const
{
    // Created lazily; the member is mutable so const methods can build it.
    if (!moteur_)
        moteur_ = std::make_unique<xpath::Moteur>(doc_);
    return *moteur_;
}

Node Document::createTextNode(const QString& texte)
{
    const QByteArray utf8 = versXml(texte);
    // The byte length is passed, so libxml2 does not measure the text up to a terminating zero.
    xmlNode* n = xmlNewDocTextLen(doc_, xc(utf8), int(utf8.size()));
    if (!n)
        throw std::bad_alloc();
    garder(n);
    return Node(n);
}

// UTF-16 is written without a byte-order mark: the prologue carries the
// document's own. Without a declared encoding libxml2 would write ASCII with
// character references; the document's own encoding is then UTF-8.
const char* Document::encodageSortie() const
{
    // A layout with two-byte code units means UTF-16, in the byte order learned from the text.
    if (miseEnPage_.largeurUnite == 2)
        return miseEnPage_.grandBoutiste ? "UTF-16BE" : "UTF-16LE";
    return doc_->encoding ? reinterpret_cast<const char*>(doc_->encoding) : "UTF-8";
}

Document::Ecrit Document::ecrireMisEnPage(QIODevice& sortie, Avancement& avancement) const
{
    const MiseEnPage& mep = miseEnPage_;
    int options = 0;
    // Indenting the output is only safe where no element asks to keep its spaces.
    if (mep.indente && !(peutContenirXmlSpace(doc_) && contientXmlSpace(doc_->children)))
        options |= XML_SAVE_FORMAT;
    if (mep.videsOuvertFerme)
        options |= XML_SAVE_NO_EMPTY;
    // A known prologue is written raw just below, so libxml2 must not add a second declaration.
    if (mep.prologueConnu || !mep.declarationXml)
        options |= XML_SAVE_NO_DECL;
    SortieMiseEnPage filtre(sortie, mep, &avancement);
    const auto echec = [&] {
        return ErreurDom(QStringLiteral("Le document n'a pas pu être écrit : %1").arg(sortie.errorString()));
    };
    if (mep.prologueConnu && !filtre.ecrireBrut(mep.prologue))
        throw echec();
    long ecrit = 0;
    {
        // Scoped around the context's creation, the moment libxml2 copies the indentation string.
        const IndentationLibxml indentation(mep.indentation);
        std::unique_ptr<xmlSaveCtxt, LibererSauvegarde> ctx(
            xmlSaveToIO(&SortieMiseEnPage::recevoir, fermer, &filtre, encodageSortie(), options));
        if (!ctx)
            throw ErreurDom(
                QStringLiteral("L'encodage \"%1\" du document n'est pas pris en charge").arg(encodage()));
        ecrit = xmlSaveDoc(ctx.get(), doc_);
        // Released first so the deleter does not close the context a second time. The explicit
        // close flushes the output, and a negative result marks the write as failed.
        if (xmlSaveClose(ctx.release()) < 0)
            ecrit = -1;
    }
    // terminer flushes what the filter still holds. Its failure fails the write like a libxml2
    // error.
    if (ecrit < 0 || !filtre.terminer())
        throw echec();
    // The size and checksum are of the bytes that passed through the filter, which enregistrer
    // records.
    return {filtre.taille(), filtre.somme()};
}

void Document::ecrire(QIODevice& sortie, const Progression& progression, qint64 tailleAttendue) const
{
    Avancement avancement(progression, tailleAttendue);
    ecrireMisEnPage(sortie, avancement);
}

QByteArray Document::serialiser() const
{
    // Written with no expected size, so any progress total is zero.
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    ecrire(tampon);
    return octets;
}

void Document::enregistrer(const QString& fichier, const Progression& progression) const
{
    verifierCible(fichier);
    FichierAtomique sortie(fichier);
    if (!sortie.ouvrir())
        echecEnregistrement(fichier, sortie.raison());
    Ecrit ecrit{};
    try {
        // The progress total is the size of the file being replaced, 0 when none exists yet.
        Avancement avancement(progression, QFileInfo(fichier).size());
        ecrit = ecrireMisEnPage(sortie, avancement);
    } catch (const ErreurDom& erreur) {
        // The atomic file's own reason, when it has one, names the underlying I/O error better
        // than the write's generic message. Only ErreurDom is translated here.
        echecEnregistrement(fichier, sortie.raison().isEmpty() ? erreur.message() : sortie.raison());
    }
    if (!sortie.valider())
        echecEnregistrement(fichier, sortie.raison());
    // The new state is noted only after the file was replaced, so modifieAilleurs compares against
    // what was actually written.
    noterFichier(etatApres(fichier, ecrit.taille, ecrit.somme));
}

}  // namespace dom
