#include "dom/entites.h"

#include <libxml/catalog.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/SAX2.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <mutex>

namespace dom::detail {

namespace {

thread_local GardeEntites* gardeCourante = nullptr;

struct LibererTexteXml {
    void operator()(xmlChar* t) const { xmlFree(t); }
};
using TexteXml = std::unique_ptr<xmlChar, LibererTexteXml>;

QString depuisXml(const char* texte) { return texte ? QString::fromUtf8(texte) : QString(); }

// The file the system's catalog gives for these identifiers, or nothing.
QString resoudreParCatalogue(const char* url, const char* id)
{
    if (xmlCatalogGetDefaults() == XML_CATA_ALLOW_NONE)
        return {};
    TexteXml resolu(xmlCatalogResolve(reinterpret_cast<const xmlChar*>(id), reinterpret_cast<const xmlChar*>(url)));
    if (!resolu && url)
        resolu.reset(xmlCatalogResolveURI(reinterpret_cast<const xmlChar*>(url)));
    return resolu ? QString::fromUtf8(reinterpret_cast<const char*>(resolu.get())) : QString();
}

bool aUnSchema(const QString& reference)
{
    static const QRegularExpression schema(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return schema.match(reference).hasMatch();
}

// The local path a reference names, or nothing when it is not a local file
// (another scheme than file:, a file: URL on another host).
std::optional<QString> cheminLocal(const QString& reference)
{
    if (reference.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(reference);
        if (!url.isLocalFile())
            return std::nullopt;
        return url.toLocalFile();
    }
    if (aUnSchema(reference))
        return std::nullopt;
    // libxml2 escapes some characters when it joins a relative name to the
    // document's; the file on disk has the plain name.
    if (!QFileInfo::exists(reference) && reference.contains(u'%'))
        return QUrl::fromPercentEncoding(reference.toUtf8());
    return reference;
}

bool estDans(const QString& chemin, const QString& dossier)
{
    return chemin == dossier || chemin.startsWith(dossier.endsWith(u'/') ? dossier : dossier + u'/');
}

// Opens without ever waiting: a FIFO or a device opened for reading could
// block the load for ever, so the kind of file is checked on the descriptor
// itself before anything is read.
int ouvrirFichierOrdinaire(const QString& chemin)
{
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat etat {};
    if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) {
        ::close(fd);
        return -2;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

xmlParserInputPtr entreeDepuis(int fd, const QString& chemin, xmlParserCtxtPtr ctxt)
{
    xmlParserInputBufferPtr tampon = xmlParserInputBufferCreateFd(fd, XML_CHAR_ENCODING_NONE);
    if (!tampon) {
        ::close(fd);
        return nullptr;
    }
    xmlParserInputPtr entree = xmlNewIOInputStream(ctxt, tampon, XML_CHAR_ENCODING_NONE);
    if (!entree) {
        xmlFreeParserInputBuffer(tampon);
        return nullptr;
    }
    // References inside the file are relative to it.
    entree->filename = reinterpret_cast<char*>(xmlStrdup(reinterpret_cast<const xmlChar*>(QFile::encodeName(chemin).constData())));
    return entree;
}

QString guillemets(const QString& texte) { return QStringLiteral("« %1 »").arg(texte); }

xmlParserInputPtr ouvrirPermis(GardeEntites& garde, const QString& reference, const QString& chemin,
                               xmlParserCtxtPtr ctxt)
{
    const int fd = ouvrirFichierOrdinaire(chemin);
    if (fd == -2) {
        garde.refuser(XML_IO_LOAD_ERROR,
                      QStringLiteral("La ressource externe %1 n'est pas un fichier ordinaire : elle n'est pas lue")
                          .arg(guillemets(reference)));
        return nullptr;
    }
    if (fd < 0) {
        garde.refuser(XML_IO_LOAD_ERROR,
                      QStringLiteral("La ressource externe %1 ne peut pas être lue").arg(guillemets(reference)));
        return nullptr;
    }
    return entreeDepuis(fd, chemin, ctxt);
}

// Not on this machine. A document may do without its DTD (it then opens
// without validation); it may not do without the text of an entity.
xmlParserInputPtr introuvable(GardeEntites& garde, const QString& reference, xmlParserCtxtPtr ctxt)
{
    if (!garde.chercheLaDtd(ctxt))
        garde.refuser(XML_IO_LOAD_ERROR,
                      QStringLiteral("La ressource externe %1 est introuvable sur cet ordinateur")
                          .arg(guillemets(reference)));
    return nullptr;
}

xmlParserInputPtr chargerDepuisCatalogue(GardeEntites& garde, const QString& resolu, xmlParserCtxtPtr ctxt)
{
    const std::optional<QString> chemin = cheminLocal(resolu);
    if (!chemin)
        return nullptr;
    const QString canonique = QFileInfo(*chemin).canonicalFilePath();
    if (canonique.isEmpty())
        return nullptr;
    // The catalog's files name their neighbours by relative paths.
    garde.permettreDossierDe(canonique);
    return ouvrirPermis(garde, resolu, canonique, ctxt);
}

xmlParserInputPtr chargerEntite(const char* url, const char* id, xmlParserCtxtPtr ctxt)
{
    GardeEntites* garde = GardeEntites::courante();
    if (!garde)
        return nullptr;
    const QString resolu = resoudreParCatalogue(url, id);
    if (!resolu.isEmpty())
        if (xmlParserInputPtr entree = chargerDepuisCatalogue(*garde, resolu, ctxt))
            return entree;
    const QString reference = url ? depuisXml(url) : depuisXml(id);
    const std::optional<QString> chemin = url ? cheminLocal(reference) : std::nullopt;
    if (!chemin)
        return introuvable(*garde, reference, ctxt);
    const QFileInfo info(*chemin);
    const QString canonique = info.canonicalFilePath();
    const QString vise = canonique.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonique;
    if (!garde->permis(vise)) {
        garde->refuser(XML_IO_LOAD_ERROR,
                       QStringLiteral("La ressource externe %1 est hors du dossier du document : elle n'est pas lue")
                           .arg(guillemets(reference)));
        return nullptr;
    }
    if (canonique.isEmpty())
        return introuvable(*garde, reference, ctxt);
    return ouvrirPermis(*garde, reference, canonique, ctxt);
}

unsigned long texteLu(const xmlParserCtxt* ctxt)
{
    const xmlParserInput* document = ctxt->inputNr > 0 ? ctxt->inputTab[0] : ctxt->input;
    if (!document || !document->cur || !document->base)
        return 0;
    return document->consumed + static_cast<unsigned long>(document->cur - document->base);
}

// Every entity reference asks for its entity: the place to see that the
// copies made so far stay in proportion with the text read.
xmlEntityPtr obtenirEntite(void* contexte, const xmlChar* nom)
{
    auto* ctxt = static_cast<xmlParserCtxtPtr>(contexte);
    GardeEntites* garde = GardeEntites::courante();
    const unsigned long copie = ctxt->sizeentcopy + ctxt->sizeentities;
    if (garde && copie > kDeveloppementFixe + kFacteurDeveloppement * texteLu(ctxt)) {
        garde->refuser(XML_ERR_ENTITY_LOOP,
                       QStringLiteral("Les entités du document se développent en un texte démesuré : "
                                      "le document n'est pas ouvert"));
        xmlStopParser(ctxt);
        return nullptr;
    }
    return xmlSAX2GetEntity(contexte, nom);
}

void installerChargeur()
{
    static std::once_flag fait;
    std::call_once(fait, [] {
        xmlInitParser();
        // A document may not bring catalogs of its own (<?oasis-xml-catalog?>):
        // they would open the door the loader keeps shut.
        xmlCatalogSetDefaults(XML_CATA_ALLOW_GLOBAL);
        xmlSetExternalEntityLoader(&chargerEntite);
    });
}

}  // namespace

QString dtdIntrouvable(const _xmlDoc* doc)
{
    if (!doc || !doc->intSubset || doc->extSubset)
        return {};
    const xmlDtd* declaration = doc->intSubset;
    if (declaration->SystemID)
        return depuisXml(reinterpret_cast<const char*>(declaration->SystemID));
    return depuisXml(reinterpret_cast<const char*>(declaration->ExternalID));
}

QString avertissementSansValidation(const QString& dtd)
{
    return QStringLiteral("La DTD « %1 » est introuvable sur cet ordinateur : "
                          "le document est ouvert sans validation.")
        .arg(dtd);
}

QString expliquerSansDtd(const QString& message, const _xmlDoc* doc)
{
    const QString dtd = dtdIntrouvable(doc);
    if (dtd.isEmpty())
        return message;
    return QStringLiteral("%1 (la DTD « %2 » est introuvable sur cet ordinateur)").arg(message, dtd);
}

GardeEntites::GardeEntites(const QString& nomDocument, _xmlParserCtxt* ctxt)
    : ctxt_(ctxt), precedente_(gardeCourante)
{
    installerChargeur();
    const QFileInfo document(nomDocument);
    const QString dossier = QFileInfo(document.absolutePath()).canonicalFilePath();
    if (!dossier.isEmpty())
        dossiersPermis_ << dossier;
    if (ctxt && ctxt->sax)
        ctxt->sax->getEntity = &obtenirEntite;
    gardeCourante = this;
}

GardeEntites::~GardeEntites() { gardeCourante = precedente_; }

GardeEntites* GardeEntites::courante() { return gardeCourante; }

void GardeEntites::refuser(int code, const QString& raison)
{
    if (refus_)
        return;
    // The line of the document where the reference stands: an entity is read
    // by a parser of its own, which has no line yet.
    refus_ = Refus{code, (ctxt_ && ctxt_->input) ? ctxt_->input->line : 0, raison};
}

bool GardeEntites::chercheLaDtd(const _xmlParserCtxt* ctxt) const
{
    return ctxt == ctxt_ && ctxt->inSubset == 2 && ctxt->inputNr == 1;
}

bool GardeEntites::permis(const QString& cheminCanonique) const
{
    for (const QString& dossier : dossiersPermis_)
        if (estDans(cheminCanonique, dossier))
            return true;
    return false;
}

void GardeEntites::permettreDossierDe(const QString& cheminCanonique)
{
    const QString dossier = QFileInfo(cheminCanonique).absolutePath();
    if (!dossiersPermis_.contains(dossier))
        dossiersPermis_ << dossier;
}

}  // namespace dom::detail
