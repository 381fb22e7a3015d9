// The progress dialog of long loads and saves: its words, no cancel button,
// shown only once the work lasts, a bar that follows the bytes, and updates
// spaced out once it is shown (each one repaints and runs the event loop).

#include "shell/suivifichier.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

using namespace ombel;

Q_DECLARE_METATYPE(SuiviFichier::Travail)

class TestSuiviFichier : public QObject {
    Q_OBJECT

private slots:
    void libelles_data();
    void libelles();
    void barreSuitLesOctets();
    void totalInconnu();
};

void TestSuiviFichier::libelles_data()
{
    QTest::addColumn<SuiviFichier::Travail>("travail");
    QTest::addColumn<QString>("libelle");

    QTest::newRow("ouverture") << SuiviFichier::Travail::Ouverture << "Ouverture de « carnet.xml »…";
    QTest::newRow("enregistrement") << SuiviFichier::Travail::Enregistrement << "Enregistrement de « carnet.xml »…";
}

void TestSuiviFichier::libelles()
{
    QFETCH(SuiviFichier::Travail, travail);
    QFETCH(QString, libelle);

    QWidget fenetre;
    SuiviFichier suivi(travail, QStringLiteral("/un/dossier/carnet.xml"), &fenetre);
    auto* dialogue = fenetre.findChild<QProgressDialog*>();
    QVERIFY(dialogue);
    QCOMPARE(dialogue->windowTitle(), QStringLiteral("OMBEL"));
    QCOMPARE(dialogue->labelText(), libelle);
    QVERIFY(!dialogue->findChild<QPushButton*>());
    QVERIFY(!dialogue->isVisible());
}

void TestSuiviFichier::barreSuitLesOctets()
{
    QWidget fenetre;
    fenetre.show();
    SuiviFichier suivi(SuiviFichier::Travail::Ouverture, QStringLiteral("carnet.xml"), &fenetre);
    auto* dialogue = fenetre.findChild<QProgressDialog*>();
    const dom::Progression avancer = suivi.progression();

    avancer(100, 1000);
    QCOMPARE(dialogue->value(), 100);
    QVERIFY(!dialogue->isVisible());
    // Work that lasts gets its dialog.
    QTRY_VERIFY_WITH_TIMEOUT(dialogue->isVisible(), 5000);

    avancer(250, 1000);
    QElapsedTimer depuis;
    depuis.start();
    QCOMPARE(dialogue->value(), 250);
    avancer(500, 1000);
    if (depuis.elapsed() < 190)
        QCOMPARE(dialogue->value(), 250);  // too soon after the last update
    QTest::qWait(250);
    avancer(600, 1000);
    QCOMPARE(dialogue->value(), 600);
    // The end of the work never closes the dialog early: its owner does.
    QTest::qWait(250);
    avancer(1000, 1000);
    QCOMPARE(dialogue->value(), 999);
    QVERIFY(dialogue->isVisible());
}

// A save writing more than the file it replaces held has no known total: the
// bar turns into a busy indicator.
void TestSuiviFichier::totalInconnu()
{
    QWidget fenetre;
    SuiviFichier suivi(SuiviFichier::Travail::Enregistrement, QStringLiteral("carnet.xml"), &fenetre);
    auto* dialogue = fenetre.findChild<QProgressDialog*>();
    suivi.progression()(4096, 0);
    QCOMPARE(dialogue->minimum(), 0);
    QCOMPARE(dialogue->maximum(), 0);
}

QTEST_MAIN(TestSuiviFichier)
#include "tst_suivifichier.moc"
