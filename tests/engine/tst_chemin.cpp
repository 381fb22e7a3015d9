// Resolution of node paths with creation of the missing last step, the cut of
// a path at its last "/", and the lookup of a PANEL by name.

#include "support/banc.h"

#include "core/erreurs.h"
#include "dom/document.h"
#include "engine/chemin.h"

#include <QTest>

#include <algorithm>

using namespace ombel;
using ombel::test::Messages;
using ombel::test::xml;

namespace {

// Each outcome of one ResoudreChemin call, as resoudreChemin sorts it; Aucune is only the value
// held before the call, and no data row expects it.
enum class Issue { Cree, Abandon, ErreurDom, AutreErreur, Aucune };

// Turns an outcome into text, so that a failing QCOMPARE prints both outcome names instead of two
// values it cannot show.
QString nomIssue(Issue issue)
{
    switch (issue) {
    case Issue::Cree: return QStringLiteral("créé");
    case Issue::Abandon: return QStringLiteral("Abandon");
    case Issue::ErreurDom: return QStringLiteral("ErreurDom");
    case Issue::AutreErreur: return QStringLiteral("autre Erreur");
    case Issue::Aucune: return QStringLiteral("aucune");
    }
    // Reached only for a value outside the five enumerators, which then gives an empty name.
    return {};
}

// The context node: "/" is the document node, anything else is selected from it.
dom::Node contexteDe(const dom::Document& doc, const QString& chemin)
{
    // A path that selects nothing gives a null node, which resoudreChemin rejects with QVERIFY
    // before calling the routine.
    return chemin == QLatin1String("/") ? doc.node() : doc.selectSingleNode(chemin);
}

}  // namespace

// Registers Issue with the Qt metatype system, which QTest::addColumn<Issue> and QFETCH need for
// the "issue" column.
Q_DECLARE_METATYPE(Issue)

class TestChemin : public QObject {
    Q_OBJECT

private slots:
    void couperChemin_data();
    void couperChemin();
    void resoudreChemin_data();
    void resoudreChemin();
    void resoudreCheminRenvoieUnNoeudNeuf();
    void trouverPanneau_data();
    void trouverPanneau();
    void comptePanneauxSuitLesChangements();
};

// The cut happens at the last "/" only: "a/b/c" gives parent "a/b" and last "c", and "//x" keeps
// one slash as its parent "/". A path with no slash is all last step, and the slash inside a
// predicate is cut like any other.
void TestChemin::couperChemin_data()
{
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("dernier");

    QTest::newRow("sans barre") << "x" << "" << "x";
    QTest::newRow("deux niveaux") << "a/b" << "a" << "b";
    QTest::newRow("trois niveaux") << "a/b/c" << "a/b" << "c";
    QTest::newRow("attribut") << "a/@x" << "a" << "@x";
    QTest::newRow("barre initiale") << "/x" << "" << "x";
    QTest::newRow("double barre") << "//x" << "/" << "x";
    QTest::newRow("barre finale") << "a/" << "a" << "";
    QTest::newRow("vide") << "" << "" << "";
    QTest::newRow("barre dans un prédicat") << "a[@d='1/2']" << "a[@d='1" << "2']";
    QTest::newRow("barre seule") << "/" << "" << "";
}

void TestChemin::couperChemin()
{
    QFETCH(QString, chemin);
    QFETCH(QString, parent);
    QFETCH(QString, dernier);

    // Both parts are checked, so a row fails when either the parent or the last step is off.
    const CheminCoupe coupe = CouperChemin(chemin);
    QCOMPARE(coupe.parent, parent);
    QCOMPARE(coupe.dernier, dernier);
}

void TestChemin::resoudreChemin_data()
{
    QTest::addColumn<QByteArray>("donnees");
    QTest::addColumn<QString>("contexte");
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<Issue>("issue");
    // The whole data document afterwards (empty: unchanged).
    QTest::addColumn<QByteArray>("apres");
    // Where the created node must be, from the document node.
    QTest::addColumn<QString>("cree");
    QTest::addColumn<QStringList>("messages");

    // An empty inchange marks the rows whose document must not change; resoudreChemin compares
    // those rows with the serialization taken before the call, never with apres.
    const QByteArray inchange;
    const QStringList aucun;

    // The new x goes last under the context even when another x exists deeper, so the whole path
    // is never selected first.
    QTest::newRow("élément absent")
        << QByteArray("<r><y/><z>t</z></r>") << "/r" << "x" << Issue::Cree
        << QByteArray("<r><y/><z>t</z><x/></r>") << "/r/x" << aucun;
    QTest::newRow("élément absent, homonyme plus bas")
        << QByteArray("<r><y><x/></y></r>") << "/r" << "x" << Issue::Cree
        << QByteArray("<r><y><x/></y><x/></r>") << "/r/x" << aucun;
    // The parent part "a" selects the first a, the one with id 1, and b goes after its child c;
    // the second a stays untouched.
    QTest::newRow("a/b : b ajouté au premier a")
        << QByteArray("<r><a id=\"1\"><c/></a><a id=\"2\"/></r>") << "/r" << "a/b" << Issue::Cree
        << QByteArray("<r><a id=\"1\"><c/><b/></a><a id=\"2\"/></r>") << "/r/a[@id='1']/b" << aucun;
    // When the parent part selects nothing, the message is shown and Abandon is thrown, with the
    // document unchanged.
    QTest::newRow("a/b sans a")
        << QByteArray("<r><x/></r>") << "/r" << "a/b" << Issue::Abandon << inchange << ""
        << QStringList{QStringLiteral("La chaîne de sélection \"a/b\" n'est pas valide !")};
    // Only the last step is ever created: with no a/b to hold it, c is not added, and neither is
    // b.
    QTest::newRow("a/b/c : un seul niveau créé")
        << QByteArray("<r><a/></r>") << "/r" << "a/b/c" << Issue::Abandon << inchange << ""
        << QStringList{QStringLiteral("La chaîne de sélection \"a/b/c\" n'est pas valide !")};
    // An attribute step adds an attribute with empty text to the parent, here the context itself.
    QTest::newRow("@x sur le contexte")
        << QByteArray("<r a=\"1\"><x/></r>") << "/r" << "@x" << Issue::Cree
        << QByteArray("<r a=\"1\" x=\"\"><x/></r>") << "/r/@x" << aucun;
    QTest::newRow("a/@x sur le premier a")
        << QByteArray("<r><a n=\"1\"/><a n=\"2\"/></r>") << "/r" << "a/@x" << Issue::Cree
        << QByteArray("<r><a n=\"1\" x=\"\"/><a n=\"2\"/></r>") << "/r/a[1]/@x" << aucun;
    QTest::newRow("a/@x sans a")
        << QByteArray("<r/>") << "/r" << "a/@x" << Issue::Abandon << inchange << ""
        << QStringList{QStringLiteral("La chaîne de sélection \"a/@x\" n'est pas valide !")};
    // With "/x" the parent part is empty and stands for the context itself, so x is added under
    // /r/a, not at the top of the document.
    QTest::newRow("/x : ajouté au contexte lui-même")
        << QByteArray("<r><a><b/></a></r>") << "/r/a" << "/x" << Issue::Cree
        << QByteArray("<r><a><b/><x/></a></r>") << "/r/a/x" << aucun;
    // The parent part "/" is the document node, which already has its element; adding x there
    // raises ErreurDom with no message.
    QTest::newRow("//x : second élément du document refusé")
        << QByteArray("<r><a/></r>") << "/r/a" << "//x" << Issue::ErreurDom << inchange << "" << aucun;
    // The cut splits the predicate, and the parent part "a[@d='1" is not a valid pattern, so the
    // DOM raises ErreurDom.
    QTest::newRow("barre dans un prédicat : motif parent incorrect")
        << QByteArray("<r><a d=\"1/2\"/></r>") << "/r" << "a[@d='1/2']" << Issue::ErreurDom << inchange << ""
        << aucun;
    // The parent part is looked up before the empty last step is checked: when a exists the call
    // gives up silently, and when a is missing the message comes first.
    QTest::newRow("a/ avec a : abandon muet")
        << QByteArray("<r><a/></r>") << "/r" << "a/" << Issue::Abandon << inchange << "" << aucun;
    QTest::newRow("a/ sans a : le message d'abord")
        << QByteArray("<r><b/></r>") << "/r" << "a/" << Issue::Abandon << inchange << ""
        << QStringList{QStringLiteral("La chaîne de sélection \"a/\" n'est pas valide !")};
    QTest::newRow("chemin vide : abandon muet")
        << QByteArray("<r><a/></r>") << "/r" << "" << Issue::Abandon << inchange << "" << aucun;
    // A predicate in the last step cannot be created, and the DOM refuses it with ErreurDom,
    // whether or not a parent part comes before it.
    QTest::newRow("prédicat dans le dernier pas")
        << QByteArray("<r><item/></r>") << "/r" << "item[1]" << Issue::ErreurDom << inchange << "" << aucun;
    QTest::newRow("a/item[2] : prédicat dans le dernier pas")
        << QByteArray("<r><a><item/></a></r>") << "/r" << "a/item[2]" << Issue::ErreurDom << inchange << ""
        << aucun;
    // From the document node, a name with no slash would become a second document element, and
    // ErreurDom follows.
    QTest::newRow("document, motif sans barre : second élément du document")
        << QByteArray("<base><client/></base>") << "/" << "clients" << Issue::ErreurDom << inchange << ""
        << aucun;
    QTest::newRow("document, attribut : le document n'en a pas")
        << QByteArray("<base/>") << "/" << "@x" << Issue::ErreurDom << inchange << "" << aucun;
    // The parent part "base" is found from the document node, and the new clients goes after the
    // existing one, so it is selected as clients[2].
    QTest::newRow("document, motif à deux niveaux")
        << QByteArray("<base><clients/></base>") << "/" << "base/clients" << Issue::Cree
        << QByteArray("<base><clients/><clients/></base>") << "/base/clients[2]" << aucun;
    // The parent part is searched under the context only: /r/c has no a, even though /r/a/b exists
    // elsewhere in the document.
    QTest::newRow("contexte relatif : parent sous le contexte seulement")
        << QByteArray("<r><a><b/></a><c/></r>") << "/r/c" << "a/b" << Issue::Abandon << inchange << ""
        << QStringList{QStringLiteral("La chaîne de sélection \"a/b\" n'est pas valide !")};
}

void TestChemin::resoudreChemin()
{
    QFETCH(QByteArray, donnees);
    QFETCH(QString, contexte);
    QFETCH(QString, chemin);
    QFETCH(Issue, issue);
    QFETCH(QByteArray, apres);
    QFETCH(QString, cree);
    QFETCH(QStringList, messages);

    const dom::DocumentPtr doc = xml(donnees);
    // The serialization before the call is the reference that every failing row must keep, byte
    // for byte.
    const QByteArray avant = doc->serialiser();
    const dom::Node noeudContexte = contexteDe(*doc, contexte);
    QVERIFY(noeudContexte);

    // boites.liste is compared with the messages the row expects, so the object must exist before
    // the call.
    Messages boites;
    dom::Node resultat;
    Issue obtenue = Issue::Aucune;
    try {
        resultat = ResoudreChemin(chemin, noeudContexte);
        obtenue = Issue::Cree;
    } catch (const dom::ErreurDom&) {
        obtenue = Issue::ErreurDom;
    } catch (const Erreur& e) {
        // Prints the text of an unexpected Erreur, which the outcome name alone would hide.
        obtenue = Issue::AutreErreur;
        qWarning() << "Erreur inattendue :" << e.message();
    } catch (const Abandon&) {
        obtenue = Issue::Abandon;
    }
    QCOMPARE(nomIssue(obtenue), nomIssue(issue));
    QCOMPARE(boites.liste, messages);

    // For any outcome other than Cree, no node may come back and the document must be unchanged.
    if (issue != Issue::Cree) {
        QVERIFY(!resultat);
        QCOMPARE(doc->serialiser(), avant);
        return;
    }

    // apres goes through the same parse and serialization as the data, so the two sides are
    // written alike and only their content differs.
    QCOMPARE(doc->serialiser(), xml(apres)->serialiser());
    QVERIFY(resultat);
    // The handle returned must be the very node that the path in "cree" selects from the document
    // node.
    QVERIFY(resultat == doc->selectSingleNode(cree));
    // A new element is empty, has no attributes and is the last child of its parent.
    if (resultat.isElement()) {
        QVERIFY(!resultat.firstChild());
        QVERIFY(resultat.attributes().empty());
        QVERIFY(resultat.parentNode().lastChild() == resultat);
    } else {
        // Anything that is not an element must be an attribute with empty text.
        QVERIFY(resultat.isAttribute());
        QCOMPARE(resultat.text(), QString());
    }
    // Selected again from the same context, the path finds the new node, and
    // only it (for a path that does not start at the context itself).
    if (!chemin.startsWith(u'/')) {
        const dom::NodeList retrouves = noeudContexte.selectNodes(chemin);
        QVERIFY(std::find(retrouves.begin(), retrouves.end(), resultat) != retrouves.end());
        // From the document node the pattern can also find nodes that already exist:
        // "base/clients" then finds two, so the count is checked only for other contexts.
        if (contexte != QLatin1String("/"))
            QCOMPARE(int(retrouves.size()), 1);
    }
}

// The routine does not select the whole path itself: a path that matches gets
// one node more, the new one, last.
void TestChemin::resoudreCheminRenvoieUnNoeudNeuf()
{
    const dom::DocumentPtr doc = xml("<r><a>1</a></r>");
    const dom::Node r = doc->selectSingleNode(QStringLiteral("/r"));
    Messages boites;
    const dom::Node nouveau = ResoudreChemin(QStringLiteral("a"), r);
    QVERIFY(boites.liste.isEmpty());
    // Two a now: the original and the new one, which ResoudreChemin added even though the path
    // already matched.
    QCOMPARE(int(r.selectNodes(QStringLiteral("a")).size()), 2);
    QVERIFY(r.lastChild() == nouveau);
    QCOMPARE(nouveau.text(), QString());
    // The first a keeps its text "1", so the routine added a node and did not reuse the one that
    // matched.
    QCOMPARE(r.firstChild().text(), QStringLiteral("1"));

    // And the created nodes belong to the data document: their handles
    // survive further changes.
    nouveau.setText(QStringLiteral("2"));
    // Text set through the returned handle is seen by a fresh selection of /r/a[2], so the handle
    // refers to the data document's own node.
    QCOMPARE(doc->selectSingleNode(QStringLiteral("/r/a[2]")).text(), QStringLiteral("2"));
}

// Names are matched exactly and taken as plain text: rows with either kind of quote, with both
// kinds, and with a quoted "or" clause check this. A different case, a prefix or a trailing space
// finds nothing.
void TestChemin::trouverPanneau_data()
{
    QTest::addColumn<QString>("nom");
    // The title of the PANEL found, empty when none must be.
    QTest::addColumn<QString>("titre");

    QTest::newRow("nom simple") << "default" << "Accueil";
    QTest::newRow("guillemet double") << "dit \"oui\"" << "guillemets";
    QTest::newRow("apostrophe") << "l'autre" << "apostrophe";
    QTest::newRow("les deux sortes de guillemets") << "a\"b'c" << "mixte";
    QTest::newRow("deux panneaux du même nom : le premier") << "double" << "premier";
    QTest::newRow("casse différente") << "Default" << "";
    QTest::newRow("préfixe d'un nom") << "defau" << "";
    // A PANEL under another element is not found, while one inside an OMBEL nested deeper is.
    QTest::newRow("hors d'OMBEL") << "dehors" << "";
    QTest::newRow("sous un OMBEL plus bas") << "imbrique" << "imbriqué";
    // The empty name finds the PANEL whose name attribute is empty, not the first one, which has
    // no name attribute at all.
    QTest::newRow("nom vide : pas un PANEL sans nom") << "" << "nom vide";
    QTest::newRow("injection de motif") << "x\" or \"1\"=\"1" << "";
    QTest::newRow("espace final") << "default " << "";
}

void TestChemin::trouverPanneau()
{
    QFETCH(QString, nom);
    QFETCH(QString, titre);

    // The order of the PANEL elements matters: the one without a name comes first, and the first
    // "double" comes before the second, with an AUTRE between them.
    const dom::DocumentPtr ui = xml(
        "<OMBEL>"
        "<PANEL title=\"sans nom\"/>"
        "<PANEL name=\"default\" title=\"Accueil\"/>"
        "<PANEL name='dit \"oui\"' title=\"guillemets\"/>"
        "<PANEL name=\"l'autre\" title=\"apostrophe\"/>"
        "<PANEL name=\"a&quot;b'c\" title=\"mixte\"/>"
        "<PANEL name=\"double\" title=\"premier\"/>"
        "<AUTRE><PANEL name=\"dehors\" title=\"dehors\"/></AUTRE>"
        "<PANEL name=\"double\" title=\"second\"/>"
        "<PANEL name=\"\" title=\"nom vide\"/>"
        "<AUTRE><OMBEL><PANEL name=\"imbrique\" title=\"imbriqué\"/></OMBEL></AUTRE>"
        "</OMBEL>");

    const dom::Node panneau = TrouverPanneau(*ui, nom);
    if (titre.isEmpty()) {
        // When a PANEL is found though none should be, the failure message shows its title.
        QVERIFY2(!panneau, qPrintable(panneau.getNamedItem(QStringLiteral("title")).text()));
        return;
    }
    QVERIFY(panneau);
    QCOMPARE(panneau.nodeName(), QStringLiteral("PANEL"));
    QCOMPARE(panneau.getNamedItem(QStringLiteral("title")).text(), titre);
}

// The count is kept between calls, yet follows a PANEL added, renamed away
// from its place or removed, and another description.
void TestChemin::comptePanneauxSuitLesChangements()
{
    const dom::DocumentPtr ui = xml("<OMBEL><PANEL name=\"a\"/></OMBEL>");
    ComptePanneaux compte;
    // A single PANEL is not several.
    QVERIFY(!compte.Plusieurs(ui));

    const dom::Node second = ui->createElement(QStringLiteral("PANEL"));
    ui->documentElement().appendChild(second);
    // The count follows a PANEL appended after the first call, so it is not fixed when it is first
    // computed.
    QVERIFY(compte.Plusieurs(ui));

    const dom::Node ailleurs = ui->createElement(QStringLiteral("AUTRE"));
    ui->documentElement().appendChild(ailleurs);
    ailleurs.appendChild(second);
    // Once moved under AUTRE, the second PANEL no longer counts, and only one remains.
    QVERIFY(!compte.Plusieurs(ui));

    // A different description gives its own answer, and going back to ui gives that of ui again.
    QVERIFY(compte.Plusieurs(xml("<OMBEL><PANEL/><PANEL/></OMBEL>")));
    QVERIFY(!compte.Plusieurs(ui));
    // A null description gives false.
    QVERIFY(!compte.Plusieurs(nullptr));
}

QTEST_MAIN(TestChemin)
#include "tst_chemin.moc"
