// Start-up of the main window: which files, the declaration that names the UI
// description, the folder it is looked up in, and what ends the program.

#include "support/banc.h"

#include "dom/chargement.h"

#include "engine/volet.h"
#include "shell/frmombel.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <unistd.h>

using namespace ombel;
using ombel::test::ecrire;
using ombel::test::Messages;
using ombel::test::DossierCourant;

namespace {

// What the process writes on its standard error while it lives.
class SortieErreur {
public:
    // avant_ keeps a duplicate of the original descriptor 2 so it can be put back. After dup2,
    // anything written to standard error, by Qt or by plain C calls, goes into the temporary file.
    SortieErreur() : avant_(dup(STDERR_FILENO))
    {
        // The file must be opened before its handle exists. Either failure stops the run, since
        // the later checks would otherwise read an empty capture.
        if (!fichier_.open() || dup2(fichier_.handle(), STDERR_FILENO) < 0)
            qFatal("cannot redirect standard error");
    }
    // Puts standard error back even when a failed check leaves the test early, so the redirection
    // never outlives the object.
    ~SortieErreur() { retablir(); }
    // Restores standard error before reading, so nothing written afterwards is mixed in. It reads
    // from offset 0 because the write position is at the end of the file.
    QString texte()
    {
        retablir();
        fichier_.seek(0);
        return QString::fromLocal8Bit(fichier_.readAll());
    }

private:
    // Setting avant_ to -1 makes a second call do nothing, so the destructor after texte() does
    // not restore or close twice. If dup failed in the constructor, avant_ is already negative and
    // nothing is restored.
    void retablir()
    {
        if (avant_ >= 0) {
            dup2(avant_, STDERR_FILENO);
            close(avant_);
            avant_ = -1;
        }
    }
    QTemporaryFile fichier_;
    int avant_;
};

// A main window started with `arguments`, the error boxes collected.
class Lancement {
public:
    // The spy is attached in the constructor, so a request to end emitted before demarrer() runs
    // is still counted. messages is declared first, so it is built before the window and destroyed
    // after it.
    explicit Lancement(const QStringList& arguments) : fenetre(arguments), fin(&fenetre, &TFrmOmbel::finDemandee)
    {
    }
    // Shows the window and lets the event loop run the start-up.
    bool demarrer()
    {
        fenetre.show();
        // True for both outcomes, a started window or a request to end. False only means neither
        // happened within qWaitFor's default timeout. Callers then read fin and messages to tell
        // success from failure.
        return QTest::qWaitFor([this] { return fenetre.Demarre() || fin.count() > 0; });
    }
    // Nothing left on screen in the panel area.
    bool voletVide() const
    {
        // Counts only direct children of the scroll box, that is, panel contents that were
        // actually built.
        return fenetre.ScrollBox()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
    }

    Messages messages;
    TFrmOmbel fenetre;
    QSignalSpy fin;
};

// The smallest description that starts: a panel named "default" over the root element d, with one
// field on nom. Every data fixture here uses d as its root.
const QByteArray kInterface = "<OMBEL>\n"
                              "  <PANEL name=\"default\" title=\"Fiche\" nodes=\"d\">\n"
                              "    <EDIT node=\"nom\" libelle=\"Nom\"/>\n"
                              "  </PANEL>\n"
                              "</OMBEL>\n";

// titre is pasted into the attribute unescaped, so callers pass plain text without quotes or &.
// Each ui file below gets a distinct title, so the window title shows which file was loaded.
QByteArray interfaceTitree(const QByteArray& titre)
{
    return "<OMBEL><PANEL name=\"default\" title=\"" + titre + "\" nodes=\"d\"><EDIT node=\"nom\" libelle=\"Nom\"/>"
           "</PANEL><PANEL name=\"autre\" title=\"Autre\" nodes=\"d\"/></OMBEL>";
}

// The exact text expected in the box when no declaration is found; it must match character for
// character. The \r\r shows in the box as an empty line between the two sentences.
QString absente(const QString& fichier)
{
    return QStringLiteral("Ancune description d'interface utilisateur n'est associée au document XML \"%1\"\r\r"
                          "Le document doit avoir une déclaration de la forme <?ombel fichierui.xml?>.")
        .arg(fichier);
}

}  // namespace

class TestDemarrage : public QObject {
    Q_OBJECT

private slots:
    void declaration_data();
    void declaration();
    void arguments_data();
    void arguments();
    void erreurDeLecture_data();
    void erreurDeLecture();
    void premierVoletEnEchec_data();
    void premierVoletEnEchec();
    void pointFinalToujoursAjoute();
    void dtdAbsente_data();
    void dtdAbsente();
    void dialogueAnnule();
    void dialogueAccepte();
};

// The three outcomes a declaration row can have: started, the no-declaration box, or another error
// box.
enum Issue { Trouvee, Absente, ErreurAutre };

void TestDemarrage::declaration_data()
{
    QTest::addColumn<QByteArray>("donnees");
    QTest::addColumn<int>("issue");

    // The declaration is found when it comes first, after the XML declaration alone, after one
    // comment, after a DOCTYPE that follows it, or after the root element.
    QTest::newRow("instruction en premier") << QByteArray("<?ombel ui.xml?><d><nom>x</nom></d>") << int(Trouvee);
    QTest::newRow("déclaration XML puis instruction")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?ombel ui.xml?>\n<d><nom>x</nom></d>\n")
        << int(Trouvee);
    QTest::newRow("commentaire puis instruction")
        << QByteArray("<!-- fiche -->\n<?ombel ui.xml?>\n<d><nom>x</nom></d>\n") << int(Trouvee);
    QTest::newRow("racine dans un espace de noms")
        << QByteArray("<?ombel ui.xml?><d xmlns=\"urn:fiche\" xmlns:x=\"urn:x\"><nom>x</nom></d>") << int(Trouvee);
    QTest::newRow("espace de noms fixé par la DTD")
        << QByteArray("<?xml version=\"1.0\"?>\n<?ombel ui.xml?>\n<!DOCTYPE d [<!ELEMENT d (nom)>"
                      "<!ATTLIST d xmlns CDATA #FIXED \"urn:fiche\"><!ELEMENT nom (#PCDATA)>]>\n<d><nom>x</nom></d>\n")
        << int(Trouvee);
    QTest::newRow("élément puis instruction") << QByteArray("<d><nom>x</nom></d>\n<?ombel ui.xml?>\n")
                                              << int(Trouvee);
    // It is not found after both an XML declaration and a comment, after a DOCTYPE, or after two
    // comments.
    QTest::newRow("déclaration XML, commentaire, instruction")
        << QByteArray("<?xml version=\"1.0\"?>\n<!-- fiche -->\n<?ombel ui.xml?>\n<d/>\n") << int(Absente);
    QTest::newRow("déclaration XML, type de document, instruction")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE d [<!ELEMENT d ANY>]>\n<?ombel ui.xml?>\n<d/>\n")
        << int(Absente);
    QTest::newRow("deux commentaires puis instruction")
        << QByteArray("<!-- a --><!-- b --><?ombel ui.xml?><d/>") << int(Absente);
    // The target must be exactly "ombel" in lower case, must carry data, and may not be a longer
    // name.
    QTest::newRow("cible OMBEL") << QByteArray("<?OMBEL ui.xml?><d/>") << int(Absente);
    QTest::newRow("cible Ombel") << QByteArray("<?Ombel ui.xml?><d/>") << int(Absente);
    QTest::newRow("instruction sans donnée") << QByteArray("<?ombel?><d/>") << int(Absente);
    QTest::newRow("autre instruction") << QByteArray("<?ombelui ui.xml?><d/>") << int(Absente);
    QTest::newRow("pas d'instruction") << QByteArray("<d/>") << int(Absente);
    // A root element called ombel is not taken as a declaration; it gives a different single
    // message.
    QTest::newRow("élément racine ombel") << QByteArray("<ombel>ui.xml</ombel>") << int(ErreurAutre);
}

void TestDemarrage::declaration()
{
    QFETCH(QByteArray, donnees);
    QFETCH(int, issue);

    // A fresh folder per row, so no file from another row can be picked up.
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString fichier = ecrire(dossier.path(), QStringLiteral("data.xml"), donnees);
    ecrire(dossier.path(), QStringLiteral("ui.xml"), kInterface);

    Lancement lancement({fichier});
    // demarrer() succeeds in all three outcomes, since it also stops waiting on a request to end.
    QVERIFY(lancement.demarrer());

    switch (issue) {
    case Trouvee:
        QVERIFY(lancement.messages.liste.isEmpty());
        QCOMPARE(lancement.fin.count(), 0);
        QVERIFY(lancement.fenetre.Demarre());
        QVERIFY(lancement.fenetre.VoletCourant());
        QCOMPARE(lancement.fenetre.VoletCourant()->Nom(), QStringLiteral("default"));
        // The window title is taken from the title of the "default" panel.
        QCOMPARE(lancement.fenetre.windowTitle(), QStringLiteral("Fiche"));
        break;
    case Absente:
        // Exactly one box, exactly one request to end, and no panel built or left on screen.
        QCOMPARE(lancement.messages.liste, QStringList{absente(fichier)});
        QCOMPARE(lancement.fin.count(), 1);
        QVERIFY(!lancement.fenetre.VoletCourant());
        QVERIFY(lancement.voletVide());
        break;
    case ErreurAutre:
        // An element where the declaration is expected: a message, then the end.
        QCOMPARE(lancement.messages.liste.size(), 1);
        // Only the form of this message is checked: a different text, more than just a full stop,
        // and ending in one.
        QVERIFY(lancement.messages.liste[0] != absente(fichier));
        QVERIFY(lancement.messages.liste[0].endsWith(u'.'));
        QVERIFY(lancement.messages.liste[0].size() > 1);
        QCOMPARE(lancement.fin.count(), 1);
        QVERIFY(!lancement.fenetre.VoletCourant());
        break;
    }
}

void TestDemarrage::arguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("titre");

    // Titles read which ui file won. "Volet du dossier des données" is sub/ui.xml, meaning the
    // declaration is resolved against the data file's folder. "Deuxième argument" is the top-level
    // ui2.xml, meaning a second argument is resolved against the starting folder. Seeing "Dossier
    // des données" or "Dossier de départ" would mean the wrong folder was used.
    QTest::newRow("un argument") << QStringList{"sub/data.xml"} << "Volet du dossier des données";
    QTest::newRow("deux arguments") << QStringList{"sub/data.xml", "ui2.xml"} << "Deuxième argument";
    // A third argument is ignored even though absent.xml does not exist.
    QTest::newRow("trois arguments") << QStringList{"sub/data.xml", "ui2.xml", "absent.xml"} << "Deuxième argument";
    // Empty arguments are skipped wherever they stand, before or between the real ones.
    QTest::newRow("argument vide avant les données") << QStringList{"", "sub/data.xml"}
                                                     << "Volet du dossier des données";
    QTest::newRow("argument vide avant la description")
        << QStringList{"sub/data.xml", "", "ui2.xml"} << "Deuxième argument";
    // With a second argument, the data document needs no declaration.
    QTest::newRow("deux arguments, données sans déclaration")
        << QStringList{"sub/sans-declaration.xml", "ui2.xml"} << "Deuxième argument";
    QTest::newRow("arguments vides autour") << QStringList{"", "sub/data.xml", ""} << "Volet du dossier des données";
}

// All names are relative: the declaration's ui.xml is taken in the data
// document's folder, a second argument in the folder the program started in,
// which is the current folder again once started.
void TestDemarrage::arguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, titre);

    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    // The canonical form keeps the later comparison with QDir::currentPath from failing when the
    // temporary path runs through a symbolic link.
    const QString depart = QDir(dossier.path()).canonicalPath();
    ecrire(depart, QStringLiteral("sub/data.xml"), "<?ombel ui.xml?>\n<d><nom>Zoé</nom></d>\n");
    ecrire(depart, QStringLiteral("sub/sans-declaration.xml"), "<d><nom>Zoé</nom></d>\n");
    ecrire(depart, QStringLiteral("sub/ui.xml"), interfaceTitree("Volet du dossier des données"));
    ecrire(depart, QStringLiteral("sub/ui2.xml"), interfaceTitree("Dossier des données"));
    ecrire(depart, QStringLiteral("ui.xml"), interfaceTitree("Dossier de départ"));
    ecrire(depart, QStringLiteral("ui2.xml"), interfaceTitree("Deuxième argument"));
    DossierCourant courant(depart);

    Lancement lancement(arguments);
    // Before the event loop has run, the window is empty.
    QCOMPARE(lancement.fenetre.windowTitle(), QStringLiteral("Ombel"));
    QCOMPARE(lancement.fenetre.TitreVolet(), QString());
    QVERIFY(!lancement.fenetre.Demarre());

    // Start-up happens only now, once the event loop runs.
    QVERIFY(lancement.demarrer());
    QCOMPARE(lancement.messages.liste, QStringList());
    QCOMPARE(lancement.fin.count(), 0);
    QVERIFY(lancement.fenetre.Demarre());
    // Dropping the empty arguments makes front() the data name as it was given. FichierDonnees()
    // keeps it relative: "sub/data.xml", not an absolute path.
    arguments.removeAll(QString());
    QCOMPARE(lancement.fenetre.FichierDonnees(), arguments.front());
    // Looking up ui.xml inside sub must leave the current folder where the program started.
    QCOMPARE(QDir::currentPath(), depart);
    QCOMPARE(lancement.fenetre.windowTitle(), titre);
    QCOMPARE(lancement.fenetre.TitreVolet(), titre);
    QVERIFY(lancement.fenetre.VoletCourant());
    // Nothing to go back to right after start-up.
    QVERIFY(!lancement.fenetre.AncienVolet());
    QCOMPARE(lancement.fenetre.VoletCourant()->Noeud().selectSingleNode(QStringLiteral("nom")).text(),
             QStringLiteral("Zoé"));
    auto* edit = lancement.fenetre.ScrollBox()->findChild<QLineEdit*>();
    QVERIFY(edit);
    QCOMPARE(edit->text(), QStringLiteral("Zoé"));
}

void TestDemarrage::erreurDeLecture_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("donnees");     // written to the first argument; null: no file
    QTest::addColumn<QByteArray>("interface");   // written to sub/ui.xml; null: no file
    QTest::addColumn<QString>("nomAttendu");
    QTest::addColumn<int>("ligneAttendue");      // -1: not checked

    // Data that declares ui.xml and starts with no further content, used by the rows whose error
    // lies in the description.
    const QByteArray declare = "<?ombel ui.xml?>\n<d/>\n";
    QTest::newRow("document malformé") << QStringList{"data.xml"} << QByteArray("<d>\n<a>\n</d>\n") << QByteArray()
                                       << "data.xml" << 3;
    QTest::newRow("document absent") << QStringList{"data.xml"} << QByteArray() << QByteArray() << "data.xml" << -1;
    QTest::newRow("document malformé dans un dossier")
        << QStringList{"sub/data.xml"} << QByteArray("<d>\n\n<a></b>\n</d>\n") << QByteArray() << "sub/data.xml" << 3;
    // The error names the description as "ui.xml", as declared, not "sub/ui.xml".
    QTest::newRow("description malformée") << QStringList{"sub/data.xml"} << declare
                                           << QByteArray("<OMBEL>\n<PANEL>\n</OMBEL>\n") << "ui.xml" << 3;
    QTest::newRow("description absente") << QStringList{"sub/data.xml"} << declare << QByteArray() << "ui.xml" << -1;
    // A missing second argument is named exactly as it was given.
    QTest::newRow("second argument absent")
        << QStringList{"sub/data.xml", "nulle-part.xml"} << declare << kInterface << "nulle-part.xml" << -1;
}

void TestDemarrage::erreurDeLecture()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, donnees);
    QFETCH(QByteArray, interface);
    QFETCH(QString, nomAttendu);
    QFETCH(int, ligneAttendue);

    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString depart = QDir(dossier.path()).canonicalPath();
    // The sub folder exists in every row, even when nothing is written into it.
    QDir(depart).mkpath(QStringLiteral("sub"));
    // A null QByteArray means no file at all. An empty but non-null one would be written as an
    // empty file.
    if (!donnees.isNull())
        ecrire(depart, arguments[0], donnees);
    if (!interface.isNull())
        ecrire(depart, QStringLiteral("sub/ui.xml"), interface);
    DossierCourant courant(depart);

    // Set up before the window is constructed, so anything written during construction is captured
    // too.
    SortieErreur sortieErreur;
    Lancement lancement(arguments);
    QVERIFY(lancement.demarrer());

    QCOMPARE(lancement.messages.liste.size(), 1);
    const QString message = lancement.messages.liste[0];
    // The box's message is also on standard error, on one line.
    const QString ligne = QString(message).replace(QRegularExpression(QStringLiteral("[\r\n]+")), QStringLiteral(" "));
    // On standard error, the line is prefixed with "ombel : " and ends with a newline.
    QVERIFY2(sortieErreur.texte().contains(QStringLiteral("ombel : %1\n").arg(ligne)), qPrintable(ligne));
    // Expected form: "Parse error <hex code> at <name>:<line>: <reason>." The name is escaped
    // because its "." would otherwise match any character. DotMatchesEverything allows a reason
    // that spans lines.
    const QRegularExpression forme(QStringLiteral("^Parse error ([0-9A-F]+) at %1:(\\d+): (.+)\\.$")
                                       .arg(QRegularExpression::escape(nomAttendu)),
                                   QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch correspondance = forme.match(message);
    QVERIFY2(correspondance.hasMatch(), qPrintable(message));
    // The rows for missing files skip the line number. The group must still be digits for the
    // whole match to succeed.
    if (ligneAttendue >= 0)
        QCOMPARE(correspondance.captured(2).toInt(), ligneAttendue);
    QVERIFY(!correspondance.captured(3).trimmed().isEmpty());
    QCOMPARE(lancement.fin.count(), 1);
    // A failed start leaves the current folder unchanged, and the title stays at its initial
    // "Ombel".
    QCOMPARE(QDir::currentPath(), depart);
    QVERIFY(!lancement.fenetre.VoletCourant());
    QCOMPARE(lancement.fenetre.windowTitle(), QStringLiteral("Ombel"));
}

void TestDemarrage::premierVoletEnEchec_data()
{
    QTest::addColumn<QByteArray>("interface");
    QTest::addColumn<QString>("message");

    // Panel names must match exactly: neither "Default" nor "default " counts as the first panel.
    QTest::newRow("pas de volet default")
        << QByteArray("<OMBEL><PANEL name=\"Default\" title=\"Casse\" nodes=\"d\"/>"
                      "<PANEL name=\"default \" title=\"Espace\" nodes=\"d\"/></OMBEL>")
        << "Le volet \"default\" n'existe pas.";
    QTest::newRow("pas de volet du tout") << QByteArray("<OMBEL/>") << "Le volet \"default\" n'existe pas.";
    // A width that is not an integer stops start-up with this message.
    QTest::newRow("largeur qui n'est pas un nombre")
        << QByteArray("<OMBEL><PANEL name=\"default\" title=\"Fiche\" nodes=\"d\">"
                      "<EDIT node=\"nom\" libelle=\"Nom\" width=\"large\"/></PANEL></OMBEL>")
        << "'large' n'est pas une valeur entière correcte.";
    // The box of the path resolution, without a full stop added, and no
    // further message.
    // The full stop is added even after a closing quote.
    QTest::newRow("champ sans node")
        << QByteArray("<OMBEL><PANEL name=\"default\" title=\"Fiche\" nodes=\"d\"><EDIT caption=\"X\"/></PANEL></OMBEL>")
        << "Le champ <EDIT caption=\"X\"/> de la description d'interface n'indique pas le nœud qu'il affiche : il lui "
           "manque l'attribut \"node\".";
    // The nodes path d/a/b selects nothing in a document whose d holds only nom. This message ends
    // with "!".
    QTest::newRow("chemin des enregistrements introuvable")
        << QByteArray("<OMBEL><PANEL name=\"default\" title=\"Fiche\" nodes=\"d/a/b\">"
                      "<EDIT node=\"nom\" libelle=\"Nom\"/></PANEL></OMBEL>")
        << "La chaîne de sélection \"d/a/b\" n'est pas valide !";
}

void TestDemarrage::premierVoletEnEchec()
{
    QFETCH(QByteArray, interface);
    QFETCH(QString, message);

    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    // The data declares ui.xml, which is written next to it.
    const QString donnees = ecrire(dossier.path(), QStringLiteral("data.xml"), "<?ombel ui.xml?><d><nom>x</nom></d>");
    ecrire(dossier.path(), QStringLiteral("ui.xml"), interface);

    Lancement lancement({donnees});
    QVERIFY(lancement.demarrer());

    // Exactly this one box: the failure of the first panel adds no second message.
    QCOMPARE(lancement.messages.liste, QStringList{message});
    QCOMPARE(lancement.fin.count(), 1);
    QCOMPARE(lancement.fenetre.windowTitle(), QStringLiteral("Ombel"));
    QCOMPARE(lancement.fenetre.TitreVolet(), QString());
}

// A message that already ends in a full stop gets one more at start-up.
void TestDemarrage::pointFinalToujoursAjoute()
{
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    // libxml2's reason ends with the element's name, and a name may end in ".".
    const QString donnees = ecrire(dossier.path(), QStringLiteral("data.xml"),
                                   "<?xml version=\"1.0\"?>\n<!DOCTYPE a. [<!ELEMENT a. ANY><!ELEMENT a. ANY>]>\n<a./>\n");
    QString raison;
    try {
        // Loads the document directly to get the reason exactly as the loader reports it. If no
        // exception is thrown, raison stays empty and the next check fails.
        dom::charger(donnees);
    } catch (const dom::ErreurChargement& e) {
        raison = e.message();
    }
    QVERIFY2(raison.endsWith(u'.'), qPrintable(raison));

    Lancement lancement({donnees});
    QVERIFY(lancement.demarrer());
    // Start-up appends "." with no check, so this message ends in two full stops.
    QCOMPARE(lancement.messages.liste, QStringList{raison + u'.'});
    QCOMPARE(lancement.fin.count(), 1);
}

void TestDemarrage::dtdAbsente_data()
{
    QTest::addColumn<QByteArray>("donnees");
    QTest::addColumn<QByteArray>("interface");
    QTest::addColumn<QStringList>("avertissements");

    // %1 is the DTD's system identifier, quoted as it appears in the DOCTYPE.
    const QString modele =
        QStringLiteral("La DTD « %1 » est introuvable sur cet ordinateur : le document est ouvert sans validation.");
    const QByteArray donnees = "<?ombel ui.xml?><d><nom>x</nom></d>";
    // A system identifier that cannot be found on this machine, placed on the data document.
    const QByteArray sansDtd = "<?ombel ui.xml?>\n<!DOCTYPE d SYSTEM \"urn:ombel:donnees.dtd\">\n<d><nom>x</nom></d>";
    QTest::newRow("données") << sansDtd << kInterface << QStringList{modele.arg("urn:ombel:donnees.dtd")};
    // The same DOCTYPE idea on the description: the URL is placed before kInterface. Its .invalid
    // domain never resolves.
    QTest::newRow("description")
        << donnees << QByteArray("<!DOCTYPE OMBEL SYSTEM \"http://ombel.invalid/ombel.dtd\">") + kInterface
        << QStringList{modele.arg("http://ombel.invalid/ombel.dtd")};
}

// A document whose DTD is not on this machine opens, after one warning box.
void TestDemarrage::dtdAbsente()
{
    QFETCH(QByteArray, donnees);
    QFETCH(QByteArray, interface);
    QFETCH(QStringList, avertissements);

    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString fichier = ecrire(dossier.path(), QStringLiteral("data.xml"), donnees);
    ecrire(dossier.path(), QStringLiteral("ui.xml"), interface);

    Lancement lancement({fichier});
    QVERIFY(lancement.demarrer());
    // Warnings are collected apart from error boxes: exactly one warning, no error, no request to
    // end, and the window opens as usual.
    QCOMPARE(lancement.messages.avertissements, avertissements);
    QCOMPARE(lancement.messages.liste, QStringList());
    QCOMPARE(lancement.fin.count(), 0);
    QVERIFY(lancement.fenetre.VoletCourant());
    QCOMPARE(lancement.fenetre.windowTitle(), QStringLiteral("Fiche"));
}

// No argument: the open dialog; Cancel ends the program without a word.
void TestDemarrage::dialogueAnnule()
{
    QString titre;
    QStringList filtres;
    // Starts as AnyFile, so reading ExistingFile afterwards proves the dialog set that mode.
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    bool annule = false;
    // The handler records what the dialog shows, then presses Cancel. If no Cancel button is
    // found, it rejects the dialog and leaves annule false, so the test fails on that flag.
    test::quandDialogue([&](QDialog* dialogue) {
        titre = dialogue->windowTitle();
        if (auto* fichiers = qobject_cast<QFileDialog*>(dialogue)) {
            filtres = fichiers->nameFilters();
            mode = fichiers->fileMode();
        }
        auto* boutons = dialogue->findChild<QDialogButtonBox*>();
        QPushButton* annuler = boutons ? boutons->button(QDialogButtonBox::Cancel) : nullptr;
        if (!annuler)
            return dialogue->reject();
        annule = true;
        QTest::mouseClick(annuler, Qt::LeftButton);
        // Fallback in case the click did not close the dialog: after 3 s it rejects and fails.
        // Because the timer is tied to the dialog, it is dropped if the dialog is destroyed first.
        QTimer::singleShot(3000, dialogue, [dialogue] {
            dialogue->reject();
            QFAIL("Cancel did not close the dialog");
        });
    });

    // An empty argument list is what brings up the open dialog.
    Lancement lancement({});
    QVERIFY(lancement.demarrer());
    QVERIFY(annule);
    QCOMPARE(titre, QStringLiteral("Ouvrir un document XML"));
    QCOMPARE(filtres, QStringList{QStringLiteral("Fichiers XML (*.xml)")});
    QCOMPARE(mode, QFileDialog::ExistingFile);
    // Cancel gives one request to end, no box and no data document. The window stays at its
    // initial title.
    QCOMPARE(lancement.fin.count(), 1);
    QVERIFY(lancement.messages.liste.isEmpty());
    QVERIFY(!lancement.fenetre.VoletCourant());
    QVERIFY(!lancement.fenetre.DocDonnees());
    QVERIFY(lancement.voletVide());
    QCOMPARE(lancement.fenetre.windowTitle(), QStringLiteral("Ombel"));
}

// No argument: the file typed into the open dialog is the data document.
void TestDemarrage::dialogueAccepte()
{
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString donnees = ecrire(dossier.path(), QStringLiteral("data.xml"), "<?ombel ui.xml?><d><nom>x</nom></d>");
    ecrire(dossier.path(), QStringLiteral("ui.xml"), kInterface);

    bool ouvert = false;
    test::quandDialogue([&](QDialog* dialogue) {
        // Relies on the widget-based file dialog's own object names. If the field or the Open
        // button is missing, the dialog is rejected and ouvert stays false.
        auto* nom = dialogue->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* boutons = dialogue->findChild<QDialogButtonBox*>();
        QPushButton* ouvrir = boutons ? boutons->button(QDialogButtonBox::Open) : nullptr;
        if (!nom || !ouvrir)
            return dialogue->reject();
        // Typed at once: the completer's popup would take the click.
        nom->setText(donnees);
        ouvert = true;
        QTest::mouseClick(ouvrir, Qt::LeftButton);
        // Here the fallback only rejects. A dialog that stayed open then shows up as a failed
        // start in the checks that follow.
        QTimer::singleShot(3000, dialogue, [dialogue] { dialogue->reject(); });
    });

    Lancement lancement({});
    QVERIFY(lancement.demarrer());
    QVERIFY(ouvert);
    QCOMPARE(lancement.messages.liste, QStringList());
    QCOMPARE(lancement.fin.count(), 0);
    // Canonical paths are compared because the dialog may return the file under another spelling
    // of the same path.
    QCOMPARE(QFileInfo(lancement.fenetre.FichierDonnees()).canonicalFilePath(), QFileInfo(donnees).canonicalFilePath());
    QVERIFY(lancement.fenetre.VoletCourant());
    QCOMPARE(lancement.fenetre.windowTitle(), QStringLiteral("Fiche"));
}

QTEST_MAIN(TestDemarrage)
#include "tst_demarrage.moc"
