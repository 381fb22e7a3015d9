#include "dom/xpath.h"

#include "dom/capture.h"

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <memory>

namespace dom::xpath {

namespace {

struct LibererContexte {
    void operator()(xmlXPathContext* c) const { xmlXPathFreeContext(c); }
};
struct LibererObjet {
    void operator()(xmlXPathObject* o) const { xmlXPathFreeObject(o); }
};
struct LibererCompilee {
    void operator()(xmlXPathCompExpr* c) const { xmlXPathFreeCompExpr(c); }
};
struct LibererDocument {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

[[noreturn]] void expressionIncorrecte(const QString& expression, const QString& raison)
{
    QString message = QStringLiteral("L'expression de sélection \"%1\" n'est pas correcte").arg(expression);
    if (!raison.isEmpty())
        message += QStringLiteral(" : %1").arg(raison);
    throw ErreurDom(message);
}

}  // namespace

NodeList selectionner(_xmlNode* contexte, const QString& expression)
{
    if (expression.isEmpty())
        return {};
    const QByteArray utf8 = expression.toUtf8();
    std::unique_ptr<xmlXPathContext, LibererContexte> ctx(xmlXPathNewContext(contexte->doc));
    if (!ctx)
        throw std::bad_alloc();
    ctx->node = contexte;

    detail::CaptureErreurs capture;
    std::unique_ptr<xmlXPathObject, LibererObjet> resultat(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(utf8.constData()), ctx.get()));
    if (!resultat || capture.aErreur())
        expressionIncorrecte(expression, capture.message());
    if (resultat->type != XPATH_NODESET)
        expressionIncorrecte(expression, QStringLiteral("elle ne désigne pas des nœuds"));

    NodeList noeuds;
    if (xmlNodeSet* ensemble = resultat->nodesetval) {
        noeuds.reserve(size_t(ensemble->nodeNr));
        for (int i = 0; i < ensemble->nodeNr; ++i) {
            xmlNode* n = ensemble->nodeTab[i];
            if (n->type != XML_NAMESPACE_DECL)  // namespace nodes are not tree nodes
                noeuds.emplace_back(n);
        }
    }
    return noeuds;
}

void verifier(const QString& expression)
{
    std::unique_ptr<xmlDoc, LibererDocument> brouillon(xmlNewDoc(BAD_CAST "1.0"));
    xmlNode* racine = brouillon ? xmlNewDocNode(brouillon.get(), nullptr, BAD_CAST "racine", nullptr) : nullptr;
    if (!racine)
        throw std::bad_alloc();
    xmlDocSetRootElement(brouillon.get(), racine);
    std::unique_ptr<xmlXPathContext, LibererContexte> ctx(xmlXPathNewContext(brouillon.get()));
    if (!ctx)
        throw std::bad_alloc();

    const QByteArray utf8 = expression.toUtf8();
    {
        detail::CaptureErreurs capture;
        std::unique_ptr<xmlXPathCompExpr, LibererCompilee> compilee(
            xmlXPathCtxtCompile(ctx.get(), reinterpret_cast<const xmlChar*>(utf8.constData())));
        if (!compilee || capture.aErreur())
            expressionIncorrecte(expression, capture.message());
    }
    selectionner(racine, expression);
}

}  // namespace dom::xpath
