// What a document may read while it loads: external entities and DTDs from
// its own folder or the system's catalog only; a DTD that is not on this
// machine lets the document open without validation; entity expansion stays
// in proportion with the document.

#include "aides.h"

#include "dom/chargement.h"

#include <libxml/catalog.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

namespace {

// The folder every case works in:
//   secret.txt, dehors.dtd          outside the document's folder
//   doc/                            the document's folder (the document is doc/d.xml)
//   doc/local.ent, doc/sous/s.ent   entities it may use
//   doc/r.dtd                       a DTD it may use
//   doc/vers-secret.ent             a symbolic link to ../secret.txt
//   doc/tube                        a FIFO
//   catalogue/                      a catalog of the test's own and the DTD it maps
struct Terrain {
    // The temporary root, removed along with the Terrain.
    QTemporaryDir racine;
    QString dossier() const { return racine.path(); }
    QString doc() const { return racine.filePath(QStringLiteral("doc")); }

    // Fills the layout described above; returns false if the temporary folder, the symbolic link
    // or the FIFO cannot be made.
    bool preparer()
    {
        if (!racine.isValid())
            return false;
        const QString r = dossier();
        ombel::test::ecrire(r, QStringLiteral("secret.txt"), "SECRET");
        ombel::test::ecrire(r, QStringLiteral("dehors.dtd"), "<!ELEMENT r (#PCDATA)>");
        ombel::test::ecrire(r, QStringLiteral("doc/local.ent"), "local");
        ombel::test::ecrire(r, QStringLiteral("doc/sous/s.ent"), "sous");
        ombel::test::ecrire(r, QStringLiteral("doc/r.dtd"), "<!ELEMENT r (#PCDATA)>");
        // The catalog's DTD pulls a parameter entity from a file next to it, which defines
        // "marque"; the catalog rows of the DTD test use it.
        ombel::test::ecrire(r, QStringLiteral("catalogue/essai.dtd"),
                            "<!ENTITY % noms SYSTEM \"essai-noms.ent\">%noms;<!ELEMENT r (#PCDATA)>");
        ombel::test::ecrire(r, QStringLiteral("catalogue/essai-noms.ent"), "<!ENTITY marque \"Ombel\">");
        // One public id and one system id both lead to essai.dtd.
        ombel::test::ecrire(
            r, QStringLiteral("catalogue/catalog.xml"),
            "<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">\n"
            "  <public publicId=\"-//Ombel//DTD Essai//FR\" uri=\"essai.dtd\"/>\n"
            "  <system systemId=\"http://ombel.invalid/essai.dtd\" uri=\"essai.dtd\"/>\n"
            "</catalog>\n");
        // The link lives inside doc/ but points outside it; the FIFO's mode 0600 lets only the
        // owner open it.
        return QFile::link(r + QStringLiteral("/secret.txt"), doc() + QStringLiteral("/vers-secret.ent"))
               && ::mkfifo(QFile::encodeName(doc() + QStringLiteral("/tube")).constData(), 0600) == 0;
    }
};

// Shared by every slot: created in initTestCase, deleted in cleanupTestCase.
Terrain* terrain = nullptr;

QString substituer(QString modele)
{
    return modele.replace(QLatin1String("%R"), terrain->dossier());
}

// Loads doc/d.xml with this content; a load that does not end within ten
// seconds is unblocked by opening the FIFO for writing, and fails the test.
struct Issue {
    // Set only when the load succeeded.
    dom::DocumentPtr document;
    // The message of the ErreurChargement, when one was thrown.
    QString erreur;
    // Warnings that dom::charger wrote out while the document still opened.
    QStringList avertissements;
    // True when the load had to be released through the FIFO.
    bool bloque = false;
};

// Writes doc/d.xml, then loads it on another thread so a load stuck on the FIFO cannot hang the
// test.
Issue charger(const QByteArray& contenu)
{
    const QString fichier = terrain->doc() + QStringLiteral("/d.xml");
    ombel::test::ecrire(terrain->doc(), QStringLiteral("d.xml"), contenu);
    // The thread catches only ErreurChargement; any other exception comes back out of get().
    auto tache = std::async(std::launch::async, [fichier] {
        Issue issue;
        try {
            issue.document = dom::charger(fichier, {}, &issue.avertissements);
        } catch (const dom::ErreurChargement& e) {
            issue.erreur = e.message();
        }
        return issue;
    });
    if (tache.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
        return tache.get();
    // Opening the FIFO for writing releases a reader blocked in opening it; closing at once gives
    // that reader end of file.
    const int fd = ::open(QFile::encodeName(terrain->doc() + QStringLiteral("/tube")).constData(), O_WRONLY);
    if (fd >= 0)
        ::close(fd);
    // get() waits for the thread to finish, then the result is marked as blocked, which each
    // caller reports as a failure.
    Issue issue = tache.get();
    issue.bloque = true;
    return issue;
}

}  // namespace

// Test cases for what a load may read, in the order the slots are declared.
class TestEntites : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void entitesExternes_data();
    void entitesExternes();
    void dtd_data();
    void dtd();
    void docbook();
    void developpement_data();
    void developpement();
};

void TestEntites::initTestCase()
{
    terrain = new Terrain;
    QVERIFY(terrain->preparer());
    // The catalog is read once per process: point it at ours and start afresh.
    qputenv("XML_CATALOG_FILES", QFile::encodeName(terrain->dossier() + QStringLiteral("/catalogue/catalog.xml")));
    xmlCatalogCleanup();
}

void TestEntites::cleanupTestCase()
{
    delete terrain;
    terrain = nullptr;
}

// Rows grouped by expected message: outside the document's folder, not a regular file, not found.
void TestEntites::entitesExternes_data()
{
    QTest::addColumn<QString>("reference");  // %R: the folder above the document's
    QTest::addColumn<QString>("texte");      // the field's text once loaded, or empty
    QTest::addColumn<QString>("erreur");     // what the refusal says, or empty

    const QString dehors = QStringLiteral("est hors du dossier du document : elle n'est pas lue");
    const QString pasOrdinaire = QStringLiteral("n'est pas un fichier ordinaire : elle n'est pas lue");
    QTest::newRow("nom relatif") << "local.ent" << "local" << "";
    QTest::newRow("sous-dossier") << "sous/s.ent" << "sous" << "";
    QTest::newRow("détour qui reste dans le dossier") << "./sous/../local.ent" << "local" << "";
    QTest::newRow("nom relatif qui sort du dossier") << "../secret.txt" << "" << dehors;
    QTest::newRow("chemin absolu") << "%R/secret.txt" << "" << dehors;
    QTest::newRow("URL file: hors du dossier") << "file://%R/secret.txt" << "" << dehors;
    QTest::newRow("fichier du système") << "/etc/passwd" << "" << dehors;
    QTest::newRow("URL file: du système") << "file:///etc/passwd" << "" << dehors;
    QTest::newRow("fichier absent hors du dossier") << "../absent.ent" << "" << dehors;
    // The link sits in the document's folder, yet it is refused as outside because its target is.
    QTest::newRow("lien symbolique vers l'extérieur") << "vers-secret.ent" << "" << dehors;
    QTest::newRow("périphérique") << "/dev/zero" << "" << dehors;
    QTest::newRow("FIFO") << "tube" << "" << pasOrdinaire;
    QTest::newRow("dossier") << "sous" << "" << pasOrdinaire;
    const QString introuvable = QStringLiteral("est introuvable sur cet ordinateur");
    QTest::newRow("fichier absent du dossier") << "absent.ent" << "" << introuvable;
    QTest::newRow("réseau") << "http://127.0.0.1:1/e.txt" << "" << introuvable;
    QTest::newRow("urn:") << "urn:ombel:e" << "" << introuvable;
}

void TestEntites::entitesExternes()
{
    QFETCH(QString, reference);
    QFETCH(QString, texte);
    QFETCH(QString, erreur);

    const QByteArray contenu = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n<!ELEMENT r (#PCDATA)>\n<!ENTITY e SYSTEM \""
                               + substituer(reference).toUtf8() + "\">\n]>\n<r>&e;</r>\n";
    const Issue issue = charger(contenu);
    QVERIFY2(!issue.bloque, "the load waited on the FIFO");
    if (erreur.isEmpty()) {
        QVERIFY2(issue.document, qPrintable(issue.erreur));
        QCOMPARE(issue.document->documentElement().text(), texte);
        return;
    }
    QVERIFY2(!issue.document, "the entity should have been refused");
    QVERIFY2(issue.erreur.startsWith(QStringLiteral("Parse error ")), qPrintable(issue.erreur));
    QVERIFY2(issue.erreur.contains(erreur), qPrintable(issue.erreur));
    // The refused file's content must never leak into the message.
    QVERIFY2(!issue.erreur.contains(QStringLiteral("SECRET")), qPrintable(issue.erreur));
    QVERIFY2(issue.erreur.contains(QStringLiteral("d.xml:6: La ressource externe « ")), qPrintable(issue.erreur));
}

// Outcomes of a load with a DTD: validated, rejected by validation, opened with a warning and no
// validation, or refused outright.
enum Resultat { Valide, NonValide, SansValidation, Refuse };

void TestEntites::dtd_data()
{
    QTest::addColumn<QString>("doctype");  // %R as above
    QTest::addColumn<QByteArray>("corps");
    QTest::addColumn<int>("resultat");
    QTest::addColumn<QString>("detail");  // the DTD named in the warning, or a part of the error

    const QByteArray valide = "<r>texte</r>";
    const QByteArray nonValide = "<r><x/></r>";
    // The first five rows have a DTD that can be read, from the document's folder or through the
    // test catalog.
    QTest::newRow("fichier relatif") << "SYSTEM \"r.dtd\"" << valide << int(Valide) << "";
    QTest::newRow("fichier relatif, non valide") << "SYSTEM \"r.dtd\"" << nonValide << int(NonValide) << "";
    QTest::newRow("catalogue, identifiant public")
        << "PUBLIC \"-//Ombel//DTD Essai//FR\" \"essai.dtd\"" << QByteArray("<r>&marque;</r>") << int(Valide) << "";
    QTest::newRow("catalogue, identifiant système")
        << "SYSTEM \"http://ombel.invalid/essai.dtd\"" << QByteArray("<r>&marque;</r>") << int(Valide) << "";
    QTest::newRow("catalogue, non valide")
        << "SYSTEM \"http://ombel.invalid/essai.dtd\"" << nonValide << int(NonValide) << "";
    // A DTD that cannot be found lets even an invalid body open, which shows that no validation
    // ran.
    QTest::newRow("fichier absent") << "SYSTEM \"absente.dtd\"" << nonValide << int(SansValidation) << "absente.dtd";
    QTest::newRow("URL") << "SYSTEM \"http://127.0.0.1:1/r.dtd\"" << nonValide << int(SansValidation)
                         << "http://127.0.0.1:1/r.dtd";
    QTest::newRow("urn:") << "SYSTEM \"urn:fontconfig:fonts.dtd\"" << nonValide << int(SansValidation)
                          << "urn:fontconfig:fonts.dtd";
    QTest::newRow("identifiant public inconnu")
        << "PUBLIC \"-//Ailleurs//DTD X//EN\" \"http://ailleurs.invalid/x.dtd\"" << valide << int(SansValidation)
        << "http://ailleurs.invalid/x.dtd";
    // Without its DTD, the entity nbsp stays undefined, so the load fails and the message names
    // the missing DTD.
    QTest::newRow("absente, entité qu'elle définirait")
        << "SYSTEM \"absente.dtd\"" << QByteArray("<r>&nbsp;</r>") << int(Refuse)
        << "(la DTD « absente.dtd » est introuvable sur cet ordinateur)";
    QTest::newRow("hors du dossier") << "SYSTEM \"../dehors.dtd\"" << valide << int(Refuse) << "hors du dossier";
    QTest::newRow("fichier du système") << "SYSTEM \"/etc/passwd\"" << valide << int(Refuse) << "hors du dossier";
    QTest::newRow("FIFO") << "SYSTEM \"tube\"" << valide << int(Refuse) << "n'est pas un fichier ordinaire";
}

void TestEntites::dtd()
{
    QFETCH(QString, doctype);
    QFETCH(QByteArray, corps);
    QFETCH(int, resultat);
    QFETCH(QString, detail);

    // No XML declaration here; the doctype text has %R replaced first.
    const Issue issue = charger("<!DOCTYPE r " + substituer(doctype).toUtf8() + ">\n" + corps);
    QVERIFY2(!issue.bloque, "the load waited on the FIFO");
    switch (resultat) {
    case Valide:
        QVERIFY2(issue.document, qPrintable(issue.erreur));
        QVERIFY(issue.avertissements.isEmpty());
        // extSubset is set only when the external DTD was read.
        QVERIFY(issue.document->raw()->extSubset);
        break;
    case NonValide:
        QVERIFY2(!issue.document, "validation did not run");
        QVERIFY2(issue.erreur.contains(QStringLiteral(" at ")), qPrintable(issue.erreur));
        break;
    case SansValidation:
        QVERIFY2(issue.document, qPrintable(issue.erreur));
        QCOMPARE(issue.avertissements,
                 QStringList{QStringLiteral("La DTD « %1 » est introuvable sur cet ordinateur : le document est "
                                            "ouvert sans validation.")
                                 .arg(detail)});
        QCOMPARE(issue.document->documentElement().nodeName(), QStringLiteral("r"));
        break;
    case Refuse:
        QVERIFY2(!issue.document, "the document should not load");
        QVERIFY2(issue.erreur.startsWith(QStringLiteral("Parse error ")), qPrintable(issue.erreur));
        QVERIFY2(issue.erreur.contains(detail), qPrintable(issue.erreur));
        break;
    }
}

// The real catalog of the system, with Debian's DocBook DTD installed.
void TestEntites::docbook()
{
    const QString dtd = QStringLiteral("/usr/share/xml/docbook/schema/dtd/4.5/docbookx.dtd");
    if (!QFile::exists(dtd) || !QFile::exists(QStringLiteral("/etc/xml/catalog")))
        QSKIP("docbook-xml is not installed (scripts/install-deps.sh installs it)");
    qputenv("XML_CATALOG_FILES", "/etc/xml/catalog");
    xmlCatalogCleanup();
    const QByteArray debut = "<?xml version=\"1.0\"?>\n<!DOCTYPE article PUBLIC \"-//OASIS//DTD DocBook XML V4.5//EN\" "
                             "\"http://www.oasis-open.org/docbook/xml/4.5/docbookx.dtd\">\n";
    const Issue valide = charger(debut + "<article><title>Essai&nbsp;1</title><para>Texte.</para></article>");
    const Issue invalide = charger(debut + "<article><pas-docbook/></article>");
    qputenv("XML_CATALOG_FILES", QFile::encodeName(terrain->dossier() + QStringLiteral("/catalogue/catalog.xml")));
    xmlCatalogCleanup();

    QVERIFY2(valide.document, qPrintable(valide.erreur));
    QVERIFY(valide.avertissements.isEmpty());
    // nbsp from the DocBook DTD expands to U+00A0.
    QCOMPARE(valide.document->selectSingleNode(QStringLiteral("/article/title")).text(), QStringLiteral("Essai\u00A01"));
    QVERIFY2(!invalide.document, "a DocBook article that breaks its DTD should not load");
}

void TestEntites::developpement_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<bool>("accepte");

    // 50,000 references to a 50,000-byte entity expand to 2.5 billion bytes from a document of
    // about 200 KB.
    const QByteArray bloc(50000, 'a');
    QByteArray quadratique = "<!DOCTYPE r [<!ENTITY a \"" + bloc + "\">]><r>";
    for (int i = 0; i < 50000; ++i)
        quadratique += "&a;";
    QTest::newRow("quadratique") << quadratique + "</r>" << false;
    QByteArray quadratiqueAttribut = "<!DOCTYPE r [<!ENTITY a \"" + bloc + "\">]><r v=\"";
    for (int i = 0; i < 50000; ++i)
        quadratiqueAttribut += "&a;";
    QTest::newRow("quadratique, attribut") << quadratiqueAttribut + "\"/>" << false;
    // Each of a1 to a9 holds ten references to the level below, so a9 expands to 10^9 copies of
    // "rire", 4 billion bytes.
    QByteArray milliard = "<!DOCTYPE r [<!ENTITY a0 \"rire\">";
    for (int i = 1; i < 10; ++i)
        milliard += QStringLiteral("<!ENTITY a%1 \"&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;\">")
                        .arg(i)
                        .arg(i - 1)
                        .toUtf8();
    QTest::newRow("milliard de rires") << milliard + "]><r>&a9;</r>" << false;
    // A document that really uses its entities, several times each, opens.
    QByteArray usage = "<!DOCTYPE r [<!ELEMENT r (p*)><!ELEMENT p (#PCDATA)><!ENTITY a \"" + QByteArray(2000, 'b')
                       + "\">]><r>";
    for (int i = 0; i < 1000; ++i)
        usage += "<p>&a;</p>";
    QTest::newRow("usage ordinaire, 2 Mo développés") << usage + "</r>" << true;
}

// The duration is only logged; the test asserts whether the load was refused and how.
void TestEntites::developpement()
{
    QFETCH(QByteArray, contenu);
    QFETCH(bool, accepte);

    QElapsedTimer chrono;
    chrono.start();
    const auto erreur = aides::messageDe<dom::ErreurChargement>([&] { dom::chargerTexte(contenu); });
    const qint64 duree = chrono.elapsed();
    if (accepte) {
        QVERIFY2(!erreur, qPrintable(erreur.value_or(QString())));
        return;
    }
    QVERIFY2(erreur, "the blow-up was not refused");
    QVERIFY2(erreur->startsWith(QStringLiteral("Parse error ")), qPrintable(*erreur));
    qInfo("refused after %lld ms: %s", duree, qPrintable(*erreur));
}

QTEST_GUILESS_MAIN(TestEntites)
#include "tst_entites.moc"
