// Panels over documents with namespaces: records found by plain names, fields
// read and written, missing nodes created in their namespace, records added
// and deleted, list entries added, moves between records of the same name,
// and the bytes saved afterwards, for a root with xmlns, a namespace
// defaulted by the DTD, prefixes declared in the UI description, and a
// document without namespaces.

#include "support/banc.h"

#include "dialogs/frmediteur.h"
#include "engine/ctrlui.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace ombel;
using ombel::test::Hote;
using ombel::test::quandDialogue;

namespace {

const QByteArray kMime = "http://www.freedesktop.org/standards/shared-mime-info";

const QByteArray kRecords = "<mime-type type=\"text/plain\"><comment>Texte</comment><glob pattern=\"*.txt\"/>"
                            "<alias>text/x-plain</alias></mime-type>"
                            "<mime-type type=\"image/png\"><comment>Image</comment><glob pattern=\"*.png\"/>"
                            "</mime-type>";

// The records are written on one line, and a save keeps a document's layout:
// the expected text is the indented one below, put back on one line.
QByteArray surUneLigne(const QByteArray& texte)
{
    return QString::fromUtf8(texte).remove(QRegularExpression(QStringLiteral("\\n *"))).toUtf8();
}

QByteArray prefixer(QByteArray texte, const QByteArray& prefixe)
{
    for (const char* nom : {"mime-type", "comment", "glob", "alias", "acronym"}) {
        texte.replace(QByteArray("<") + nom, "<" + prefixe + ":" + nom);
        texte.replace(QByteArray("</") + nom, "</" + prefixe + ":" + nom);
    }
    return texte;
}

struct Forme {
    QByteArray donnees;
    QByteArray interface;
};

QByteArray interfaceMime(const QByteArray& p, const QByteArray& declarations = QByteArray())
{
    return "<OMBEL" + declarations + "><PANEL name=\"default\" title=\"Types\" nodes=\"" + p + "mime-info/" + p
           + "mime-type\" navigation=\"yes\" crd=\"yes\">"
             "<EDIT node=\"" + p + "comment\" caption=\"Commentaire\"/>"
             "<EDIT node=\"@type\" caption=\"Type\"/>"
             "<EDIT node=\"" + p + "acronym\" caption=\"Acronyme\"/>"
             "<LISTBOX node=\"" + p + "alias\" caption=\"Alias\"/>"
             "</PANEL></OMBEL>";
}

QLineEdit* edit(const TVolet& volet, int position)
{
    TCtrlUI* champ = volet.Controleur(position);
    return champ ? qobject_cast<QLineEdit*>(champ->Controle()) : nullptr;
}

// Adds a line to the list field at `position`, typing `texte` in the editor.
void ajouterLigne(TVolet& volet, int position, const QString& texte)
{
    quandDialogue([texte](QDialog* d) {
        auto* editeur = qobject_cast<TFrmEditeur*>(d);
        if (!editeur) {
            d->reject();
            return;
        }
        editeur->Memo()->setPlainText(texte);
        editeur->BtOK()->click();
    });
    test::listeDe(volet, position)->AjouterLigne();
}

}  // namespace

class TestEspacesVolet : public QObject {
    Q_OBJECT

private slots:
    void edition_data();
    void edition();
    void navigationMemeNom_data();
    void navigationMemeNom();
};

void TestEspacesVolet::edition_data()
{
    QTest::addColumn<QByteArray>("donnees");
    QTest::addColumn<QByteArray>("interface");
    QTest::addColumn<QByteArray>("attendu");

    const QByteArray entete = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?ombel ui.xml?>\n";
    // After the edits below: the first comment changed, an acronym created on
    // demand in each record shown, a new record with one node per field, an
    // alias added to it.
    const QByteArray apres = "<mime-type type=\"text/plain\">\n"
                             "    <comment>Modifié</comment>\n"
                             "    <glob pattern=\"*.txt\"/>\n"
                             "    <alias>text/x-plain</alias>\n"
                             "    <acronym/>\n"
                             "  </mime-type>\n"
                             "  <mime-type type=\"image/png\">\n"
                             "    <comment>Image</comment>\n"
                             "    <glob pattern=\"*.png\"/>\n"
                             "    <acronym/>\n"
                             "  </mime-type>\n"
                             "  <mime-type type=\"\">\n"
                             "    <comment>Nouveau</comment>\n"
                             "    <acronym></acronym>\n"
                             "    <alias></alias>\n"
                             "    <alias>a/b</alias>\n"
                             "  </mime-type>\n";

    QTest::newRow("racine xmlns") << entete + "<mime-info xmlns=\"" + kMime + "\">" + kRecords + "</mime-info>\n"
                                  << interfaceMime("")
                                  << entete + "<mime-info xmlns=\"" + kMime + "\">" + surUneLigne(apres) + "</mime-info>\n";
    const QByteArray dtd = "<!DOCTYPE mime-info [\n<!ELEMENT mime-info ANY>\n<!ATTLIST mime-info xmlns CDATA #FIXED \""
                           + kMime
                           + "\">\n<!ELEMENT mime-type ANY>\n<!ATTLIST mime-type type CDATA #REQUIRED>\n"
                             "<!ELEMENT comment ANY>\n<!ELEMENT glob EMPTY>\n<!ATTLIST glob pattern CDATA #REQUIRED>\n"
                             "<!ELEMENT alias ANY>\n<!ELEMENT acronym ANY>\n]>\n";
    // The declaration the DTD fixes is written out on the root, as libxml2 always did.
    QTest::newRow("DTD") << entete + dtd + "<mime-info>" + kRecords + "</mime-info>\n" << interfaceMime("")
                         << entete + dtd + "<mime-info xmlns=\"" + kMime + "\">" + surUneLigne(apres) + "</mime-info>\n";
    QTest::newRow("préfixes déclarés") << entete + "<t:mime-info xmlns:t=\"" + kMime + "\">" + prefixer(kRecords, "t")
                                                 + "</t:mime-info>\n"
                                       << interfaceMime("m:", " xmlns:m=\"" + kMime + "\"")
                                       << entete + "<t:mime-info xmlns:t=\"" + kMime + "\">"
                                              + prefixer(surUneLigne(apres), "t")
                                              + "</t:mime-info>\n";
    QTest::newRow("sans espace") << entete + "<mime-info>" + kRecords + "</mime-info>\n" << interfaceMime("")
                                 << entete + "<mime-info>" + surUneLigne(apres) + "</mime-info>\n";
}

void TestEspacesVolet::edition()
{
    QFETCH(QByteArray, donnees);
    QFETCH(QByteArray, interface);
    QFETCH(QByteArray, attendu);

    Hote hote(donnees, interface);
    TVolet& volet = hote.afficher(QStringLiteral("default"));
    QCOMPARE(edit(volet, 0)->text(), QStringLiteral("Texte"));
    QCOMPARE(edit(volet, 1)->text(), QStringLiteral("text/plain"));
    QCOMPARE(test::widgetDe(test::listeDe(volet, 3))->count(), 1);

    edit(volet, 0)->setText(QStringLiteral("Modifié"));
    volet.Suivant();
    QCOMPARE(edit(volet, 0)->text(), QStringLiteral("Image"));
    volet.Precedent();
    QCOMPARE(edit(volet, 0)->text(), QStringLiteral("Modifié"));

    volet.Ajouter();
    edit(volet, 0)->setText(QStringLiteral("Nouveau"));
    ajouterLigne(volet, 3, QStringLiteral("a/b"));
    volet.Valider();
    QCOMPARE(volet.Noeud().namespaceURI(), hote.DocDonnees()->documentElement().namespaceURI());

    const QByteArray octets = hote.DocDonnees()->serialiser();
    QCOMPARE(QString::fromUtf8(octets), QString::fromUtf8(attendu));

    volet.Supprimer();
    QCOMPARE(edit(volet, 0)->text(), QStringLiteral("Image"));
    volet.Premier();
    QCOMPARE(edit(volet, 0)->text(), QStringLiteral("Modifié"));
}

// A record's siblings are records when they have its local name and
// namespace, whatever their prefix.
void TestEspacesVolet::navigationMemeNom_data()
{
    QTest::addColumn<QByteArray>("donnees");
    QTest::addColumn<QByteArray>("interface");
    QTest::addColumn<QStringList>("vus");

    QTest::newRow("autre préfixe, même espace")
        << "<r xmlns=\"" + kMime + "\" xmlns:a=\"" + kMime
               + "\"><mime-type><comment>1</comment></mime-type><a:mime-type><a:comment>2</a:comment>"
                 "</a:mime-type></r>"
        << QByteArray("<OMBEL><PANEL name=\"default\" nodes=\"r/mime-type\"><EDIT node=\"comment\" caption=\"C\"/>"
                      "</PANEL></OMBEL>")
        << QStringList{"1", "2"};
    QTest::newRow("même nom local, autre espace")
        << "<r xmlns=\"" + kMime + "\"><mime-type><comment>1</comment></mime-type>"
                                   "<mime-type xmlns=\"urn:autre\"><comment>2</comment></mime-type></r>"
        << QByteArray("<OMBEL><PANEL name=\"default\" nodes=\"r/mime-type\"><EDIT node=\"comment\" caption=\"C\"/>"
                      "</PANEL></OMBEL>")
        << QStringList{"1", "1"};
}

void TestEspacesVolet::navigationMemeNom()
{
    QFETCH(QByteArray, donnees);
    QFETCH(QByteArray, interface);
    QFETCH(QStringList, vus);

    Hote hote(donnees, interface);
    TVolet& volet = hote.afficher(QStringLiteral("default"));
    QStringList parcours{edit(volet, 0)->text()};
    volet.Suivant();
    parcours << edit(volet, 0)->text();
    QCOMPARE(parcours, vus);
}

QTEST_MAIN(TestEspacesVolet)
#include "tst_espaces_volet.moc"
