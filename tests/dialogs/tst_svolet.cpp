// The sub-panel dialog opened by "Attributs..." on a list entry: the node it
// shows and writes (after record navigation, on a restored panel, from a list
// inside another sub-panel), its size and place, its keys and buttons, and the
// errors around it.

#include "support/banc.h"

#include "dialogs/frmsvolet.h"
#include "engine/ctrllistbox.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace ombel;
using ombel::test::Hote;
using ombel::test::listeDe;
using ombel::test::Messages;
using ombel::test::SansDialogue;
using ombel::test::quandDialogue;
using ombel::test::widgetDe;

namespace {

// Drives the sub-panel dialog through a test host built from an XML data document and an XML UI
// description. Each test shows a panel, picks a row in its list, registers a callback with
// quandDialogue for the next modal dialog, then fires the command through attributs. The callback
// inspects or edits the dialog and closes it. What it saw is stored in a Vu or a local struct and
// compared only after attributs returns, together with the data read back through types and the
// texts collected by Messages. kCarnet holds two contacts with two tel entries each, so the four
// type values t11, t12, t21 and t22 show which record and which entry a dialog was opened on.
const QByteArray kCarnet = "<carnet>"
                           "<contact><nom>Un</nom><tel type=\"t11\">11</tel><tel type=\"t12\">12</tel></contact>"
                           "<contact><nom>Deux</nom><tel type=\"t21\">21</tel><tel type=\"t22\">22</tel></contact>"
                           "</carnet>";

// The default panel navigates over carnet/contact and holds the list as its second control, index
// 1 for listeDe, after the Nom edit. The numero sub-panel edits the @type attribute of the chosen
// entry. The autre panel has no controls; it is used only to leave the default panel and show it
// again with retour.
const QByteArray kInterfaceCarnet = "<OMBEL>"
                                    "<PANEL name=\"default\" title=\"Carnet\" nodes=\"carnet/contact\" "
                                    "navigation=\"yes\">"
                                    "<EDIT node=\"nom\" label=\"Nom\"/>"
                                    "<LISTBOX node=\"tel\" label=\"Téléphones\" subpanel=\"numero\"/>"
                                    "</PANEL>"
                                    "<PANEL name=\"numero\" title=\"Numéro de téléphone\" nodes=\"x\">"
                                    "<EDIT node=\"@type\" label=\"Type\"/>"
                                    "</PANEL>"
                                    "<PANEL name=\"autre\" title=\"Autre\" nodes=\"\"/>"
                                    "</OMBEL>";

// A list whose sub-panel is built from the UI description `panneaux`.
QByteArray interfaceAvec(const QByteArray& listbox, const QByteArray& panneaux)
{
    // The list markup goes inside a default panel over fiches/fiche, and panneaux is appended
    // after that panel, so each test can supply its own sub-panels such as trois, detail or attrs.
    return "<OMBEL><PANEL name=\"default\" title=\"Fiche\" nodes=\"fiches/fiche\">" + listbox + "</PANEL>" + panneaux +
           "</OMBEL>";
}

// The shared menu opened on the list, then "Attributs..." chosen.
void attributs(Hote& hote, TCtrlListBox* liste)
{
    // The menu is opened for this list at a point 4 pixels inside its viewport, mapped to global
    // coordinates.
    hote.menu.ouvrirPour(liste, widgetDe(liste)->viewport()->mapToGlobal(QPoint(4, 4)));
    // The popup is hidden again before the action fires, so no menu stays open while the dialog
    // runs.
    hote.menu.hide();
    // Every check after attributs relies on the dialog being modal: this call returns only once
    // the registered callback has closed it.
    hote.menu.LbAttributs->trigger();
}

QLineEdit* champ(const TFrmSVolet* dialogue, int position)
{
    // Controleur gives the control at that position in the sub-panel, or null. The cast also gives
    // null when the control is not a QLineEdit, so callers treat null as "no line field there".
    TCtrlUI* controleur = dialogue->Volet().Controleur(position);
    return controleur ? qobject_cast<QLineEdit*>(controleur->Controle()) : nullptr;
}

QStringList types(const dom::Document& doc, const QString& chemin)
{
    // Collects the text of every node the path selects, in the order selectNodes returns them. For
    // attribute paths such as .../@type this is the attribute value. An empty selection gives an
    // empty list.
    QStringList liste;
    for (const dom::Node& n : doc.selectNodes(chemin))
        liste.append(n.text());
    return liste;
}

// What a dialog callback saw; checked after the dialog closed, so that a
// failed check never leaves a modal dialog open.
struct Vu {
    // Counts how many times the callback ran; tests expect exactly 1.
    int fois = 0;
    QString classe;
    QString titre;
    QString valeur;
    // Set when the dialog was still shown after a key that was expected to close it, or expected
    // to leave it open.
    bool visibleApresTouche = false;
    QStringList messages;
};

// On the next modal dialog: the sub-panel is expected; its first field is
// read and replaced by `saisie`, then OK.
void repondre(Vu& vu, const QString& saisie)
{
    // vu is captured by reference, so it must outlive the dialog; saisie is captured by copy.
    quandDialogue([&vu, saisie](QDialog* d) {
        ++vu.fois;
        // className includes the namespace, which is why tests compare it with
        // "ombel::TFrmSVolet".
        vu.classe = QString::fromLatin1(d->metaObject()->className());
        vu.titre = d->windowTitle();
        auto* dialogue = qobject_cast<TFrmSVolet*>(d);
        QLineEdit* edit = dialogue ? champ(dialogue, 0) : nullptr;
        // Any other dialog, or a sub-panel without a line field first, is rejected instead of
        // edited. The comparisons then fail and no modal dialog is left open.
        if (!edit) {
            d->reject();
            return;
        }
        // The text is read before it is replaced, so vu.valeur is what the dialog loaded from the
        // chosen entry.
        vu.valeur = edit->text();
        edit->setText(saisie);
        // A mouse click on OK accepts the dialog, so the entry receives saisie.
        QTest::mouseClick(dialogue->BtOK(), Qt::LeftButton);
    });
}


}  // namespace

// Qt Test class whose private slots run as test functions. Each slot with a _data partner runs
// once per row that partner adds, and reads that row through QFETCH.
class TestSousVolet : public QObject {
    Q_OBJECT

private slots:
    void ouvertSurLEntree_data();
    void ouvertSurLEntree();
    void listeEcriteAvantOuverture();
    void sousVoletImbrique();
    void taillePlaceEtBoutons();
    void entreeValide();
    void clavierSeul_data();
    void clavierSeul();
    void fermeture_data();
    void fermeture();
    void erreurALAffichage();
    void champsNonChargesNonEcrits();
    void erreursDeLaCommande_data();
    void erreursDeLaCommande();
};

// 0: first record; 1: after Suivant; 2: panel shown again with retour=true on
// the second record; 3: after Suivant then Précédent.
void TestSousVolet::ouvertSurLEntree_data()
{
    QTest::addColumn<int>("situation");
    QTest::addColumn<int>("ligne");
    QTest::addColumn<QString>("attendu");  // the type shown, then written over

    // Row 1 on the first contact must show t12. The same row after Suivant must show t22, which
    // proves the list was rebuilt for the second contact.
    QTest::newRow("premier contact, seconde entrée") << 0 << 1 << "t12";
    QTest::newRow("premier contact, première entrée") << 0 << 0 << "t11";
    QTest::newRow("après Suivant, seconde entrée") << 1 << 1 << "t22";
    QTest::newRow("après Suivant, première entrée") << 1 << 0 << "t21";
    QTest::newRow("volet rendu par retour") << 2 << 1 << "t22";
    QTest::newRow("après Suivant puis Précédent") << 3 << 1 << "t12";
}

void TestSousVolet::ouvertSurLEntree()
{
    QFETCH(int, situation);
    QFETCH(int, ligne);
    QFETCH(QString, attendu);

    Messages messages;
    Hote hote(kCarnet, kInterfaceCarnet);
    hote.afficher(QStringLiteral("default"));
    // Situations 1, 2 and 3 all move to the second contact first; situation 3 then moves back.
    if (situation >= 1)
        hote.courant->Suivant();
    if (situation == 2) {
        hote.afficher(QStringLiteral("autre"));
        // Showing default again with retour set must keep the second record, so row 1 expects t22
        // and not t12.
        hote.afficher(QStringLiteral("default"), true);
    }
    if (situation == 3)
        hote.courant->Precedent();
    TCtrlListBox* liste = listeDe(*hote.courant, 1);
    QVERIFY(liste);
    // The current row is the entry the command opens.
    widgetDe(liste)->setCurrentRow(ligne);

    Vu vu;
    repondre(vu, QStringLiteral("nouveau"));
    attributs(hote, liste);

    QCOMPARE(vu.fois, 1);
    QCOMPARE(vu.classe, QStringLiteral("ombel::TFrmSVolet"));
    QCOMPARE(vu.titre, QStringLiteral("Numéro de téléphone"));
    QCOMPARE(vu.valeur, attendu);
    // Exactly that entry received the value.
    QStringList apres{"t11", "t12", "t21", "t22"};
    // For attendu "t22" at index 3 the expected list becomes {t11, t12, t21, nouveau}; a write to
    // any other entry fails this comparison.
    apres.replace(apres.indexOf(attendu), QStringLiteral("nouveau"));
    QCOMPARE(types(*hote.DocDonnees(), QStringLiteral("/carnet/contact/tel/@type")), apres);
    // Writing the sub-panel must leave the contacts' names untouched.
    QCOMPARE(types(*hote.DocDonnees(), QStringLiteral("/carnet/contact/nom")), QStringList({"Un", "Deux"}));
    QCOMPARE(messages.liste, QStringList());
}

// The list is written back before the dialog opens; the record's other
// children are left alone.
void TestSousVolet::listeEcriteAvantOuverture()
{
    Messages messages;
    Hote hote(kCarnet, kInterfaceCarnet);
    hote.afficher(QStringLiteral("default"));
    TCtrlListBox* liste = listeDe(*hote.courant, 1);
    QVERIFY(liste);
    // Only the list widget is edited here, not the document. Seeing "tel:99" in the callback
    // therefore shows that the command wrote the list back to the record before the dialog
    // appeared.
    widgetDe(liste)->setText(0, QStringLiteral("99"));
    widgetDe(liste)->setCurrentRow(1);
    // The record is taken before the command runs, so the callback walks the children of the
    // contact being shown.
    const dom::Node contact = hote.courant->Noeud();

    QStringList pendant;
    quandDialogue([&](QDialog* d) {
        for (dom::Node n = contact.firstChild(); n; n = n.nextSibling())
            pendant.append(n.nodeName() + u':' + n.text());
        // Rejecting keeps the dialog itself from writing; pendant reflects only the write-back
        // that happened before opening.
        d->reject();
    });
    attributs(hote, liste);

    QCOMPARE(pendant, QStringList({"nom:Un", "tel:99", "tel:12"}));
    QCOMPARE(messages.liste, QStringList());
}

// A list inside the sub-panel has "Attributs..." of its own: it opens a second
// dialog on its chosen entry.
void TestSousVolet::sousVoletImbrique()
{
    // The nested list uses node "../fax", relative to the chosen tel entry, so it lists the
    // contact's fax elements. It is control 1 in the sub-panel, after the @type edit.
    const QByteArray interface =
        "<OMBEL>"
        "<PANEL name=\"default\" title=\"Contact\" nodes=\"carnet/contact\">"
        "<LISTBOX node=\"tel\" label=\"Téléphones\" subpanel=\"numero\"/>"
        "</PANEL>"
        "<PANEL name=\"numero\" title=\"Numéro\" nodes=\"x\">"
        "<EDIT node=\"@type\" label=\"Type\"/>"
        "<LISTBOX node=\"../fax\" label=\"Fax\" height=\"80\" subpanel=\"fax\"/>"
        "</PANEL>"
        "<PANEL name=\"fax\" title=\"Télécopie\" nodes=\"x\">"
        "<EDIT node=\"@type\" label=\"Type\"/>"
        "</PANEL>"
        "</OMBEL>";
    const QByteArray donnees = "<carnet><contact><tel type=\"t1\">01</tel><tel type=\"t2\">02</tel>"
                               "<fax type=\"f1\">f1</fax><fax type=\"f2\">f2</fax></contact></carnet>";

    Messages messages;
    Hote hote(donnees, interface);
    hote.afficher(QStringLiteral("default"));
    TCtrlListBox* liste = listeDe(*hote.courant, 0);
    QVERIFY(liste);
    widgetDe(liste)->setCurrentRow(1);

    Vu premier;
    Vu second;
    // Inside the first dialog, repondre registers the answer for the second dialog before
    // attributs opens it. The second dialog therefore runs and closes while the first is still
    // open.
    quandDialogue([&](QDialog* d) {
        ++premier.fois;
        premier.titre = d->windowTitle();
        auto* dialogue = qobject_cast<TFrmSVolet*>(d);
        TCtrlListBox* fax = dialogue ? listeDe(dialogue->Volet(), 1) : nullptr;
        if (!fax || !champ(dialogue, 0)) {
            d->reject();
            return;
        }
        premier.valeur = champ(dialogue, 0)->text();
        widgetDe(fax)->setCurrentRow(1);
        repondre(second, QStringLiteral("nouveau"));
        attributs(hote, fax);
        // The outer dialog is cancelled after the inner one has returned.
        QTest::mouseClick(dialogue->BtAnnuler(), Qt::LeftButton);
    });
    attributs(hote, liste);

    QCOMPARE(premier.fois, 1);
    QCOMPARE(premier.titre, QStringLiteral("Numéro"));
    QCOMPARE(premier.valeur, QStringLiteral("t2"));
    QCOMPARE(second.fois, 1);
    QCOMPARE(second.titre, QStringLiteral("Télécopie"));
    QCOMPARE(second.valeur, QStringLiteral("f2"));
    // The inner OK wrote f2's type even though the outer dialog was cancelled, and the outer
    // cancel left the tel types unchanged.
    QCOMPARE(types(*hote.DocDonnees(), QStringLiteral("//fax/@type")), QStringList({"f1", "nouveau"}));
    QCOMPARE(types(*hote.DocDonnees(), QStringLiteral("//tel/@type")), QStringList({"t1", "t2"}));
    QCOMPARE(messages.liste, QStringList());
}

// Three one-line fields: the dialog is as wide as the panel and 41 pixels
// taller, the panel fits its rows, the dialog is centred and not resizable,
// OK and Annuler sit at the right of the bottom bar.
void TestSousVolet::taillePlaceEtBoutons()
{
    // Labels of different lengths and one explicit width check that the panel sizes itself to its
    // widest row.
    const QByteArray interface = interfaceAvec("<LISTBOX node=\"e\" label=\"Entrées\" subpanel=\"trois\"/>",
                                               "<PANEL name=\"trois\" title=\"Trois champs\" nodes=\"x\">"
                                               "<EDIT node=\"@a\" label=\"Premier\"/>"
                                               "<EDIT node=\"@b\" label=\"Un libellé bien plus long\"/>"
                                               "<EDIT node=\"@c\" label=\"Trois\" width=\"260\"/>"
                                               "</PANEL>");
    Messages messages;
    Hote hote("<fiches><fiche><e a=\"1\" b=\"2\" c=\"3\">A</e></fiche></fiches>", interface);
    hote.afficher(QStringLiteral("default"));
    TCtrlListBox* liste = listeDe(*hote.courant, 0);
    QVERIFY(liste);
    widgetDe(liste)->setCurrentRow(0);

    struct {
        bool vu = false;
        QString titre;
        QSize dialogue, panel, minimum, maximum;
        QPoint centre, centreEcran;
        QRect ok, annuler;
        int droite = 0, bas = 0;
        bool champsDansLePanel = true;
    } m;
    quandDialogue([&](QDialog* d) {
        auto* dialogue = qobject_cast<TFrmSVolet*>(d);
        if (!dialogue) {
            d->reject();
            return;
        }
        m.vu = true;
        m.titre = d->windowTitle();
        m.dialogue = d->size();
        m.panel = dialogue->Panel()->size();
        m.minimum = d->minimumSize();
        m.maximum = d->maximumSize();
        m.centre = d->frameGeometry().center();
        m.centreEcran = d->screen()->availableGeometry().center();
        // Button rectangles are taken in dialog coordinates, so they can be compared with the
        // dialog's height and width.
        m.ok = QRect(dialogue->BtOK()->mapTo(d, QPoint(0, 0)), dialogue->BtOK()->size());
        m.annuler = QRect(dialogue->BtAnnuler()->mapTo(d, QPoint(0, 0)), dialogue->BtAnnuler()->size());
        // The loop records the rightmost and lowest edges of the three fields in panel
        // coordinates, and checks that each field lies inside the panel and is visible.
        for (int i = 0; i < 3; ++i) {
            QWidget* c = dialogue->Volet().Controleur(i)->Controle();
            const QRect r(c->mapTo(dialogue->Panel(), QPoint(0, 0)), c->size());
            m.droite = std::max(m.droite, r.x() + r.width());
            m.bas = std::max(m.bas, r.y() + r.height());
            m.champsDansLePanel = m.champsDansLePanel && dialogue->Panel()->rect().contains(r) && c->isVisible();
        }
        QTest::mouseClick(dialogue->BtAnnuler(), Qt::LeftButton);
    });
    attributs(hote, liste);

    QVERIFY(m.vu);
    QCOMPARE(m.titre, QStringLiteral("Trois champs"));
    QCOMPARE(m.dialogue.width(), m.panel.width());
    // The 41 extra pixels are the bottom bar that holds OK and Annuler.
    QCOMPARE(m.dialogue.height(), m.panel.height() + 41);
    QVERIFY(m.champsDansLePanel);
    // The panel fits its rows: row border 4, panel border 3.
    QCOMPARE(m.panel.width(), m.droite + 4 + 3);
    // Worked example: if the lowest field ends at y 90, the panel must be 97 pixels high.
    QCOMPARE(m.panel.height(), m.bas + 4 + 3);
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    QCOMPARE(m.minimum, m.maximum);
    // The frame centre may be up to 2 pixels (Manhattan distance) from the centre of the screen's
    // available area.
    QVERIFY2((m.centre - m.centreEcran).manhattanLength() <= 2,
             qPrintable(QStringLiteral("centre (%1, %2), écran (%3, %4)")
                            .arg(m.centre.x())
                            .arg(m.centre.y())
                            .arg(m.centreEcran.x())
                            .arg(m.centreEcran.y())));
    QCOMPARE(m.ok.size(), QSize(75, 25));
    QCOMPARE(m.annuler.size(), QSize(75, 25));
    // OK sits 8 pixels below the top of the bar. With a dialog 141 pixels high, the bar starts at
    // 100 and OK's top is at 108.
    QCOMPARE(m.ok.top(), m.dialogue.height() - 41 + 8);
    QCOMPARE(m.annuler.top(), m.ok.top());
    QVERIFY(m.ok.right() < m.annuler.left());
    // Annuler ends at most 16 pixels from the dialog's right edge.
    QVERIFY(m.dialogue.width() - (m.annuler.right() + 1) <= 16);
    QCOMPARE(messages.liste, QStringList());
}

// Pressing Return in the first field must close the dialog as OK does and write what was typed.
void TestSousVolet::entreeValide()
{
    Messages messages;
    Hote hote(kCarnet, kInterfaceCarnet);
    hote.afficher(QStringLiteral("default"));
    TCtrlListBox* liste = listeDe(*hote.courant, 1);
    QVERIFY(liste);
    widgetDe(liste)->setCurrentRow(0);

    Vu vu;
    quandDialogue([&](QDialog* d) {
        ++vu.fois;
        auto* dialogue = qobject_cast<TFrmSVolet*>(d);
        QLineEdit* edit = dialogue ? champ(dialogue, 0) : nullptr;
        if (!edit) {
            d->reject();
            return;
        }
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("bureau"));
        QTest::keyClick(edit, Qt::Key_Return);
        // qWaitFor polls for up to 1000 ms for the dialog to hide. If it is still visible, the
        // flag is set and the dialog is rejected so attributs can return.
        vu.visibleApresTouche = !QTest::qWaitFor([d] { return !d->isVisible(); }, 1000);
        if (vu.visibleApresTouche)
            d->reject();
    });
    attributs(hote, liste);

    QCOMPARE(vu.fois, 1);
    QVERIFY(!vu.visibleApresTouche);
    // selectAll before typing makes "bureau" replace t11 entirely, not extend it.
    QCOMPARE(types(*hote.DocDonnees(), QStringLiteral("/carnet/contact/tel/@type")),
             QStringList({"bureau", "t12", "t21", "t22"}));
    QCOMPARE(messages.liste, QStringList());
}

// Without the mouse: the first field has the focus once the dialog is up, Tab
// goes through OK and Annuler back to it, the arrows choose a radio item, and
// Space on OK writes.
void TestSousVolet::clavierSeul_data()
{
    QTest::addColumn<QByteArray>("champ");
    QTest::addColumn<QStringList>("parcours");
    QTest::addColumn<QString>("ecrit");
    // In a line field Left does nothing, so the last stop is still Type and t12 is written back
    // unchanged.
    QTest::newRow("ligne") << QByteArray("<EDIT node=\"@type\" label=\"Type\"/>")
                           << QStringList{"Type", "OK", "Annuler", "Type", "Type"} << "t12";
    // The stop is the chosen item, not the first one.
    QTest::newRow("groupe radio") << QByteArray("<RADIOGROUP node=\"@type\" caption=\"Type\" items=\"t11|t12\"/>")
                                  << QStringList{"t12", "OK", "Annuler", "t12", "t11"} << "t11";
}

void TestSousVolet::clavierSeul()
{
    QFETCH(QByteArray, champ);
    QFETCH(QStringList, parcours);
    QFETCH(QString, ecrit);
    Messages messages;
    // The field under test is spliced into the numero sub-panel; the list stays control 1 after
    // the Nom edit.
    Hote hote(kCarnet, "<OMBEL><PANEL name=\"default\" title=\"Carnet\" nodes=\"carnet/contact\">"
                       "<EDIT node=\"nom\" label=\"Nom\"/><LISTBOX node=\"tel\" label=\"Téléphones\" subpanel=\"numero\"/>"
                       "</PANEL><PANEL name=\"numero\" title=\"Numéro\" nodes=\"x\">" +
                           champ + "</PANEL></OMBEL>");
    hote.afficher(QStringLiteral("default"));
    TCtrlListBox* liste = listeDe(*hote.courant, 1);
    QVERIFY(liste);
    widgetDe(liste)->setCurrentRow(1);

    QStringList vus;
    quandDialogue([&](QDialog* d) {
        auto* dialogue = qobject_cast<TFrmSVolet*>(d);
        // Waiting for the window to become active lets initial focus settle before it is read. If
        // the wait fails, the dialog is rejected and parcours will not match.
        if (!dialogue || !QTest::qWaitForWindowActive(d)) {
            d->reject();
            return;
        }
        // Buttons are named by their text, which covers OK, Annuler and radio items. A line edit
        // is named "Type" and anything else "?".
        auto nommer = [](QWidget* w) {
            if (auto* bouton = qobject_cast<QAbstractButton*>(w))
                return bouton->text();
            return qobject_cast<QLineEdit*>(w) ? QStringLiteral("Type") : QStringLiteral("?");
        };
        vus << nommer(QApplication::focusWidget());
        // The loop stops early if focus leaves the application, so keyClick never receives a null
        // widget.
        for (int i = 0; i < 3 && QApplication::focusWidget(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            vus << nommer(QApplication::focusWidget());
        }
        // The arrows choose in a radio group (and do nothing in a line).
        if (QApplication::focusWidget())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        vus << nommer(QApplication::focusWidget());
        // Space on the focused OK button presses it, so the keyboard alone writes the entry.
        QTest::keyClick(dialogue->BtOK(), Qt::Key_Space);
    });
    attributs(hote, liste);

    QCOMPARE(vus, parcours);
    // contact[1]/tel[2] is the entry of row 1 on the first contact.
    QCOMPARE(types(*hote.DocDonnees(), QStringLiteral("/carnet/contact[1]/tel[2]/@type")), QStringList{ecrit});
    QCOMPARE(messages.liste, QStringList());
}

// 0 OK; 1 Annuler; 2 close box; 3 Escape in the field and on the dialog, then
// Annuler.
void TestSousVolet::fermeture_data()
{
    QTest::addColumn<int>("maniere");
    QTest::addColumn<bool>("ecrit");

    QTest::newRow("OK") << 0 << true;
    QTest::newRow("Annuler") << 1 << false;
    QTest::newRow("case de fermeture") << 2 << false;
    QTest::newRow("Échap sans effet") << 3 << false;
}

void TestSousVolet::fermeture()
{
    QFETCH(int, maniere);
    QFETCH(bool, ecrit);

    Messages messages;
    Hote hote(kCarnet, kInterfaceCarnet);
    hote.afficher(QStringLiteral("default"));
    TCtrlListBox* liste = listeDe(*hote.courant, 1);
    QVERIFY(liste);
    widgetDe(liste)->setCurrentRow(1);

    Vu vu;
    quandDialogue([&](QDialog* d) {
        ++vu.fois;
        auto* dialogue = qobject_cast<TFrmSVolet*>(d);
        QLineEdit* edit = dialogue ? champ(dialogue, 0) : nullptr;
        if (!edit) {
            d->reject();
            return;
        }
        // The field is changed before each way of closing, so ecrit shows whether that way wrote
        // it.
        edit->setText(QStringLiteral("modifie"));
        switch (maniere) {
        case 0:
            QTest::mouseClick(dialogue->BtOK(), Qt::LeftButton);
            break;
        case 1:
            QTest::mouseClick(dialogue->BtAnnuler(), Qt::LeftButton);
            break;
        case 2:
            // close() goes through the same path as the window's close box.
            d->close();
            break;
        case 3:
            // Escape is sent to both the field and the dialog. processEvents lets any resulting
            // close happen before visibility is read, and Annuler then closes the dialog so
            // attributs returns.
            QTest::keyClick(edit, Qt::Key_Escape);
            QTest::keyClick(d, Qt::Key_Escape);
            QApplication::processEvents();
            vu.visibleApresTouche = d->isVisible();
            QTest::mouseClick(dialogue->BtAnnuler(), Qt::LeftButton);
            break;
        }
    });
    attributs(hote, liste);

    QCOMPARE(vu.fois, 1);
    if (maniere == 3)
        QVERIFY(vu.visibleApresTouche);
    QCOMPARE(types(*hote.DocDonnees(), QStringLiteral("/carnet/contact/tel/@type")),
             QStringList({"t11", ecrit ? "modifie" : "t12", "t21", "t22"}));
    QCOMPARE(messages.liste, QStringList());
}

// A date that cannot be read: the error is shown, the dialog opens all the
// same with the rows built and the fields read before the date.
void TestSousVolet::erreurALAffichage()
{
    // The date control sits between two edits, so one field is read before the failure and one
    // after it.
    const QByteArray interface = interfaceAvec("<LISTBOX node=\"e\" label=\"Entrées\" subpanel=\"detail\"/>",
                                               "<PANEL name=\"detail\" title=\"Détail\" nodes=\"x\">"
                                               "<EDIT node=\"@type\" label=\"Type\"/>"
                                               "<DATE node=\"@depuis\" label=\"Depuis\"/>"
                                               "<EDIT node=\"@note\" label=\"Note\"/>"
                                               "</PANEL>");
    Messages messages;
    Hote hote("<fiches><fiche><e type=\"bureau\" depuis=\"20041301\" note=\"n\">A</e></fiche></fiches>", interface);
    hote.afficher(QStringLiteral("default"));
    TCtrlListBox* liste = listeDe(*hote.courant, 0);
    QVERIFY(liste);
    widgetDe(liste)->setCurrentRow(0);

    struct {
        bool vu = false;
        QStringList messages;
        QString titre;
        QString type;
        int lignes = 0;
    } m;
    quandDialogue([&](QDialog* d) {
        m.vu = true;
        // The messages are copied inside the callback, which shows the error was reported before
        // the dialog appeared.
        m.messages = messages.liste;
        m.titre = d->windowTitle();
        auto* dialogue = qobject_cast<TFrmSVolet*>(d);
        if (dialogue) {
            // All three rows exist even though reading stopped at the date.
            m.lignes = dialogue->Volet().NbControles();
            if (QLineEdit* edit = champ(dialogue, 0))
                m.type = edit->text();
        }
        d->reject();
    });
    attributs(hote, liste);

    QVERIFY(m.vu);
    QCOMPARE(m.messages, QStringList({"Argument incorrect pour l'encodage de date."}));
    QCOMPARE(m.titre, QStringLiteral("Détail"));
    QCOMPARE(m.lignes, 3);
    // The Type field was read before the date and shows its value.
    QCOMPARE(m.type, QStringLiteral("bureau"));
    // The error is reported once, when the dialog opens.
    QCOMPARE(messages.liste, QStringList({"Argument incorrect pour l'encodage de date."}));
}

// The fields that the failed read did not fill show nothing and OK does not
// write them; the field read before the failure is written as edited.
void TestSousVolet::champsNonChargesNonEcrits()
{
    const QByteArray interface = interfaceAvec("<LISTBOX node=\"e\" label=\"Entrées\" subpanel=\"detail\"/>",
                                               "<PANEL name=\"detail\" title=\"Détail\" nodes=\"x\">"
                                               "<EDIT node=\"@type\" label=\"Type\"/>"
                                               "<DATE node=\"@depuis\" label=\"Depuis\"/>"
                                               "<EDIT node=\"@note\" label=\"Note\"/>"
                                               "</PANEL>");
    Messages messages;
    Hote hote("<fiches><fiche><e type=\"bureau\" depuis=\"2004zz01\" note=\"n\">A</e></fiche></fiches>", interface);
    hote.afficher(QStringLiteral("default"));
    TCtrlListBox* liste = listeDe(*hote.courant, 0);
    QVERIFY(liste);
    widgetDe(liste)->setCurrentRow(0);

    struct {
        bool vu = false;
        QList<bool> actifs;
        QString note;
    } m;
    quandDialogue([&](QDialog* d) {
        m.vu = true;
        auto* dialogue = qobject_cast<TFrmSVolet*>(d);
        if (!dialogue) {
            d->reject();
            return;
        }
        // Records the enabled state of every control in the sub-panel.
        for (int i = 0; i < dialogue->Volet().NbControles(); ++i)
            m.actifs.append(dialogue->Volet().Controleur(i)->Controle()->isEnabled());
        m.note = champ(dialogue, 2) ? champ(dialogue, 2)->text() : QStringLiteral("<absent>");
        if (QLineEdit* type = champ(dialogue, 0))
            type->setText(QStringLiteral("maison"));
        QTest::mouseClick(dialogue->BtOK(), Qt::LeftButton);
    });
    attributs(hote, liste);

    QVERIFY(m.vu);
    QCOMPARE(messages.liste, QStringList({"'zz' n'est pas une valeur entière correcte."}));
    // The date that failed and the Note field after it are disabled; only Type stays editable.
    QCOMPARE(m.actifs, QList<bool>({true, false, false}));
    // Note was never loaded, so it is empty rather than "n".
    QCOMPARE(m.note, QString());
    const dom::Node e = hote.DocDonnees()->selectSingleNode(QStringLiteral("//e"));
    // Only Type is written. depuis and note keep their original text because their controls were
    // not loaded.
    QCOMPARE(e.getNamedItem(QStringLiteral("type")).text(), QStringLiteral("maison"));
    QCOMPARE(e.getNamedItem(QStringLiteral("depuis")).text(), QStringLiteral("2004zz01"));
    QCOMPARE(e.getNamedItem(QStringLiteral("note")).text(), QStringLiteral("n"));
}

void TestSousVolet::erreursDeLaCommande_data()
{
    QTest::addColumn<QByteArray>("listbox");
    QTest::addColumn<int>("ligne");
    QTest::addColumn<QString>("message");  // empty: no message
    QTest::addColumn<bool>("messageExact");

    // Row -1 means no entry is chosen; the command then stops without any message.
    QTest::newRow("volet inconnu") << QByteArray("<LISTBOX node=\"e\" label=\"Entrées\" subpanel=\"absent\"/>") << 0
                                   << "Le volet \"absent\" n'existe pas." << true;
    // Only part of this message is known, so it is matched with contains instead of equality.
    QTest::newRow("sans attribut subpanel") << QByteArray("<LISTBOX node=\"e\" label=\"Entrées\"/>") << 0
                                            << "subpanel" << false;
    QTest::newRow("aucune ligne choisie") << QByteArray("<LISTBOX node=\"e\" label=\"Entrées\" subpanel=\"attrs\"/>")
                                          << -1 << QString() << true;
}

// The command stops before the list is written back and before any dialog.
void TestSousVolet::erreursDeLaCommande()
{
    QFETCH(QByteArray, listbox);
    QFETCH(int, ligne);
    QFETCH(QString, message);
    QFETCH(bool, messageExact);

    Messages messages;
    // The attrs sub-panel exists so that only the list markup decides which error occurs.
    Hote hote("<fiches><fiche><e>A</e><e>B</e></fiche></fiches>",
              interfaceAvec(listbox, "<PANEL name=\"attrs\" title=\"Attributs\" nodes=\"x\">"
                                     "<EDIT node=\"@a\" label=\"A\"/></PANEL>"));
    hote.afficher(QStringLiteral("default"));
    TCtrlListBox* liste = listeDe(*hote.courant, 0);
    QVERIFY(liste);
    // Row 1 is edited in the widget only. The final check expects A and B, proving the command
    // stopped before writing the list back.
    widgetDe(liste)->setText(1, QStringLiteral("changé"));
    widgetDe(liste)->setCurrentRow(ligne);

    // garde counts the dialogs opened while it is alive; none may open here.
    SansDialogue garde;
    attributs(hote, liste);

    QCOMPARE(garde.ouverts, 0);
    // An empty expected message means no message may be shown at all.
    if (message.isEmpty()) {
        QCOMPARE(messages.liste, QStringList());
    } else {
        QCOMPARE(messages.liste.size(), 1);
        if (messageExact)
            QCOMPARE(messages.liste.front(), message);
        else
            QVERIFY2(messages.liste.front().contains(message), qPrintable(messages.liste.front()));
    }
    QCOMPARE(types(*hote.DocDonnees(), QStringLiteral("//e")), QStringList({"A", "B"}));
}

// QTEST_MAIN provides main for this test class. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestSousVolet)
#include "tst_svolet.moc"
