// Building a panel: its rows and their order, the field positions, control
// sizes, radio-group items, label alignment, the title and record chosen from
// the nodes pattern, the navigation flags, the failures of Afficher, and the
// click on a link.

#include "support/banc.h"

#include "core/erreurs.h"
#include "dom/document.h"
#include "engine/ctrllistbox.h"
#include "engine/ctrlui.h"
#include "engine/radiogroupe.h"
#include "engine/rangee.h"
#include "engine/volet.h"

#include <QAccessible>
#include <QDateEdit>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace ombel;
using ombel::test::Hote;
using ombel::test::Messages;
using ombel::test::xml;

namespace {

// Returns the editing widget of the field at `position`, counted among field elements only, or
// null when the panel has no field there, so callers can pass the result straight to qobject_cast
// and test it.
QWidget* controle(const TVolet& volet, int position)
{
    TCtrlUI* champ = volet.Controleur(position);
    return champ ? champ->Controle() : nullptr;
}

// The rows of the container, from the top.
QList<QWidget*> rangees(const QWidget& conteneur)
{
    // Only direct children are taken, so each entry is a whole row and not a label or control
    // inside one; stable_sort keeps rows with the same top in creation order, which gives
    // overlapping rows a fixed order in the description.
    QList<QWidget*> liste = conteneur.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    std::stable_sort(liste.begin(), liste.end(),
                     [](const QWidget* a, const QWidget* b) { return a->geometry().y() < b->geometry().y(); });
    return liste;
}

// A row as the user sees it: "champ:<label>" for a field row, "lien:<caption>"
// for a link row (its caption bold and underlined), "vide" for an empty row.
QString decrire(const QWidget* rangee)
{
    // A row holding a link label is decided at once: "lien:" plus its text only when it is the
    // row's single child and is both bold and underlined, "?lien" otherwise; link labels are
    // tested before QLabel, so they never join the plain labels counted below.
    const QList<QWidget*> enfants = rangee->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QList<QLabel*> libelles;
    int autres = 0;
    for (QWidget* enfant : enfants) {
        if (auto* lien = qobject_cast<LibelleLien*>(enfant)) {
            const bool gras = lien->font().underline() && lien->font().bold();
            return enfants.size() == 1 && gras ? QStringLiteral("lien:") + lien->text() : QStringLiteral("?lien");
        }
        if (auto* libelle = qobject_cast<QLabel*>(enfant))
            libelles.append(libelle);
        else
            ++autres;
    }
    // A field row must hold exactly one label and at most one other widget; anything else is
    // described by its counts, e.g. "?2 libellés, 1 contrôles", so a failing comparison shows what
    // the row held.
    if (libelles.size() != 1 || autres > 1)
        return QStringLiteral("?%1 libellés, %2 contrôles").arg(libelles.size()).arg(autres);
    if (autres == 1)
        return QStringLiteral("champ:") + libelles[0]->text();
    // A lone label that is bold and underlined is read as a link row drawn with a plain label.
    if (libelles[0]->font().underline() && libelles[0]->font().bold())
        return QStringLiteral("lien:") + libelles[0]->text();
    // A lone label with no text is the empty row built for elements that are neither fields nor
    // links; a lone label with text is flagged with a leading "?".
    return libelles[0]->text().isEmpty() ? QStringLiteral("vide") : QStringLiteral("?") + libelles[0]->text();
}

// Shows the container and checks that its rows are stacked without overlap,
// each as wide as the container; returns their descriptions from the top,
// separated by " | ".
QString empilement(QWidget& conteneur)
{
    // The container must be exposed before geometries are meaningful; when it is not, the returned
    // text makes the caller's comparison fail with a readable reason.
    conteneur.show();
    if (!QTest::qWaitForWindowExposed(&conteneur))
        return QStringLiteral("conteneur non affiché");
    // Rows built in a visible container are shown and laid out from the
    // event loop.
    QCoreApplication::processEvents();
    QStringList descriptions;
    // `bas` is the first pixel line below the previous row; a row whose top is above it overlaps
    // that row.
    int bas = 0;
    for (const QWidget* rangee : rangees(conteneur)) {
        if (rangee->geometry().y() < bas)
            descriptions << QStringLiteral("chevauchement");
        if (!rangee->isVisible())
            descriptions << QStringLiteral("cachée");
        if (rangee->width() != conteneur.width())
            descriptions << QStringLiteral("largeur %1").arg(rangee->width());
        // geometry().bottom() is y + height - 1, so adding 1 gives the next free line: a row at y
        // 0 and 30 high gives bas 30, and a row starting at 30 is adjacent, not overlapping.
        bas = rangee->geometry().bottom() + 1;
        // Flags are appended before the row's own description, so a faulty row reads e.g.
        // "chevauchement | champ:A".
        descriptions << decrire(rangee);
    }
    return descriptions.join(QStringLiteral(" | "));
}

// Elements and attributes of a document: how much showing a panel created.
int nombreDeNoeuds(const dom::Document& doc) { return int(doc.selectNodes(QStringLiteral("//*|//@*")).size()); }

// Runs `action` and returns the message of an Erreur it throws, or an empty string when it throws
// none; exceptions of other types go on to the test framework.
QString erreurDe(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Erreur& e) {
        return e.message();
    }
    return {};
}

// Wraps panel elements in an OMBEL root and encodes in UTF-8, so accented captions reach the host
// unchanged.
QByteArray ui(const QString& panneaux) { return (QStringLiteral("<OMBEL>") + panneaux + QStringLiteral("</OMBEL>")).toUtf8(); }

// Client A has an adresse with a ville, client B has no children, and there is no contact, rue,
// autres or rien element, so panels pointing at those must create nodes or fail.
const QByteArray kClients = "<base><clients>"
                            "<client nom=\"A\"><adresse><ville>Paris</ville></adresse></client>"
                            "<client nom=\"B\"/>"
                            "</clients></base>";

// One panel per kind of nodes pattern: absolute, absolute with a predicate, ".", "./name",
// "../name[2]", empty, a first step other than the root element, and a path whose parent is
// missing.
const QByteArray kPanneauxClients =
    "<OMBEL>"
    "<PANEL name=\"clients\" title=\"Clients\" nodes=\"base/clients/client\"><EDIT node=\"@nom\" caption=\"Nom\"/></PANEL>"
    "<PANEL name=\"meme\" title=\"Détail\" nodes=\".\"><EDIT node=\"@nom\" caption=\"Nom\"/></PANEL>"
    "<PANEL name=\"adresse\" title=\"Adresse\" nodes=\"./adresse\"><EDIT node=\"ville\" caption=\"Ville\"/></PANEL>"
    "<PANEL name=\"contact\" title=\"Contact\" nodes=\"./contact\"/>"
    "<PANEL name=\"rue\" title=\"Rue\" nodes=\"./rue\"/>"
    "<PANEL name=\"vide\" title=\"Vide\" nodes=\"\"/>"
    "<PANEL name=\"autres\" title=\"Autres\" nodes=\"base/autres\"/>"
    "<PANEL name=\"second\" title=\"Second\" nodes=\"base/clients/client[2]\"><EDIT node=\"@nom\" caption=\"Nom\"/></PANEL>"
    "<PANEL name=\"racine\" title=\"Racine\" nodes=\"autre\"/>"
    "<PANEL name=\"orphelin\" title=\"Orphelin\" nodes=\"base/rien/client\"/>"
    "<PANEL name=\"rien\" title=\"Rien\" nodes=\"base\"/>"
    "<PANEL name=\"voisin\" title=\"Voisin\" nodes=\"../client[2]\"/>"
    "</OMBEL>";

// A host that notes the record's value at the moment a link is asked for.
class HoteEspion : public Hote {
public:
    using Hote::Hote;
    // Reads the record's @nom before the base host handles the request, so a test can tell whether
    // the panel wrote its fields before asking for the link.
    void DemanderLien(int position) override
    {
        valeursAuLien.append(DocDonnees()->selectSingleNode(QStringLiteral("/base/fiche/@nom")).text());
        Hote::DemanderLien(position);
    }
    // One entry per DemanderLien call, in call order.
    QStringList valeursAuLien;
};

}  // namespace

// Each slot is a QtTest case; a slot named with _data supplies the rows that its partner of the
// same name runs once each.
class TestVolet : public QObject {
    Q_OBJECT

private slots:
    void positionsEtOrdreDesRangees();
    void panneauRenomme();
    void dimensions_data();
    void dimensions();
    void groupeRadio_data();
    void groupeRadio();
    void attributNonEntier_data();
    void attributNonEntier();
    void alignementDesLibelles();
    void titreEtEnregistrement_data();
    void titreEtEnregistrement();
    void retourSurLeNoeudGarde();
    void retourSurUnVoletRelatif();
    void echecsDuMotif();
    void navigationEtAjout_data();
    void navigationEtAjout();
    void voletInconnu();
    void panneauSansEnfant();
    void clicSurUnLien_data();
    void clicSurUnLien();
    void attributsManquantsOuDeplaces();
};

// Field positions count the field elements only; rows come in document order,
// links last in their own order, an empty row for anything else.
void TestVolet::positionsEtOrdreDesRangees()
{
    // Collects the message boxes shown while it lives; each test ends by requiring the list to be
    // empty unless a box is the expected result.
    Messages boites;
    // The record mixes attributes (a, a date b in yyyyMMdd form, d) and children (c, two e); the
    // UI mixes links, a comment, an unknown element, text, a processing instruction and a
    // lowercase "edit".
    Hote hote("<base><fiche a=\"va\" b=\"20040307\" d=\"y\"><c>vc</c><e>l1</e><e>l2</e></fiche></base>",
              "<OMBEL><PANEL name=\"p\" title=\"t\" nodes=\"base/fiche\">"
              "<LINK caption=\"Premier lien\" dest=\"x\"/>"
              "<!-- note -->"
              "<EDIT node=\"@a\" caption=\"A\"/>"
              "<LINK caption=\"Second lien\" dest=\"x\"/>"
              "<AUTRE node=\"@z\" caption=\"Z\"/>"
              "du texte"
              "<DATE node=\"@b\" caption=\"B\"/>"
              "<?calcul 1+1?>"
              "<MEMO node=\"c\" caption=\"C\"/>"
              "<edit node=\"@y\" caption=\"minuscules\"/>"
              "<RADIOGROUP node=\"@d\" caption=\"D\" items=\"x|y\"/>"
              "<LISTBOX node=\"e\" caption=\"E\"/>"
              "<LINK caption=\"Troisième\" dest=\"x\"/>"
              "</PANEL></OMBEL>");
    TVolet& volet = hote.afficher(QStringLiteral("p"));

    // Five fields: EDIT, DATE, MEMO, RADIOGROUP and LISTBOX; AUTRE and the lowercase "edit" are
    // not counted, so element names are matched case-sensitively.
    QCOMPARE(volet.NbControles(), 5);
    const QStringList chemins{"@a", "@b", "c", "@d", "e"};
    const QStringList libelles{"A", "B", "C", "D", "E"};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(volet.Controleur(i)->Chemin(), chemins[i]);
        QCOMPARE(volet.Controleur(i)->Libelle()->text(), libelles[i]);
    }
    // A position past the last field gives null rather than failing.
    QVERIFY(!volet.Controleur(5));

    QCOMPARE(qobject_cast<QLineEdit*>(controle(volet, 0))->text(), QStringLiteral("va"));
    // The attribute "20040307" is read as year 2004, month 3, day 7.
    QCOMPARE(qobject_cast<QDateEdit*>(controle(volet, 1))->date(), QDate(2004, 3, 7));
    QCOMPARE(qobject_cast<QPlainTextEdit*>(controle(volet, 2))->toPlainText(), QStringLiteral("vc"));
    const QList<QRadioButton*> boutons = controle(volet, 3)->findChildren<QRadioButton*>();
    QCOMPARE(boutons.size(), 2);
    QVERIFY(!boutons[0]->isChecked());
    // d="y" checks the second of the items "x|y".
    QVERIFY(boutons[1]->isChecked());
    auto* liste = qobject_cast<ombel::ListeEntrees*>(controle(volet, 4));
    QVERIFY(liste);
    QCOMPARE(liste->count(), 2);
    QCOMPARE(liste->text(1), QStringLiteral("l2"));

    // Derived child by child: LINK goes last, comment "vide", EDIT "champ:A", LINK last, AUTRE
    // "vide", text "vide", DATE "champ:B", processing instruction "vide", MEMO "champ:C",
    // lowercase edit "vide", RADIOGROUP "champ:D", LISTBOX "champ:E", LINK last; the three links
    // then follow in their own order.
    const QStringList attendu{"vide", "champ:A", "vide", "vide", "champ:B", "vide", "champ:C", "vide",
                              "champ:D", "champ:E", "lien:Premier lien", "lien:Second lien", "lien:Troisième"};
    QCOMPARE(empilement(hote.conteneur), attendu.join(QStringLiteral(" | ")));

    // The element of another name got no node of its own.
    const dom::DocumentPtr doc = hote.DocDonnees();
    // Neither @z nor @y was created by showing the panel.
    QVERIFY(!doc->selectSingleNode(QStringLiteral("/base/fiche/@z")));
    QVERIFY(!doc->selectSingleNode(QStringLiteral("/base/fiche/@y")));

    // Valider and Annuler reach every field by its position.
    auto* edit = qobject_cast<QLineEdit*>(controle(volet, 0));
    auto* memo = qobject_cast<QPlainTextEdit*>(controle(volet, 2));
    // Typing through QTest::keyClicks drives the widgets the way a user does, so change signals
    // fire as they would in use.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("na"));
    memo->setFocus();
    memo->selectAll();
    QTest::keyClicks(memo, QStringLiteral("nc"));
    // Clicking the first button selects item "x", which Valider must write into @d.
    boutons[0]->click();
    volet.Valider();
    QCOMPARE(doc->selectSingleNode(QStringLiteral("/base/fiche/@a")).text(), QStringLiteral("na"));
    QCOMPARE(doc->selectSingleNode(QStringLiteral("/base/fiche/c")).text(), QStringLiteral("nc"));
    QCOMPARE(doc->selectSingleNode(QStringLiteral("/base/fiche/@d")).text(), QStringLiteral("x"));
    // The date field was not touched, and writing it back keeps the same yyyyMMdd text.
    QCOMPARE(doc->selectSingleNode(QStringLiteral("/base/fiche/@b")).text(), QStringLiteral("20040307"));

    // These edits come after Valider, so only Annuler decides whether they reach the document.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("perdu"));
    memo->selectAll();
    QTest::keyClicks(memo, QStringLiteral("perdu"));
    // Annuler reloads every field from the document, dropping "perdu" and showing the values
    // written just before.
    volet.Annuler();
    QCOMPARE(edit->text(), QStringLiteral("na"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("nc"));
    QVERIFY(boites.liste.isEmpty());
}

// The PANEL is known by its name: once no PANEL bears the name, Valider and
// Annuler do nothing.
void TestVolet::panneauRenomme()
{
    // The panel is looked up again by name in the UI document when Valider or Annuler run.
    Messages boites;
    Hote hote("<base><fiche a=\"va\"/></base>",
              "<OMBEL><PANEL name=\"p\" title=\"t\" nodes=\"base/fiche\">"
              "<EDIT node=\"@a\" caption=\"A\"/></PANEL></OMBEL>");
    TVolet& volet = hote.afficher(QStringLiteral("p"));
    const QByteArray avant = hote.DocDonnees()->serialiser();
    // Renaming the PANEL in the interface document leaves the shown widgets as they are.
    hote.DocInterface()->selectSingleNode(QStringLiteral("/OMBEL/PANEL/@name")).setText(QStringLiteral("q"));

    auto* edit = qobject_cast<QLineEdit*>(controle(volet, 0));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("saisi"));
    // With no PANEL named "p", Valider writes nothing: the document's bytes stay identical.
    volet.Valider();
    QCOMPARE(hote.DocDonnees()->serialiser(), avant);
    volet.Annuler();
    // Annuler does nothing either, so the typed text remains in the field.
    QCOMPARE(edit->text(), QStringLiteral("saisi"));
    // The widgets of the shown panel were not destroyed by the failed lookups.
    QCOMPARE(volet.NbControles(), 1);

    // Given its name back, the PANEL is found again.
    hote.DocInterface()->selectSingleNode(QStringLiteral("/OMBEL/PANEL/@name")).setText(QStringLiteral("p"));
    // The text typed while the panel was renamed is still in the field and is now written.
    volet.Valider();
    QCOMPARE(hote.DocDonnees()->selectSingleNode(QStringLiteral("/base/fiche/@a")).text(), QStringLiteral("saisi"));
    QVERIFY(boites.liste.isEmpty());
}

// Every control defaults to a width of 200; only LISTBOX has a default height, 250; width and
// height are read independently of each other.
void TestVolet::dimensions_data()
{
    QTest::addColumn<QString>("champ");
    QTest::addColumn<int>("largeur");
    // -1: the control's own height, not checked.
    QTest::addColumn<int>("hauteur");

    QTest::newRow("EDIT par défaut") << "<EDIT node=\"@a\" caption=\"x\"/>" << 200 << -1;
    QTest::newRow("EDIT explicite") << "<EDIT node=\"@a\" caption=\"x\" width=\"123\" height=\"45\"/>" << 123 << 45;
    QTest::newRow("DATE par défaut") << "<DATE node=\"@a\" caption=\"x\"/>" << 200 << -1;
    QTest::newRow("DATE explicite") << "<DATE node=\"@a\" caption=\"x\" width=\"150\" height=\"33\"/>" << 150 << 33;
    QTest::newRow("MEMO par défaut") << "<MEMO node=\"@a\" caption=\"x\"/>" << 200 << -1;
    QTest::newRow("MEMO explicite") << "<MEMO node=\"@a\" caption=\"x\" width=\"300\" height=\"120\"/>" << 300 << 120;
    QTest::newRow("RADIOGROUP par défaut") << "<RADIOGROUP node=\"@a\" caption=\"x\" items=\"a|b\"/>" << 200 << -1;
    QTest::newRow("RADIOGROUP explicite")
        << "<RADIOGROUP node=\"@a\" caption=\"x\" items=\"a|b\" width=\"250\" height=\"80\"/>" << 250 << 80;
    QTest::newRow("LISTBOX par défaut") << "<LISTBOX node=\"e\" caption=\"x\"/>" << 200 << 250;
    QTest::newRow("LISTBOX explicite") << "<LISTBOX node=\"e\" caption=\"x\" width=\"180\" height=\"90\"/>" << 180
                                       << 90;
    QTest::newRow("LISTBOX largeur seule") << "<LISTBOX node=\"e\" caption=\"x\" width=\"321\"/>" << 321 << 250;
    QTest::newRow("EDIT hauteur seule") << "<EDIT node=\"@a\" caption=\"x\" height=\"60\"/>" << 200 << 60;
}

void TestVolet::dimensions()
{
    QFETCH(QString, champ);
    QFETCH(int, largeur);
    QFETCH(int, hauteur);

    Messages boites;
    Hote hote("<base><fiche/></base>",
              ui(QStringLiteral("<PANEL name=\"p\" title=\"t\" nodes=\"base/fiche\">%1</PANEL>").arg(champ)));
    TVolet& volet = hote.afficher(QStringLiteral("p"));
    QWidget* w = controle(volet, 0);
    QVERIFY(w);
    // A given width or height is applied as is; the -1 rows only require some positive height.
    QCOMPARE(w->width(), largeur);
    if (hauteur >= 0)
        QCOMPARE(w->height(), hauteur);
    else
        QVERIFY(w->height() > 0);
    // The row is as tall as its tallest child plus its border of 4 on both sides.
    const int plusHaut = std::max(w->height(), volet.Controleur(0)->Libelle()->height());
    // With a LISTBOX of default height 250 and a shorter label, the row must be 258 high.
    QCOMPARE(w->parentWidget()->height(), plusHaut + 8);
    QVERIFY(boites.liste.isEmpty());
}

// Items are split on '|' keeping empty items and spaces; with no items there is one button with an
// empty caption; columns default to the item count and end up between 1 and 16.
void TestVolet::groupeRadio_data()
{
    // "-": no such attribute.
    QTest::addColumn<QString>("items");
    // Worked cases from the rows below: "0" and "-4" give 1 column, "20" gives 16, and twenty
    // items without a columns attribute also give 16.
    QTest::addColumn<QString>("colonnes");
    QTest::addColumn<QStringList>("boutons");
    QTest::addColumn<int>("colonnesAttendues");

    QTest::newRow("sans items") << "-" << "-" << QStringList{""} << 1;
    QTest::newRow("items vides") << "" << "-" << QStringList{""} << 1;
    QTest::newRow("trois items") << "a|b|c" << "-" << QStringList{"a", "b", "c"} << 3;
    QTest::newRow("item vide au milieu") << "a||b" << "-" << QStringList{"a", "", "b"} << 3;
    QTest::newRow("barre finale") << "a|" << "-" << QStringList{"a", ""} << 2;
    QTest::newRow("barre initiale") << "|a" << "-" << QStringList{"", "a"} << 2;
    QTest::newRow("espaces gardés") << " a | b" << "-" << QStringList{" a ", " b"} << 2;
    QTest::newRow("deux colonnes") << "a|b|c" << "2" << QStringList{"a", "b", "c"} << 2;
    QTest::newRow("zéro colonne") << "a|b|c" << "0" << QStringList{"a", "b", "c"} << 1;
    QTest::newRow("colonnes négatives") << "a|b" << "-4" << QStringList{"a", "b"} << 1;
    QTest::newRow("vingt colonnes") << "a|b|c" << "20" << QStringList{"a", "b", "c"} << 16;
    QTest::newRow("seize colonnes") << "a|b" << "16" << QStringList{"a", "b"} << 16;
    QStringList vingt;
    for (int i = 0; i < 20; ++i)
        vingt << QString::number(i);
    QTest::newRow("vingt items sans colonnes") << vingt.join(u'|') << "-" << vingt << 16;
}

void TestVolet::groupeRadio()
{
    QFETCH(QString, items);
    QFETCH(QString, colonnes);
    QFETCH(QStringList, boutons);
    QFETCH(int, colonnesAttendues);

    // Attributes are added only when not "-", so a missing items attribute and an empty one are
    // both tested.
    QString attributs;
    if (items != QLatin1String("-"))
        attributs += QStringLiteral(" items=\"%1\"").arg(items);
    if (colonnes != QLatin1String("-"))
        attributs += QStringLiteral(" columns=\"%1\"").arg(colonnes);
    Messages boites;
    Hote hote("<base><fiche/></base>",
              ui(QStringLiteral("<PANEL name=\"p\" title=\"t\" nodes=\"base/fiche\">"
                                "<RADIOGROUP node=\"@r\" caption=\"R\"%1/></PANEL>")
                     .arg(attributs)));
    TVolet& volet = hote.afficher(QStringLiteral("p"));
    auto* groupe = qobject_cast<RadioGroupe*>(controle(volet, 0));
    QVERIFY(groupe);
    QStringList legendes;
    for (const QRadioButton* bouton : groupe->findChildren<QRadioButton*>())
        legendes << bouton->text();
    QCOMPARE(legendes, boutons);
    // colonnes() reports the count after limits, not the attribute as written.
    QCOMPARE(groupe->colonnes(), colonnesAttendues);
    QVERIFY(boites.liste.isEmpty());
}

// Width, height and columns must be plain decimal integers: letters, empty text, decimals,
// hexadecimal and a value beyond the range of a 32-bit int are all rejected with the same message.
void TestVolet::attributNonEntier_data()
{
    QTest::addColumn<QString>("champ");
    QTest::addColumn<QString>("message");

    const QString format = QStringLiteral("'%1' n'est pas une valeur entière correcte");
    QTest::newRow("width lettres") << "<EDIT node=\"@a\" caption=\"x\" width=\"abc\"/>" << format.arg("abc");
    QTest::newRow("width vide") << "<EDIT node=\"@a\" caption=\"x\" width=\"\"/>" << format.arg("");
    QTest::newRow("width décimal") << "<DATE node=\"@a\" caption=\"x\" width=\"12.5\"/>" << format.arg("12.5");
    QTest::newRow("height hexadécimal") << "<MEMO node=\"@a\" caption=\"x\" height=\"0x10\"/>" << format.arg("0x10");
    QTest::newRow("height trop grand")
        << "<EDIT node=\"@a\" caption=\"x\" height=\"99999999999\"/>" << format.arg("99999999999");
    QTest::newRow("height de liste") << "<LISTBOX node=\"e\" caption=\"x\" height=\"x1\"/>" << format.arg("x1");
    QTest::newRow("height de liste vide") << "<LISTBOX node=\"e\" caption=\"x\" height=\"\"/>" << format.arg("");
    QTest::newRow("columns") << "<RADIOGROUP node=\"@a\" caption=\"x\" items=\"a|b\" columns=\"deux\"/>"
                             << format.arg("deux");
    QTest::newRow("columns vide") << "<RADIOGROUP node=\"@a\" caption=\"x\" columns=\"\"/>" << format.arg("");
}

void TestVolet::attributNonEntier()
{
    QFETCH(QString, champ);
    QFETCH(QString, message);

    Messages boites;
    Hote hote("<base><fiche/></base>",
              ui(QStringLiteral("<PANEL name=\"p\" title=\"t\" nodes=\"base/fiche\">"
                                "<EDIT node=\"@avant\" caption=\"Avant\"/>%1</PANEL>")
                     .arg(champ)));
    // The message comes as an Erreur thrown out of afficher, not as a message box, hence the empty
    // box list afterwards.
    QCOMPARE(erreurDe([&] { hote.afficher(QStringLiteral("p")); }), message);
    // The build stopped at that field: the one before it is there, no more.
    QCOMPARE(hote.courant->NbControles(), 1);
    QVERIFY(boites.liste.isEmpty());
}

// Every visual control starts 10 pixels right of the widest label caption,
// measured in the host's label font; link captions are not measured.
void TestVolet::alignementDesLibelles()
{
    Messages boites;
    const QStringList legendes{"A", "Un libellé nettement plus long que les autres", "Moyen", "", "Liste"};
    Hote hote("<base><fiche/></base>",
              ui(QStringLiteral("<PANEL name=\"p\" title=\"t\" nodes=\"base/fiche\">"
                                "<EDIT node=\"@a\" caption=\"%1\"/>"
                                "<!-- entre deux -->"
                                "<DATE node=\"@b\" caption=\"%2\"/>"
                                "<MEMO node=\"@c\" caption=\"%3\" width=\"50\"/>"
                                "<LINK caption=\"Un lien dont la légende est bien plus longue que tous les libellés "
                                "de ce volet réunis, vraiment\" dest=\"x\"/>"
                                "<RADIOGROUP node=\"@d\" caption=\"%4\" items=\"o|n\"/>"
                                "<LISTBOX node=\"e\" caption=\"%5\"/>"
                                "</PANEL>")
                     .arg(legendes[0], legendes[1], legendes[2], legendes[3], legendes[4])));
    // The container's font is doubled, or set to 20 points when its size is not given in points,
    // so the label measure can be told apart from the application font.
    QFont police = hote.conteneur.font();
    police.setPointSize(police.pointSize() > 0 ? police.pointSize() * 2 : 20);
    hote.conteneur.setFont(police);
    TVolet& volet = hote.afficher(QStringLiteral("p"));
    hote.conteneur.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hote.conteneur));

    // The widest caption is measured in the host's label font; the empty caption counts as 0 and
    // the long link caption is not in the list.
    const QFontMetrics mesure(hote.PoliceLibelles());
    int plusLarge = 0;
    for (const QString& legende : legendes)
        plusLarge = std::max(plusLarge, mesure.horizontalAdvance(legende));
    // The enlarged font must make the longest caption wider than it is in the application font,
    // otherwise the next comparison could pass with the wrong font.
    QVERIFY(plusLarge > QFontMetrics(QApplication::font()).horizontalAdvance(legendes[1]));
    QCOMPARE(volet.LargeurLibelles(), plusLarge);

    QCOMPARE(volet.NbControles(), 5);
    // The first control's offset in the container is the common left edge every control must
    // share.
    const int x0 = controle(volet, 0)->mapTo(&hote.conteneur, QPoint(0, 0)).x();
    for (int i = 0; i < volet.NbControles(); ++i) {
        QLabel* libelle = volet.Controleur(i)->Libelle();
        QWidget* w = controle(volet, i);
        QCOMPARE(libelle->text(), legendes[i]);
        QCOMPARE(libelle->parentWidget(), w->parentWidget());
        // Within each row the control starts the widest caption's width plus 10 to the right of
        // its label, whatever that label's own length; the MEMO's width of 50 changes nothing
        // here.
        QCOMPARE(w->x() - libelle->x(), plusLarge + 10);
        QCOMPARE(w->y(), libelle->y());
        QCOMPARE(w->mapTo(&hote.conteneur, QPoint(0, 0)).x(), x0);
        // A label's position in the container equals its x in its row, so every row starts at the
        // container's left edge.
        QCOMPARE(libelle->mapTo(&hote.conteneur, QPoint(0, 0)).x(), libelle->x());
    }
    QVERIFY(boites.liste.isEmpty());
}

// `suite` lists the panels shown in turn; titres of "." and relative patterns are joined to the
// previous one with " - ", while absolute and empty patterns start a new title.
void TestVolet::titreEtEnregistrement_data()
{
    QTest::addColumn<QStringList>("suite");
    // "*": left open, not checked.
    QTest::addColumn<QString>("titre");
    // The record, from the document node; empty: no record.
    QTest::addColumn<QString>("enregistrement");
    // Nodes added by showing the whole suite, elements and attributes together.
    QTest::addColumn<int>("crees");

    QTest::newRow("titre simple") << QStringList{"clients"} << "Clients" << "/base/clients/client[1]" << 0;
    QTest::newRow("point : l'enregistrement précédent")
        << QStringList{"clients", "meme"} << "Clients - Détail" << "/base/clients/client[1]" << 0;
    QTest::newRow("relatif existant")
        << QStringList{"clients", "adresse"} << "Clients - Adresse" << "/base/clients/client[1]/adresse" << 0;
    QTest::newRow("relatif créé")
        << QStringList{"clients", "contact"} << "Clients - Contact" << "/base/clients/client[1]/contact" << 1;
    QTest::newRow("relatifs enchaînés") << QStringList{"clients", "adresse", "rue"} << "Clients - Adresse - Rue"
                                        << "/base/clients/client[1]/adresse/rue" << 1;
    QTest::newRow("points enchaînés")
        << QStringList{"clients", "meme", "meme"} << "Clients - Détail - Détail" << "/base/clients/client[1]" << 0;
    QTest::newRow("relatif au second client")
        << QStringList{"second", "adresse"} << "Second - Adresse" << "/base/clients/client[2]/adresse" << 2;
    QTest::newRow("absolu après relatif")
        << QStringList{"clients", "adresse", "second"} << "Second" << "/base/clients/client[2]" << 0;
    QTest::newRow("relatif vers le parent")
        << QStringList{"clients", "voisin"} << "Clients - Voisin" << "/base/clients/client[2]" << 0;
    QTest::newRow("point sans volet précédent") << QStringList{"meme"} << "*" << "" << 0;
    QTest::newRow("relatif sans volet précédent") << QStringList{"adresse"} << "*" << "" << 0;
    QTest::newRow("motif vide") << QStringList{"vide"} << "Vide" << "" << 0;
    QTest::newRow("motif vide après un autre") << QStringList{"clients", "vide"} << "Vide" << "" << 0;
    QTest::newRow("relatif après un volet sans enregistrement") << QStringList{"vide", "adresse"} << "Vide - Adresse"
                                                                << "" << 0;
    QTest::newRow("absolu créé") << QStringList{"autres"} << "Autres" << "/base/autres" << 1;
    QTest::newRow("prédicat") << QStringList{"second"} << "Second" << "/base/clients/client[2]" << 0;
}

void TestVolet::titreEtEnregistrement()
{
    QFETCH(QStringList, suite);
    QFETCH(QString, titre);
    QFETCH(QString, enregistrement);
    QFETCH(int, crees);

    Messages boites;
    Hote hote(kClients, kPanneauxClients);
    const dom::DocumentPtr doc = hote.DocDonnees();
    // Counted before any panel is shown, so `crees` covers every node the suite added.
    const int avant = nombreDeNoeuds(*doc);
    for (const QString& nom : suite)
        hote.afficher(nom);
    const TVolet& volet = *hote.courant;

    QCOMPARE(volet.Nom(), suite.last());
    if (titre != QLatin1String("*"))
        QCOMPARE(volet.Titre(), titre);
    if (enregistrement.isEmpty()) {
        QVERIFY(!volet.Noeud());
    } else {
        // The expected path must select exactly one node, so a record created twice would fail
        // here.
        QCOMPARE(int(doc->selectNodes(enregistrement).size()), 1);
        QVERIFY(volet.Noeud() == doc->selectSingleNode(enregistrement));
    }
    QCOMPARE(nombreDeNoeuds(*doc) - avant, crees);
    QVERIFY(boites.liste.isEmpty());
}

// Going back: the record is the kept one, the pattern is not evaluated.
void TestVolet::retourSurLeNoeudGarde()
{
    Messages boites;
    Hote hote(kClients, kPanneauxClients);
    const dom::DocumentPtr doc = hote.DocDonnees();
    // The saved node is set directly, standing for the record kept when the panel was left.
    hote.noeudSauve = doc->selectSingleNode(QStringLiteral("/base/clients/client[2]"));
    // The second argument shows the panel as a return: the record is the saved node, and the title
    // stands alone.
    TVolet& volet = hote.afficher(QStringLiteral("clients"), true);
    QVERIFY(volet.Noeud() == hote.NoeudSauve());
    QCOMPARE(volet.Titre(), QStringLiteral("Clients"));
    QCOMPARE(qobject_cast<QLineEdit*>(controle(volet, 0))->text(), QStringLiteral("B"));
    QVERIFY(boites.liste.isEmpty());
}

void TestVolet::retourSurUnVoletRelatif()
{
    Messages boites;
    Hote hote(kClients, kPanneauxClients);
    const dom::DocumentPtr doc = hote.DocDonnees();
    hote.afficher(QStringLiteral("clients"));
    hote.afficher(QStringLiteral("adresse"));
    hote.afficher(QStringLiteral("rue"));
    // Counted after rue was created, so any node added by the return shows up as a difference.
    const int avant = nombreDeNoeuds(*doc);

    // Returning to "adresse" after "rue" gives the title "Adresse" alone and the node kept from
    // the first visit.
    TVolet& volet = hote.afficher(QStringLiteral("adresse"), true);
    const dom::Node adresse = doc->selectSingleNode(QStringLiteral("/base/clients/client[1]/adresse"));
    QVERIFY(hote.NoeudSauve() == adresse);
    QVERIFY(volet.Noeud() == adresse);
    QCOMPARE(volet.Titre(), QStringLiteral("Adresse"));
    QCOMPARE(qobject_cast<QLineEdit*>(controle(volet, 0))->text(), QStringLiteral("Paris"));
    // "./adresse" was not looked for from the panel shown before (rue).
    QCOMPARE(nombreDeNoeuds(*doc), avant);
    QVERIFY(boites.liste.isEmpty());
}

// A pattern that selects nothing and cannot be created: the DOM's refusal of a
// second document element, or the error box of a missing parent.
void TestVolet::echecsDuMotif()
{
    {
        // The pattern "autre" names a root element, but the document already has "base" as its
        // root; the DOM refuses a second one and the document is left unchanged.
        Messages boites;
        Hote hote(kClients, kPanneauxClients);
        const QByteArray avant = hote.DocDonnees()->serialiser();
        QVERIFY_THROWS_EXCEPTION(dom::ErreurDom, hote.afficher(QStringLiteral("racine")));
        QCOMPARE(hote.DocDonnees()->serialiser(), avant);
        QVERIFY(boites.liste.isEmpty());
    }
    {
        Messages boites;
        Hote hote(kClients, kPanneauxClients);
        const QByteArray avant = hote.DocDonnees()->serialiser();
        // "base/rien/client" has no "rien" to create "client" under: a message box is shown,
        // Abandon is thrown, and nothing, not even "rien", is added.
        QVERIFY_THROWS_EXCEPTION(Abandon, hote.afficher(QStringLiteral("orphelin")));
        QCOMPARE(boites.liste,
                 QStringList{QStringLiteral("La chaîne de sélection \"base/rien/client\" n'est pas valide !")});
        QCOMPARE(hote.DocDonnees()->serialiser(), avant);
    }
}

// Only the exact text "yes" turns a flag on; case, surrounding spaces, "true", "1", "no" or an
// empty value leave it off.
void TestVolet::navigationEtAjout_data()
{
    // "-": no such attribute.
    QTest::addColumn<QString>("navigation");
    QTest::addColumn<QString>("crd");
    QTest::addColumn<bool>("navigationAttendue");
    QTest::addColumn<bool>("crdAttendu");

    QTest::newRow("yes, yes") << "yes" << "yes" << true << true;
    QTest::newRow("yes, absent") << "yes" << "-" << true << false;
    QTest::newRow("absent, yes") << "-" << "yes" << false << true;
    QTest::newRow("absents") << "-" << "-" << false << false;
    QTest::newRow("Yes, YES") << "Yes" << "YES" << false << false;
    QTest::newRow("no, vide") << "no" << "" << false << false;
    QTest::newRow("espaces") << " yes" << "yes " << false << false;
    QTest::newRow("true, 1") << "true" << "1" << false << false;
}

void TestVolet::navigationEtAjout()
{
    QFETCH(QString, navigation);
    QFETCH(QString, crd);
    QFETCH(bool, navigationAttendue);
    QFETCH(bool, crdAttendu);

    QString attributs;
    if (navigation != QLatin1String("-"))
        attributs += QStringLiteral(" navigation=\"%1\"").arg(navigation);
    if (crd != QLatin1String("-"))
        attributs += QStringLiteral(" crd=\"%1\"").arg(crd);
    Messages boites;
    Hote hote(kClients, ui(QStringLiteral("<PANEL name=\"p\" title=\"t\" nodes=\"base/clients/client\"%1/>"
                                          "<PANEL name=\"q\" title=\"q\" nodes=\"\" navigation=\"yes\" crd=\"yes\"/>")
                               .arg(attributs)));
    // Shown after a panel that offers both: nothing is inherited.
    hote.afficher(QStringLiteral("q"));
    // Panel "q" offers both flags, so a flag true here can only come from p's own attributes.
    const TVolet& volet = hote.afficher(QStringLiteral("p"));
    QCOMPARE(volet.Navigation(), navigationAttendue);
    QCOMPARE(volet.AjoutSuppression(), crdAttendu);
    QVERIFY(boites.liste.isEmpty());
}

void TestVolet::voletInconnu()
{
    // Names are matched exactly: "Clients" differs from "clients", and a quote appears in the
    // message as written.
    Messages boites;
    Hote hote(kClients, kPanneauxClients);
    TVolet& clients = hote.afficher(QStringLiteral("clients"));
    auto* edit = qobject_cast<QLineEdit*>(controle(clients, 0));
    QVERIFY(edit);
    // QPointer becomes null if its widget is deleted, so the later check finds any widget
    // destroyed by the failed calls.
    QList<QPointer<QWidget>> avant;
    for (QWidget* w : hote.conteneur.findChildren<QWidget*>())
        avant << w;

    for (const QString& nom : {QStringLiteral("x"), QStringLiteral("Clients"), QStringLiteral("a\"b")}) {
        QCOMPARE(erreurDe([&] { hote.afficher(nom); }), QStringLiteral("Le volet \"%1\" n'existe pas").arg(nom));
        // After a failed afficher the current panel has an empty name and no fields, even though
        // the previous panel's widgets stay on screen.
        QCOMPARE(hote.courant->Nom(), QString());
        QCOMPARE(hote.courant->NbControles(), 0);
    }

    // Nothing was destroyed nor added, and the field still shows its value.
    QList<QPointer<QWidget>> apres;
    for (QWidget* w : hote.conteneur.findChildren<QWidget*>())
        apres << w;
    // The same widgets in the same order: nothing was removed from or added to the container.
    QCOMPARE(apres, avant);
    for (const QPointer<QWidget>& w : avant)
        QVERIFY(w);
    QCOMPARE(edit->text(), QStringLiteral("A"));
    QVERIFY(boites.liste.isEmpty());
}

// A PANEL without children: no row, no field; the rows of the panel shown
// before are gone.
void TestVolet::panneauSansEnfant()
{
    Messages boites;
    Hote hote(kClients, kPanneauxClients);
    hote.afficher(QStringLiteral("clients"));
    // The previous panel's rows exist before "rien" is shown, so the later empty check proves they
    // were removed.
    QVERIFY(!hote.conteneur.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());

    TVolet& volet = hote.afficher(QStringLiteral("rien"));
    QCOMPARE(volet.NbControles(), 0);
    // With no labels at all the label width is 0.
    QCOMPARE(volet.LargeurLibelles(), 0);
    QCOMPARE(volet.Titre(), QStringLiteral("Rien"));
    // The pattern "base" selects the root element itself as the record.
    QVERIFY(volet.Noeud() == hote.DocDonnees()->selectSingleNode(QStringLiteral("/base")));
    // All descendants are counted, not only direct children, so no leftover widget can hide inside
    // a row.
    QCOMPARE(hote.conteneur.findChildren<QWidget*>().size(), 0);
    // With no fields, Valider and Annuler run without raising any message box.
    volet.Valider();
    volet.Annuler();
    QVERIFY(boites.liste.isEmpty());
}

// `position` is the link's index among LINK elements only: "Vers B" is 1 although a field and a
// comment come before it.
void TestVolet::clicSurUnLien_data()
{
    QTest::addColumn<QString>("legende");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("maniere");

    QTest::newRow("lien avant les champs") << "Vers A" << 0 << "clic";
    QTest::newRow("lien après un commentaire") << "Vers B" << 1 << "clic";
    QTest::newRow("dernier lien") << "Vers C" << 2 << "clic";
    // The keyboard and screen readers follow a link exactly as a click does.
    QTest::newRow("touche Entrée") << "Vers B" << 1 << "entree";
    QTest::newRow("Entrée du pavé numérique") << "Vers B" << 1 << "pave";
    QTest::newRow("barre d'espace") << "Vers C" << 2 << "espace";
    QTest::newRow("action « press » d'un lecteur d'écran") << "Vers A" << 0 << "press";
}

namespace {
// Each branch returns the void result of the QTest call; any other name follows the link through
// the accessibility press action.
void suivreLien(QWidget* lien, const QString& maniere)
{
    if (maniere == QLatin1String("clic"))
        return QTest::mouseClick(lien, Qt::LeftButton);
    if (maniere == QLatin1String("entree"))
        return QTest::keyClick(lien, Qt::Key_Return);
    if (maniere == QLatin1String("pave"))
        return QTest::keyClick(lien, Qt::Key_Enter, Qt::KeypadModifier);
    if (maniere == QLatin1String("espace"))
        return QTest::keyClick(lien, Qt::Key_Space);
    // The link must expose an action interface offering "press", or the test fails before the
    // action is tried.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(lien);
    QVERIFY(accessible && accessible->actionInterface());
    QVERIFY(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}
}  // namespace

// A left click on a link label writes the record first, then asks for the
// link by its position among the LINK elements.
void TestVolet::clicSurUnLien()
{
    QFETCH(QString, legende);
    QFETCH(int, position);
    QFETCH(QString, maniere);

    Messages boites;
    // The record starts with @nom "Dupont" and no "note" child; the three links sit before,
    // between and after the fields.
    HoteEspion hote("<base><fiche nom=\"Dupont\"/></base>",
                    "<OMBEL><PANEL name=\"p\" title=\"t\" nodes=\"base/fiche\">"
                    "<LINK caption=\"Vers A\" dest=\"a\"/>"
                    "<EDIT node=\"@nom\" caption=\"Nom\"/>"
                    "<!-- c -->"
                    "<LINK caption=\"Vers B\" dest=\"b\"/>"
                    "<MEMO node=\"note\" caption=\"Note\"/>"
                    "<LINK caption=\"Vers C\" dest=\"c\"/>"
                    "</PANEL></OMBEL>");
    TVolet& volet = hote.afficher(QStringLiteral("p"));
    hote.conteneur.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hote.conteneur));

    // The link is found by its caption; captions are unique in this panel, so one label matches.
    LibelleLien* lien = nullptr;
    for (LibelleLien* l : hote.conteneur.findChildren<LibelleLien*>())
        if (l->text() == legende)
            lien = l;
    QVERIFY(lien);
    QVERIFY(lien->font().bold());
    QVERIFY(lien->font().underline());
    QCOMPARE(lien->cursor().shape(), Qt::PointingHandCursor);

    auto* edit = qobject_cast<QLineEdit*>(controle(volet, 0));
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    // "Durand" is only typed, not yet written into the document.
    QTest::keyClicks(edit, QStringLiteral("Durand"));

    // Other buttons do nothing.
    QTest::mouseClick(lien, Qt::RightButton);
    QTest::mouseClick(lien, Qt::MiddleButton);
    // Nor do other keys, nor Enter with a modifier.
    QTest::keyClick(lien, Qt::Key_A);
    QTest::keyClick(lien, Qt::Key_Return, Qt::ControlModifier);
    // None of these clicks or keys asked for a link, and @nom still holds "Dupont".
    QVERIFY(hote.liensDemandes.isEmpty());
    QCOMPARE(hote.DocDonnees()->selectSingleNode(QStringLiteral("/base/fiche/@nom")).text(), QStringLiteral("Dupont"));

    // Follows the link in the way named by the current row.
    suivreLien(lien, maniere);
    // The "press" action clicks the way Qt animates a button: a moment later.
    QTRY_COMPARE(hote.liensDemandes, QList<int>{position});
    // The spy read "Durand" when the link was asked for, so the record was written first.
    QCOMPARE(hote.valeursAuLien, QStringList{QStringLiteral("Durand")});
    QVERIFY(boites.liste.isEmpty());
}

// Attributes read by position or left out: a missing one gives an empty text.
void TestVolet::attributsManquantsOuDeplaces()
{
    // Panel p has no title and no nodes; its EDIT has no caption and its LINK no attribute at all;
    // panel q places captions under other names and in other positions.
    Messages boites;
    Hote hote("<base><fiche a=\"va\" b=\"vb\"/></base>",
              "<OMBEL>"
              "<PANEL name=\"p\">"
              "<EDIT node=\"@a\"/>"
              "<LINK/>"
              "</PANEL>"
              "<PANEL name=\"q\" nodes=\"base/fiche\">"
              "<EDIT node=\"@a\" titre=\"Libellé d'un autre nom\"/>"
              "<EDIT caption=\"Libellé en premier\" node=\"@b\"/>"
              "<LINK dest=\"p\" caption=\"Légende en second\"/>"
              "<LINK libelle=\"Légende d'un autre nom\" dest=\"p\"/>"
              "</PANEL>"
              "</OMBEL>");

    // Without a nodes attribute the panel has no record, yet its field is still built.
    TVolet& p = hote.afficher(QStringLiteral("p"));
    QCOMPARE(p.Titre(), QString());
    QVERIFY(!p.Noeud());
    QCOMPARE(p.NbControles(), 1);
    QCOMPARE(p.Controleur(0)->Libelle()->text(), QString());
    QCOMPARE(p.LargeurLibelles(), 0);
    // The field row reads "champ:" with an empty label and the bare link "lien:" with an empty
    // caption.
    QCOMPARE(empilement(hote.conteneur), QStringLiteral("champ: | lien:"));

    TVolet& q = hote.afficher(QStringLiteral("q"));
    QCOMPARE(q.Titre(), QString());
    QCOMPARE(q.NbControles(), 2);
    // A field's caption is its second attribute whatever its name, here "titre".
    QCOMPARE(q.Controleur(0)->Libelle()->text(), QStringLiteral("Libellé d'un autre nom"));
    // The caption is the second attribute: here the path.
    QCOMPARE(q.Controleur(1)->Libelle()->text(), QStringLiteral("@b"));
    // The path is still found by name: node="@b" is read although it comes second.
    QCOMPARE(qobject_cast<QLineEdit*>(controle(q, 1))->text(), QStringLiteral("vb"));
    // A link's caption is its first attribute: dest="p" gives "lien:p", while libelle="..." coming
    // first gives its own text.
    QCOMPARE(empilement(hote.conteneur),
             QStringLiteral("champ:Libellé d'un autre nom | champ:@b | lien:p | lien:Légende d'un autre nom"));
    QVERIFY(boites.liste.isEmpty());
}

// QTEST_MAIN builds the application object and runs the slots in declaration order.
QTEST_MAIN(TestVolet)
#include "tst_volet.moc"
