// The ombel-verifier program as people run it: what it prints, where, and
// its exit status.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Expected help text, compared character for character against the program's output in the rows
// below, so any change to the help in tools/verifier.cpp must be made here too.
const char* const kUsage =
    "Usage : ombel-verifier [--all] INTERFACE.xml [DONNEES.xml]\n"
    "\n"
    "Vérifie une description d'interface d'Ombel et, si on le lui donne, le document\n"
    "de données qu'elle doit éditer. Chaque problème est écrit sur une ligne\n"
    "« fichier:ligne: message » ; les avertissements commencent par « attention : ».\n"
    "Aucun fichier n'est modifié.\n"
    "\n"
    "  --all       parcourt chaque enregistrement, pas seulement le premier\n"
    "  -h, --help  affiche cette aide\n"
    "\n"
    "Code de sortie : 0 sans problème (avertissements compris), 1 si des problèmes\n"
    "ont été trouvés, 2 si un fichier n'a pas pu être lu.\n";

// Result of one run: statut is the exit code after a normal exit and -1 after a crash, which
// matches none of the expected statuses 0, 1 or 2.
struct Execution {
    int statut = -1;
    QString sortie;
    QString erreurs;
};

// Runs the binary whose path the OMBEL_VERIFIER macro supplies. The working directory lets
// relative names such as "faute.xml" resolve inside the temporary folder. After 120 seconds the
// whole test run aborts. Both streams are decoded as UTF-8 because the messages carry accented
// letters.
Execution Lancer(const QStringList& arguments, const QString& dossier = QString())
{
    QProcess programme;
    if (!dossier.isEmpty())
        programme.setWorkingDirectory(dossier);
    programme.start(QStringLiteral(OMBEL_VERIFIER), arguments);
    if (!programme.waitForFinished(120000))
        qFatal("ombel-verifier did not finish");
    return {programme.exitStatus() == QProcess::NormalExit ? programme.exitCode() : -1,
            QString::fromUtf8(programme.readAllStandardOutput()), QString::fromUtf8(programme.readAllStandardError())};
}

// Writes the whole content or aborts the run; a short write counts as a failure, and WriteOnly
// truncates a file that already exists.
void ecrire(const QString& chemin, const QByteArray& contenu)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(contenu) != contenu.size())
        qFatal("cannot write %s", qPrintable(chemin));
}

}  // namespace

class TestVerifier : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sortie_data();
    void sortie();
    void avancement();

private:
    // Holds every fixture file and serves as the working directory of each run; it is removed when
    // the test object is destroyed.
    QTemporaryDir dossier_;
};

void TestVerifier::initTestCase()
{
    QVERIFY(dossier_.isValid());
    ecrire(dossier_.filePath(QStringLiteral("faute.xml")),
           "<OMBEL>\n<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\">\n"
           "<LINK caption=\"B\" dest=\"b\"/>\n</PANEL>\n<PANEL name=\"c\" title=\"C\" nodes=\"\"/>\n</OMBEL>\n");
    ecrire(dossier_.filePath(QStringLiteral("attention.xml")),
           "<OMBEL>\n<PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\">\n<HR/>\n</PANEL>\n</OMBEL>\n");
}

void TestVerifier::sortie_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("statut");
    QTest::addColumn<QString>("sortie");
    QTest::addColumn<QString>("erreurs");

    // The bundled examples are given by absolute path, so they do not depend on the working
    // directory.
    const QString exemples = QStringLiteral(OMBEL_EXEMPLES);
    QTest::newRow("carnet") << QStringList{exemples + "/carnet-ui.xml", exemples + "/carnet.xml"} << 0
                            << QStringLiteral("Aucun problème.\n") << QString();
    QTest::newRow("inventaire, tous les enregistrements")
        << QStringList{QStringLiteral("--all"), exemples + "/inventaire-ui.xml", exemples + "/inventaire.xml"} << 0
        << QStringLiteral("Aucun problème.\n") << QString();
    QTest::newRow("erreur et attention")
        << QStringList{QStringLiteral("faute.xml")} << 1
        << QStringLiteral("faute.xml:3: le lien mène au volet \"b\", qui n'existe pas\n"
                          "faute.xml:5: attention : le volet \"c\" n'est accessible depuis \"default\" par aucun lien "
                          "ni aucune liste\n"
                          "1 erreur, 1 avertissement.\n")
        << QString();
    QTest::newRow("attention seule")
        << QStringList{QStringLiteral("attention.xml")} << 0
        << QStringLiteral("attention.xml:3: attention : l'élément HR n'est pas un champ : le volet l'affiche comme "
                          "une rangée vide\n"
                          "0 erreur, 1 avertissement.\n")
        << QString();
    // An unreadable file prints nothing on stdout, one line on stderr, and gives status 2.
    QTest::newRow("fichier absent") << QStringList{QStringLiteral("absent.xml")} << 2 << QString()
                                    << QStringLiteral("ombel-verifier : le fichier \"absent.xml\" n'existe pas\n");
    // A missing data file gives status 2 even when the interface is readable, and no findings are
    // printed.
    QTest::newRow("données absentes")
        << QStringList{QStringLiteral("attention.xml"), QStringLiteral("absent.xml")} << 2 << QString()
        << QStringLiteral("ombel-verifier : le fichier \"absent.xml\" n'existe pas\n");
    // A usage error prints the message, a blank line, then the help, all on stderr.
    QTest::newRow("sans argument") << QStringList{} << 2 << QString()
                                   << QStringLiteral("ombel-verifier : il faut une description d'interface, et au "
                                                     "plus un document de données\n\n") + QString::fromUtf8(kUsage);
    QTest::newRow("option inconnue") << QStringList{QStringLiteral("--tout"), QStringLiteral("attention.xml")} << 2
                                     << QString()
                                     << QStringLiteral("ombel-verifier : option inconnue : --tout\n\n")
                                            + QString::fromUtf8(kUsage);
    // Asked-for help goes to stdout with status 0, unlike the usage error above.
    QTest::newRow("aide") << QStringList{QStringLiteral("--help")} << 0 << QString::fromUtf8(kUsage) << QString();
    QTest::newRow("dossier") << QStringList{QStringLiteral(".")} << 2 << QString()
                             << QStringLiteral("ombel-verifier : \".\" est un dossier\n");
}

void TestVerifier::sortie()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, statut);
    QFETCH(QString, sortie);
    QFETCH(QString, erreurs);
    const Execution execution = Lancer(arguments, dossier_.path());
    QCOMPARE(execution.sortie, sortie);
    QCOMPARE(execution.erreurs, erreurs);
    // The first failing comparison ends the row, so text differences are reported before a wrong
    // status.
    QCOMPARE(execution.statut, statut);
}

void TestVerifier::avancement()
{
    QByteArray donnees = "<?ombel ui.xml?><base>";
    // 1500 records is above the 1000-record threshold below which Progression stays silent.
    for (int i = 0; i < 1500; ++i)
        donnees += "<fiche nom=\"" + QByteArray::number(i) + "\"/>";
    ecrire(dossier_.filePath(QStringLiteral("gros.xml")), donnees + "</base>");
    ecrire(dossier_.filePath(QStringLiteral("ui.xml")),
           "<OMBEL><PANEL name=\"default\" title=\"A\" nodes=\"base/fiche\" navigation=\"yes\">"
           "<EDIT node=\"@nom\" caption=\"Nom\"/></PANEL></OMBEL>");
    // Under QProcess stderr is not a terminal, so progress lines end with a newline. Earlier lines
    // may appear depending on timing, which is why only the final line is checked.
    const Execution tout = Lancer({QStringLiteral("--all"), QStringLiteral("ui.xml"), QStringLiteral("gros.xml")},
                                  dossier_.path());
    QCOMPARE(tout.statut, 0);
    QCOMPARE(tout.sortie, QStringLiteral("Aucun problème.\n"));
    QVERIFY2(tout.erreurs.endsWith(QStringLiteral("Vérification : 1500 / 1500 enregistrements\n")),
             qPrintable(tout.erreurs));
    // Without --all, stderr must stay empty.
    const Execution premier = Lancer({QStringLiteral("ui.xml"), QStringLiteral("gros.xml")}, dossier_.path());
    QCOMPARE(premier.erreurs, QString());
}

QTEST_GUILESS_MAIN(TestVerifier)
#include "tst_verifier.moc"
