// Saves keep the file's own layout: an unchanged document is written back
// byte for byte, an edit changes only the lines of the node edited.

#include "aides.h"

#include "dom/chargement.h"
#include "dom/document.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The carnet written with one indentation unit and one line ending.
QString carnet(const QString& unite, const QString& fin, const QString& declaration)
{
    // unite is repeated once per depth. The lines include an entity, a comment, an empty element
    // and a non-ASCII letter, all of which must come back unchanged.
    const QStringList lignes{
        declaration,
        QStringLiteral("<?ombel ui.xml?>"),
        QStringLiteral("<carnet>"),
        QStringLiteral("%1<contact id=\"1\">").arg(unite),
        QStringLiteral("%1%1<nom>Zoé</nom>").arg(unite),
        QStringLiteral("%1%1<ville>Paris &amp; banlieue</ville>").arg(unite),
        QStringLiteral("%1</contact>").arg(unite),
        QStringLiteral("%1<!-- le suivant -->").arg(unite),
        QStringLiteral("%1<contact id=\"2\">").arg(unite),
        QStringLiteral("%1%1<nom>Bob</nom>").arg(unite),
        QStringLiteral("%1%1<ville/>").arg(unite),
        QStringLiteral("%1</contact>").arg(unite),
        QStringLiteral("</carnet>"),
    };
    // With an empty declaration, its line is dropped and the text starts at the processing
    // instruction. Each line, the last included, ends with fin; for example, unite "\t" and fin
    // "\r\n" give "\t<contact id=\"1\">\r\n".
    QStringList presentes = lignes;
    if (declaration.isEmpty())
        presentes.removeFirst();
    return presentes.join(fin) + fin;
}

// Turns the text into the bytes of the named form: Latin-1, UTF-8 behind a BOM, or UTF-16 with a
// BOM. Any UTF-16 form other than UTF-16BE is written little-endian, and anything unrecognised
// falls back to plain UTF-8.
QByteArray encoder(const QString& texte, const QByteArray& forme)
{
    if (forme == "ISO-8859-1")
        return texte.toLatin1();
    if (forme == "UTF-8+BOM")
        return "\xEF\xBB\xBF" + texte.toUtf8();
    if (forme.startsWith("UTF-16")) {
        QStringEncoder codeur(forme.startsWith("UTF-16BE") ? QStringEncoder::Utf16BE : QStringEncoder::Utf16LE,
                              QStringEncoder::Flag::WriteBom);
        return codeur.encode(texte);
    }
    return texte.toUtf8();
}

const QString kDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

}  // namespace

class TestMiseEnPage : public QObject {
    Q_OBJECT

private slots:
    void allerRetour_data();
    void allerRetour();
    void documentCree();
    void espacesGardes_data();
    void espacesGardes();
};

// The rows vary indentation width, line endings, the final newline, the declaration and its
// quoting, the encoding and BOM, single-line files, and empty elements written open and closed.
void TestMiseEnPage::allerRetour_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QByteArray>("forme");

    const QString lf = QStringLiteral("\n"), crlf = QStringLiteral("\r\n");
    const QString deux = QStringLiteral("  "), tab = QStringLiteral("\t");
    QTest::newRow("deux espaces") << carnet(deux, lf, kDeclaration) << QByteArray("UTF-8");
    QTest::newRow("tabulations") << carnet(tab, lf, kDeclaration) << QByteArray("UTF-8");
    QTest::newRow("trois espaces") << carnet(QStringLiteral("   "), lf, kDeclaration) << QByteArray("UTF-8");
    QTest::newRow("quatre espaces") << carnet(QStringLiteral("    "), lf, kDeclaration) << QByteArray("UTF-8");
    QTest::newRow("à la marge") << carnet(QString(), lf, kDeclaration) << QByteArray("UTF-8");
    QTest::newRow("CR LF") << carnet(deux, crlf, kDeclaration) << QByteArray("UTF-8");
    QTest::newRow("CR LF et tabulations") << carnet(tab, crlf, kDeclaration) << QByteArray("UTF-8");
    // chopped(1) removes the final "\n".
    QTest::newRow("sans saut de ligne final") << carnet(tab, lf, kDeclaration).chopped(1) << QByteArray("UTF-8");
    QTest::newRow("sans déclaration") << carnet(deux, lf, QString()) << QByteArray("UTF-8");
    QTest::newRow("déclaration entre apostrophes")
        << carnet(deux, lf, QStringLiteral("<?xml version='1.0' encoding='utf-8' standalone='yes'?>"))
        << QByteArray("UTF-8");
    QTest::newRow("UTF-8 avec BOM") << carnet(deux, lf, kDeclaration) << QByteArray("UTF-8+BOM");
    QTest::newRow("ISO-8859-1")
        << carnet(tab, crlf, QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")) << QByteArray("ISO-8859-1");
    // The declaration names UTF-16 without endianness; the bytes are little-endian behind a BOM.
    QTest::newRow("UTF-16 déclaré")
        << carnet(deux, crlf, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>")) << QByteArray("UTF-16LE");
    QTest::newRow("UTF-16 sans déclaration") << carnet(tab, lf, QString()) << QByteArray("UTF-16LE");
    QTest::newRow("UTF-16 grand-boutiste sans déclaration") << carnet(deux, lf, QString()) << QByteArray("UTF-16BE");
    QTest::newRow("une seule ligne")
        << QStringLiteral("<?xml version=\"1.0\"?>\n<carnet><contact id=\"1\"><nom>Zoé</nom></contact>"
                          "<contact id=\"2\"><nom>Bob</nom><ville/></contact></carnet>\n")
        << QByteArray("UTF-8");
    QTest::newRow("une seule ligne avec la déclaration")
        << QStringLiteral("<?xml version=\"1.0\"?><carnet><contact id=\"2\"><nom>Bob</nom></contact></carnet>")
        << QByteArray("UTF-8");
    // <ville></ville> must be written back as is, not shortened to <ville/>.
    QTest::newRow("éléments vides ouverts et fermés")
        << QStringLiteral("<carnet>\n  <contact id=\"2\">\n    <nom>Bob</nom>\n    <ville></ville>\n  </contact>\n</carnet>\n")
        << QByteArray("UTF-8");
}

// Loaded and saved without an edit: the same bytes. One field changed: only
// its line differs.
void TestMiseEnPage::allerRetour()
{
    QFETCH(QString, texte);
    QFETCH(QByteArray, forme);

    // The directory and the file in it are removed when dossier goes out of scope.
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("carnet.xml"));
    const QByteArray original = encoder(texte, forme);
    QVERIFY(aides::ecrire(fichier, original));

    const dom::DocumentPtr doc = dom::charger(fichier);
    // Both the saved file and serialiser() must equal the original bytes, BOM and encoding
    // included.
    doc->enregistrer(fichier);
    QCOMPARE(aides::lire(fichier), original);
    QCOMPARE(doc->serialiser(), original);

    doc->selectSingleNode(QStringLiteral("//contact[@id='2']/nom")).setText(QStringLiteral("Robert"));
    doc->enregistrer(fichier);
    // The expected text differs by this one replacement only, so every other line, its
    // indentation, its line ending and the encoding must survive the edit.
    QString attendu = texte;
    attendu.replace(QLatin1String("<nom>Bob</nom>"), QLatin1String("<nom>Robert</nom>"));
    QCOMPARE(aides::lire(fichier), encoder(attendu, forme));
    QCOMPARE(dom::charger(fichier)->serialiser(), encoder(attendu, forme));
}

// A document read from a text without line breaks gets none; one created
// element by element is indented as libxml2 does.
void TestMiseEnPage::documentCree()
{
    // contact starts empty and self-closed. The expected output opens it and places the new
    // children one tab deeper than contact, the unit this file uses.
    const dom::DocumentPtr doc = dom::chargerTexte("<carnet>\n\t<contact/>\n</carnet>\n");
    const dom::Node contact = doc->selectSingleNode(QStringLiteral("//contact"));
    const dom::Node nom = doc->createElement(QStringLiteral("nom"));
    nom.appendChild(doc->createTextNode(QStringLiteral("Alice")));
    contact.appendChild(nom);
    contact.appendChild(doc->createElement(QStringLiteral("ville")));
    QCOMPARE(doc->serialiser(), QByteArray("<carnet>\n\t<contact>\n\t\t<nom>Alice</nom>\n\t\t<ville/>\n\t</contact>\n"
                                           "</carnet>\n"));
}

// An element under xml:space="preserve" keeps its content as it is: the
// indentation added elsewhere must not reach it, whether the attribute was
// read or added since.
void TestMiseEnPage::espacesGardes_data()
{
    QTest::addColumn<QByteArray>("texte");
    QTest::addColumn<bool>("ajouter");  // xml:space added to <pre> after the load

    // The two inputs differ only in the xml:space attribute on pre.
    const QByteArray avecEspace = "<r>\n  <a>x</a>\n  <pre xml:space=\"preserve\"><b>y</b><c/></pre>\n</r>\n";
    const QByteArray sansEspace = "<r>\n  <a>x</a>\n  <pre><b>y</b><c/></pre>\n</r>\n";
    QTest::newRow("lu") << avecEspace << false;
    QTest::newRow("ajouté après la lecture") << sansEspace << true;
}

void TestMiseEnPage::espacesGardes()
{
    QFETCH(QByteArray, texte);
    QFETCH(bool, ajouter);

    const dom::DocumentPtr doc = dom::chargerTexte(texte);
    const dom::Node pre = doc->selectSingleNode(QStringLiteral("/r/pre"));
    QVERIFY(pre);
    if (ajouter) {
        // pre serves both as the parent and as the scope node; xml:space needs no declared prefix.
        const dom::Node espace = doc->createAttribute(QStringLiteral("xml:space"), pre, pre);
        espace.setText(QStringLiteral("preserve"));
        pre.setNamedItem(espace);
    }
    // The edit is made elsewhere in the document, so the writer has lines to rework while pre must
    // stay untouched.
    doc->selectSingleNode(QStringLiteral("/r/a")).setText(QStringLiteral("changé"));
    const QByteArray ecrit = doc->serialiser();
    QVERIFY2(ecrit.contains("<pre xml:space=\"preserve\"><b>y</b><c/></pre>"), ecrit.constData());
    const dom::DocumentPtr relu = dom::chargerTexte(ecrit);
    // Reading the output back, pre must hold exactly b and c, with no whitespace text nodes added
    // between them.
    QCOMPARE(relu->selectNodes(QStringLiteral("/r/pre/node()")).size(), size_t(2));
}

QTEST_MAIN(TestMiseEnPage)
#include "tst_miseenpage.moc"
