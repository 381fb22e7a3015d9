/*
 * Parses an XML document from a file or a byte buffer with libxml2, both through analyser(). A
 * Lecteur feeds the parser chunk by chunk while counting bytes, advancing the progress, learning
 * the text's layout and summing a checksum. libxml2's messages are caught by CaptureErreurs and
 * turned into an ErreurChargement carrying a code, the name, a line and a reason. After a
 * well-formed parse, a document whose DTD cannot be found gets a warning instead of validation,
 * one that declares a DTD that is found is validated, and the libxml2 tree is handed to a Document
 * along with its layout and, for files, the file's size and checksum.
 */
#include "dom/chargement.h"

#include "dom/capture.h"
#include "dom/entites.h"
#include "dom/miseenpage.h"
#include "dom/progression.h"

#include <libxml/parser.h>
#include <libxml/SAX2.h>
#include <libxml/valid.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <memory>

namespace dom {

namespace {

// COMPACT keeps short texts inside their node: one allocation less for most
// field values. Names already share libxml2's dictionary.
constexpr int kOptionsChargement =
    XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_COMPACT;

// Feeds libxml2 from a file or a buffer and, in the same pass, learns the
// text's layout (its first bytes tell whether it starts with an XML
// declaration) and the checksum of its bytes.
struct Lecteur {
    QIODevice* source = nullptr;
    Avancement* avancement = nullptr;
    ApprentiMiseEnPage apprenti;
    quint32 somme = sommeControleInitiale();
    qint64 taille = 0;
    bool erreurLecture = false;

    // libxml2 calls this for each chunk. It returns the number of bytes read, 0 at end of input,
    // or -1 on a read failure; the failure also sets erreurLecture, so analyser reports an I/O
    // error rather than the parser's own.
    static int lire(void* moi, char* tampon, int longueur)
    {
        auto* lecteur = static_cast<Lecteur*>(moi);
        const qint64 lu = lecteur->source->read(tampon, longueur);
        if (lu < 0) {
            lecteur->erreurLecture = true;
            return -1;
        }
        if (lecteur->avancement)
            lecteur->avancement->ajouter(lu);
        // The same bytes feed the layout learner, the checksum and the size, so all three describe
        // exactly what was parsed.
        lecteur->apprenti.lire(tampon, lu);
        lecteur->somme = sommeControle(lecteur->somme, tampon, lu);
        lecteur->taille += lu;
        return int(lu);
    }
    // The QIODevice stays open: it belongs to the caller.
    static int fermer(void*) { return 0; }
};

QString depuisUtf16(const QByteArray& octets, bool grandBoutiste)
{
    QString texte;
    // Takes the bytes in pairs and drops an odd last byte; big-endian "\0<" gives '<'.
    for (qsizetype i = 0; i + 1 < octets.size(); i += 2) {
        const auto a = uchar(octets[i]), b = uchar(octets[i + 1]);
        texte.append(QChar(grandBoutiste ? (a << 8 | b) : (b << 8 | a)));
    }
    return texte;
}

// Only used to spot "<?xml". A UTF-16 byte-order mark, or "<" and "?" each paired with a zero
// byte, selects UTF-16; a UTF-8 mark is skipped; everything else is read as Latin-1, which is
// enough for ASCII.
QString debutEnTexte(const QByteArray& debut)
{
    if (debut.startsWith("\xFF\xFE"))
        return depuisUtf16(debut.mid(2), false);
    if (debut.startsWith("\xFE\xFF"))
        return depuisUtf16(debut.mid(2), true);
    if (debut.startsWith(QByteArray("<\0?\0", 4)))
        return depuisUtf16(debut, false);
    if (debut.startsWith(QByteArray("\0<\0?", 4)))
        return depuisUtf16(debut, true);
    if (debut.startsWith("\xEF\xBB\xBF"))
        return QString::fromLatin1(debut.mid(3));
    return QString::fromLatin1(debut);
}

bool commenceParDeclarationXml(const QByteArray& debut)
{
    const QString texte = debutEnTexte(debut);
    // A whitespace sixth character is required: "<?xml version" passes, while "<?xml-stylesheet"
    // and a bare "<?xml" do not.
    return texte.size() > 5 && texte.startsWith(QLatin1String("<?xml")) && texte[5].isSpace();
}

[[noreturn]] void erreurChargement(unsigned code, const QString& nom, int ligne, const QString& raison)
{
    // The code is printed in upper-case hex: code 1538 gives "Parse error 602 at …".
    throw ErreurChargement(QStringLiteral("Parse error %1 at %2:%3: %4")
                               .arg(QString::number(code, 16).toUpper(), nom, QString::number(ligne), raison),
                           ligne);
}

// libxml2's tree builder refuses a text node over 10 MB unless the whole parse
// runs with XML_PARSE_HUGE, which would also lift the parser's bounds on
// entity expansion, name length and nesting. A memo may hold more than 10 MB
// of text, and what Ombel saves it must open again: only the building of
// text nodes is let past that size.
void caracteresSansPlafond(void* contexte, const xmlChar* texte, int longueur)
{
    auto* ctxt = static_cast<xmlParserCtxtPtr>(contexte);
    const int options = ctxt->options;
    // XML_PARSE_HUGE is set only for this one call and then restored, so the parser's other limits
    // stay as they were.
    ctxt->options |= XML_PARSE_HUGE;
    xmlSAX2Characters(contexte, texte, longueur);
    ctxt->options = options;
}

struct LibererContexte {
    void operator()(xmlParserCtxt* c) const { xmlFreeParserCtxt(c); }
};
struct LibererDocument {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct LibererValidation {
    void operator()(xmlValidCtxt* v) const { xmlFreeValidCtxt(v); }
};
using DocumentXml = std::unique_ptr<xmlDoc, LibererDocument>;

void valider(xmlDoc* doc, const QString& nom)
{
    std::unique_ptr<xmlValidCtxt, LibererValidation> validation(xmlNewValidCtxt());
    if (!validation)
        throw std::bad_alloc();
    // The context's own error and warning callbacks are cleared; what went wrong is read from
    // CaptureErreurs.
    validation->error = nullptr;
    validation->warning = nullptr;
    detail::CaptureErreurs capture;
    // The document is refused if validation returns false or if any error was captured; with
    // nothing captured, the reason given is "Document non valide".
    if (!xmlValidateDocument(validation.get(), doc) || capture.aErreur())
        erreurChargement(unsigned(capture.code()), nom, capture.ligne(),
                         capture.aErreur() ? capture.raison() : QStringLiteral("Document non valide"));
}

// `fichier`: the file the bytes come from, whose state the document keeps.
DocumentPtr analyser(QIODevice& source, const QString& nom, const QByteArray& url, Avancement* avancement,
                     QStringList* avertissements, const QString& fichier = {})
{
    xmlInitParser();
    Lecteur lecteur;
    lecteur.source = &source;
    lecteur.avancement = avancement;
    std::unique_ptr<xmlParserCtxt, LibererContexte> ctxt(xmlNewParserCtxt());
    if (!ctxt)
        throw std::bad_alloc();
    // Only the text callback is replaced; every other handler is left as the new context set it.
    ctxt->sax->characters = &caracteresSansPlafond;
    DocumentXml doc;
    // The entity guard lives through the whole parse; its refusal is checked after reading.
    detail::GardeEntites entites(nom, ctxt.get());
    {
        // Scoped so that this capture ends before validation installs its own.
        detail::CaptureErreurs capture;
        doc.reset(xmlCtxtReadIO(ctxt.get(), &Lecteur::lire, &Lecteur::fermer, &lecteur, url.constData(), nullptr,
                                kOptionsChargement));
        // A read failure is reported first, then a refused entity, and only then the parser's own
        // error.
        if (lecteur.erreurLecture)
            erreurChargement(XML_IO_EIO, nom, 0, QStringLiteral("Le fichier n'a pas pu être lu"));
        if (const auto& refus = entites.refus())
            erreurChargement(unsigned(refus->code), nom, refus->ligne, refus->raison);
        // The document is refused if it is null, not well-formed, or raised any error; with
        // nothing captured, as for an empty input, the reason is "Document vide".
        if (!doc || !ctxt->wellFormed || capture.aErreur())
            erreurChargement(unsigned(capture.code()), nom, capture.ligne(),
                             capture.aErreur() ? detail::expliquerSansDtd(capture.raison(), doc.get())
                                               : QStringLiteral("Document vide"));
    }
    const QString dtdManquante = detail::dtdIntrouvable(doc.get());
    if (!dtdManquante.isEmpty() && avertissements)
        *avertissements << detail::avertissementSansValidation(dtdManquante);
    // Validation runs only when the document declares an internal or external subset and no DTD
    // was missing.
    if (dtdManquante.isEmpty() && (doc->intSubset || doc->extSubset))
        valider(doc.get(), nom);
    const bool declaration = commenceParDeclarationXml(lecteur.apprenti.debut());
    auto document = std::make_shared<Document>(doc.get(), lecteur.apprenti.terminer(declaration));
    // The tree is released only once the Document exists: if make_shared throws, DocumentXml still
    // frees it.
    doc.release();
    // Only a load from a file records the file's state; chargerTexte passes no file.
    if (!fichier.isEmpty())
        document->noterFichier(etatApres(fichier, lecteur.taille, lecteur.somme));
    return document;
}

}  // namespace

int optionsAnalyse() { return kOptionsChargement; }

DocumentPtr charger(const QString& fichier, const Progression& progression, QStringList* avertissements)
{
    QFile source(fichier);
    // A folder, or a file that cannot be opened, is reported as unreadable when the path exists
    // and as missing otherwise.
    if (QFileInfo(fichier).isDir() || !source.open(QIODevice::ReadOnly)) {
        const QString raison = QFileInfo::exists(fichier) ? QStringLiteral("Le fichier ne peut pas être lu")
                                                          : QStringLiteral("Le fichier n'existe pas");
        erreurChargement(XML_IO_LOAD_ERROR, fichier, 0, raison);
    }
    // Progress is measured against the file's size.
    Avancement avancement(progression, source.size());
    return analyser(source, fichier, QFile::encodeName(fichier), &avancement, avertissements, fichier);
}

DocumentPtr chargerTexte(const QByteArray& contenu, const QString& nom, QStringList* avertissements)
{
    // QBuffer needs a modifiable array, so it reads a copy and the caller's bytes are left
    // untouched.
    QByteArray copie(contenu);
    QBuffer tampon(&copie);
    tampon.open(QIODevice::ReadOnly);
    // No progress is reported for a buffer, and no file state is recorded.
    return analyser(tampon, nom, QFile::encodeName(nom), nullptr, avertissements);
}

}  // namespace dom
