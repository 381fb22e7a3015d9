// Writing documents out: values kept as they are, the document's own
// encoding, its prolog, and a file that is only replaced when all went well.

#include "aides.h"

#include "dom/chargement.h"
#include "dom/document.h"

#include <libxml/tree.h>

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only the nine owner/group/other read-write-execute bits are kept, so comparisons ignore Qt's
// extra flags for the current user and match chmod-style values.
constexpr auto kBitsDroits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                             | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                             | QFile::ExeOther;

QFile::Permissions droits(const QString& fichier) { return QFileInfo(fichier).permissions() & kBitsDroits; }

// Produces little-endian UTF-16 bytes headed by the byte-order mark; each QChar is one UTF-16 code
// unit, so a character outside the BMP goes out as its two surrogates.
QByteArray utf16le(const QString& texte)
{
    QByteArray octets("\xFF\xFE");
    for (const QChar c : texte) {
        // Low byte first, then high byte: '<' (0x003C) becomes 3C 00.
        octets.append(char(c.unicode() & 0xFF));
        octets.append(char(c.unicode() >> 8));
    }
    return octets;
}

// The nodes of the document level, with their kind.
QStringList prologue(const dom::Document& doc)
{
    // One entry per child of the document node, in document order, so the XML declaration, which
    // is not a node, never shows up.
    QStringList noeuds;
    for (const dom::Node& n : doc.node().childNodes()) {
        // A DTD node is listed as "DOCTYPE name" and an element as "<name>"; anything else
        // (comments, processing instructions) as name=text, e.g. the comment " fin " gives
        // "#comment= fin ".
        switch (n.raw()->type) {
        case XML_DTD_NODE:
            noeuds << QStringLiteral("DOCTYPE ") + n.nodeName();
            break;
        case XML_ELEMENT_NODE:
            noeuds << QStringLiteral("<%1>").arg(n.nodeName());
            break;
        default:
            noeuds << n.nodeName() + u'=' + n.text();
        }
    }
    return noeuds;
}

}  // namespace

// Test cases for saving documents; each slot builds its own temporary folder, so no case depends
// on another's files.
class TestEnregistrement : public QObject {
    Q_OBJECT

private slots:
    void valeursBrutes_data();
    void valeursBrutes();
    void iso88591();
    void encodageDuDocument_data();
    void encodageDuDocument();
    void declaration_data();
    void declaration();
    void prologueEtInstructions();
    void fichierEcrit();
    void progression();
    void enregistrementRefuse_data();
    void enregistrementRefuse();
    void droitsConserves_data();
    void droitsConserves();
    void proprietaireConserve();
    void nouveauFichierSelonUmask();
    void texteLong_data();
    void texteLong();
};

// Crosses the 11 values with the 3 prologues, giving 33 rows named "value, prologue".
void TestEnregistrement::valeursBrutes_data()
{
    QTest::addColumn<QByteArray>("prologue");
    QTest::addColumn<QString>("valeur");

    // The same value must survive with no declaration, a declared UTF-8 and a declared ISO-8859-1.
    const QList<std::pair<const char*, QByteArray>> prologues{
        {"UTF-8 sans déclaration", ""},
        {"UTF-8 déclaré", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"},
        {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"},
    };
    // Characters that markup would otherwise interpret, text that already looks like entities,
    // line ends that XML normalises, surrounding blanks and the empty string.
    const QList<std::pair<const char*, QString>> valeurs{
        {"esperluette et chevrons", QStringLiteral("a & b < c > d")},
        {"guillemets", QStringLiteral("\"double\" 'simple'")},
        {"fin de CDATA", QStringLiteral("x ]]> y")},
        {"entités écrites telles quelles", QStringLiteral("&amp; &lt; &#233;")},
        {"accents", QStringLiteral("\u00E9t\u00E9 \u00E0 \u00C7a \u0153uvre")},
        {"hors BMP", QStringLiteral("rire \U0001F600")},
        {"retour chariot", QStringLiteral("a\rb\r\nc")},
        {"saut de ligne et tabulation", QStringLiteral("l1\nl2\tc")},
        {"espaces aux bords", QStringLiteral("  a  ")},
        {"espaces seuls", QStringLiteral("   ")},
        {"vide", QString()},
    };
    // Values form the outer loop, so the rows for one value sit together in the output.
    for (const auto& [nomValeur, valeur] : valeurs)
        for (const auto& [nomPrologue, prologue] : prologues)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QString::fromUtf8(nomValeur),
                                                                   QString::fromUtf8(nomPrologue))))
                << prologue << valeur;
}

// The value goes into both an element's text and an attribute, and must come back identical in
// memory, through serialiser() and through the saved file.
void TestEnregistrement::valeursBrutes()
{
    QFETCH(QByteArray, prologue);
    QFETCH(QString, valeur);

    // The element f and the text of e give the check after reloading something to prove the
    // structure stayed the same.
    const dom::DocumentPtr doc = dom::chargerTexte(prologue + "<r a=\"x\"><e>y</e><f/></r>");
    const QString chemins[] = {QStringLiteral("/r/e"), QStringLiteral("/r/@a")};
    for (const QString& chemin : chemins) {
        doc->selectSingleNode(chemin).setText(valeur);
        // Read straight back before any save, so an in-memory loss is told apart from a loss on
        // writing.
        QCOMPARE(doc->selectSingleNode(chemin).text(), valeur);
    }

    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString fichier = dossier.filePath(QStringLiteral("doc.xml"));
    doc->enregistrer(fichier);
    // Two reloads are compared: one from the serialised text, one from the file written by
    // enregistrer().
    for (const dom::DocumentPtr& relu : {dom::chargerTexte(doc->serialiser()), dom::charger(fichier)}) {
        for (const QString& chemin : chemins)
            QCOMPARE(relu->selectSingleNode(chemin).text(), valeur);
        // The neighbours are untouched.
        QVERIFY(relu->selectSingleNode(QStringLiteral("/r/f")));
        // r must still have exactly its two children e and f, so the value did not turn into extra
        // nodes.
        QCOMPARE(relu->documentElement().childNodes().size(), size_t(2));
    }
}

// The fixture is copied first so the save overwrites only the copy.
void TestEnregistrement::iso88591()
{
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString fichier = dossier.filePath(QStringLiteral("latin1.xml"));
    QVERIFY(QFile::copy(aides::fixture(QStringLiteral("latin1.xml")), fichier));

    const dom::DocumentPtr doc = dom::charger(fichier);
    // Compared in upper case so the case of the declared name does not matter.
    QCOMPARE(doc->encodage().toUpper(), QStringLiteral("ISO-8859-1"));
    QCOMPARE(doc->selectSingleNode(QStringLiteral("/fiche/@nom")).text(), QStringLiteral("H\u00E9l\u00E8ne"));
    QCOMPARE(doc->selectSingleNode(QStringLiteral("/fiche/ville")).text(), QStringLiteral("Orl\u00E9ans"));

    // Only the town is changed; the attribute is left as loaded, so both edited and untouched text
    // are checked in the saved bytes.
    doc->selectSingleNode(QStringLiteral("/fiche/ville")).setText(QStringLiteral("\u00C9vry"));
    doc->enregistrer(fichier);

    // The saved bytes are checked raw: the declaration stays first with the same encoding name,
    // and both texts are written in the document's encoding, which a reload alone could not show.
    const QByteArray octets = aides::lire(fichier);
    QVERIFY2(octets.startsWith("<?xml "), octets.constData());
    QVERIFY2(octets.contains("encoding=\"ISO-8859-1\""), octets.constData());
    QVERIFY2(octets.contains("<ville>\xC9vry</ville>"), octets.constData());
    QVERIFY2(octets.contains("\"H\xE9l\xE8ne\""), octets.constData());
    QVERIFY2(!octets.contains('\xC3'), octets.constData());

    // The reload must still report ISO-8859-1 and give back both values.
    const dom::DocumentPtr relu = dom::charger(fichier);
    QCOMPARE(relu->encodage().toUpper(), QStringLiteral("ISO-8859-1"));
    QCOMPARE(relu->selectSingleNode(QStringLiteral("/fiche/@nom")).text(), QStringLiteral("H\u00E9l\u00E8ne"));
    QCOMPARE(relu->selectSingleNode(QStringLiteral("/fiche/ville")).text(), QStringLiteral("\u00C9vry"));
}

// Three rows, one per declared encoding.
void TestEnregistrement::encodageDuDocument_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QByteArray>("motif");  // "[é€]" as the document's encoding writes it
    QTest::addColumn<QByteArray>("etranger");  // the same in UTF-8, which must not appear

    const QByteArray utf8 = "[\xC3\xA9\xE2\x82\xAC]";
    // For UTF-8 the pattern is itself the UTF-8 form, so the column of bytes that must not appear
    // is left empty.
    QTest::newRow("UTF-8 déclaré") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>") << utf8
                                   << QByteArray();
    QTest::newRow("ISO-8859-15") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><r/>")
                                 << QByteArray("[\xE9\xA4]") << utf8;
    // The source is built with utf16le so the parser gets a byte-order mark; the pattern length 8
    // is given because it holds zero bytes that would end a C string.
    QTest::newRow("UTF-16") << utf16le(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r/>"))
                            << QByteArray("[\0\xE9\0\xAC\x20]\0", 8) << utf8;
}

// Sets text outside ASCII into the root, saves, and checks the bytes and a reload.
void TestEnregistrement::encodageDuDocument()
{
    QFETCH(QByteArray, contenu);
    QFETCH(QByteArray, motif);
    QFETCH(QByteArray, etranger);

    const dom::DocumentPtr doc = dom::chargerTexte(contenu);
    const QString valeur = QStringLiteral("[\u00E9\u20AC]");
    doc->documentElement().setText(valeur);

    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString fichier = dossier.filePath(QStringLiteral("doc.xml"));
    doc->enregistrer(fichier);
    const QByteArray octets = aides::lire(fichier);
    QVERIFY2(octets.contains(motif), octets.toHex(' ').constData());
    // An empty etranger skips the absence check.
    if (!etranger.isEmpty())
        QVERIFY2(!octets.contains(etranger), octets.toHex(' ').constData());
    const dom::DocumentPtr relu = dom::charger(fichier);
    QCOMPARE(relu->documentElement().text(), valeur);
    // The encoding and the presence of a declaration both survive the round trip.
    QCOMPARE(relu->encodage(), doc->encodage());
    QVERIFY(relu->aDeclarationXml());
}

// Each row gives a source, the bytes the saved file must begin with, and whether a declaration
// must be present.
void TestEnregistrement::declaration_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QByteArray>("debut");  // how the written text starts
    QTest::addColumn<bool>("declaration");

    // A document loaded without a declaration is saved without one.
    QTest::newRow("sans déclaration") << QByteArray("<r>x</r>") << QByteArray("<r>") << false;
    QTest::newRow("sans déclaration, instruction en tête")
        << QByteArray("<?ombel ui.xml?>\n<r>x</r>") << QByteArray("<?ombel ui.xml?>") << false;
    // The byte-order mark is kept, as every byte of an unchanged document.
    QTest::newRow("BOM sans déclaration") << QByteArray("\xEF\xBB\xBF<r>x</r>") << QByteArray("\xEF\xBB\xBF<r>")
                                          << false;
    QTest::newRow("déclaration") << QByteArray("<?xml version=\"1.0\"?>\n<?ombel ui.xml?>\n<r>x</r>")
                                 << QByteArray("<?xml ") << true;
    QTest::newRow("déclaration avec encodage")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>x</r>") << QByteArray("<?xml ") << true;
}

// Saves an unchanged document and checks its start, its declaration and its text.
void TestEnregistrement::declaration()
{
    QFETCH(QByteArray, contenu);
    QFETCH(QByteArray, debut);
    QFETCH(bool, declaration);

    const dom::DocumentPtr doc = dom::chargerTexte(contenu);
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString fichier = dossier.filePath(QStringLiteral("doc.xml"));
    doc->enregistrer(fichier);

    const QByteArray octets = aides::lire(fichier);
    QVERIFY2(octets.startsWith(debut), octets.constData());
    // Looking for "<?xml " anywhere also rules out a declaration added further down.
    QCOMPARE(octets.contains("<?xml "), declaration);
    const dom::DocumentPtr relu = dom::charger(fichier);
    QCOMPARE(relu->aDeclarationXml(), declaration);
    QCOMPARE(relu->documentElement().text(), QStringLiteral("x"));
}

// The source has a declaration, a processing instruction and comments around the document type, an
// internal subset with an entity, and mixed content inside r.
void TestEnregistrement::prologueEtInstructions()
{
    const dom::DocumentPtr doc = dom::chargerTexte("<?xml version=\"1.0\"?>\n"
                                                   "<?ombel ui.xml?>\n"
                                                   "<!-- en tête -->\n"
                                                   "<!DOCTYPE r [\n"
                                                   "  <!ELEMENT r (#PCDATA|s)*>\n"
                                                   "  <!ELEMENT s EMPTY>\n"
                                                   "  <!ENTITY e \"valeur\">\n"
                                                   "]>\n"
                                                   "<r>a<!--dedans--><?calcul 1 + 1?>&e;<![CDATA[<brut>]]><s/></r>\n"
                                                   "<!-- fin -->\n");
    // The internal subset's declarations are not nodes of their own here: the DTD node is one
    // entry between the leading comment and the root.
    const QStringList attendu{QStringLiteral("ombel=ui.xml"), QStringLiteral("#comment= en tête "),
                              QStringLiteral("DOCTYPE r"), QStringLiteral("<r>"), QStringLiteral("#comment= fin ")};
    // Checked before saving, so the same list stands for the loaded and the reloaded document.
    QCOMPARE(prologue(*doc), attendu);

    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString fichier = dossier.filePath(QStringLiteral("doc.xml"));
    doc->enregistrer(fichier);
    const dom::DocumentPtr relu = dom::charger(fichier);
    QCOMPARE(prologue(*relu), attendu);
    QVERIFY(relu->aDeclarationXml());
    // After the round trip the entity reference comes back as the text "valeur" and the CDATA
    // section remains a node of its own.
    QCOMPARE(aides::decrire(relu->documentElement().childNodes()),
             (QStringList{QStringLiteral("#text=a"), QStringLiteral("#comment"), QStringLiteral("calcul"),
                          QStringLiteral("#text=valeur"), QStringLiteral("#cdata-section"), QStringLiteral("s")}));
    QCOMPARE(relu->selectSingleNode(QStringLiteral("/r/processing-instruction('calcul')")).text(),
             QStringLiteral("1 + 1"));
    QCOMPARE(relu->selectSingleNode(QStringLiteral("/r/comment()")).text(), QStringLiteral("dedans"));
    // The element's text joins the text, the entity's value and the CDATA content, leaving out the
    // comment and the instruction: "a" + "valeur" + "<brut>".
    QCOMPARE(relu->documentElement().text(), QStringLiteral("avaleur<brut>"));

    // The document type came back whole: it still rejects what it does not declare.
    relu->documentElement().appendChild(relu->createElement(QStringLiteral("inconnu")));
    // Reparsing the serialised text must raise ErreurChargement, since the DTD does not declare
    // the added element.
    QVERIFY(aides::messageDe<dom::ErreurChargement>([&] { dom::chargerTexte(relu->serialiser()); }));
}

// A new file, an overwritten one and a relative name must each end up holding exactly the
// serialised document.
void TestEnregistrement::fichierEcrit()
{
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const dom::DocumentPtr doc = dom::chargerTexte("<?xml version=\"1.0\"?>\n<r><e>neuf</e></r>");

    // A new file, an existing one replaced, a name relative to the current folder.
    const QString nouveau = dossier.filePath(QStringLiteral("nouveau.xml"));
    doc->enregistrer(nouveau);
    QCOMPARE(aides::lire(nouveau), doc->serialiser());

    const QString existant = dossier.filePath(QStringLiteral("existant.xml"));
    // The old content, 4096 bytes, is longer than the new document, so any leftover trailing bytes
    // would make the comparison fail.
    QVERIFY(aides::ecrire(existant, QByteArray(4096, 'x')));
    doc->enregistrer(existant);
    QCOMPARE(aides::lire(existant), doc->serialiser());

    {
        // The block keeps `ici` to the relative save; the result is looked for under the temporary
        // folder, so the relative name must have been resolved there.
        aides::DossierCourant ici(dossier.path());
        QVERIFY(QDir(QStringLiteral("sous")).mkpath(QStringLiteral(".")));
        doc->enregistrer(QStringLiteral("sous/relatif.xml"));
    }
    QCOMPARE(aides::lire(dossier.filePath(QStringLiteral("sous/relatif.xml"))), doc->serialiser());
    // The overwritten file must also parse again and hold the new text.
    QCOMPARE(dom::charger(existant)->selectSingleNode(QStringLiteral("/r/e")).text(), QStringLiteral("neuf"));
}

namespace {

// Records every progress call in order: the bytes done and the total given.
struct Appels {
    QList<qint64> faits;
    QList<qint64> totaux;
    // The lambda captures this, so the Appels must outlive the load or save that uses it.
    dom::Progression progression()
    {
        return [this](qint64 fait, qint64 total) {
            faits.append(fait);
            totaux.append(total);
        };
    }
};

// Told a bounded number of times, of bytes that only grow, out of the total given.
void verifierAppels(const Appels& appels, qint64 total, qint64 dernierAuMoins)
{
    // Between 10 and 202 calls, whatever the file's size.
    QVERIFY2(appels.faits.size() >= 10 && appels.faits.size() <= 202, qPrintable(QString::number(appels.faits.size())));
    // Each call reports strictly more bytes than the one before.
    for (qsizetype i = 1; i < appels.faits.size(); ++i)
        QVERIFY(appels.faits[i] > appels.faits[i - 1]);
    // The last call must reach at least dernierAuMoins bytes.
    QVERIFY(appels.faits.back() >= dernierAuMoins);
    // The set of totals must be exactly {total}: every call gave the same total.
    QCOMPARE(QSet<qint64>(appels.totaux.begin(), appels.totaux.end()), QSet<qint64>{total});
}

}  // namespace

// A load follows the bytes read out of the file's size; a save the bytes
// written out of the size of the file it replaces.
void TestEnregistrement::progression()
{
    // The file grows to at least 4 MiB (4 << 20 = 4,194,304 bytes) so that both reading and
    // writing report progress many times.
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    QByteArray contenu = "<r>";
    while (contenu.size() < 4 << 20)
        contenu += "<e a=\"valeur\">un peu de texte</e>";
    contenu += "</r>";
    const QString fichier = dossier.filePath(QStringLiteral("grand.xml"));
    QVERIFY(aides::ecrire(fichier, contenu));

    Appels lecture;
    const dom::DocumentPtr doc = dom::charger(fichier, lecture.progression());
    // The load must report at least 90% of the file's size.
    verifierAppels(lecture, contenu.size(), contenu.size() * 9 / 10);

    // Changing the first element's text makes the new file's size differ from the old one, while
    // the expected total stays the old size.
    doc->documentElement().firstChild().setText(QStringLiteral("changé"));
    Appels ecriture;
    // The total for a save is the size of the file it replaces, here contenu.size().
    doc->enregistrer(fichier, ecriture.progression());
    verifierAppels(ecriture, contenu.size(), contenu.size() * 9 / 10);
    QCOMPARE(dom::charger(fichier)->documentElement().firstChild().text(), QStringLiteral("changé"));
}

// Three targets that cannot be written: a read-only file, a path under a folder that does not
// exist, and a path that is a folder.
void TestEnregistrement::enregistrementRefuse_data()
{
    QTest::addColumn<QString>("cible");  // relative to a fresh folder holding "doc.xml"
    QTest::addColumn<bool>("lectureSeule");

    QTest::newRow("fichier en lecture seule") << "doc.xml" << true;
    QTest::newRow("dossier absent") << "absent/doc.xml" << false;
    QTest::newRow("cible qui est un dossier") << "dossier" << false;
}

// Each failed save must raise ErreurDom with a message and leave the folder exactly as it was.
void TestEnregistrement::enregistrementRefuse()
{
    QFETCH(QString, cible);
    QFETCH(bool, lectureSeule);

    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString original = dossier.filePath(QStringLiteral("doc.xml"));
    const QByteArray contenu = "<?xml version=\"1.0\"?>\n<r>ancien</r>\n";
    QVERIFY(aides::ecrire(original, contenu));
    // The folder "dossier" exists in every row, so the check of the folder's entries below is the
    // same for all three.
    QVERIFY(QDir(dossier.path()).mkdir(QStringLiteral("dossier")));
    // Read access for owner, group and others, and nothing else.
    const auto lecture = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    if (lectureSeule)
        QVERIFY(QFile::setPermissions(original, lecture));

    const dom::DocumentPtr doc = dom::charger(original);
    doc->documentElement().setText(QStringLiteral("nouveau"));
    const QString fichier = dossier.filePath(cible);
    // messageDe yields the message only if ErreurDom was thrown.
    const auto message = aides::messageDe<dom::ErreurDom>([&] { doc->enregistrer(fichier); });
    QVERIFY2(message, "the save should have failed");
    QVERIFY(!message->isEmpty());

    // The original file keeps its bytes, and, when it was made read-only, its permissions.
    QCOMPARE(aides::lire(original), contenu);
    if (lectureSeule)
        QCOMPARE(droits(original), QFile::Permissions(lecture));
    // Nothing left behind: no temporary file, no folder made on the way.
    QCOMPARE(QDir(dossier.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("doc.xml"), QStringLiteral("dossier")}));
    // The folder used as a target must still be empty.
    QVERIFY(QDir(dossier.filePath(QStringLiteral("dossier"))).isEmpty());
}

void TestEnregistrement::droitsConserves_data()
{
    // Each row gives a mode that the file has before it is replaced.
    QTest::addColumn<int>("bits");  // octal, as chmod takes them

    QTest::newRow("0600") << 0600;
    QTest::newRow("0640") << 0640;
    QTest::newRow("0666") << 0666;
    QTest::newRow("0755") << 0755;
}

void TestEnregistrement::droitsConserves()
{
    QFETCH(int, bits);

    QFile::Permissions voulus;
    // Turns each octal bit into Qt's flag: 0640 gives ReadOwner | WriteOwner | ReadGroup.
    const std::pair<int, QFile::Permission> table[] = {
        {0400, QFile::ReadOwner}, {0200, QFile::WriteOwner}, {0100, QFile::ExeOwner},
        {0040, QFile::ReadGroup}, {0020, QFile::WriteGroup}, {0010, QFile::ExeGroup},
        {0004, QFile::ReadOther}, {0002, QFile::WriteOther}, {0001, QFile::ExeOther}};
    for (const auto& [bit, droit] : table)
        if (bits & bit)
            voulus |= droit;

    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString fichier = dossier.filePath(QStringLiteral("doc.xml"));
    QVERIFY(aides::ecrire(fichier, "<r>ancien</r>"));
    QVERIFY(QFile::setPermissions(fichier, voulus));
    // Checks that the setup took effect before the save is tested.
    QCOMPARE(droits(fichier), voulus);

    const dom::DocumentPtr doc = dom::charger(fichier);
    doc->documentElement().setText(QStringLiteral("nouveau"));
    doc->enregistrer(fichier);
    // The replaced file must keep exactly the mode it had.
    QCOMPARE(droits(fichier), voulus);
    QCOMPARE(dom::charger(fichier)->documentElement().text(), QStringLiteral("nouveau"));
}

// A file saved by root (or by a member of its group) keeps its owner and group.
void TestEnregistrement::proprietaireConserve()
{
    // Only an effective user id of 0 may chown to other ids.
    if (::geteuid() != 0)
        QSKIP("only root may give a file to another user");
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("doc.xml"));
    QVERIFY(aides::ecrire(fichier, "<r>ancien</r>"));
    // Gives the file to user and group ids that are not the test's own.
    QCOMPARE(::chown(QFile::encodeName(fichier).constData(), 4242, 4343), 0);
    // Read and write for owner, read and execute for group, which is mode 0650, checked after the
    // save.
    QVERIFY(QFile::setPermissions(fichier, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ExeGroup));

    const dom::DocumentPtr doc = dom::charger(fichier);
    doc->documentElement().setText(QStringLiteral("nouveau"));
    doc->enregistrer(fichier);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(fichier).constData(), &st), 0);
    QCOMPARE(int(st.st_uid), 4242);
    QCOMPARE(int(st.st_gid), 4343);
    // The mask 07777 also covers setuid, setgid and sticky, so none of them may be added.
    QCOMPARE(int(st.st_mode & 07777), 0650);
    QCOMPARE(dom::charger(fichier)->documentElement().text(), QStringLiteral("nouveau"));
}

// A file that did not exist gets the permissions the umask gives, as with
// any other program, and nothing is left beside it.
void TestEnregistrement::nouveauFichierSelonUmask()
{
    // A save to a name that does not yet exist.
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("neuf.xml"));
    // With umask 027, a file created with mode 0666 ends up with 0640: read and write for the
    // owner, read for the group.
    const mode_t ancien = ::umask(027);
    dom::chargerTexte("<r/>")->enregistrer(fichier);
    ::umask(ancien);
    QCOMPARE(droits(fichier), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // Hidden and system entries are listed too, so a leftover temporary file would show.
    QCOMPARE(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"neuf.xml"});
}


namespace {

// A text of exactly `octets` bytes of UTF-8 made of `motif` repeated.
QString texteDe(qsizetype octets, const QString& motif)
{
    // Repeats whole units of the motif, then pads with ASCII 'x' to the exact size, so a
    // multi-byte motif is never cut; for 10 bytes of "abc " (4 bytes) that gives 2 repeats (8
    // bytes) and "xx".
    const QByteArray unite = motif.toUtf8();
    QByteArray texte = unite.repeated(octets / unite.size());
    texte.append(QByteArray(octets - texte.size(), 'x'));
    return QString::fromUtf8(texte);
}

}  // namespace

// What Ombel saves it opens again: libxml2 refuses texts over 10 MB by
// default. An element's text of any length goes through; an attribute's value
// over that size, which no reader would take, is refused before anything
// changes.
void TestEnregistrement::texteLong_data()
{
    // Each row gives the node to set, its new value, whether setText must accept it, and how many
    // bytes attribute c holds beforehand.
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<QString>("valeur");
    QTest::addColumn<bool>("accepte");
    QTest::addColumn<int>("autre");  // bytes of another attribute of the same element

    // The ceiling, in bytes, that the refusal message must quote.
    const qsizetype plafond = 9'000'000;
    const QString ligne = QStringLiteral("une ligne de mémo ordinaire\n");
    QTest::newRow("élément, 12 Mo en lignes") << "/r/memo" << texteDe(12'000'000, ligne) << true << 0;
    QTest::newRow("élément, 12 Mo d'une ligne, balisage et multi-octets")
        << "/r/memo" << texteDe(12'000'000, QStringLiteral("a<b & \u00E9\u6F22\U0001F600 ")) << true << 0;
    // 100 bytes below the ceiling.
    QTest::newRow("attribut sous le plafond") << "/r/@a" << texteDe(plafond - 100, QStringLiteral("abc ")) << true << 0;
    QTest::newRow("attribut multi-octets sous le plafond")
        << "/r/@a" << texteDe(plafond - 100, QStringLiteral("\u00E9\u6F22")) << true << 0;
    // One byte past the ceiling.
    QTest::newRow("attribut au-delà") << "/r/@a" << texteDe(plafond + 1, QStringLiteral("abc ")) << false << 0;
    // Written as "&lt;" and "&#10;": four times the size in the file.
    QTest::newRow("attribut court, long une fois écrit")
        << "/r/@a" << texteDe(plafond / 4, QStringLiteral("<\n")) << false << 0;
    // The whole start tag counts: the other attribute holds 5 MB already.
    QTest::newRow("attributs ensemble au-delà") << "/r/@b" << texteDe(5'000'000, QStringLiteral("abc ")) << false
                                                << 5'000'000;
}

// An accepted value must be saved and read back; a refused one must leave the node and the
// document's version unchanged.
void TestEnregistrement::texteLong()
{
    QFETCH(QString, chemin);
    QFETCH(QString, valeur);
    QFETCH(bool, accepte);
    QFETCH(int, autre);

    // Attribute c holds autre bytes of 'c'; for most rows autre is 0 and c is empty.
    const QByteArray origine = "<r a=\"court\" b=\"court\" c=\"" + QByteArray(autre, 'c')
                               + "\"><memo>court</memo></r>";
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString fichier = dossier.filePath(QStringLiteral("doc.xml"));
    QVERIFY(aides::ecrire(fichier, origine));
    const dom::DocumentPtr doc = dom::charger(fichier);
    const dom::Node n = doc->selectSingleNode(chemin);
    QVERIFY(n);
    // The version is kept so that a refusal can be shown to have changed nothing.
    const quint64 version = doc->version();

    const auto refus = aides::messageDe<dom::ErreurDom>([&] { n.setText(valeur); });
    // A refusal is present exactly when the row expects the value to be refused.
    QCOMPARE(!refus, accepte);
    if (!accepte) {
        // The message quotes the ceiling with spaces between the thousands.
        QVERIFY2(refus->contains(QStringLiteral("9 000 000 octets")), qPrintable(*refus));
        QCOMPARE(n.text(), QStringLiteral("court"));
        QCOMPARE(doc->version(), version);
        return;
    }
    doc->enregistrer(fichier);
    dom::DocumentPtr relu;
    // The saved file must load again without any exception.
    QVERIFY_THROWS_NO_EXCEPTION(relu = dom::charger(fichier));
    QVERIFY(relu->selectSingleNode(chemin).aPourTexte(valeur));
}

QTEST_GUILESS_MAIN(TestEnregistrement)
#include "tst_enregistrement.moc"
