// Names of XPath expressions in documents with namespaces: the rewrite of
// name tests, selection with a default namespace, with a namespace defaulted
// by the DTD, with prefixes declared around the expression, and without any
// namespace; creation of nodes in the namespace their name designates; the
// compiled expressions kept per document.

#include "aides.h"

#include "dom/chargement.h"
#include "dom/document.h"
#include "dom/nomsxpath.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// Two distinct namespace URIs; the tests rely only on their being different. kInterface binds f to
// kMime and m to kPom, so f: names select the default-namespaced shapes and m: names select
// kPrefixe, whatever prefix the data document uses.
const QByteArray kMime = "http://www.freedesktop.org/standards/shared-mime-info";
const QByteArray kPom = "http://maven.apache.org/POM/4.0.0";

// The same records in the four shapes.
const QByteArray kRacineXmlns = "<mime-info xmlns=\"" + kMime
                                + "\"><mime-type type=\"text/plain\"><comment>Texte</comment>"
                                  "<glob pattern=\"*.txt\"/></mime-type><mime-type type=\"image/png\">"
                                  "<comment>Image</comment><glob pattern=\"*.png\"/></mime-type></mime-info>";
// The root start tag has no xmlns here: the namespace comes only from the #FIXED value in the
// ATTLIST of mime-info. The rows expect the same results as kRacineXmlns. The DTD also declares x,
// the element that creation() adds under each new record.
const QByteArray kDtd = "<!DOCTYPE mime-info [<!ELEMENT mime-info ANY><!ATTLIST mime-info xmlns CDATA #FIXED \""
                        + kMime
                        + "\"><!ELEMENT mime-type ANY><!ATTLIST mime-type type CDATA #REQUIRED>"
                          "<!ELEMENT comment ANY><!ELEMENT x ANY><!ELEMENT glob EMPTY>"
                          "<!ATTLIST glob pattern CDATA #REQUIRED>]><mime-info><mime-type type=\"text/plain\"><comment>Texte</comment>"
                          "<glob pattern=\"*.txt\"/></mime-type><mime-type type=\"image/png\">"
                          "<comment>Image</comment><glob pattern=\"*.png\"/></mime-type></mime-info>";
// Every element and the type attribute carry pom, bound to kPom. The pattern attribute of glob has
// no prefix, so it is in no namespace and is selected with a plain @pattern even though its
// element needs m:.
const QByteArray kPrefixe = "<pom:mime-info xmlns:pom=\"" + kPom
                            + "\"><pom:mime-type pom:type=\"text/plain\"><pom:comment>Texte</pom:comment>"
                              "<pom:glob pattern=\"*.txt\"/></pom:mime-type><pom:mime-type pom:type=\"image/png\">"
                              "<pom:comment>Image</pom:comment><pom:glob pattern=\"*.png\"/></pom:mime-type>"
                              "</pom:mime-info>";
// No namespace at all: unprefixed names must match as written, and any prefixed name test matches
// nothing.
const QByteArray kSansEspace = "<mime-info><mime-type type=\"text/plain\"><comment>Texte</comment>"
                               "<glob pattern=\"*.txt\"/></mime-type><mime-type type=\"image/png\">"
                               "<comment>Image</comment><glob pattern=\"*.png\"/></mime-type></mime-info>";

// The UI description: the prefix m is declared on OMBEL, the field below it.
const QByteArray kInterface = "<OMBEL xmlns:m=\"" + kPom + "\" xmlns:f=\"" + kMime
                              + "\"><PANEL name=\"default\"><EDIT node=\"x\"/></PANEL></OMBEL>";

// Returns EDIT, the first child of PANEL under OMBEL. It is passed as the scope node whose
// in-scope declarations, m and f from OMBEL, resolve the prefixes of an expression.
dom::Node champ(const dom::Document& interface) { return interface.documentElement().firstChild().firstChild(); }

// Joins the text of each node with '|' in list order; an empty list gives the empty string, which
// the rows use for "no match".
QString textes(const dom::NodeList& noeuds)
{
    QStringList liste;
    for (const dom::Node& n : noeuds)
        liste << n.text();
    return liste.join(u'|');
}

// Runs the action and returns the message of an ombel::Erreur it throws; other exceptions
// propagate. When nothing is thrown, the fixed marker returned makes the contains/startsWith
// checks fail.
QString messageDe(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ombel::Erreur& erreur) {
        return erreur.message();
    }
    return QStringLiteral("(aucune erreur)");
}

}  // namespace

// Each *_data slot fills the row table read by the slot of the same name, as Qt Test pairs them.
class TestEspaces : public QObject {
    Q_OBJECT

private slots:
    void reecriture_data();
    void reecriture();
    void analyse_data();
    void analyse();
    void selection_data();
    void selection();
    void premierCommeTous_data();
    void premierCommeTous();
    void prefixeNonDeclare();
    void memeExpressionAutresDeclarations();
    void verifierSansEvaluer();
    void creation_data();
    void creation();
    void memeNom();
    void allerRetourIdentique_data();
    void allerRetourIdentique();
};

// "d" plays the default prefix, and reecriture() uppercases every other prefix except xml. Only
// element name tests gain d:, while attributes, the namespace axis, function names, node-type
// tests, variables, literals and operator keywords keep their form.
void TestEspaces::reecriture_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("reecrite");

    QTest::newRow("nom seul") << "a" << "d:a";
    QTest::newRow("chemin") << "a/b" << "d:a/d:b";
    QTest::newRow("absolu, descendants") << "/a//b" << "/d:a//d:b";
    QTest::newRow("attribut") << "@a" << "@a";
    QTest::newRow("attribut d'un élément") << "a/@b" << "d:a/@b";
    QTest::newRow("axe attribut") << "attribute::b" << "attribute::b";
    QTest::newRow("axe enfant") << "child::a" << "child::d:a";
    QTest::newRow("axe avec blancs") << "child :: a" << "child :: d:a";
    QTest::newRow("axe composé") << "ancestor-or-self::a" << "ancestor-or-self::d:a";
    QTest::newRow("axe espace de noms") << "namespace::x" << "namespace::x";
    QTest::newRow("fonction") << "count(a)" << "count(d:a)";
    QTest::newRow("fonction et littéral") << "concat(a, 'x/y')" << "concat(d:a, 'x/y')";
    // The prefix of a function name is left to the function: it stays lowercase while the argument
    // gets d:.
    QTest::newRow("fonction préfixée") << "p:f(a)" << "p:f(d:a)";
    QTest::newRow("texte") << "a/text()" << "d:a/text()";
    QTest::newRow("type de nœud, blanc") << "comment ()" << "comment ()";
    QTest::newRow("node()") << "node()" << "node()";
    QTest::newRow("instruction") << "processing-instruction('x')" << "processing-instruction('x')";
    QTest::newRow("joker") << "a/*" << "d:a/*";
    QTest::newRow("joker d'attribut") << "@*" << "@*";
    // A prefixed wildcard has its prefix renamed but never receives the default prefix.
    QTest::newRow("joker préfixé") << "p:*" << "P:*";
    QTest::newRow("préfixes") << "p:a/@p:b" << "P:a/@P:b";
    QTest::newRow("préfixe xml") << "@xml:lang" << "@xml:lang";
    QTest::newRow("and, or") << "a and b or c" << "d:a and d:b or d:c";
    // An operator keyword is told from a name by position: the middle div follows an operand, so
    // it is the operator, and the outer two are element names.
    QTest::newRow("div, nom et opérateur") << "div div div" << "d:div div d:div";
    QTest::newRow("mod, produit") << "mod * mod" << "d:mod * d:mod";
    QTest::newRow("produit") << "a*b" << "d:a*d:b";
    QTest::newRow("prédicat, littéral") << "a[@t='x y']" << "d:a[@t='x y']";
    QTest::newRow("littéral entre guillemets") << "a[. = \"b/c\"]" << "d:a[. = \"b/c\"]";
    QTest::newRow("variable") << "$v/a" << "$v/d:a";
    // Variable names keep their prefix unchanged, unlike name tests.
    QTest::newRow("variable préfixée") << "$p:v" << "$p:v";
    QTest::newRow("union") << "a | b" << "d:a | d:b";
    QTest::newRow("position, last") << "a[1]/b[last()]" << "d:a[1]/d:b[last()]";
    QTest::newRow("parent") << "..//a" << "..//d:a";
    QTest::newRow("soi") << "./a" << "./d:a";
    // With no blanks, '-' belongs to the name, so a-b is one element; the "soustraction" row with
    // blanks gives two.
    QTest::newRow("tiret dans le nom") << "a-b" << "d:a-b";
    QTest::newRow("soustraction") << "a - b" << "d:a - d:b";
    QTest::newRow("nombres") << "1.5 + a + .5" << "1.5 + d:a + .5";
    QTest::newRow("comparaisons") << "a[b!=c and e<=2 or f>=3]" << "d:a[d:b!=d:c and d:e<=2 or d:f>=3]";
    QTest::newRow("non ASCII") << "é/ü" << "d:é/d:ü";
    QTest::newRow("local-name") << "*[local-name()='mime-type']" << "*[local-name()='mime-type']";
    // An empty expression rewrites to itself.
    QTest::newRow("vide") << "" << "";
}

// The name analysis is computed once and reused for every rewrite of the same expression.
void TestEspaces::reecriture()
{
    QFETCH(QString, expression);
    QFETCH(QString, reecrite);

    const dom::xpath::AnalyseNoms analyse = dom::xpath::analyserNoms(expression);
    const auto renommer = [](const QString& prefixe) {
        return prefixe == QLatin1String("xml") ? prefixe : prefixe.toUpper();
    };
    QCOMPARE(dom::xpath::reecrireNoms(expression, analyse, QStringLiteral("d"), renommer), reecrite);
    // Without a default namespace only prefixes change.
    QString sansDefaut = dom::xpath::reecrireNoms(expression, analyse, QStringLiteral("δ"), renommer);
    // δ appears in no row, so removing "δ:" strips only what the rewrite added. For example,
    // "a/@b" gives "δ:a/@b" and then "a/@b". This must equal a rewrite with an empty default
    // prefix, which still renames declared prefixes.
    sansDefaut.remove(QStringLiteral("δ:"));
    QCOMPARE(dom::xpath::reecrireNoms(expression, analyse, QString(), renommer), sansDefaut);
}

// prefixes lists each prefix once, in order of appearance, and leaves out xml. fonctions lists
// function names once each but not node-type tests such as text(). elementSansPrefixe is true only
// when some element name test has no prefix; attributes and text inside literals do not count.
void TestEspaces::analyse_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("prefixes");
    QTest::addColumn<QString>("fonctions");
    QTest::addColumn<bool>("elementSansPrefixe");

    QTest::newRow("sans nom") << "." << "" << "" << false;
    QTest::newRow("attribut seul") << "@code" << "" << "" << false;
    QTest::newRow("élément") << "a" << "" << "" << true;
    QTest::newRow("préfixes, chacun une fois") << "p:a/q:b/@p:c" << "p,q" << "" << false;
    QTest::newRow("xml laissé de côté") << "@xml:lang" << "" << "" << false;
    QTest::newRow("fonctions, pas les types de nœuds") << "count(a/text()) + foo(b) + count(c)"
                                                        << "" << "count,foo" << true;
    QTest::newRow("préfixe dans un littéral") << "a[@t='p:b']" << "" << "" << true;
}

void TestEspaces::analyse()
{
    QFETCH(QString, expression);
    QFETCH(QString, prefixes);
    QFETCH(QString, fonctions);
    QFETCH(bool, elementSansPrefixe);

    // analyse.prefixes holds QByteArray values, hence the UTF-8 conversion before joining.
    const dom::xpath::AnalyseNoms analyse = dom::xpath::analyserNoms(expression);
    QStringList trouves;
    for (const QByteArray& p : analyse.prefixes)
        trouves << QString::fromUtf8(p);
    QCOMPARE(trouves.join(u','), prefixes);
    QCOMPARE(analyse.fonctions.join(u','), fonctions);
    QCOMPARE(analyse.elementSansPrefixe, elementSansPrefixe);
}

// The same five queries run over three shapes must give the same text: an unprefixed element name
// takes the document's default namespace, whether it comes from xmlns, from the DTD, or is absent.
void TestEspaces::selection_data()
{
    QTest::addColumn<QByteArray>("donnees");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("attendu");

    const QByteArray formes[][2] = {{"xmlns", kRacineXmlns}, {"DTD", kDtd}, {"sans espace", kSansEspace}};
    for (const auto& forme : formes) {
        const QByteArray nom = forme[0];
        QTest::newRow(nom + ", motif") << forme[1] << "mime-info/mime-type/comment" << "Texte|Image";
        QTest::newRow(nom + ", attribut") << forme[1] << "mime-info/mime-type/glob/@pattern" << "*.txt|*.png";
        QTest::newRow(nom + ", prédicat") << forme[1] << "//mime-type[@type='image/png']/comment" << "Image";
        // The * wildcard matches in any namespace, so this row filters only on local names.
        QTest::newRow(nom + ", local-name") << forme[1] << "*[local-name()='mime-info']/*[local-name()='mime-type']"
                                           << "Texte|Image";
        QTest::newRow(nom + ", count") << forme[1] << "mime-info/mime-type[count(glob) = 1]/comment"
                                      << "Texte|Image";
    }
    // The declared prefix stands for its namespace, whatever the document calls it.
    QTest::newRow("xmlns, préfixe déclaré") << kRacineXmlns << "f:mime-info/f:mime-type/f:comment" << "Texte|Image";
    // m is bound to kPom by the UI description; the document calls that namespace pom.
    QTest::newRow("préfixé, autre préfixe") << kPrefixe << "m:mime-info/m:mime-type/m:comment" << "Texte|Image";
    QTest::newRow("préfixé, attribut préfixé") << kPrefixe << "m:mime-info/m:mime-type/@m:type"
                                               << "text/plain|image/png";
    QTest::newRow("préfixé, attribut sans préfixe") << kPrefixe << "m:mime-info/m:mime-type/m:glob/@pattern"
                                                    << "*.txt|*.png";
    // kPrefixe has no default namespace, so unprefixed names miss its pom: elements.
    QTest::newRow("préfixé, nom sans préfixe") << kPrefixe << "mime-info/mime-type" << "";
    // m designates kPom while this document is in kMime: nothing matches.
    QTest::newRow("xmlns, autre espace") << kRacineXmlns << "m:mime-info" << "";
    // f designates kMime but these elements are in no namespace: nothing matches.
    QTest::newRow("sans espace, nom préfixé") << kSansEspace << "f:mime-info" << "";
}

// Each row checks three evaluations that must agree: the whole set, the first match, and the same
// query evaluated from the root element.
void TestEspaces::selection()
{
    QFETCH(QByteArray, donnees);
    QFETCH(QString, expression);
    QFETCH(QString, attendu);

    const dom::DocumentPtr doc = dom::chargerTexte(donnees);
    const dom::DocumentPtr interface = dom::chargerTexte(kInterface);
    QCOMPARE(textes(doc->selectNodes(expression, champ(*interface))), attendu);
    const dom::Node premier = doc->selectSingleNode(expression, champ(*interface));
    // The first '|'-separated field is the expected first text. Rows with no match expect an empty
    // text from the returned node.
    QCOMPARE(premier.text(), attendu.section(u'|', 0, 0));
    // Evaluated from a node of the document, as a field is.
    const dom::Node racine = doc->documentElement();
    // From the root element, "../" climbs to the document node so relative paths start where they
    // did. For example, "mime-info/mime-type/comment" becomes "../mime-info/mime-type/comment".
    // Absolute paths are kept as they are.
    const QString depuisRacine = expression.startsWith(u'/') ? expression : QStringLiteral("../") + expression;
    QCOMPARE(textes(racine.selectNodes(depuisRacine, champ(*interface))), attendu);
}

// The first match comes from a shortcut: it must agree with the whole set.
void TestEspaces::premierCommeTous_data()
{
    QTest::addColumn<QByteArray>("donnees");
    QTest::addColumn<QString>("expression");

    // Each row stresses an order the shortcut could get wrong: unions written out of document
    // order, reverse axes (ancestor, preceding-sibling), namespace nodes before elements, last(),
    // and parenthesised sets.
    QTest::newRow("union dans le désordre") << kRacineXmlns << "//glob | //comment";
    QTest::newRow("dernier") << kRacineXmlns << "mime-info/mime-type[last()]/comment";
    QTest::newRow("ancêtres") << kRacineXmlns << "//glob/ancestor::*";
    QTest::newRow("espaces de noms puis nœuds") << kPrefixe << "//namespace::* | //m:comment";
    QTest::newRow("frères précédents") << kRacineXmlns << "//mime-type[2]/preceding-sibling::*";
    QTest::newRow("ancêtre ou soi") << kRacineXmlns << "//comment/ancestor-or-self::*";
    QTest::newRow("parent") << kRacineXmlns << "//glob/..";
    QTest::newRow("prédicat") << kRacineXmlns << "mime-info/mime-type[glob/@pattern='*.png']/comment";
    QTest::newRow("texte") << kRacineXmlns << "//comment/text()";
    // The literal holds '/' and '|', which must be read as text and not as a step or a union.
    QTest::newRow("entre crochets") << kRacineXmlns << "mime-info/mime-type[comment = '/a|b']";
    QTest::newRow("parenthèses") << kRacineXmlns << "(//glob)[last()]";
    // The result is a number, not a node set: whatever the two calls do, their errors must match.
    QTest::newRow("pas des nœuds") << kRacineXmlns << "count(//glob)";
    QTest::newRow("rien") << kSansEspace << "absent";
    QTest::newRow("sans espace") << kSansEspace << "mime-info/*/*";
}

// Each call is caught separately, so an error raised by only one of them shows as differing
// messages; no error leaves the message empty.
void TestEspaces::premierCommeTous()
{
    QFETCH(QByteArray, donnees);
    QFETCH(QString, expression);

    const dom::DocumentPtr doc = dom::chargerTexte(donnees);
    const dom::DocumentPtr interface = dom::chargerTexte(kInterface);
    dom::NodeList tous;
    dom::Node premier;
    QString erreurTous, erreurPremier;
    try {
        tous = doc->selectNodes(expression, champ(*interface));
    } catch (const ombel::Erreur& e) {
        erreurTous = e.message();
    }
    try {
        premier = doc->selectSingleNode(expression, champ(*interface));
    } catch (const ombel::Erreur& e) {
        erreurPremier = e.message();
    }
    QCOMPARE(erreurPremier, erreurTous);
    // With no match, the single node must be the null node; otherwise it must be the first node of
    // the full set.
    QCOMPARE(premier, tous.empty() ? dom::Node() : tous.front());
}

// zz is declared nowhere above EDIT, so the message must quote the prefix and say it is not
// declared.
void TestEspaces::prefixeNonDeclare()
{
    const dom::DocumentPtr doc = dom::chargerTexte(kRacineXmlns);
    const dom::DocumentPtr interface = dom::chargerTexte(kInterface);
    const QString message = messageDe([&] { doc->selectNodes(QStringLiteral("mime-info/zz:type"), champ(*interface)); });
    QVERIFY2(message.contains(QLatin1String("\"zz\"")) && message.contains(QStringLiteral("n'est pas déclaré")),
             qPrintable(message));
    // Declared in the data document only: the UI description decides.
    const dom::DocumentPtr prefixe = dom::chargerTexte(kPrefixe);
    // Without a scope node, pom is refused even though the data document itself declares it.
    QVERIFY(messageDe([&] { prefixe->selectNodes(QStringLiteral("pom:mime-info")); }).contains(QLatin1String("\"pom\"")));
    // Not evaluated yet still refused: the prefix is checked before anything runs.
    QVERIFY(messageDe([&] { doc->selectSingleNode(QStringLiteral("absent/zz:a"), champ(*interface)); })
                .contains(QLatin1String("\"zz\"")));
}

// The same text read with other declarations is another expression.
void TestEspaces::memeExpressionAutresDeclarations()
{
    // The two UI descriptions bind m to different URIs; the first child of each root is its EDIT
    // element.
    const dom::DocumentPtr doc = dom::chargerTexte(kPrefixe);
    const dom::DocumentPtr versPom = dom::chargerTexte("<OMBEL xmlns:m=\"" + kPom + "\"><EDIT/></OMBEL>");
    const dom::DocumentPtr versMime = dom::chargerTexte("<OMBEL xmlns:m=\"" + kMime + "\"><EDIT/></OMBEL>");
    const QString expression = QStringLiteral("m:mime-info/m:mime-type/m:comment");
    // The second round finds both expressions already compiled for doc. A kept expression keyed on
    // the text alone would give the second binding the result of the first.
    for (int tour = 0; tour < 2; ++tour) {
        QCOMPARE(textes(doc->selectNodes(expression, versPom->documentElement().firstChild())), "Texte|Image");
        QCOMPARE(textes(doc->selectNodes(expression, versMime->documentElement().firstChild())), "");
    }
    // And the same text over a document with another default namespace.
    const dom::DocumentPtr autre = dom::chargerTexte(kSansEspace);
    // Two documents with different default namespaces (none and kMime) run the same text, and each
    // must apply its own default.
    QCOMPARE(textes(autre->selectNodes(QStringLiteral("mime-info/mime-type/comment"))), "Texte|Image");
    QCOMPARE(textes(dom::chargerTexte(kRacineXmlns)->selectNodes(QStringLiteral("mime-info/mime-type/comment"))),
             "Texte|Image");
}

// verifierExpression compiles and resolves prefixes without evaluating. m and f are declared at
// EDIT, so the first call must not throw.
void TestEspaces::verifierSansEvaluer()
{
    const dom::DocumentPtr doc = dom::chargerTexte(kRacineXmlns);
    const dom::DocumentPtr interface = dom::chargerTexte(kInterface);
    doc->verifierExpression(QStringLiteral("m:a/f:b[@c = 1]"), champ(*interface));
    // A syntax error yields a message that opens with a fixed sentence quoting the expression.
    QVERIFY(messageDe([&] { doc->verifierExpression(QStringLiteral("a[["), champ(*interface)); })
                .startsWith(QStringLiteral("L'expression de sélection \"a[[\" n'est pas correcte")));
    // Without a scope node, q is undeclared and the message names it.
    QVERIFY(messageDe([&] { doc->verifierExpression(QStringLiteral("q:a")); }).contains(QLatin1String("\"q\"")));
}

// The parent is selected with scope-resolved names, then an element with an attribute is created,
// and attendu is the fragment the serialised document must contain.
void TestEspaces::creation_data()
{
    QTest::addColumn<QByteArray>("donnees");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("attribut");
    QTest::addColumn<QByteArray>("attendu");

    QTest::newRow("xmlns") << kRacineXmlns << "mime-info" << "mime-type" << "type"
                           << QByteArray("<mime-type type=\"v\"><x/></mime-type>");
    QTest::newRow("DTD") << kDtd << "mime-info" << "mime-type" << "type"
                         << QByteArray("<mime-type type=\"v\"><x/></mime-type>");
    // m resolves through the scope to kPom, which the document already binds to pom, so the output
    // reuses pom and adds no declaration.
    QTest::newRow("préfixe du document") << kPrefixe << "m:mime-info" << "m:mime-type" << "m:type"
                                         << QByteArray("<pom:mime-type pom:type=\"v\"><x/></pom:mime-type>");
    // kSansEspace binds nothing to kPom, so the new element must carry its own xmlns:m
    // declaration.
    QTest::newRow("déclaré sur l'élément") << kSansEspace << "mime-info" << "m:dependency" << "m:scope"
                                           << "<m:dependency xmlns:m=\"" + kPom + "\" m:scope=\"v\"><x/></m:dependency>";
    // The xml prefix is predefined and needs no declaration in the output.
    QTest::newRow("attribut xml") << kRacineXmlns << "mime-info" << "mime-type" << "xml:lang"
                                  << QByteArray("<mime-type xml:lang=\"v\"><x/></mime-type>");
    QTest::newRow("sans espace") << kSansEspace << "mime-info" << "mime-type" << "type"
                                 << QByteArray("<mime-type type=\"v\"><x/></mime-type>");
}

// The new element gets a child named "x" without prefix: in the default
// namespace, or in none.
void TestEspaces::creation()
{
    QFETCH(QByteArray, donnees);
    QFETCH(QString, parent);
    QFETCH(QString, element);
    QFETCH(QString, attribut);
    QFETCH(QByteArray, attendu);

    const dom::DocumentPtr doc = dom::chargerTexte(donnees);
    const dom::DocumentPtr interface = dom::chargerTexte(kInterface);
    const dom::Node portee = champ(*interface);
    // The scope node resolves the prefixes of parent, so "m:mime-info" finds pom:mime-info.
    const dom::Node p = doc->selectSingleNode(parent, portee);
    QVERIFY(p);
    // The rows show that prefixes resolve through portee and unprefixed names take the parent's
    // default namespace, or none.
    const dom::Node nouveau = doc->createElement(element, p, portee);
    p.appendChild(nouveau);
    const dom::Node a = doc->createAttribute(attribut, nouveau, portee);
    a.setText(QStringLiteral("v"));
    nouveau.setNamedItem(a);
    // x is unprefixed, so it must follow nouveau into the default namespace; this is why the
    // serialised form must not contain xmlns="".
    nouveau.appendChild(doc->createElement(QStringLiteral("x"), nouveau, portee));

    const QByteArray octets = doc->serialiser();
    // Whitespace between tags is removed so that indentation does not break the comparison. For
    // example, "<mime-type type=\"v\">\n  <x/>" becomes "<mime-type type=\"v\"><x/>".
    const QString sansIndentation = QString::fromUtf8(octets).replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><"));
    QVERIFY2(sansIndentation.contains(QString::fromUtf8(attendu)), octets.constData());
    QVERIFY2(!octets.contains("xmlns=\"\""), octets.constData());
    // Found again by the names it was made from.
    const QString motif = QStringLiteral("%1/%2[last()]/@%3").arg(parent, element, attribut);
    QCOMPARE(doc->selectSingleNode(motif, portee).text(), QStringLiteral("v"));
    // Reading the bytes back checks that the namespaces survive serialisation, not only the tree
    // in memory.
    const dom::DocumentPtr relu = dom::chargerTexte(octets);
    QCOMPARE(relu->selectSingleNode(motif, champ(*interface)).text(), QStringLiteral("v"));
}

// Names compare by namespace URI and local name, not by prefix: a and b share urn:u, and so does
// the default xmlns on the last e. The unprefixed e in no namespace differs from all of them.
void TestEspaces::memeNom()
{
    const dom::DocumentPtr doc = dom::chargerTexte("<r xmlns:a=\"urn:u\" xmlns:b=\"urn:u\" xmlns:c=\"urn:v\">"
                                                   "<a:e/><b:e/><c:e/><e/><e xmlns=\"urn:u\"/></r>");
    // The root holds no whitespace text, so indices 0 to 4 are the five e elements in order.
    const dom::NodeList e = doc->documentElement().childNodes();
    QVERIFY(e[0].aMemeNomQue(e[1]));
    QVERIFY(e[0].aMemeNomQue(e[4]));
    QVERIFY(!e[0].aMemeNomQue(e[2]));
    QVERIFY(!e[0].aMemeNomQue(e[3]));
    QVERIFY(e[3].aMemeNomQue(e[3]));
    QCOMPARE(e[1].localName(), QStringLiteral("e"));
    QCOMPARE(e[1].namespaceURI(), QStringLiteral("urn:u"));
    QCOMPARE(e[3].namespaceURI(), QString());
}

// Each row adds an XML declaration, a processing instruction and a final newline around one shape.
void TestEspaces::allerRetourIdentique_data()
{
    QTest::addColumn<QByteArray>("donnees");
    QTest::newRow("xmlns") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?ombel ui.xml?>\n" + kRacineXmlns + "\n";
    QTest::newRow("DTD") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?ombel ui.xml?>\n" + kDtd + "\n";
    QTest::newRow("préfixé") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?ombel ui.xml?>\n" + kPrefixe + "\n";
}

void TestEspaces::allerRetourIdentique()
{
    QFETCH(QByteArray, donnees);
    const dom::DocumentPtr doc = dom::chargerTexte(donnees);
    doc->selectNodes(QStringLiteral("//comment"));  // the XPath context leaves the tree alone
    // libxml2 indents what it writes: compare with the document it wrote once.
    const QByteArray une = doc->serialiser();
    const QByteArray deux = dom::chargerTexte(une)->serialiser();
    // After one pass through the writer, the output is a fixed point: reading and writing it again
    // changes no byte.
    QCOMPARE(deux, une);
}

QTEST_GUILESS_MAIN(TestEspaces)
#include "tst_espaces.moc"
