#include "dom/xpath.h"

#include "dom/capture.h"
#include "dom/raisons.h"
#include "dom/document.h"
#include "dom/nomsxpath.h"

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <QVarLengthArray>

namespace dom::xpath {

namespace {

// Paths come from UI descriptions: a few hundred at most. The cap only stops
// patterns made up on the fly from piling up.
constexpr qsizetype kTailleCache = 2000;

using Uris = QVarLengthArray<const xmlChar*, 4>;

const xmlChar* xc(const QByteArray& octets) { return reinterpret_cast<const xmlChar*>(octets.constData()); }

[[noreturn]] void expressionIncorrecte(const QString& expression, const QString& raison)
{
    QString message = QStringLiteral("L'expression de sélection \"%1\" n'est pas correcte").arg(expression);
    if (!raison.isEmpty())
        message += QStringLiteral(" : %1").arg(raison);
    throw ErreurDom(message);
}

[[noreturn]] void prefixeNonDeclare(const QString& expression, const QByteArray& prefixe)
{
    throw ErreurDom(QStringLiteral("Le préfixe \"%1\" de \"%2\" n'est pas déclaré : déclarez-le dans la description "
                                   "d'interface, sur l'élément OMBEL par exemple (xmlns:%1=\"...\")")
                        .arg(QString::fromUtf8(prefixe), expression));
}

// The namespace of the root element when it has no prefix: the one unprefixed
// element names designate.
const xmlChar* espaceParDefaut(const xmlDoc* document)
{
    for (const xmlNode* n = document ? document->children : nullptr; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE)
            return (n->ns && !n->ns->prefix) ? n->ns->href : nullptr;
    return nullptr;
}

// Walks the declarations by hand: xmlSearchNs wants a mutable node and may
// add the xml namespace to the document.
const xmlChar* uriDuPrefixe(const xmlNode* portee, const QByteArray& prefixe)
{
    for (const xmlNode* n = portee; n; n = n->parent) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        for (const xmlNs* ns = n->nsDef; ns; ns = ns->next)
            if (ns->prefix && prefixe == reinterpret_cast<const char*>(ns->prefix))
                return ns->href;
    }
    return nullptr;
}

bool memeUri(const QByteArray& connue, const xmlChar* uri)
{
    return uri ? !connue.isNull() && connue == reinterpret_cast<const char*>(uri) : connue.isNull();
}

QByteArray versOctets(const xmlChar* uri)
{
    return uri ? QByteArray(reinterpret_cast<const char*>(uri)) : QByteArray();
}

struct LibererObjet {
    void operator()(xmlXPathObject* o) const { xmlXPathFreeObject(o); }
};
using Objet = std::unique_ptr<xmlXPathObject, LibererObjet>;

// While it lives, the context's errors take libxml2's usual route, where
// CaptureErreurs finds them with their message.
class RelaisSuspendu {
public:
    explicit RelaisSuspendu(xmlXPathContext* ctx) : ctx_(ctx), relais_(ctx->error) { ctx_->error = nullptr; }
    ~RelaisSuspendu() { ctx_->error = relais_; }
    RelaisSuspendu(const RelaisSuspendu&) = delete;
    RelaisSuspendu& operator=(const RelaisSuspendu&) = delete;

private:
    xmlXPathContext* ctx_;
    xmlStructuredErrorFunc relais_;
};

void preparer(xmlXPathContext* ctx, xmlNode* contexte)
{
    ctx->doc = contexte->doc;
    ctx->node = contexte;
    ctx->contextSize = -1;
    ctx->proximityPosition = -1;
}

// Only the namespace axis puts namespace nodes into a set. Without them the
// set owns nothing but its table: it is copied in one go, and emptied so that
// freeing it does not look at every node once more (a cache miss each, with
// 100,000 entries).
NodeList noeudsDe(xmlXPathObject* resultat, bool espacesPossibles)
{
    xmlNodeSet* ensemble = resultat->nodesetval;
    if (ensemble && ensemble->nodeNr > 0 && !espacesPossibles) {
        NodeList noeuds(ensemble->nodeTab, ensemble->nodeTab + ensemble->nodeNr);
        ensemble->nodeNr = 0;
        return noeuds;
    }
    NodeList noeuds;
    if (ensemble) {
        noeuds.reserve(size_t(ensemble->nodeNr));
        for (int i = 0; i < ensemble->nodeNr; ++i) {
            xmlNode* n = ensemble->nodeTab[i];
            if (n->type != XML_NAMESPACE_DECL)  // namespace nodes are not tree nodes
                noeuds.emplace_back(n);
        }
    }
    return noeuds;
}

// Whether "[1]" put at the end keeps the first node of the whole set: when the
// expression ends with a step on a forward axis (or a filter), the first node
// of the set is the first node each parent gives that step, and libxml2 stops
// walking a step at the position its predicate asks for. Reverse axes count
// positions backwards, and "." or ".." take no predicate.
bool finitParEtapeAvant(QStringView texte)
{
    int profondeur = 0;
    QChar guillemet;
    qsizetype debutEtape = 0;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        if (!guillemet.isNull()) {
            if (c == guillemet)
                guillemet = QChar();
        } else if (c == u'"' || c == u'\'') {
            guillemet = c;
        } else if (c == u'[' || c == u'(') {
            ++profondeur;
        } else if (c == u']' || c == u')') {
            --profondeur;
        } else if (profondeur == 0 && (c == u'/' || c == u'|')) {
            debutEtape = i + 1;
        }
    }
    const QStringView etape = texte.mid(debutEtape).trimmed();
    return !etape.isEmpty() && !etape.startsWith(u'.') && !etape.startsWith(u"ancestor")
           && !etape.startsWith(u"preceding") && !etape.startsWith(u"parent");
}

Moteur& moteurDe(const xmlNode* contexte)
{
    Document* document = Document::de(contexte);
    if (!document)
        throw ErreurDom(QStringLiteral("Le nœud n'appartient à aucun document"));
    return document->moteurXPath();
}

}  // namespace

// One way of reading an expression: for a default namespace and the
// namespaces its prefixes stood for when it was compiled.
struct Moteur::Compilee {
    QString expression;
    QString texte;  // as given to libxml2
    QByteArray defaut;
    std::vector<QByteArray> uris;
    xmlXPathCompExpr* tous = nullptr;
    xmlXPathCompExpr* premier = nullptr;
    bool premierEssaye = false;
    // The expression names the namespace axis (or something so named).
    bool espacesPossibles = true;
    // Evaluated with the errors captured: it calls a function libxml2 does
    // not know, which it would report on stderr.
    bool sousCapture = false;

    Compilee() = default;
    Compilee(const Compilee&) = delete;
    Compilee& operator=(const Compilee&) = delete;
    ~Compilee()
    {
        xmlXPathFreeCompExpr(tous);
        xmlXPathFreeCompExpr(premier);
    }

    bool convient(const xmlChar* defautActuel, const Uris& urisActuelles) const
    {
        if (!memeUri(defaut, defautActuel))
            return false;
        for (qsizetype i = 0; i < urisActuelles.size(); ++i)
            if (!memeUri(uris[size_t(i)], urisActuelles[i]))
                return false;
        return true;
    }
};

struct Moteur::Entree {
    AnalyseNoms analyse;
    std::vector<std::unique_ptr<Compilee>> variantes;
};

Moteur::Moteur(xmlDoc* document) : ctx_(xmlXPathNewContext(document))
{
    if (!ctx_)
        throw std::bad_alloc();
    ctx_->error = &Moteur::noterErreur;
    ctx_->userData = this;
    xmlXPathContextSetCache(ctx_, 1, -1, 0);
}

Moteur::~Moteur()
{
    cache_.clear();
    xmlXPathFreeContext(ctx_);
}

void Moteur::noterErreur(void* moteur, xmlError*)
{
    ++static_cast<Moteur*>(moteur)->erreurs_;
}

QString Moteur::prefixeInterne(const QByteArray& uri)
{
    auto trouve = prefixesInternes_.constFind(uri);
    if (trouve != prefixesInternes_.constEnd())
        return *trouve;
    const QString prefixe = QStringLiteral("_o%1").arg(prefixesInternes_.size() + 1);
    if (xmlXPathRegisterNs(ctx_, xc(prefixe.toUtf8()), xc(uri)) != 0)
        throw std::bad_alloc();
    prefixesInternes_.insert(uri, prefixe);
    return prefixe;
}

xmlXPathCompExpr* Moteur::compilerTexte(const QString& texte, const QString& expression)
{
    const QByteArray utf8 = texte.toUtf8();
    RelaisSuspendu relais(ctx_);
    detail::CaptureErreurs capture;
    xmlXPathCompExpr* compile = xmlXPathCtxtCompile(ctx_, xc(utf8));
    if (!compile || capture.aErreur()) {
        xmlXPathFreeCompExpr(compile);
        if (!expression.isNull())
            expressionIncorrecte(expression, raisonXPath(capture.code(), capture.message()));
        return nullptr;
    }
    return compile;
}

Moteur::Compilee& Moteur::compiler(const QString& expression, const xmlNode* portee)
{
    auto trouvee = cache_.constFind(expression);
    if (trouvee == cache_.constEnd()) {
        if (cache_.size() >= kTailleCache)
            cache_.clear();
        auto entree = std::make_shared<Entree>();
        entree->analyse = analyserNoms(expression);
        trouvee = cache_.insert(expression, std::move(entree));
    }
    Entree& entree = **trouvee;
    const AnalyseNoms& analyse = entree.analyse;

    const xmlChar* defaut = analyse.elementSansPrefixe ? espaceParDefaut(ctx_->doc) : nullptr;
    Uris uris;
    for (const QByteArray& prefixe : analyse.prefixes) {
        const xmlChar* uri = uriDuPrefixe(portee, prefixe);
        if (!uri)
            prefixeNonDeclare(expression, prefixe);
        uris.append(uri);
    }
    for (const auto& variante : entree.variantes)
        if (variante->convient(defaut, uris))
            return *variante;

    auto variante = std::make_unique<Compilee>();
    variante->expression = expression;
    variante->espacesPossibles = expression.contains(QLatin1StringView("namespace"));
    variante->defaut = versOctets(defaut);
    for (const xmlChar* uri : uris)
        variante->uris.push_back(versOctets(uri));
    if (defaut || !uris.isEmpty()) {
        const QString prefixeDefaut = defaut ? prefixeInterne(variante->defaut) : QString();
        variante->texte = reecrireNoms(expression, analyse, prefixeDefaut, [&](const QString& prefixe) {
            const QByteArray utf8 = prefixe.toUtf8();
            const auto position = std::find(analyse.prefixes.begin(), analyse.prefixes.end(), utf8);
            return position == analyse.prefixes.end()
                       ? prefixe  // xml
                       : prefixeInterne(variante->uris[size_t(position - analyse.prefixes.begin())]);
        });
    } else {
        variante->texte = expression;
    }
    variante->tous = compilerTexte(variante->texte, expression);
    for (const QString& fonction : analyse.fonctions)
        if (fonction.contains(u':') || !xmlXPathFunctionLookup(ctx_, xc(fonction.toUtf8())))
            variante->sousCapture = true;
    entree.variantes.push_back(std::move(variante));
    return *entree.variantes.back();
}

xmlXPathObject* Moteur::evaluer(xmlXPathCompExpr* compile, xmlNode* contexte, bool sousCapture, QString* raison)
{
    if (sousCapture)
        return evaluerEnCapture(compile, contexte, raison);
    preparer(ctx_, contexte);
    erreurs_ = 0;
    Objet resultat(xmlXPathCompiledEval(compile, ctx_));
    if (resultat && erreurs_ == 0)
        return resultat.release();
    // Again, to learn what went wrong: failures are rare, their words are not free.
    return evaluerEnCapture(compile, contexte, raison);
}

xmlXPathObject* Moteur::evaluerEnCapture(xmlXPathCompExpr* compile, xmlNode* contexte, QString* raison)
{
    RelaisSuspendu relais(ctx_);
    detail::CaptureErreurs capture;
    preparer(ctx_, contexte);
    Objet resultat(xmlXPathCompiledEval(compile, ctx_));
    if (resultat && !capture.aErreur())
        return resultat.release();
    *raison = raisonXPath(capture.code(), capture.message());
    return nullptr;
}

NodeList Moteur::tous(Compilee& compilee, xmlNode* contexte)
{
    QString raison;
    Objet resultat(evaluer(compilee.tous, contexte, compilee.sousCapture, &raison));
    if (!resultat)
        expressionIncorrecte(compilee.expression, raison);
    if (resultat->type != XPATH_NODESET)
        expressionIncorrecte(compilee.expression, QStringLiteral("elle ne désigne pas des nœuds"));
    return noeudsDe(resultat.get(), compilee.espacesPossibles);
}

// A "[1]" at the end lets libxml2 stop at the first match. Anything unusual
// (an error, a value that is no node set, a namespace node) is left to the
// whole evaluation, which says it as usual.
Node Moteur::premier(Compilee& compilee, xmlNode* contexte)
{
    if (!compilee.premierEssaye) {
        compilee.premierEssaye = true;
        const QString texte = finitParEtapeAvant(compilee.texte) ? compilee.texte + QStringLiteral("[1]")
                                                                 : QStringLiteral("(%1)[1]").arg(compilee.texte);
        compilee.premier = compilerTexte(texte, QString());
    }
    if (compilee.premier && !compilee.sousCapture) {
        preparer(ctx_, contexte);
        erreurs_ = 0;
        Objet resultat(xmlXPathCompiledEval(compilee.premier, ctx_));
        if (resultat && erreurs_ == 0 && resultat->type == XPATH_NODESET) {
            const xmlNodeSet* ensemble = resultat->nodesetval;
            if (!ensemble || ensemble->nodeNr == 0)
                return {};
            if (ensemble->nodeTab[0]->type != XML_NAMESPACE_DECL)
                return Node(ensemble->nodeTab[0]);
        }
    }
    const NodeList trouves = tous(compilee, contexte);
    return trouves.empty() ? Node() : trouves.front();
}

NodeList selectionner(xmlNode* contexte, const QString& expression, const xmlNode* portee)
{
    if (expression.isEmpty())
        return {};
    Moteur& moteur = moteurDe(contexte);
    return moteur.tous(moteur.compiler(expression, portee), contexte);
}

Node premier(xmlNode* contexte, const QString& expression, const xmlNode* portee)
{
    if (expression.isEmpty())
        return {};
    Moteur& moteur = moteurDe(contexte);
    return moteur.premier(moteur.compiler(expression, portee), contexte);
}

void verifier(const QString& expression, const xmlNode* portee)
{
    xmlDoc* brouillon = xmlNewDoc(BAD_CAST "1.0");
    if (!brouillon)
        throw std::bad_alloc();
    Document document(brouillon, false);
    xmlNode* racine = xmlNewDocNode(brouillon, nullptr, BAD_CAST "racine", nullptr);
    if (!racine)
        throw std::bad_alloc();
    xmlDocSetRootElement(brouillon, racine);
    document.moteurXPath().compiler(expression, portee);
    selectionner(racine, expression, portee);
}

QByteArray espaceDuNom(const xmlDoc* document, const QString& nom, bool element, const xmlNode* portee)
{
    const qsizetype deuxPoints = nom.indexOf(u':');
    if (deuxPoints < 0)
        return element ? versOctets(espaceParDefaut(document)) : QByteArray();
    const QByteArray prefixe = nom.left(deuxPoints).toUtf8();
    if (prefixe == "xml")
        return QByteArray(reinterpret_cast<const char*>(XML_XML_NAMESPACE));
    const xmlChar* uri = uriDuPrefixe(portee, prefixe);
    if (!uri)
        prefixeNonDeclare(nom, prefixe);
    return versOctets(uri);
}

}  // namespace dom::xpath
