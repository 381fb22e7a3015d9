// The command line: what Qt may take, what reaches Ombel, and what the
// arguments ask for.

#include "shell/ligne_commande.h"

#include <QTest>

#include <vector>

using namespace ombel;

namespace {

// The files that exist for the case at hand.
FichierExiste parmi(const QStringList& fichiers)
{
    // The lambda holds its own copy of the list, so the predicate stays usable after the caller's
    // list goes away; a name counts as existing only on an exact match.
    return [fichiers](const QString& nom) { return fichiers.contains(nom); };
}

// An argv as the system gives it.
class Argv {
public:
    // The program name "ombel" is put first, as argv[0] is on a real command line, so the user's
    // arguments start at index 1.
    explicit Argv(const QStringList& arguments)
    {
        for (const QString& a : QStringList{QStringLiteral("ombel")} + arguments)
            textes_.push_back(a.toLocal8Bit());
        // Pointers are taken only once every text is stored, so no later push_back moves a
        // QByteArray out from under a pointer already handed out.
        for (QByteArray& t : textes_)
            pointeurs_.push_back(t.data());
    }
    int argc() const { return int(pointeurs_.size()); }
    char** argv() { return pointeurs_.data(); }

private:
    std::vector<QByteArray> textes_;
    std::vector<char*> pointeurs_;
};

// Starts at 1 to skip the program name, which the tests check on its own.
QStringList texteArgv(int argc, char** argv)
{
    QStringList textes;
    for (int i = 1; i < argc; ++i)
        textes << QString::fromLocal8Bit(argv[i]);
    return textes;
}

// Takes the arguments out of argv in place, the way QApplication takes its
// options: what is left keeps its order.
void retirer(int& argc, char** argv, const QStringList& pris)
{
    // j is the write index and never passes i, so each kept entry moves down over a taken one. For
    // example, ombel -platform offscreen a.xml with both option words taken becomes ombel a.xml,
    // and argc drops from 4 to 2.
    int j = 1;
    for (int i = 1; i < argc; ++i)
        if (!pris.contains(QString::fromLocal8Bit(argv[i])))
            argv[j++] = argv[i];
    argc = j;
}

}  // namespace

class TestLigneCommande : public QObject {
    Q_OBJECT
private slots:
    void partage_data();
    void partage();
    void demande_data();
    void demande();
    void textes();
};

void TestLigneCommande::partage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("existants");
    QTest::addColumn<QStringList>("pourQt");       // what QApplication is given
    QTest::addColumn<QStringList>("prisParQt");    // what it then takes
    QTest::addColumn<QStringList>("resultat");

    QTest::newRow("deux fichiers") << QStringList{"a.xml", "ui.xml"} << QStringList{"a.xml", "ui.xml"}
                                   << QStringList{} << QStringList{} << QStringList{"a.xml", "ui.xml"};
    // Only existing files are held back from Qt, so a missing one goes to Qt, which takes nothing,
    // and it comes back among the arguments.
    QTest::newRow("fichier absent : Qt le voit et le laisse")
        << QStringList{"absent.xml"} << QStringList{} << QStringList{"absent.xml"} << QStringList{}
        << QStringList{"absent.xml"};
    QTest::newRow("option de Qt") << QStringList{"-platform", "offscreen", "a.xml"} << QStringList{"a.xml"}
                                  << QStringList{"-platform", "offscreen"} << QStringList{"-platform", "offscreen"}
                                  << QStringList{"a.xml"};
    // An existing file wins over Qt's option of the same name, so Qt is given nothing.
    QTest::newRow("fichier nommé -platform") << QStringList{"-platform"} << QStringList{"-platform"} << QStringList{}
                                             << QStringList{} << QStringList{"-platform"};
    QTest::newRow("fichier nommé --style=x.xml, puis l'interface")
        << QStringList{"--style=x.xml", "ui.xml"} << QStringList{"--style=x.xml", "ui.xml"} << QStringList{}
        << QStringList{} << QStringList{"--style=x.xml", "ui.xml"};
    QTest::newRow("après --, rien pour Qt") << QStringList{"--", "-platform", "--style=x.xml"} << QStringList{}
                                            << QStringList{} << QStringList{}
                                            << QStringList{"--", "-platform", "--style=x.xml"};
    // Only the "-reverse" before "--" goes to Qt; the "--" itself stays in the result, along with
    // what follows it.
    QTest::newRow("option de Qt, puis --")
        << QStringList{"-reverse", "--", "-reverse"} << QStringList{} << QStringList{"-reverse"}
        << QStringList{"-reverse"} << QStringList{"--", "-reverse"};
}

// An argument after "--", or naming an existing file, never reaches Qt; what
// Qt leaves comes back in its place.
void TestLigneCommande::partage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, existants);
    QFETCH(QStringList, pourQt);
    QFETCH(QStringList, prisParQt);
    QFETCH(QStringList, resultat);

    // argv owns the texts, so it must outlive ligne, which works on its pointers.
    Argv argv(arguments);
    LigneCommande ligne(argv.argc(), argv.argv(), parmi(existants));
    QCOMPARE(QString::fromLocal8Bit(ligne.argvQt()[0]), QStringLiteral("ombel"));
    QCOMPARE(texteArgv(ligne.argcQt(), ligne.argvQt()), pourQt);
    // Qt expects argv[argc] to be a null pointer, as on a real command line.
    QCOMPARE(ligne.argvQt()[ligne.argcQt()], nullptr);
    // argcQt() is passed by reference and changed here, so arguments() must read the count and
    // array that Qt left behind, not the ones it gave out.
    retirer(ligne.argcQt(), ligne.argvQt(), prisParQt);
    QCOMPARE(ligne.arguments(), resultat);
}

void TestLigneCommande::demande_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("existants");
    QTest::addColumn<int>("sorte");
    QTest::addColumn<QStringList>("fichiers");

    // The column holds an int, so the enumerator is converted once here and compared as an int.
    const int ouvrir = Demande::Ouvrir;
    QTest::newRow("sans argument") << QStringList{} << QStringList{} << ouvrir << QStringList{};
    QTest::newRow("document et description")
        << QStringList{"a.xml", "ui.xml"} << QStringList{} << ouvrir << QStringList{"a.xml", "ui.xml"};
    QTest::newRow("--help") << QStringList{"--help"} << QStringList{} << int(Demande::Aide) << QStringList{};
    QTest::newRow("-h") << QStringList{"-h"} << QStringList{} << int(Demande::Aide) << QStringList{};
    QTest::newRow("--version") << QStringList{"--version"} << QStringList{} << int(Demande::Version)
                               << QStringList{};
    // --version wins even after a file, yet the file is still listed in fichiers.
    QTest::newRow("--version après un fichier")
        << QStringList{"a.xml", "--version"} << QStringList{} << int(Demande::Version) << QStringList{"a.xml"};
    QTest::newRow("fichier nommé --help après --")
        << QStringList{"--", "--help"} << QStringList{} << ouvrir << QStringList{"--help"};
    // An existing file named like an option is opened, not read as a request for help.
    QTest::newRow("fichier existant nommé --help")
        << QStringList{"--help"} << QStringList{"--help"} << ouvrir << QStringList{"--help"};
    // Only the first "--" ends the options; the second one is a file name.
    QTest::newRow("-- puis deux fichiers")
        << QStringList{"--", "-a.xml", "--"} << QStringList{} << ouvrir << QStringList{"-a.xml", "--"};
    // Anything else keeps its meaning: a file name, in its place.
    QTest::newRow("option inconnue") << QStringList{"-x", "ui.xml"} << QStringList{} << ouvrir
                                     << QStringList{"-x", "ui.xml"};
    QTest::newRow("option inconnue avec valeur")
        << QStringList{"a.xml", "--style=x.xml"} << QStringList{} << ouvrir << QStringList{"a.xml", "--style=x.xml"};
    QTest::newRow("tiret seul") << QStringList{"-"} << QStringList{} << ouvrir << QStringList{"-"};
    // An empty argument is not dropped; it stays at its own position in the list.
    QTest::newRow("argument vide gardé") << QStringList{"", "a.xml"} << QStringList{} << ouvrir
                                         << QStringList{"", "a.xml"};
}

void TestLigneCommande::demande()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, existants);
    QFETCH(int, sorte);
    QFETCH(QStringList, fichiers);

    // The same existence predicate as in partage decides whether "--help" is an option or a file.
    const Demande demande = analyserArguments(arguments, parmi(existants));
    QCOMPARE(int(demande.sorte), sorte);
    QCOMPARE(demande.fichiers, fichiers);
}

void TestLigneCommande::textes()
{
    // Only the program name and the leading "0." are checked, so the version text can change
    // without breaking the test.
    QVERIFY(texteVersion().startsWith(QStringLiteral("ombel 0.")));
    QVERIFY(texteVersion().endsWith(u'\n'));
    // A single newline, checked together with endsWith, means the version text is exactly one
    // line.
    QCOMPARE(texteVersion().count(u'\n'), 1);
    const QString aide = texteAide();
    QVERIFY(aide.startsWith(QStringLiteral("Usage : ombel ")));
    // QVERIFY2 reports the missing mention by name when the help text lacks it.
    for (const char* mention : {"--help", "--version", "demande le document", "description.xml"})
        QVERIFY2(aide.contains(QLatin1String(mention)), mention);
}

// The test class is declared in this .cpp with Q_OBJECT, so the moc output has to be included
// right after it.
QTEST_MAIN(TestLigneCommande)
#include "tst_ligne_commande.moc"
