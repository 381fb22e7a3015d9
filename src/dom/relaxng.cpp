/*
 * Validates a parsed document against a RELAX NG grammar given as bytes, collecting every error
 * libxml2 reports as a RefusSchema instead of stopping at the first one. lireSchema parses the
 * grammar under CaptureErreurs so that libxml2's message can go into the ErreurDom it throws.
 * validerRelaxNG then creates a validation context, registers recevoir with the result vector as
 * its user data, and runs the validation. The three deleter structs tie each libxml2 object to a
 * unique_ptr, so each is freed on every path, including throws.
 */
#include "dom/relaxng.h"

#include "dom/capture.h"

#include <libxml/relaxng.h>

#include <algorithm>
#include <memory>

namespace dom {

namespace {

struct LibererAnalyseur {
    void operator()(xmlRelaxNGParserCtxt* c) const { xmlRelaxNGFreeParserCtxt(c); }
};
struct LibererSchema {
    void operator()(xmlRelaxNG* s) const { xmlRelaxNGFree(s); }
};
struct LibererValidation {
    void operator()(xmlRelaxNGValidCtxt* c) const { xmlRelaxNGFreeValidCtxt(c); }
};

QString texteDe(const char* c) { return c ? QString::fromUtf8(c).trimmed() : QString(); }

// libxml2 points at the element's first child when the element's own
// attributes are refused; the line that matters is the element's.
int ligneDuRefus(const xmlError* erreur)
{
    auto* noeud = static_cast<xmlNode*>(erreur->node);
    if (!noeud)
        return erreur->line;
    // For example, in <a x="bad"><b/></a>, an ATTRVALID error with str1 "a" may point at b.
    // Because b's name is not "a" and its parent's name is, the line reported becomes a's.
    if (erreur->code == XML_RELAXNG_ERR_ATTRVALID && erreur->str1 && noeud->parent
        && !xmlStrEqual(noeud->name, BAD_CAST erreur->str1) && xmlStrEqual(noeud->parent->name, BAD_CAST erreur->str1))
        noeud = noeud->parent;
    // An attribute has no line of its own.
    while (noeud->parent && xmlGetLineNo(noeud) <= 0)
        noeud = noeud->parent;
    // xmlGetLineNo returns a long that can be negative when no line is known; the clamp makes that
    // case 0.
    return int(std::max(0L, xmlGetLineNo(noeud)));
}

void recevoir(void* refus, xmlErrorPtr erreur)
{
    // Warnings are dropped, so only errors and fatal errors become refusals.
    if (!erreur || erreur->level < XML_ERR_ERROR)
        return;
    auto* liste = static_cast<std::vector<RefusSchema>*>(refus);
    liste->push_back({ligneDuRefus(erreur), erreur->code, texteDe(erreur->str1), texteDe(erreur->str2),
                      texteDe(erreur->message)});
}

std::unique_ptr<xmlRelaxNG, LibererSchema> lireSchema(const QByteArray& schema)
{
    detail::CaptureErreurs capture;
    std::unique_ptr<xmlRelaxNGParserCtxt, LibererAnalyseur> analyseur(
        xmlRelaxNGNewMemParserCtxt(schema.constData(), int(schema.size())));
    std::unique_ptr<xmlRelaxNG, LibererSchema> grammaire(analyseur ? xmlRelaxNGParse(analyseur.get()) : nullptr);
    if (!grammaire)
        throw ErreurDom(QStringLiteral("Le schéma RELAX NG n'a pas pu être lu : %1").arg(capture.message()));
    return grammaire;
}

}  // namespace

std::vector<RefusSchema> validerRelaxNG(const Document& document, const QByteArray& schema)
{
    const auto grammaire = lireSchema(schema);
    std::unique_ptr<xmlRelaxNGValidCtxt, LibererValidation> validation(xmlRelaxNGNewValidCtxt(grammaire.get()));
    if (!validation)
        throw std::bad_alloc();
    std::vector<RefusSchema> refus;
    detail::CaptureErreurs silence;  // nothing may reach stderr
    xmlRelaxNGSetValidStructuredErrors(validation.get(), &recevoir, &refus);
    // The verdict is read from the collected list alone: an empty list means the document is
    // valid.
    xmlRelaxNGValidateDoc(validation.get(), document.raw());
    return refus;
}

}  // namespace dom
