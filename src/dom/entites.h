#pragma once
// What a document may pull in while it loads.
//
// A document received from someone else must not read the user's files: an
// external entity or DTD is read only when it is a regular file in the
// document's folder (or below it), or the local file that the system's XML
// catalog gives for its identifiers (and the files beside that one, which it
// names by relative paths). Anything else is refused, and the refusal fails
// the load. A resource that is simply not on this machine (a network URL, a
// URN, a missing file in the folder) is noted as missing: a missing DTD lets
// the document open without validation.
//
// The same guard bounds how much entity references may expand the text, so
// that a small document cannot make the parser copy gigabytes.

#include <QString>
#include <QStringList>

#include <optional>

struct _xmlDoc;
struct _xmlParserCtxt;

namespace dom::detail {

struct Refus {
    int code = 0;
    int ligne = 0;
    QString raison;
};

// Active for one load on the current thread; loads may nest.
class GardeEntites {
public:
    GardeEntites(const QString& nomDocument, _xmlParserCtxt* ctxt);
    ~GardeEntites();
    GardeEntites(const GardeEntites&) = delete;
    GardeEntites& operator=(const GardeEntites&) = delete;

    // The first resource refused, which explains the failure of the load.
    const std::optional<Refus>& refus() const { return refus_; }

    // Called by the hooks installed on libxml2.
    void refuser(int code, const QString& raison);
    // The document's own DTD is being looked for (not an entity, not a part of it).
    bool chercheLaDtd(const _xmlParserCtxt* ctxt) const;
    bool permis(const QString& cheminCanonique) const;
    void permettreDossierDe(const QString& cheminCanonique);
    static GardeEntites* courante();

private:
    _xmlParserCtxt* ctxt_;
    QStringList dossiersPermis_;
    std::optional<Refus> refus_;
    GardeEntites* precedente_;
};

// The external DTD a loaded document declares but that could not be found
// (empty when there is none or it was read).
QString dtdIntrouvable(const _xmlDoc* doc);
// What the user is told when a document opens without its DTD.
QString avertissementSansValidation(const QString& dtd);
// A parse error of a document whose DTD is missing gives that reason too: the
// entity it complains about was most likely defined there.
QString expliquerSansDtd(const QString& message, const _xmlDoc* doc);

// How much text entity references may produce beyond the document's own size,
// before the load is refused.
constexpr unsigned long kDeveloppementFixe = 4ul << 20;
constexpr unsigned long kFacteurDeveloppement = 10;

}  // namespace dom::detail
