// The real message boxes, shown once each: caption, icon, button, and the
// carriage returns of a message shown as line breaks.

#include "core/rapport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace ombel;

namespace {

// What the timer read off the box; ouvertes counts the boxes it found, so the test can require
// exactly one, and it stays 0 if the box never appeared.
struct BoiteVue {
    QString titre;
    QString texte;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QMessageBox::StandardButtons boutons;
    int ouvertes = 0;
};

// Reads the box as soon as it is up and closes it with its OK button.
void lireEtFermer(BoiteVue& vue, int essais = 300)
{
    // The box is modal, so this timer fires inside the box's own event loop while afficherErreur
    // or afficherAvertissement is still running. That is why it is armed before the call. Each try
    // waits 10 ms. If no QMessageBox is the active modal widget yet, it re-arms with one try
    // fewer, so it gives up after 300 retries.
    QTimer::singleShot(10, [&vue, essais] {
        auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!boite) {
            if (essais > 0)
                lireEtFermer(vue, essais - 1);
            return;
        }
        ++vue.ouvertes;
        vue.titre = boite->windowTitle();
        vue.texte = boite->text();
        vue.icone = boite->icon();
        vue.boutons = boite->standardButtons();
        boite->button(QMessageBox::Ok)->click();
    });
}

}  // namespace

class TestBoites : public QObject {
    Q_OBJECT

private slots:
    void boite_data();
    void boite();
};

void TestBoites::boite_data()
{
    QTest::addColumn<bool>("erreur");
    QTest::addColumn<int>("icone");

    QTest::newRow("erreur") << true << int(QMessageBox::Critical);
    QTest::newRow("avertissement") << false << int(QMessageBox::Warning);
}

void TestBoites::boite()
{
    QFETCH(bool, erreur);
    QFETCH(int, icone);

    BoiteVue vue;
    lireEtFermer(vue);
    // Lone \r, a doubled \r\r and \r\n are all expected to come out as one \n each. The tag must
    // stay literal text rather than be rendered.
    const QString message = QStringLiteral("Première ligne\r\rTroisième\r\nQuatrième <b>pas du HTML</b>");
    erreur ? afficherErreur(message) : afficherAvertissement(message);

    QCOMPARE(vue.ouvertes, 1);
    QCOMPARE(vue.titre, QStringLiteral("OMBEL"));
    QCOMPARE(int(vue.icone), icone);
    QCOMPARE(vue.boutons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(vue.texte, QStringLiteral("Première ligne\n\nTroisième\nQuatrième <b>pas du HTML</b>"));
    // Lets the closed box go away before checking that no modal widget is left.
    QTest::qWait(50);
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TestBoites)
#include "tst_boites.moc"
