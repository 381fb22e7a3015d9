// A node's text read as UTF-8 where libxml2 keeps it: read in place where
// one node holds it, and still the text that was read after the node is
// given another text or the document goes away.

#include "dom/chargement.h"
#include "dom/document.h"
#include "dom/texteutf8.h"

#include <QTest>

#include <functional>
#include <memory>

namespace {

const QByteArray kArbre = "<r a=\"valeur\"><t>texte é 漢 😀</t><c><![CDATA[x<y]]></c><m>un <b>deux</b></m>"
                          "<!--note--><v/></r>";

using Action = std::function<void(dom::DocumentPtr&)>;

// The whole text, read in slices of `taille` bytes as the memo reads it.
QByteArray parTranches(const dom::TexteUtf8& texte, qsizetype taille)
{
    QByteArray octets;
    for (QByteArrayView tranche = texte.tranche(0, taille); !tranche.isEmpty();
         tranche = texte.tranche(octets.size(), taille))
        octets += tranche;
    return octets;
}

}  // namespace

Q_DECLARE_METATYPE(Action)

class TestTexteUtf8 : public QObject {
    Q_OBJECT

private slots:
    void lecture_data();
    void lecture();
    void texteGarde_data();
    void texteGarde();
    void marqueDOrdreDesOctets_data();
    void marqueDOrdreDesOctets();
};

void TestTexteUtf8::lecture_data()
{
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("enPlace");

    QTest::newRow("élément d'un seul texte") << "/r/t" << "texte é 漢 😀" << true;
    QTest::newRow("son nœud texte") << "/r/t/text()" << "texte é 漢 😀" << true;
    QTest::newRow("élément d'une section CDATA") << "/r/c" << "x<y" << true;
    QTest::newRow("attribut") << "/r/@a" << "valeur" << true;
    QTest::newRow("commentaire") << "/r/comment()" << "note" << true;
    QTest::newRow("élément composé: copié") << "/r/m" << "un deux" << false;
    QTest::newRow("élément vide") << "/r/v" << "" << false;
    QTest::newRow("aucun nœud") << "/r/absent" << "" << false;
}

// The bytes are those of text(), whatever the slices they are read in.
void TestTexteUtf8::lecture()
{
    QFETCH(QString, chemin);
    QFETCH(QString, texte);
    QFETCH(bool, enPlace);

    const dom::DocumentPtr doc = dom::chargerTexte(kArbre);
    const dom::Node noeud = doc->selectSingleNode(chemin);
    QCOMPARE(noeud.text(), texte);
    const dom::TexteUtf8 lu(noeud);
    QCOMPARE(lu.enPlace(), enPlace);
    QCOMPARE(lu.texte(), texte);
    QCOMPARE(parTranches(lu, 1000), texte.toUtf8());
    QCOMPARE(parTranches(lu, 3), texte.toUtf8());
}

void TestTexteUtf8::texteGarde_data()
{
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("copie");

    const auto ecrire = [](const char* chemin) {
        return Action([chemin](dom::DocumentPtr& doc) {
            doc->selectSingleNode(QString::fromUtf8(chemin)).setText(QStringLiteral("autre"));
        });
    };
    QTest::newRow("l'élément réécrit") << "/r/t" << ecrire("/r/t") << true;
    QTest::newRow("son nœud texte réécrit") << "/r/t" << ecrire("/r/t/text()") << true;
    QTest::newRow("le nœud texte lu, son élément réécrit") << "/r/t/text()" << ecrire("/r/t") << true;
    QTest::newRow("la section CDATA, son élément réécrit") << "/r/c" << ecrire("/r/c") << true;
    QTest::newRow("l'attribut réécrit") << "/r/@a" << ecrire("/r/@a") << true;
    QTest::newRow("le commentaire réécrit") << "/r/comment()" << ecrire("/r/comment()") << true;
    QTest::newRow("le document détruit") << "/r/t" << Action([](dom::DocumentPtr& doc) { doc.reset(); }) << true;
    // Nothing is copied for a change elsewhere: the text's node lives on.
    QTest::newRow("un autre élément réécrit") << "/r/t" << ecrire("/r/v") << false;
    QTest::newRow("le parent réécrit") << "/r/t" << ecrire("/r") << false;
    QTest::newRow("l'élément retiré") << "/r/t" << Action([](dom::DocumentPtr& doc) {
        const dom::Node r = doc->documentElement();
        r.removeChild(r.selectSingleNode(QStringLiteral("t")));
    }) << false;
}

// After a change that may free the bytes read in place, they are still the
// text that was read, now copied.
void TestTexteUtf8::texteGarde()
{
    QFETCH(QString, chemin);
    QFETCH(Action, action);
    QFETCH(bool, copie);

    dom::DocumentPtr doc = dom::chargerTexte(kArbre);
    const dom::Node noeud = doc->selectSingleNode(chemin);
    const QString texte = noeud.text();
    const auto lu = std::make_unique<dom::TexteUtf8>(noeud);
    const auto autre = std::make_unique<dom::TexteUtf8>(doc->selectSingleNode(QStringLiteral("/r/comment()")));
    QVERIFY(lu->enPlace());

    action(doc);
    QCOMPARE(lu->enPlace(), !copie);
    QCOMPARE(lu->texte(), texte);
    QCOMPARE(parTranches(*lu, 2), texte.toUtf8());
}

void TestTexteUtf8::marqueDOrdreDesOctets_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("texte");

    QTest::newRow("au début d'un élément") << QByteArray("<r>\xEF\xBB\xBFz</r>") << QStringLiteral("\uFEFFz");
    QTest::newRow("seul") << QByteArray("<r>\xEF\xBB\xBF</r>") << QStringLiteral("\uFEFF");
    QTest::newRow("au début d'un attribut") << QByteArray("<r a=\"\xEF\xBB\xBFz\"/>") << QStringLiteral("\uFEFFz");
    QTest::newRow("dans le texte") << QByteArray("<r>z\xEF\xBB\xBF</r>") << QStringLiteral("z\uFEFF");
}

// U+FEFF starting a text is one of its characters: read, compared and
// written back as itself (a field would otherwise rewrite the text without
// it at every move).
void TestTexteUtf8::marqueDOrdreDesOctets()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, texte);

    const dom::DocumentPtr doc = dom::chargerTexte(xml);
    const dom::Node r = doc->documentElement();
    const dom::Node noeud = r.attributes().empty() ? r : r.attributes().front();
    QCOMPARE(noeud.text(), texte);
    QVERIFY(noeud.aPourTexte(texte));
    QCOMPARE(dom::TexteUtf8(noeud).texte(), texte);
    QCOMPARE(dom::versTexte(texte.toUtf8()), texte);
}

QTEST_MAIN(TestTexteUtf8)
#include "tst_texteutf8.moc"
