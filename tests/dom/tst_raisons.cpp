// The program's own French reasons for what libxml2 and the system report in
// English: parse and validity errors (code and line unchanged), refused XPath
// expressions, failed saves.

#include "aides.h"

#include "dom/chargement.h"
#include "dom/document.h"
#include "dom/raisons.h"

#include <QTest>

#include <cerrno>

// Each test is data-driven: its _data slot adds one row per case, and the slot of the same name
// runs once per row with the values fetched from it.
class TestRaisons : public QObject {
    Q_OBJECT

private slots:
    void analyse_data();
    void analyse();
    void xpath_data();
    void xpath();
    void systeme_data();
    void systeme();
};

// Each row holds a document text and the full message that loading it under the name t.xml must
// raise. The code and the line are kept as the parser reports them; only the reason after the
// colon is the program's own.
void TestRaisons::analyse_data()
{
    QTest::addColumn<QByteArray>("texte");
    QTest::addColumn<QString>("message");

    const QByteArray dtd = "<!DOCTYPE liste [<!ELEMENT liste (r*)><!ELEMENT r EMPTY>"
                           "<!ATTLIST r id ID #REQUIRED>]>\n";
    QTest::newRow("balises croisées") << QByteArray("<a>\n<b>\n</a>")
                                      << "Parse error 4C at t.xml:3: la balise de fin « a » ne ferme pas "
                                         "l'élément « b » ouvert ligne 2";
    QTest::newRow("fin prématurée") << QByteArray("<carnet>\n<r>x</r>\n")
                                    << "Parse error 4D at t.xml:3: les données s'arrêtent avant la fin de "
                                       "l'élément « carnet » ouvert ligne 1";
    QTest::newRow("entité non déclarée") << QByteArray("<a>&x;</a>")
                                         << "Parse error 1A at t.xml:1: l'entité « x » n'est pas déclarée";
    QTest::newRow("attribut répété") << QByteArray("<a b=\"1\" b=\"2\"/>")
                                     << "Parse error 2A at t.xml:1: l'attribut « b » est répété dans le même élément";
    QTest::newRow("contenu après la racine")
        << QByteArray("<a/>\n<b/>") << "Parse error 5 at t.xml:2: du contenu suit la fin de l'élément racine";
    QTest::newRow("valeur sans guillemets")
        << QByteArray("<a b=1/>") << "Parse error 27 at t.xml:1: la valeur d'un attribut doit être entre guillemets";
    QTest::newRow("attribut obligatoire absent")
        << dtd + "<liste><r/></liste>"
        << "Parse error 206 at t.xml:2: l'élément « r » n'a pas l'attribut obligatoire « id »";
    QTest::newRow("contenu hors modèle")
        << dtd + "<liste><x/></liste>"
        << "Parse error 1F8 at t.xml:2: le contenu de l'élément « liste » ne suit pas la DTD (attendu : (r)*)";
    QTest::newRow("élément non déclaré") << QByteArray("<!DOCTYPE x [<!ELEMENT x ANY>]>\n<x><y/></x>")
                                         << "Parse error 216 at t.xml:2: l'élément « y » n'est pas déclaré dans la DTD";
    // A code without a reason of ours keeps libxml2's.
    QTest::newRow("sans raison française") << QByteArray("<a>]]></a>")
                                           << "Parse error 3E at t.xml:1: Sequence ']]>' not allowed in content";
}

// messageDe runs the load and hands back the message of the ErreurChargement it raised; the
// QVERIFY fails the row when no message came back.
void TestRaisons::analyse()
{
    QFETCH(QByteArray, texte);
    QFETCH(QString, message);
    const auto recu = aides::messageDe<dom::ErreurChargement>([&] { dom::chargerTexte(texte, QStringLiteral("t.xml")); });
    QVERIFY(recu);
    QCOMPARE(*recu, message);
}

// Each expression is refused by the XPath evaluator, and each row gives the short reason expected
// after the fixed prefix.
void TestRaisons::xpath_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("raison");

    QTest::newRow("expression incomplète") << "contact/" << "expression incorrecte";
    QTest::newRow("fonction inconnue") << "inconnue(.)" << "fonction inconnue";
    QTest::newRow("crochet non fermé") << "contact[1" << "condition entre crochets incorrecte";
    QTest::newRow("guillemet non fermé") << "contact[@a='x]" << "texte entre guillemets non terminé";
    QTest::newRow("variable") << "$v" << "variable non définie";
}

// The document holds a contact with an attribute a, so a correct path could select something; only
// the expression itself makes selectNodes throw ErreurDom.
void TestRaisons::xpath()
{
    QFETCH(QString, expression);
    QFETCH(QString, raison);
    const dom::DocumentPtr doc = dom::chargerTexte("<carnet><contact a=\"x\"/></carnet>");
    const auto recu = aides::messageDe<dom::ErreurDom>([&] { doc->selectNodes(expression); });
    QVERIFY(recu);
    QCOMPARE(*recu, QStringLiteral("L'expression de sélection \"%1\" n'est pas correcte : %2").arg(expression, raison));
}

// errno values and their French reasons. An errno without a reason of its own, here EXDEV, falls
// back to its number and the system's strerror text, decoded from the local encoding.
void TestRaisons::systeme_data()
{
    QTest::addColumn<int>("erreur");
    QTest::addColumn<QString>("raison");

    QTest::newRow("disque plein") << ENOSPC << "il n'y a plus de place sur le disque";
    QTest::newRow("quota") << EDQUOT << "le quota d'espace disque est atteint";
    QTest::newRow("permission") << EACCES << "accès refusé";
    QTest::newRow("lecture seule") << EROFS << "le système de fichiers est en lecture seule";
    QTest::newRow("entrée-sortie") << EIO << "erreur d'entrée-sortie sur le disque";
    QTest::newRow("autre") << EXDEV << QStringLiteral("erreur système %1 (%2)").arg(EXDEV).arg(QString::fromLocal8Bit(strerror(EXDEV)));
}

// raisonSysteme turns the errno value alone into the text.
void TestRaisons::systeme()
{
    QFETCH(int, erreur);
    QFETCH(QString, raison);
    QCOMPARE(dom::raisonSysteme(erreur), raison);
}

QTEST_MAIN(TestRaisons)
#include "tst_raisons.moc"
