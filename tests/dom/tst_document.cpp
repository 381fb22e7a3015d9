// Node handles: names, text, tree changes and their refusals, the life of
// removed and created nodes, XPath selection.

#include "aides.h"

#include "dom/chargement.h"
#include "dom/document.h"

#include <QTest>

#include <functional>

namespace {

using Operation = std::function<void(dom::Document&)>;

// Every refusal below starts from this tree.
const QByteArray kArbre = "<a k=\"1\"><b><c/></b><d/></a>";

dom::Node noeud(const dom::Document& doc, const char* chemin)
{
    return doc.selectSingleNode(QString::fromUtf8(chemin));
}

}  // namespace

Q_DECLARE_METATYPE(Operation)

class TestDocument : public QObject {
    Q_OBJECT

private slots:
    void nodeName_data();
    void nodeName();
    void lectureTexte_data();
    void lectureTexte();
    void debutDuTexte_data();
    void debutDuTexte();
    void ecritureTexteElement();
    void ecritureTexteAttribut();
    void nomsDeCreation_data();
    void nomsDeCreation();
    void operationsRefusees_data();
    void operationsRefusees();
    void insertBefore();
    void setNamedItem();
    void noeudsRetires();
    void noeudsCreesJamaisInseres();
    void selection_data();
    void selection();
    void selectionIncorrecte_data();
    void selectionIncorrecte();
};

void TestDocument::nodeName_data()
{
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<QString>("nom");

    QTest::newRow("document") << "/" << "#document";
    QTest::newRow("élément") << "/r" << "r";
    QTest::newRow("élément préfixé") << "/r/*[name()='x:e']" << "x:e";
    QTest::newRow("élément dans l'espace par défaut") << "/r/*[local-name()='d']" << "d";
    QTest::newRow("attribut") << "/r/@a" << "a";
    QTest::newRow("attribut préfixé") << "/r/*[name()='x:e']/@*" << "x:b";
    QTest::newRow("attribut xml:space") << "/r/g/@*" << "xml:space";
    QTest::newRow("texte") << "/r/text()[1]" << "#text";
    QTest::newRow("CDATA") << "/r/g/text()" << "#cdata-section";
    QTest::newRow("commentaire") << "/r/comment()" << "#comment";
    QTest::newRow("instruction") << "/r/processing-instruction()" << "calcul";
    QTest::newRow("instruction du document") << "/processing-instruction()" << "ombel";
}

void TestDocument::nodeName()
{
    QFETCH(QString, chemin);
    QFETCH(QString, nom);

    const dom::DocumentPtr doc = dom::chargerTexte("<?ombel ui.xml?>"
                                                   "<r a=\"1\" xmlns:x=\"urn:x\">texte<x:e x:b=\"2\"/>"
                                                   "<d xmlns=\"urn:d\"/><!--note--><?calcul 1+1?>"
                                                   "<g xml:space=\"preserve\"><![CDATA[<brut>]]></g></r>");
    const dom::Node n = doc->selectSingleNode(chemin);
    QVERIFY(n);
    QCOMPARE(n.nodeName(), nom);
}

void TestDocument::lectureTexte_data()
{
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<QString>("texte");

    QTest::newRow("attribut") << "/r/@a" << "v&<";
    QTest::newRow("élément: descendants et CDATA, sans commentaire ni instruction")
        << "/r" << QStringLiteral("un deux<&>troisx<yé\uFEFFz");
    QTest::newRow("document") << "/" << QStringLiteral("un deux<&>troisx<yé\uFEFFz");
    QTest::newRow("sous-élément") << "/r/b" << "deux";
    QTest::newRow("texte") << "/r/text()[1]" << "un ";
    QTest::newRow("commentaire") << "/r/comment()" << " note ";
    QTest::newRow("instruction") << "/r/processing-instruction()" << "donnée";
    QTest::newRow("élément vide") << "/r/v" << "";
    QTest::newRow("élément d'une seule section CDATA") << "/r/c" << "x<y";
    QTest::newRow("élément d'un texte hors ASCII") << "/r/e" << "é";
    QTest::newRow("élément commençant par U+FEFF") << "/r/f" << QStringLiteral("\uFEFFz");
}

void TestDocument::lectureTexte()
{
    QFETCH(QString, chemin);
    QFETCH(QString, texte);

    const dom::DocumentPtr doc = dom::chargerTexte(
        "<r a=\"v&amp;&lt;\">un <b>deux</b><!-- note --><![CDATA[<&>]]><?p donn\xC3\xA9\x65?><v/>trois"
        "<c><![CDATA[x<y]]></c><e>\xC3\xA9</e><f>\xEF\xBB\xBFz</f></r>");
    const dom::Node n = doc->selectSingleNode(chemin);
    QVERIFY(n);
    QCOMPARE(n.text(), texte);
    // The comparison that spares the copy agrees with text().
    QVERIFY(n.aPourTexte(texte));
    QVERIFY(!n.aPourTexte(texte + u'x'));
    QVERIFY(!n.aPourTexte(texte.chopped(qMin<qsizetype>(1, texte.size())) + QStringLiteral("è")));
}

void TestDocument::debutDuTexte_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<int>("longueur");

    const QByteArray long_ = QByteArray("\xC3\xA9t\xC3\xA9 ").repeated(3000);
    const QByteArray emoji = QByteArray("\xF0\x9D\x84\x9E").repeated(50);
    QTest::newRow("court") << QByteArray("<r>abc</r>") << "/r" << 10;
    QTest::newRow("juste la longueur") << QByteArray("<r>abc</r>") << "/r" << 3;
    QTest::newRow("coupé") << QByteArray("<r>abcdef</r>") << "/r" << 4;
    QTest::newRow("zéro") << QByteArray("<r>abc</r>") << "/r" << 0;
    QTest::newRow("vide") << QByteArray("<r/>") << "/r" << 5;
    QTest::newRow("long, deux octets par caractère") << "<r>" + long_ + "</r>" << "/r" << 4001;
    QTest::newRow("paires de substitution, coupe au milieu") << "<r>" + emoji + "</r>" << "/r" << 41;
    QTest::newRow("paires de substitution, coupe entre deux") << "<r>" + emoji + "</r>" << "/r" << 40;
    QTest::newRow("trois octets par unité") << QByteArray("<r>\xE6\xBC\xA2\xE5\xAD\x97\xE6\xBC\xA2</r>") << "/r" << 2;
    // Two units wanted, six bytes hold only the first: the second is half of
    // a character of four bytes.
    QTest::newRow("trois octets puis quatre") << QByteArray("<r>\xE6\xBC\xA2\xF0\x9D\x84\x9E</r>") << "/r" << 2;
    QTest::newRow("U+FEFF en tête") << QByteArray("<r>\xEF\xBB\xBF" "ab</r>") << "/r" << 2;
    QTest::newRow("attribut") << QByteArray("<r a=\"v&amp;w\"/>") << "/r/@a" << 2;
    QTest::newRow("contenu mêlé") << QByteArray("<r>un <b>deux</b><!--c-->trois</r>") << "/r" << 7;
    QTest::newRow("CDATA") << QByteArray("<r><![CDATA[x<y]]></r>") << "/r" << 2;
}

// Whatever the node and wherever the cut falls, the start of the text is
// text().left(): never a character more, never a cut one turned into U+FFFD.
void TestDocument::debutDuTexte()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, chemin);
    QFETCH(int, longueur);

    const dom::DocumentPtr doc = dom::chargerTexte(xml);
    const dom::Node noeud = doc->selectSingleNode(chemin);
    QVERIFY(noeud);
    QCOMPARE(noeud.debutDuTexte(longueur), noeud.text().left(longueur));
}

void TestDocument::ecritureTexteElement()
{
    const dom::DocumentPtr doc = dom::chargerTexte("<r a=\"1\" b=\"2\">x<e>y</e><!--c--><?p q?><![CDATA[z]]></r>");
    const dom::Node r = doc->documentElement();
    r.setText(QStringLiteral("neuf"));

    const dom::NodeList enfants = r.childNodes();
    QCOMPARE(enfants.size(), size_t(1));
    QVERIFY(enfants.front().isText());
    QCOMPARE(enfants.front().text(), QStringLiteral("neuf"));
    QCOMPARE(aides::decrire(r.attributes()), (QStringList{QStringLiteral("@a=1"), QStringLiteral("@b=2")}));
    QCOMPARE(dom::chargerTexte(doc->serialiser())->documentElement().childNodes().size(), size_t(1));

    // Replacing again, even by nothing, leaves a single text.
    r.setText(QString());
    QCOMPARE(r.text(), QString());
    QVERIFY(r.childNodes().size() <= 1);
    QCOMPARE(dom::chargerTexte(doc->serialiser())->documentElement().text(), QString());
}

void TestDocument::ecritureTexteAttribut()
{
    const dom::DocumentPtr doc = dom::chargerTexte("<r a=\"1\" b=\"2\">corps</r>");
    const dom::Node a = doc->documentElement().getNamedItem(QStringLiteral("a"));
    a.setText(QStringLiteral("x&amp;y"));
    QCOMPARE(a.text(), QStringLiteral("x&amp;y"));
    QCOMPARE(doc->documentElement().text(), QStringLiteral("corps"));
    QCOMPARE(doc->documentElement().getNamedItem(QStringLiteral("b")).text(), QStringLiteral("2"));
    const dom::DocumentPtr relu = dom::chargerTexte(doc->serialiser());
    QCOMPARE(relu->selectSingleNode(QStringLiteral("/r/@a")).text(), QStringLiteral("x&amp;y"));
}

void TestDocument::nomsDeCreation_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("valide");

    QTest::newRow("vide") << "" << false;
    QTest::newRow("espace") << "a b" << false;
    QTest::newRow("chiffre en tête") << "1x" << false;
    QTest::newRow("prédicat") << "item[1]" << false;
    QTest::newRow("barre") << "a/b" << false;
    QTest::newRow("chevron") << "a<b" << false;
    QTest::newRow("simple") << "item" << true;
    QTest::newRow("accentué, tiret, point") << "élément-1.x" << true;
    QTest::newRow("souligné en tête") << "_x" << true;
}

void TestDocument::nomsDeCreation()
{
    QFETCH(QString, nom);
    QFETCH(bool, valide);

    const dom::DocumentPtr doc = dom::chargerTexte("<r/>");
    const std::function<dom::Node()> creations[] = {[&] { return doc->createElement(nom); },
                                                    [&] { return doc->createAttribute(nom); }};
    for (const auto& creer : creations) {
        dom::Node cree;
        const auto message = aides::messageDe<dom::ErreurDom>([&] { cree = creer(); });
        if (valide) {
            QVERIFY2(!message, qPrintable(message.value_or(QString())));
            QCOMPARE(cree.nodeName(), nom);
        } else {
            QVERIFY(message);
            QVERIFY(!message->isEmpty());
        }
    }
}

void TestDocument::operationsRefusees_data()
{
    QTest::addColumn<Operation>("operation");

    QTest::newRow("second élément racine")
        << Operation([](dom::Document& d) { d.node().appendChild(d.createElement(QStringLiteral("z"))); });
    QTest::newRow("second élément racine, avant l'autre") << Operation([](dom::Document& d) {
        d.node().insertBefore(d.createElement(QStringLiteral("z")), d.documentElement());
    });
    QTest::newRow("texte hors de la racine")
        << Operation([](dom::Document& d) { d.node().appendChild(d.createTextNode(QStringLiteral("t"))); });
    QTest::newRow("dans lui-même")
        << Operation([](dom::Document& d) { noeud(d, "/a/b").appendChild(noeud(d, "/a/b")); });
    QTest::newRow("dans son enfant")
        << Operation([](dom::Document& d) { noeud(d, "/a/b/c").appendChild(noeud(d, "/a/b")); });
    QTest::newRow("racine dans un descendant")
        << Operation([](dom::Document& d) { noeud(d, "/a/b/c").appendChild(d.documentElement()); });
    QTest::newRow("document dans un élément")
        << Operation([](dom::Document& d) { noeud(d, "/a/d").appendChild(d.node()); });
    QTest::newRow("attribut comme enfant")
        << Operation([](dom::Document& d) { noeud(d, "/a/d").appendChild(d.createAttribute(QStringLiteral("x"))); });
    QTest::newRow("enfant d'un texte") << Operation([](dom::Document& d) {
        d.createTextNode(QStringLiteral("t")).appendChild(noeud(d, "/a/d"));
    });
    QTest::newRow("référence qui n'est pas un enfant") << Operation([](dom::Document& d) {
        noeud(d, "/a").insertBefore(d.createElement(QStringLiteral("z")), noeud(d, "/a/b/c"));
    });
    QTest::newRow("nœud d'un autre document") << Operation([](dom::Document& d) {
        const dom::DocumentPtr autre = dom::chargerTexte("<o/>");
        noeud(d, "/a/d").appendChild(autre->documentElement());
    });
    QTest::newRow("retrait d'un petit-enfant")
        << Operation([](dom::Document& d) { noeud(d, "/a").removeChild(noeud(d, "/a/b/c")); });
    QTest::newRow("retrait d'un frère")
        << Operation([](dom::Document& d) { noeud(d, "/a/b").removeChild(noeud(d, "/a/d")); });
    QTest::newRow("retrait du parent")
        << Operation([](dom::Document& d) { noeud(d, "/a/b").removeChild(noeud(d, "/a")); });
    QTest::newRow("retrait de soi")
        << Operation([](dom::Document& d) { noeud(d, "/a/b").removeChild(noeud(d, "/a/b")); });
    QTest::newRow("retrait d'un nœud jamais inséré")
        << Operation([](dom::Document& d) { noeud(d, "/a").removeChild(d.createElement(QStringLiteral("z"))); });
    QTest::newRow("retrait d'un nœud nul")
        << Operation([](dom::Document& d) { noeud(d, "/a").removeChild(dom::Node()); });
    QTest::newRow("retrait d'un attribut")
        << Operation([](dom::Document& d) { noeud(d, "/a").removeChild(noeud(d, "/a/@*")); });
    QTest::newRow("insertion sous un nœud nul")
        << Operation([](dom::Document& d) { dom::Node().appendChild(d.createElement(QStringLiteral("z"))); });
}

void TestDocument::operationsRefusees()
{
    QFETCH(Operation, operation);

    const dom::DocumentPtr doc = dom::chargerTexte(kArbre);
    const QByteArray avant = doc->serialiser();
    QVERIFY(aides::messageDe<dom::ErreurDom>([&] { operation(*doc); }));
    QCOMPARE(doc->serialiser(), avant);
}

void TestDocument::insertBefore()
{
    const dom::DocumentPtr doc = dom::chargerTexte(kArbre);
    const dom::Node a = doc->documentElement();
    const dom::Node b = noeud(*doc, "/a/b"), d = noeud(*doc, "/a/d");

    const dom::Node x = doc->createElement(QStringLiteral("x"));
    QVERIFY(a.insertBefore(x, dom::Node()) == x);
    QVERIFY(a.lastChild() == x);
    QVERIFY(x.previousSibling() == d);
    QVERIFY(x.parentNode() == a);

    const dom::Node y = doc->createElement(QStringLiteral("y"));
    QVERIFY(a.insertBefore(y, b) == y);
    QVERIFY(a.firstChild() == y);
    QVERIFY(y.nextSibling() == b);
    QVERIFY(b.previousSibling() == y);

    // A node already in the tree moves.
    a.insertBefore(d, y);
    QCOMPARE(aides::decrire(a.childNodes()),
             (QStringList{QStringLiteral("d"), QStringLiteral("y"), QStringLiteral("b"), QStringLiteral("x")}));
    QVERIFY(x.previousSibling() == b);
    noeud(*doc, "/a/b/c").appendChild(x);
    QCOMPARE(aides::decrire(a.childNodes()),
             (QStringList{QStringLiteral("d"), QStringLiteral("y"), QStringLiteral("b")}));
    QVERIFY(a.lastChild() == b);
    QCOMPARE(aides::decrire(doc->selectNodes(QStringLiteral("//*"))),
             (QStringList{QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("y"), QStringLiteral("b"),
                          QStringLiteral("c"), QStringLiteral("x")}));

    // Adjacent texts stay two handles, both valid.
    const dom::Node t1 = doc->createTextNode(QStringLiteral("un"));
    const dom::Node t2 = doc->createTextNode(QStringLiteral("deux"));
    y.appendChild(t1);
    y.appendChild(t2);
    QCOMPARE(t1.text(), QStringLiteral("un"));
    QCOMPARE(t2.text(), QStringLiteral("deux"));
    QCOMPARE(y.text(), QStringLiteral("undeux"));

    const QByteArray xml = doc->serialiser();
    QCOMPARE(dom::chargerTexte(xml)->serialiser(), xml);
}

void TestDocument::setNamedItem()
{
    const dom::DocumentPtr doc = dom::chargerTexte("<r a=\"1\" b=\"2\"/>");
    const dom::Node r = doc->documentElement();
    const dom::Node ancien = r.getNamedItem(QStringLiteral("a"));

    const dom::Node nouveau = doc->createAttribute(QStringLiteral("a"));
    nouveau.setText(QStringLiteral("3"));
    const dom::Node remplace = r.setNamedItem(nouveau);
    QVERIFY(remplace == ancien);
    QCOMPARE(remplace.text(), QStringLiteral("1"));
    QVERIFY(r.getNamedItem(QStringLiteral("a")) == nouveau);
    QCOMPARE(r.attributes().size(), size_t(2));
    QCOMPARE(doc->selectNodes(QStringLiteral("/r/@a")).size(), size_t(1));
    QCOMPARE(doc->selectSingleNode(QStringLiteral("/r/@a")).text(), QStringLiteral("3"));

    const dom::Node c = doc->createAttribute(QStringLiteral("c"));
    c.setText(QStringLiteral("4"));
    QVERIFY(r.setNamedItem(c).isNull());
    QCOMPARE(r.attributes().size(), size_t(3));

    // An attribute already on an element cannot be put on another one.
    const dom::Node autre = doc->createElement(QStringLiteral("s"));
    QVERIFY(aides::messageDe<dom::ErreurDom>([&] { autre.setNamedItem(c); }));

    const dom::DocumentPtr relu = dom::chargerTexte(doc->serialiser());
    QCOMPARE(relu->selectSingleNode(QStringLiteral("/r/@a")).text(), QStringLiteral("3"));
    QCOMPARE(relu->selectSingleNode(QStringLiteral("/r/@c")).text(), QStringLiteral("4"));
    QCOMPARE(relu->documentElement().attributes().size(), size_t(3));
}

void TestDocument::noeudsRetires()
{
    const dom::DocumentPtr doc = dom::chargerTexte("<liste>\n"
                                                   "  <r id=\"1\"><nom>A</nom><v>x</v></r>\n"
                                                   "  <r id=\"2\"><nom>B</nom></r>\n"
                                                   "</liste>");
    const dom::Node liste = doc->documentElement();
    const dom::Node r1 = noeud(*doc, "/liste/r[1]"), r2 = noeud(*doc, "/liste/r[2]");

    QVERIFY(liste.removeChild(r1) == r1);
    QCOMPARE(aides::decrire(liste.childNodes()), QStringList{QStringLiteral("r#2")});
    QVERIFY(r1.parentNode().isNull());
    QVERIFY(r2.previousSibling().isNull());
    QVERIFY(r1.ownerDocument() == doc.get());
    QCOMPARE(r1.nodeName(), QStringLiteral("r"));
    QCOMPARE(r1.text(), QStringLiteral("Ax"));
    QCOMPARE(r1.getNamedItem(QStringLiteral("id")).text(), QStringLiteral("1"));
    QCOMPARE(aides::decrire(r1.childNodes()), (QStringList{QStringLiteral("nom"), QStringLiteral("v")}));
    QCOMPARE(r1.selectSingleNode(QStringLiteral("v")).text(), QStringLiteral("x"));
    QVERIFY(!doc->serialiser().contains("<nom>A</nom>"));

    // The children a setText replaces stay readable too.
    const dom::Node nom = r1.firstChild(), texteNom = nom.firstChild();
    r1.setText(QStringLiteral("remplacé"));
    QVERIFY(nom.parentNode().isNull());
    QCOMPARE(nom.nodeName(), QStringLiteral("nom"));
    QCOMPARE(nom.text(), QStringLiteral("A"));
    QCOMPARE(texteNom.text(), QStringLiteral("A"));
    QVERIFY(texteNom.parentNode() == nom);

    // Both go back into the tree, somewhere else.
    liste.appendChild(r1);
    r2.insertBefore(nom, r2.firstChild());
    QCOMPARE(aides::decrire(liste.childNodes()), (QStringList{QStringLiteral("r#2"), QStringLiteral("r#1")}));
    QVERIFY(r2.nextSibling() == r1);
    QCOMPARE(r2.text(), QStringLiteral("AB"));
    const dom::DocumentPtr relu = dom::chargerTexte(doc->serialiser());
    QCOMPARE(aides::decrire(relu->selectNodes(QStringLiteral("/liste/r/@id"))),
             (QStringList{QStringLiteral("@id=2"), QStringLiteral("@id=1")}));
    QCOMPARE(relu->selectSingleNode(QStringLiteral("/liste/r[2]")).text(), QStringLiteral("remplacé"));
    QCOMPARE(relu->selectSingleNode(QStringLiteral("/liste/r[1]")).text(), QStringLiteral("AB"));

    // Removed again, then the document goes: nothing leaks, nothing is freed twice.
    liste.removeChild(r2);
    liste.removeChild(r1);
    doc->node().removeChild(liste);
    QVERIFY(doc->documentElement().isNull());
    QCOMPARE(r2.firstChild().text(), QStringLiteral("A"));
}

void TestDocument::noeudsCreesJamaisInseres()
{
    dom::DocumentPtr doc = dom::chargerTexte("<r/>");
    const dom::Node e = doc->createElement(QStringLiteral("e"));
    const dom::Node a = doc->createAttribute(QStringLiteral("a"));
    const dom::Node t = doc->createTextNode(QStringLiteral("texte"));
    const dom::Node seul = doc->createTextNode(QStringLiteral("seul"));
    const dom::Node attributSeul = doc->createAttribute(QStringLiteral("z"));
    a.setText(QStringLiteral("1"));
    e.setNamedItem(a);
    e.appendChild(t);
    e.appendChild(doc->createElement(QStringLiteral("f")));

    for (const dom::Node& n : {e, seul, attributSeul}) {
        QVERIFY(n.ownerDocument() == doc.get());
        QVERIFY(n.parentNode().isNull());
    }
    QCOMPARE(e.text(), QStringLiteral("texte"));
    QCOMPARE(aides::decrire(e.childNodes()), (QStringList{QStringLiteral("#text=texte"), QStringLiteral("f")}));
    QCOMPARE(e.getNamedItem(QStringLiteral("a")).text(), QStringLiteral("1"));
    QCOMPARE(e.selectSingleNode(QStringLiteral("@a")).text(), QStringLiteral("1"));
    QCOMPARE(doc->serialiser(), dom::chargerTexte("<r/>")->serialiser());
    doc.reset();  // the leak checker of the sanitizer build watches this
}

void TestDocument::selection_data()
{
    QTest::addColumn<QString>("contexte");  // a path from the document, empty for the document node
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QStringList>("attendus");

    const QString doc, r2 = QStringLiteral("/liste/r[2]");
    QTest::newRow("chemin relatif") << doc << "liste/r" << QStringList{"r#1", "r#2", "r#3"};
    QTest::newRow("chemin absolu") << doc << "/liste/r[2]/nom" << QStringList{"nom"};
    QTest::newRow("descendants, ordre du document") << doc << "//r" << QStringList{"r#1", "r#2", "r#2.1", "r#3"};
    QTest::newRow("union, ordre du document") << doc << "//autre | //r[@id='1']" << QStringList{"r#1", "autre"};
    QTest::newRow("position()") << doc << "//r[position()=2]" << QStringList{"r#2"};
    QTest::newRow("last()") << doc << "(//r)[last()]" << QStringList{"r#3"};
    QTest::newRow("prédicat d'attribut") << doc << "/liste/r[@id='2']/r" << QStringList{"r#2.1"};
    QTest::newRow("attributs") << doc << "/liste/r/@id" << QStringList{"@id=1", "@id=2", "@id=3"};
    QTest::newRow("textes") << doc << "//nom/text()" << QStringList{"#text=A", "#text=B"};
    QTest::newRow("racine") << doc << "/" << QStringList{"#document"};
    QTest::newRow("point, document") << doc << "." << QStringList{"#document"};
    QTest::newRow("rien") << doc << "//absent" << QStringList{};
    QTest::newRow("expression vide") << doc << "" << QStringList{};
    QTest::newRow("point, élément") << r2 << "." << QStringList{"r#2"};
    QTest::newRow("relatif à l'élément") << r2 << "nom" << QStringList{"nom"};
    QTest::newRow("attribut de l'élément") << r2 << "@id" << QStringList{"@id=2"};
    QTest::newRow("parent puis frère") << r2 << "../r[1]/@id" << QStringList{"@id=1"};
    QTest::newRow("frères suivants") << r2 << "following-sibling::*" << QStringList{"r#3", "autre"};
    QTest::newRow("descendants de l'élément") << r2 << ".//r" << QStringList{"r#2.1"};
    QTest::newRow("absolu depuis l'élément") << r2 << "//nom" << QStringList{"nom", "nom"};
    QTest::newRow("racine depuis l'élément") << r2 << "/" << QStringList{"#document"};
    QTest::newRow("expression vide, élément") << r2 << "" << QStringList{};
}

void TestDocument::selection()
{
    QFETCH(QString, contexte);
    QFETCH(QString, expression);
    QFETCH(QStringList, attendus);

    const dom::DocumentPtr doc = dom::chargerTexte("<liste>\n"
                                                   "  <r id=\"1\"><nom>A</nom></r>\n"
                                                   "  <r id=\"2\"><nom>B</nom><r id=\"2.1\"/></r>\n"
                                                   "  <r id=\"3\"/>\n"
                                                   "  <autre/>\n"
                                                   "</liste>");
    const dom::Node depart = contexte.isEmpty() ? doc->node() : doc->selectSingleNode(contexte);
    QVERIFY(depart);

    QCOMPARE(aides::decrire(depart.selectNodes(expression)), attendus);
    const dom::Node premier = depart.selectSingleNode(expression);
    QCOMPARE(aides::decrire(premier), attendus.isEmpty() ? QStringLiteral("(null)") : attendus.front());
    if (contexte.isEmpty())
        QCOMPARE(aides::decrire(doc->selectSingleNode(expression)), aides::decrire(premier));
}

void TestDocument::selectionIncorrecte_data()
{
    QTest::addColumn<QString>("expression");

    QTest::newRow("crochet ouvert") << "a[";
    QTest::newRow("trois barres") << "///";
    QTest::newRow("prédicat ouvert") << "//r[@id='1'";
    QTest::newRow("fonction inconnue") << "inconnue()";
    QTest::newRow("nombre") << "1+1";
    QTest::newRow("comptage") << "count(//r)";
    QTest::newRow("chaîne") << "'r'";
    QTest::newRow("booléen") << "//r = 'x'";
}

void TestDocument::selectionIncorrecte()
{
    QFETCH(QString, expression);

    const dom::DocumentPtr doc = dom::chargerTexte("<liste><r id=\"1\"/></liste>");
    for (const dom::Node& depart : {doc->node(), doc->documentElement()}) {
        const auto multiple = aides::messageDe<dom::ErreurDom>([&] { depart.selectNodes(expression); });
        QVERIFY(multiple);
        QVERIFY2(multiple->startsWith(QStringLiteral("L'expression")), qPrintable(*multiple));
        QVERIFY2(multiple->contains(u'"' + expression + u'"'), qPrintable(*multiple));
        QVERIFY(aides::messageDe<dom::ErreurDom>([&] { depart.selectSingleNode(expression); }));
    }
}

QTEST_GUILESS_MAIN(TestDocument)
#include "tst_document.moc"
