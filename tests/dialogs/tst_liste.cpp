// The list field: editing entries through the text editor, adding, inserting
// and deleting them, their place in a record that holds other children, the
// routing of the shared popup menu, line heights and the Ctrl+A shortcut.

#include "support/banc.h"

#include "dialogs/frmediteur.h"
#include "dialogs/frmsvolet.h"
#include "engine/ctrllistbox.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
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

// One record "fiche" whose only children are the entries "e".
const QByteArray kInterfaceFiche = "<OMBEL>"
                                   "<PANEL name=\"default\" title=\"Fiche\" nodes=\"fiches/fiche\">"
                                   "<LISTBOX node=\"e\" label=\"Entrées\" subpanel=\"attributs\"/>"
                                   "</PANEL>"
                                   "<PANEL name=\"attributs\" title=\"Attributs\" nodes=\"x\">"
                                   "<EDIT node=\"@a\" label=\"A\"/>"
                                   "</PANEL>"
                                   "</OMBEL>";

// Builds the data document for kInterfaceFiche: one record whose children are one <e> per string,
// in order. Each string is HTML-escaped and its newlines are written as the &#10; character
// reference, so ficheAvec({"B & C", "L1\nL2"}) gives "<fiches><fiche><e>B &amp;
// C</e><e>L1&#10;L2</e></fiche></fiches>". An empty list gives a record with no children.
QByteArray ficheAvec(const QStringList& entrees)
{
    QByteArray xml = "<fiches><fiche>";
    for (const QString& entree : entrees)
        xml += "<e>" + entree.toHtmlEscaped().replace(u'\n', QLatin1String("&#10;")).toUtf8() + "</e>";
    return xml + "</fiche></fiches>";
}

// A contact whose telephones sit among other children.
const QByteArray kInterfaceContact = "<OMBEL>"
                                     "<PANEL name=\"default\" title=\"Contact\" nodes=\"carnet/contact\">"
                                     "<EDIT node=\"nom\" label=\"Nom\"/>"
                                     "<LISTBOX node=\"tel\" label=\"Téléphones\"/>"
                                     "<EDIT node=\"naissance\" label=\"Naissance\"/>"
                                     "</PANEL>"
                                     "</OMBEL>";
// The two telephones sit between nom and naissance. The tests can then see where the list writes,
// inserts and removes its nodes among siblings it does not own.
const QByteArray kContact = "<carnet><contact><nom>Dupont</nom><tel>01</tel><tel>02</tel>"
                            "<naissance>19700101</naissance></contact></carnet>";

// Two lists on one record, both with a sub-panel on the attribute "x".
const QByteArray kInterfaceDeuxListes = "<OMBEL>"
                                        "<PANEL name=\"default\" title=\"Deux listes\" nodes=\"r\">"
                                        "<LISTBOX node=\"a\" label=\"Liste a\" subpanel=\"x\"/>"
                                        "<LISTBOX node=\"b\" label=\"Liste b\" subpanel=\"x\"/>"
                                        "</PANEL>"
                                        "<PANEL name=\"x\" title=\"Attribut x\" nodes=\"x\">"
                                        "<EDIT node=\"@x\" label=\"X\"/>"
                                        "</PANEL>"
                                        "</OMBEL>";
// Each entry carries its own x attribute (xa1, xa2, xb1, xb2), so a test can tell which list and
// which entry the sub-panel dialog was opened on.
const QByteArray kDeuxListes = "<r><a x=\"xa1\">a1</a><a x=\"xa2\">a2</a><b x=\"xb1\">b1</b><b x=\"xb2\">b2</b></r>";

// A list of telephones whose sub-panel holds a list of its own (the contact's
// faxes).
const QByteArray kInterfaceImbriquee = "<OMBEL>"
                                       "<PANEL name=\"default\" title=\"Contact\" nodes=\"carnet/contact\">"
                                       "<LISTBOX node=\"tel\" label=\"Téléphones\" subpanel=\"numero\"/>"
                                       "</PANEL>"
                                       "<PANEL name=\"numero\" title=\"Numéro\" nodes=\"x\">"
                                       "<EDIT node=\"@type\" label=\"Type\"/>"
                                       "<LISTBOX node=\"../fax\" label=\"Fax\" height=\"80\" subpanel=\"fax\"/>"
                                       "</PANEL>"
                                       "<PANEL name=\"fax\" title=\"Fax\" nodes=\"x\">"
                                       "<EDIT node=\"@type\" label=\"Type\"/>"
                                       "</PANEL>"
                                       "</OMBEL>";
// The fax entries are siblings of the telephones, and the sub-panel reaches them through the
// relative path ../fax.
const QByteArray kImbriquee = "<carnet><contact><tel type=\"maison\">01</tel><tel type=\"bureau\">02</tel>"
                              "<fax type=\"f\">f1</fax><fax type=\"g\">f2</fax></contact></carnet>";

// Reads the texts the list widget shows, row by row. It reflects the widget, not the document, so
// tests compare it with the rows they expect and use enfants for the entries.
QStringList lignes(const TCtrlListBox* liste)
{
    QStringList textes;
    const ombel::ListeEntrees* w = widgetDe(liste);
    for (int i = 0; i < w->count(); ++i)
        textes.append(w->text(i));
    return textes;
}

// "name:text" for every child node of `parent`, in document order.
QStringList enfants(const dom::Node& parent)
{
    QStringList liste;
    for (dom::Node n = parent.firstChild(); n; n = n.nextSibling())
        liste.append(n.nodeName() + u':' + n.text());
    return liste;
}

// Puts nom and a colon before each text, to match what enfants returns. For example, prefixer("e",
// {"A", ""}) gives {"e:A", "e:"}, where the second is an entry that exists with an empty text.
QStringList prefixer(const QString& nom, const QStringList& textes)
{
    QStringList liste;
    for (const QString& texte : textes)
        liste.append(nom + u':' + texte);
    return liste;
}

// Maps a menu item's caption, as used in the data tables, to the shared menu's action.
// QHash::value returns nullptr for a name not in the table, so data rows use one of these five
// captions.
QAction* commande(const Hote& hote, const QString& nom)
{
    const QHash<QString, QAction*> actions{{QStringLiteral("Modifier"), hote.menu.LbModifier},
                                           {QStringLiteral("Ajouter"), hote.menu.LbAjouter},
                                           {QStringLiteral("Insérer"), hote.menu.LbInserer},
                                           {QStringLiteral("Supprimer"), hote.menu.LbSupprimer},
                                           {QStringLiteral("Attributs..."), hote.menu.LbAttributs}};
    return actions.value(nom);
}

// Opens the shared menu on a list, as its context menu does, and chooses an
// item: the menu closes, then the command runs.
void parMenu(Hote& hote, TCtrlListBox* liste, QAction* action)
{
    // Point (4, 4) of the viewport, mapped to screen coordinates, lies inside the list whatever
    // rows it holds. ouvrirPour ties the menu to this list, as menuDeuxListes checks by opening it
    // on another list first.
    hote.menu.ouvrirPour(liste, widgetDe(liste)->viewport()->mapToGlobal(QPoint(4, 4)));
    // Hiding the menu before the trigger keeps the order described above: the menu is already
    // closed when the command runs.
    hote.menu.hide();
    action->trigger();
}

// Types into the memo in place of its text, line by line.
void taper(QPlainTextEdit* memo, const QString& texte)
{
    // Selecting everything first makes the typed keys replace the memo's text instead of adding to
    // it.
    memo->selectAll();
    // For an empty text, one Backspace removes the selection and leaves the memo empty.
    if (texte.isEmpty()) {
        QTest::keyClick(memo, Qt::Key_Backspace);
        return;
    }
    // Lines are joined by Return key presses rather than an inserted "\n", as a user would type
    // them. "X\n\nY" gives X, Return, Return, Y; an empty piece types nothing and leaves an empty
    // line.
    const QStringList morceaux = texte.split(u'\n');
    for (qsizetype i = 0; i < morceaux.size(); ++i) {
        if (i > 0)
            QTest::keyClick(memo, Qt::Key_Return);
        if (!morceaux[i].isEmpty())
            QTest::keyClicks(memo, morceaux[i]);
    }
}

// What the dialog callbacks saw; checked after the dialog has closed, so that
// a failing check never leaves a modal dialog open.
struct Vu {
    // Number of dialogs the callback handled; tests expect 1, or 0 when no dialog should open.
    int fois = 0;
    // The dialog's class name from its meta-object, so a wrong dialog shows up in a comparison
    // rather than only as a failed cast.
    QString classe;
    // The text the dialog showed before the callback replaced it.
    QString texte;
    // The memo's block count, one per line of the text shown: "L1\nL2" gives 2.
    int blocs = 0;
    // -2 means no list was watched, while -1 would mean the list had no current row when the
    // editor opened.
    int ligneCourante = -2;
};

// On the next modal dialog: the text editor is expected; `saisie` replaces
// its text (a null string leaves it), then OK or Annuler.
void repondreEditeur(Vu& vu, const QString& saisie, bool ok, ombel::ListeEntrees* liste = nullptr)
{
    // The list is held through QPointer, which becomes null if the widget is destroyed before the
    // dialog opens; currentRow is then not read.
    QPointer<ombel::ListeEntrees> surveillee(liste);
    // vu is captured by reference and must outlive the dialog. Callers keep it on the test's stack
    // and read it only after the command that opens the dialog has returned.
    quandDialogue([&vu, saisie, ok, surveillee](QDialog* d) {
        ++vu.fois;
        vu.classe = QString::fromLatin1(d->metaObject()->className());
        auto* editeur = qobject_cast<TFrmEditeur*>(d);
        // Any other dialog is rejected, so the test goes on to fail on vu.classe instead of
        // waiting on a modal dialog.
        if (!editeur) {
            d->reject();
            return;
        }
        vu.texte = editeur->texte();
        vu.blocs = editeur->Memo()->document()->blockCount();
        if (surveillee)
            vu.ligneCourante = surveillee->currentRow();
        // A null saisie keeps the text as shown, which lets a row confirm a text unchanged; an
        // empty but non-null saisie clears it.
        if (!saisie.isNull())
            taper(editeur->Memo(), saisie);
        // The buttons are clicked rather than calling accept() or reject(), so the dialog goes
        // through its own OK and Annuler handling.
        QTest::mouseClick(ok ? editeur->BtOK() : editeur->BtAnnuler(), Qt::LeftButton);
    });
}

// On the next modal dialog: the sub-panel dialog is expected; its first
// one-line field is read into `vu.texte`, replaced by `saisie`, then OK.
void repondreSousVolet(Vu& vu, const QString& saisie)
{
    quandDialogue([&vu, saisie](QDialog* d) {
        ++vu.fois;
        vu.classe = QString::fromLatin1(d->metaObject()->className());
        auto* dialogue = qobject_cast<TFrmSVolet*>(d);
        // The first QLineEdit found in the dialog is taken as its one-line field. The sub-panel
        // this is used with holds a single EDIT, on the attribute x.
        auto* champ = d->findChild<QLineEdit*>();
        if (!dialogue || !champ) {
            d->reject();
            return;
        }
        vu.texte = champ->text();
        champ->setText(saisie);
        QTest::mouseClick(dialogue->BtOK(), Qt::LeftButton);
    });
}


// Shows and activates the host window, then waits until it is active. Tests that send real mouse
// clicks or keys to the window call this first.
void montrer(Hote& hote)
{
    hote.conteneur.show();
    hote.conteneur.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&hote.conteneur));
}

}  // namespace

// Test cases for the list control. Each slot builds its own Hote from a data document and an
// interface, and shows the default panel. It then drives the list through its widget, the shared
// menu or its methods. Finally it checks the rows shown, the record's child nodes and, in most
// cases, the messages raised.
class TestListe : public QObject {
    Q_OBJECT

private slots:
    void lecture();
    void modifier_data();
    void modifier();
    void ajouterInserer_data();
    void ajouterInserer();
    void sansLigneChoisie_data();
    void sansLigneChoisie();
    void clicDroitSansLigneChoisie_data();
    void clicDroitSansLigneChoisie();
    void supprimer_data();
    void supprimer();
    void annulerApresCommandes();
    void doubleClicModifie();
    void attributsConservesALEcriture();
    void enregistrementAutresEnfants_data();
    void enregistrementAutresEnfants();
    void menuDeuxListes_data();
    void menuDeuxListes();
    void clicDroit();
    void clicDroitGardeLaLigneChoisie();
    void menuListeDuSousVolet();
    void hauteurLignes();
    void entreeLongue_data();
    void entreeLongue();
    void ctrlAOuvreLesAttributs();
    void relectureAutreFiche_data();
    void relectureAutreFiche();
    void noeudsLiesApresEcriture();
    void seulesLesLignesChangeesSontEcrites();
    void ligneModifieeResteEnVue_data();
    void ligneModifieeResteEnVue();
};

// Reading alone gives rows with the entries' unescaped texts in document order. No row is current,
// and the selection mode allows one row at a time.
void TestListe::lecture()
{
    Hote hote(ficheAvec({"A", "B & C", "<D>"}), kInterfaceFiche);
    hote.afficher(QStringLiteral("default"));
    TCtrlListBox* liste = listeDe(*hote.courant, 0);
    QVERIFY(liste);
    QCOMPARE(lignes(liste), QStringList({"A", "B & C", "<D>"}));
    QCOMPARE(widgetDe(liste)->currentRow(), -1);
    QCOMPARE(widgetDe(liste)->selectionMode(), QAbstractItemView::SingleSelection);
    // This is the size expected of the widget when the LISTBOX gives no height.
    QCOMPARE(widgetDe(liste)->size(), QSize(200, 250));
}

// Each row edits one line through ModifierLigne. The DOM is checked twice, because the editor's
// result reaches the rows and the entry count at once, while entry texts are written only on
// Valider.
void TestListe::modifier_data()
{
    QTest::addColumn<QStringList>("entrees");
    QTest::addColumn<int>("ligne");
    QTest::addColumn<QString>("saisie");  // null: the text is left as shown
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<int>("lignesMemo");
    QTest::addColumn<QStringList>("lignesAttendues");
    QTest::addColumn<QStringList>("domAvantValider");
    QTest::addColumn<QStringList>("domApresValider");

    const QStringList abc{"A", "B", "C"};
    // Editing B into three lines splits it: rows X, Y and Z replace B. Before Valider, the record
    // already has two new empty entries after B, which keeps its old text; Valider then writes X,
    // Y and Z in order.
    QTest::newRow("B en trois lignes") << abc << 1 << "X\nY\nZ" << true << "B" << 1
                                       << QStringList{"A", "X", "Y", "Z", "C"}
                                       << QStringList{"A", "B", "", "", "C"}
                                       << QStringList{"A", "X", "Y", "Z", "C"};
    // An emptied text removes both the row and its entry at once, before Valider.
    QTest::newRow("texte vidé") << abc << 1 << "" << true << "B" << 1 << QStringList{"A", "C"}
                                << QStringList{"A", "C"} << QStringList{"A", "C"};
    // Annuler leaves rows and entries as they were, even though text was typed.
    QTest::newRow("annulé") << abc << 1 << "X\nY" << false << "B" << 1 << abc << abc << abc;
    QTest::newRow("une ligne") << abc << 0 << "X" << true << "A" << 1 << QStringList{"X", "B", "C"} << abc
                               << QStringList{"X", "B", "C"};
    // Editing the last row appends its new entries at the end of the record.
    QTest::newRow("dernière en deux lignes") << abc << 2 << "Y\nZ" << true << "C" << 1
                                             << QStringList{"A", "B", "Y", "Z"} << QStringList{"A", "B", "C", ""}
                                             << QStringList{"A", "B", "Y", "Z"};
    QTest::newRow("dernière en quatre lignes") << abc << 2 << "Y\nZ\nW\nV" << true << "C" << 1
                                               << QStringList{"A", "B", "Y", "Z", "W", "V"}
                                               << QStringList{"A", "B", "C", "", "", ""}
                                               << QStringList{"A", "B", "Y", "Z", "W", "V"};
    // A trailing newline adds no empty line: "X\n" yields only X.
    QTest::newRow("saut de ligne final") << QStringList{"A", "B"} << 0 << "X\n" << true << "A" << 1
                                         << QStringList{"X", "B"} << QStringList{"A", "B"}
                                         << QStringList{"X", "B"};
    // An empty line in the middle keeps its own row and entry, with an empty text.
    QTest::newRow("ligne vide au milieu") << QStringList{"A"} << 0 << "X\n\nY" << true << "A" << 1
                                          << QStringList{"X", "", "Y"} << QStringList{"A", "", ""}
                                          << QStringList{"X", "", "Y"};
    // The no-break spaces must come back unchanged through the editor and the write-back when the
    // text is confirmed as shown.
    const QString insecables = QStringLiteral("10\u00A0€, « x\u202F»");
    QTest::newRow("espaces insécables, confirmée telle quelle")
        << QStringList{insecables} << 0 << QString() << true << insecables << 1 << QStringList{insecables}
        << QStringList{insecables} << QStringList{insecables};
    // An entry whose text already holds a newline opens as two memo lines. OK without typing still
    // splits it: rows L1 and L2, one new empty entry before Valider, then two written entries.
    QTest::newRow("entrée à saut de ligne") << QStringList{"L1\nL2", "B"} << 0 << QString() << true << "L1\nL2" << 2
                                            << QStringList{"L1", "L2", "B"} << QStringList{"L1\nL2", "", "B"}
                                            << QStringList{"L1", "L2", "B"};
}

void TestListe::modifier()
{
    QFETCH(QStringList, entrees);
    QFETCH(int, ligne);
    QFETCH(QString, saisie);
    QFETCH(bool, ok);
    QFETCH(QString, memo);
    QFETCH(int, lignesMemo);
    QFETCH(QStringList, lignesAttendues);
    QFETCH(QStringList, domAvantValider);
    QFETCH(QStringList, domApresValider);

    Messages messages;
    Hote hote(ficheAvec(entrees), kInterfaceFiche);
    hote.afficher(QStringLiteral("default"));
    TCtrlListBox* liste = listeDe(*hote.courant, 0);
    QVERIFY(liste);
    // The record's node is taken once and read again after Valider, so the same handle shows the
    // entries both before and after the write-back.
    const dom::Node fiche = hote.courant->Noeud();
    // This chooses the row ModifierLigne works on; the method is called directly here, not through
    // the menu.
    widgetDe(liste)->setCurrentRow(ligne);

    Vu vu;
    repondreEditeur(vu, saisie, ok);
    // The answer is registered before ModifierLigne. Its modal dialog runs the callback and
    // returns once OK or Annuler has been clicked.
    liste->ModifierLigne();

    QCOMPARE(vu.fois, 1);
    QCOMPARE(vu.classe, QStringLiteral("ombel::TFrmEditeur"));
    QCOMPARE(vu.texte, memo);
    QCOMPARE(vu.blocs, lignesMemo);
    QCOMPARE(lignes(liste), lignesAttendues);
    QCOMPARE(enfants(fiche), prefixer(QStringLiteral("e"), domAvantValider));

    // Valider writes the line texts into their entries. The final check expects no message from
    // the whole sequence.
    hote.courant->Valider();
    QCOMPARE(enfants(fiche), prefixer(QStringLiteral("e"), domApresValider));
    QCOMPARE(messages.liste, QStringList());
}

// ligne is the row chosen before the command, and ligneEditee is the current row while the editor
// is open, which is where the new row sits.
void TestListe::ajouterInserer_data()
{
    QTest::addColumn<QString>("nomCommande");
    QTest::addColumn<QStringList>("entrees");
    QTest::addColumn<int>("ligne");
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("ligneEditee");
    QTest::addColumn<QStringList>("lignesAttendues");
    QTest::addColumn<QStringList>("domAvantValider");
    QTest::addColumn<QStringList>("domApresValider");

    const QStringList ab{"A", "B"};
    // Ajouter appends after the last row whatever row is chosen, so with row 0 chosen the editor
    // still opens on row 2. Annuler then removes both the new row and its entry.
    QTest::newRow("Ajouter puis Annuler") << "Ajouter" << ab << 0 << "X" << false << 2 << ab << ab << ab;
    // Ajouter needs no chosen row. Its new entry exists, empty, before Valider.
    QTest::newRow("Ajouter puis OK") << "Ajouter" << ab << -1 << "X" << true << 2 << QStringList{"A", "B", "X"}
                                     << QStringList{"A", "B", ""} << QStringList{"A", "B", "X"};
    QTest::newRow("Ajouter à une liste vide") << "Ajouter" << QStringList() << -1 << "X" << true << 0
                                              << QStringList{"X"} << QStringList{""} << QStringList{"X"};
    QTest::newRow("Ajouter deux lignes") << "Ajouter" << QStringList{"A"} << -1 << "X\nY" << true << 1
                                         << QStringList{"A", "X", "Y"} << QStringList{"A", "", ""}
                                         << QStringList{"A", "X", "Y"};
    // An empty text given to a new row removes it, just as for an emptied line.
    QTest::newRow("Ajouter un texte vide") << "Ajouter" << QStringList{"A"} << -1 << "" << true << 1
                                           << QStringList{"A"} << QStringList{"A"} << QStringList{"A"};
    // Insérer puts the new row before the chosen one: with row 0 chosen, the rows become X, A, B.
    QTest::newRow("Insérer en tête") << "Insérer" << ab << 0 << "X" << true << 0 << QStringList{"X", "A", "B"}
                                     << QStringList{"", "A", "B"} << QStringList{"X", "A", "B"};
    QTest::newRow("Insérer puis Annuler") << "Insérer" << QStringList{"A", "B", "C"} << 1 << "X" << false << 1
                                          << QStringList{"A", "B", "C"} << QStringList{"A", "B", "C"}
                                          << QStringList{"A", "B", "C"};
    // Two lines inserted before B take two rows and two entries at that place.
    QTest::newRow("Insérer deux lignes") << "Insérer" << ab << 1 << "X\nY" << true << 1
                                         << QStringList{"A", "X", "Y", "B"} << QStringList{"A", "", "", "B"}
                                         << QStringList{"A", "X", "Y", "B"};
}

void TestListe::ajouterInserer()
{
    QFETCH(QString, nomCommande);
    QFETCH(QStringList, entrees);
    QFETCH(int, ligne);
    QFETCH(QString, saisie);
    QFETCH(bool, ok);
    QFETCH(int, ligneEditee);
    QFETCH(QStringList, lignesAttendues);
    QFETCH(QStringList, domAvantValider);
    QFETCH(QStringList, domApresValider);

    Messages messages;
    Hote hote(ficheAvec(entrees), kInterfaceFiche);
    hote.afficher(QStringLiteral("default"));
    TCtrlListBox* liste = listeDe(*hote.courant, 0);
    QVERIFY(liste);
    const dom::Node fiche = hote.courant->Noeud();
    widgetDe(liste)->setCurrentRow(ligne);

    Vu vu;
    // The list widget is passed so that the callback records its current row while the editor is
    // open.
    repondreEditeur(vu, saisie, ok, widgetDe(liste));
    // The command goes through the menu, as a user would run it, and not through a method call.
    parMenu(hote, liste, commande(hote, nomCommande));

    QCOMPARE(vu.fois, 1);
    QCOMPARE(vu.classe, QStringLiteral("ombel::TFrmEditeur"));
    // The editor opens on the new, empty entry.
    QCOMPARE(vu.texte, QString());
    QCOMPARE(vu.ligneCourante, ligneEditee);
    QCOMPARE(lignes(liste), lignesAttendues);
    QCOMPARE(enfants(fiche), prefixer(QStringLiteral("e"), domAvantValider));

    hote.courant->Valider();
    QCOMPARE(enfants(fiche), prefixer(QStringLiteral("e"), domApresValider));
    QCOMPARE(messages.liste, QStringList());
}

// With no current row, Modifier and Insérer report an index out of range (-1), and Insérer still
// leaves a new empty row and entry at the end. Supprimer and Attributs... do nothing and report
// nothing. attendu serves for both the rows and the entries.
void TestListe::sansLigneChoisie_data()
{
    QTest::addColumn<QString>("nomCommande");
    QTest::addColumn<QStringList>("attendu");  // lines and entries
    QTest::addColumn<QStringList>("message");

    const QStringList hors{"Indice de liste hors limites (-1)"};
    QTest::newRow("Modifier") << "Modifier" << QStringList{"A", "B"} << hors;
    QTest::newRow("Insérer") << "Insérer" << QStringList{"A", "B", ""} << hors;
    QTest::newRow("Supprimer") << "Supprimer" << QStringList{"A", "B"} << QStringList();
    QTest::newRow("Attributs...") << "Attributs..." << QStringList{"A", "B"} << QStringList();
}

void TestListe::sansLigneChoisie()
{
    QFETCH(QString, nomCommande);
    QFETCH(QStringList, attendu);
    QFETCH(QStringList, message);

    Messages messages;
    Hote hote(ficheAvec({"A", "B"}), kInterfaceFiche);
    hote.afficher(QStringLiteral("default"));
    TCtrlListBox* liste = listeDe(*hote.courant, 0);
    QVERIFY(liste);
    ombel::ListeEntrees* w = widgetDe(liste);
    QCOMPARE(w->currentRow(), -1);

    // garde.ouverts is checked to be 0, since none of these commands may open a dialog.
    SansDialogue garde;
    parMenu(hote, liste, commande(hote, nomCommande));

    QCOMPARE(garde.ouverts, 0);
    QCOMPARE(messages.liste, message);
    QCOMPARE(lignes(liste), attendu);
    QCOMPARE(enfants(hote.courant->Noeud()), prefixer(QStringLiteral("e"), attendu));
}

// The user clicks below the lines of a list where no line is chosen: the
// right-click and the menu (which gives the focus back to the list as it
// closes) choose no line, and the commands act as without one.
void TestListe::clicDroitSansLigneChoisie_data()
{
    QTest::addColumn<QString>("nomCommande");  // a menu item, or "double-clic"
    QTest::addColumn<QStringList>("attendu");
    QTest::addColumn<QStringList>("message");

    const QStringList hors{"Indice de liste hors limites (-1)"};
    QTest::newRow("Modifier") << "Modifier" << QStringList{"A", "B"} << hors;
    QTest::newRow("Supprimer") << "Supprimer" << QStringList{"A", "B"} << QStringList();
    QTest::newRow("Attributs...") << "Attributs..." << QStringList{"A", "B"} << QStringList();
    QTest::newRow("double-clic") << "double-clic" << QStringList{"A", "B"} << hors;
}

void TestListe::clicDroitSansLigneChoisie()
{
    QFETCH(QString, nomCommande);
    QFETCH(QStringList, attendu);
    QFETCH(QStringList, message);

    Messages messages;
    Hote hote(ficheAvec({"A", "B"}), kInterfaceFiche);
    hote.afficher(QStringLiteral("default"));
    montrer(hote);
    TCtrlListBox* liste = listeDe(*hote.courant, 0);
    QVERIFY(liste);
    ombel::ListeEntrees* w = widgetDe(liste);
    QVERIFY(w->selectionModel()->selectedIndexes().isEmpty());
    // A point 20 pixels below the bottom of row 1, the last row, lands in the empty part of the
    // viewport, on no row.
    const QPoint sousLesLignes(10, w->visualRowRect(1).bottom() + 20);
    // The same point in the host window's coordinates, for the right-click sent to the window.
    const QPoint dansLaFenetre = w->viewport()->mapTo(&hote.conteneur, sousLesLignes);

    SansDialogue garde;
    if (nomCommande == QLatin1String("double-clic")) {
        // A double-click below the rows acts as Modifier with no row chosen and raises the same
        // message.
        QTest::mouseDClick(w->viewport(), Qt::LeftButton, {}, sousLesLignes);
    } else {
        // The right-click is sent through the window at the point computed above, as a real click
        // would arrive.
        QTest::mouseClick(hote.conteneur.windowHandle(), Qt::RightButton, {}, dansLaFenetre);
        QTRY_VERIFY(hote.menu.isVisible());
        QAction* action = commande(hote, nomCommande);
        // The menu item is clicked at the centre of its geometry in the menu.
        QTest::mouseClick(&hote.menu, Qt::LeftButton, {}, hote.menu.actionGeometry(action).center());
        QTRY_VERIFY(!hote.menu.isVisible());
    }

    QCOMPARE(garde.ouverts, 0);
    QCOMPARE(messages.liste, message);
    QCOMPARE(lignes(liste), attendu);
    QCOMPARE(enfants(hote.courant->Noeud()), prefixer(QStringLiteral("e"), attendu));
    // Neither the click nor the focus that the closing menu gives back may select a row.
    QVERIFY(w->selectionModel()->selectedIndexes().isEmpty());
}

// Deleting the first, a middle, the last and the only entry.
void TestListe::supprimer_data()
{
    QTest::addColumn<QStringList>("entrees");
    QTest::addColumn<int>("ligne");
    QTest::addColumn<QStringList>("attendu");

    QTest::newRow("au milieu") << QStringList{"A", "B", "C"} << 1 << QStringList{"A", "C"};
    QTest::newRow("la première") << QStringList{"A", "B", "C"} << 0 << QStringList{"B", "C"};
    QTest::newRow("la dernière") << QStringList{"A", "B", "C"} << 2 << QStringList{"A", "B"};
    QTest::newRow("la seule") << QStringList{"A"} << 0 << QStringList();
}

void TestListe::supprimer()
{
    QFETCH(QStringList, entrees);
    QFETCH(int, ligne);
    QFETCH(QStringList, attendu);

    Messages messages;
    Hote hote(ficheAvec(entrees), kInterfaceFiche);
    hote.afficher(QStringLiteral("default"));
    TCtrlListBox* liste = listeDe(*hote.courant, 0);
    QVERIFY(liste);
    widgetDe(liste)->setCurrentRow(ligne);

    SansDialogue garde;
    // Supprimer opens no dialog and removes both the chosen row and its entry.
    parMenu(hote, liste, hote.menu.LbSupprimer);

    QCOMPARE(garde.ouverts, 0);
    QCOMPARE(messages.liste, QStringList());
    QCOMPARE(lignes(liste), attendu);
    // The node is gone at once, without Valider.
    QCOMPARE(enfants(hote.courant->Noeud()), prefixer(QStringLiteral("e"), attendu));
}

// The panel's Annuler shows the entries that exist then: created ones come
// back empty, edited texts as they were, removed ones stay removed.
void TestListe::annulerApresCommandes()
{
    Messages messages;
    Hote hote(ficheAvec({"A", "B", "C"}), kInterfaceFiche);
    hote.afficher(QStringLiteral("default"));
    TCtrlListBox* liste = listeDe(*hote.courant, 0);
    QVERIFY(liste);

    // After A is removed, row 0 is B. It is then edited into X and Y, which adds an entry after B.
    widgetDe(liste)->setCurrentRow(0);
    parMenu(hote, liste, hote.menu.LbSupprimer);
    widgetDe(liste)->setCurrentRow(0);
    Vu vu;
    repondreEditeur(vu, QStringLiteral("X\nY"), true);
    parMenu(hote, liste, hote.menu.LbModifier);
    QCOMPARE(vu.fois, 1);
    QCOMPARE(lignes(liste), QStringList({"X", "Y", "C"}));

    // Annuler reloads the rows from the record. B keeps its stored text because Valider never ran,
    // the entry created for Y is empty, A stays removed, and no row is current.
    hote.courant->Annuler();
    QCOMPARE(lignes(liste), QStringList({"B", "", "C"}));
    QCOMPARE(widgetDe(liste)->currentRow(), -1);
    QCOMPARE(enfants(hote.courant->Noeud()), QStringList({"e:B", "e:", "e:C"}));
    QCOMPARE(messages.liste, QStringList());
}

// A double-click on a row opens the editor on that row's text, as Modifier does.
void TestListe::doubleClicModifie()
{
    Messages messages;
    Hote hote(ficheAvec({"A", "B", "C"}), kInterfaceFiche);
    hote.afficher(QStringLiteral("default"));
    montrer(hote);
    TCtrlListBox* liste = listeDe(*hote.courant, 0);
    QVERIFY(liste);
    ombel::ListeEntrees* w = widgetDe(liste);

    Vu vu;
    repondreEditeur(vu, QStringLiteral("X"), true);
    // The centre of visualRowRect(1) hits row B. montrer was called first so the click reaches a
    // shown window.
    QTest::mouseDClick(w->viewport(), Qt::LeftButton, {}, w->visualRowRect(1).center());
    QCOMPARE(vu.fois, 1);
    QCOMPARE(vu.texte, QStringLiteral("B"));
    QCOMPARE(lignes(liste), QStringList({"A", "X", "C"}));
    hote.courant->Valider();
    QCOMPARE(enfants(hote.courant->Noeud()), QStringList({"e:A", "e:X", "e:C"}));
    QCOMPARE(messages.liste, QStringList());
}

// Splitting the first entry keeps its attributes on the entry that keeps the first line. The entry
// created for the second line has none, and the other entries keep theirs.
void TestListe::attributsConservesALEcriture()
{
    Hote hote("<fiches><fiche><e id=\"1\" k=\"x\">A</e><e id=\"2\">B</e></fiche></fiches>", kInterfaceFiche);
    hote.afficher(QStringLiteral("default"));
    TCtrlListBox* liste = listeDe(*hote.courant, 0);
    QVERIFY(liste);
    const dom::Node fiche = hote.courant->Noeud();

    widgetDe(liste)->setCurrentRow(0);
    Vu vu;
    repondreEditeur(vu, QStringLiteral("Z\nW"), true);
    liste->ModifierLigne();
    QCOMPARE(vu.fois, 1);
    hote.courant->Valider();

    QCOMPARE(enfants(fiche), QStringList({"e:Z", "e:W", "e:B"}));
    QCOMPARE(fiche.selectSingleNode(QStringLiteral("e[1]/@id")).text(), QStringLiteral("1"));
    QCOMPARE(fiche.selectSingleNode(QStringLiteral("e[1]/@k")).text(), QStringLiteral("x"));
    // e[2] is the entry created for W.
    QCOMPARE(fiche.selectNodes(QStringLiteral("e[2]/@*")).size(), size_t(0));
    QCOMPARE(fiche.selectSingleNode(QStringLiteral("e[3]/@id")).text(), QStringLiteral("2"));
    // The text replaced the children; there is one text node.
    QCOMPARE(fiche.selectNodes(QStringLiteral("e[1]/node()")).size(), size_t(1));
}

// A record with other children. Modifier, Ajouter, Insérer and Supprimer keep nom first and
// naissance last. A new tel entry goes after the last existing tel, or at the end of the record
// when there is none.
void TestListe::enregistrementAutresEnfants_data()
{
    QTest::addColumn<QByteArray>("donnees");
    QTest::addColumn<QString>("nomCommande");
    QTest::addColumn<int>("ligne");
    QTest::addColumn<QString>("saisie");  // null: Annuler
    QTest::addColumn<QStringList>("attendu");

    const QString nom = QStringLiteral("nom:Dupont");
    const QString naissance = QStringLiteral("naissance:19700101");
    QTest::newRow("Modifier la seconde") << kContact << "Modifier" << 1 << "09"
                                         << QStringList{nom, "tel:01", "tel:09", naissance};
    QTest::newRow("Modifier la première en deux lignes")
        << kContact << "Modifier" << 0 << "00\n01" << QStringList{nom, "tel:00", "tel:01", "tel:02", naissance};
    QTest::newRow("Modifier la dernière en deux lignes")
        << kContact << "Modifier" << 1 << "02\n03" << QStringList{nom, "tel:01", "tel:02", "tel:03", naissance};
    // Emptying a telephone removes only its entry.
    QTest::newRow("Vider la première") << kContact << "Modifier" << 0 << "" << QStringList{nom, "tel:02", naissance};
    QTest::newRow("Ajouter") << kContact << "Ajouter" << -1 << "03"
                             << QStringList{nom, "tel:01", "tel:02", "tel:03", naissance};
    QTest::newRow("Ajouter puis Annuler") << kContact << "Ajouter" << -1 << QString()
                                          << QStringList{nom, "tel:01", "tel:02", naissance};
    QTest::newRow("Insérer en tête") << kContact << "Insérer" << 0 << "00"
                                     << QStringList{nom, "tel:00", "tel:01", "tel:02", naissance};
    QTest::newRow("Insérer avant la seconde") << kContact << "Insérer" << 1 << "05"
                                              << QStringList{nom, "tel:01", "tel:05", "tel:02", naissance};
    QTest::newRow("Supprimer la première") << kContact << "Supprimer" << 0 << QString()
                                           << QStringList{nom, "tel:02", naissance};
    QTest::newRow("Supprimer la seconde") << kContact << "Supprimer" << 1 << QString()
                                          << QStringList{nom, "tel:01", naissance};
    // With no tel at all, the new entry goes after naissance, at the end of the record.
    QTest::newRow("Ajouter sans téléphone")
        << QByteArray("<carnet><contact><nom>Dupont</nom><naissance>19700101</naissance></contact></carnet>")
        << "Ajouter" << -1 << "03" << QStringList{nom, naissance, "tel:03"};
}

void TestListe::enregistrementAutresEnfants()
{
    QFETCH(QByteArray, donnees);
    QFETCH(QString, nomCommande);
    QFETCH(int, ligne);
    QFETCH(QString, saisie);
    QFETCH(QStringList, attendu);

    Messages messages;
    Hote hote(donnees, kInterfaceContact);
    hote.afficher(QStringLiteral("default"));
    TCtrlListBox* liste = listeDe(*hote.courant, 1);
    QVERIFY(liste);
    const dom::Node contact = hote.courant->Noeud();
    widgetDe(liste)->setCurrentRow(ligne);

    Vu vu;
    // Supprimer opens no editor. Every other command opens the editor, answered with OK and
    // saisie, or with Annuler when saisie is null.
    const bool editeur = nomCommande != QLatin1String("Supprimer");
    if (editeur)
        repondreEditeur(vu, saisie, !saisie.isNull());
    SansDialogue garde;
    parMenu(hote, liste, commande(hote, nomCommande));
    QCOMPARE(vu.fois, editeur ? 1 : 0);
    QCOMPARE(garde.ouverts, 0);

    hote.courant->Valider();
    QCOMPARE(enfants(contact), attendu);
    // The telephone texts, taken from attendu, are what the list must show after Valider.
    QStringList telephones;
    for (const QString& enfant : attendu)
        if (enfant.startsWith(QLatin1String("tel:")))
            telephones.append(enfant.mid(4));
    QCOMPARE(lignes(liste), telephones);
    QCOMPARE(messages.liste, QStringList());
}

// Two lists share one menu, and each row runs a command on b and then on a. apres gives the rows
// expected afterwards, with "@" standing for the list's node name, so {"N", "@2"} becomes {"N",
// "b2"} for b.
void TestListe::menuDeuxListes_data()
{
    QTest::addColumn<QString>("nomCommande");
    QTest::addColumn<QStringList>("apres");  // "@": the list's node name
    QTest::addColumn<bool>("attribut");      // the first entry's x becomes "N"

    QTest::newRow("Modifier") << "Modifier" << QStringList{"N", "@2"} << false;
    QTest::newRow("Ajouter") << "Ajouter" << QStringList{"@1", "@2", "N"} << false;
    QTest::newRow("Insérer") << "Insérer" << QStringList{"N", "@1", "@2"} << false;
    QTest::newRow("Supprimer") << "Supprimer" << QStringList{"@2"} << false;
    // Attributs... leaves the rows alone and sets the chosen entry's x to N through the sub-panel
    // dialog.
    QTest::newRow("Attributs...") << "Attributs..." << QStringList{"@1", "@2"} << true;
}

void TestListe::menuDeuxListes()
{
    QFETCH(QString, nomCommande);
    QFETCH(QStringList, apres);
    QFETCH(bool, attribut);

    // Turns the template into the rows expected for list a or list b.
    const auto attendu = [&apres](const char* nom) {
        QStringList textes;
        for (const QString& modele : apres)
            textes.append(QString(modele).replace(u'@', QLatin1String(nom)));
        return textes;
    };
    // Registers the dialog answer the command needs: the sub-panel for Attributs..., nothing for
    // Supprimer, and the editor for the rest.
    const auto agir = [&](Vu& vu) {
        if (nomCommande == QLatin1String("Attributs..."))
            repondreSousVolet(vu, QStringLiteral("N"));
        else if (nomCommande != QLatin1String("Supprimer"))
            repondreEditeur(vu, QStringLiteral("N"), true);
    };

    Messages messages;
    Hote hote(kDeuxListes, kInterfaceDeuxListes);
    hote.afficher(QStringLiteral("default"));
    TCtrlListBox* listeA = listeDe(*hote.courant, 0);
    TCtrlListBox* listeB = listeDe(*hote.courant, 1);
    QVERIFY(listeA && listeB);
    const dom::Node r = hote.courant->Noeud();
    // a1 and b1 are kept as node handles so that their attributes can be read after the commands,
    // whatever the rows then show.
    const dom::Node a1 = r.firstChild();
    const dom::Node b1 = r.selectSingleNode(QStringLiteral("b"));
    widgetDe(listeA)->setCurrentRow(0);
    widgetDe(listeB)->setCurrentRow(0);

    // Opened on a, then on b: the command acts on b.
    hote.menu.ouvrirPour(listeA, widgetDe(listeA)->viewport()->mapToGlobal(QPoint(4, 4)));
    hote.menu.hide();
    Vu vuB;
    agir(vuB);
    parMenu(hote, listeB, commande(hote, nomCommande));
    QCOMPARE(lignes(listeA), QStringList({"a1", "a2"}));
    QCOMPARE(lignes(listeB), attendu("b"));
    QCOMPARE(a1.getNamedItem(QStringLiteral("x")).text(), QStringLiteral("xa1"));
    QCOMPARE(b1.getNamedItem(QStringLiteral("x")).text(), QString::fromLatin1(attribut ? "N" : "xb1"));

    // Opened on a again: the command acts on a.
    widgetDe(listeA)->setCurrentRow(0);
    Vu vuA;
    agir(vuA);
    parMenu(hote, listeA, commande(hote, nomCommande));
    QCOMPARE(lignes(listeA), attendu("a"));
    QCOMPARE(lignes(listeB), attendu("b"));
    QCOMPARE(a1.getNamedItem(QStringLiteral("x")).text(), QString::fromLatin1(attribut ? "N" : "xa1"));

    if (attribut) {
        // The dialog showed the chosen entry's own attribute each time.
        QCOMPARE(vuB.texte, QStringLiteral("xb1"));
        QCOMPARE(vuA.texte, QStringLiteral("xa1"));
    }
    // After Valider, the a entries come first and the b entries after them, each in its own list's
    // order.
    hote.courant->Valider();
    QCOMPARE(enfants(r), prefixer(QStringLiteral("a"), attendu("a")) + prefixer(QStringLiteral("b"), attendu("b")));
    QCOMPARE(messages.liste, QStringList());
}

// A right-click on a list box opens the shared menu for that list; a click on
// an item runs its command there.
void TestListe::clicDroit()
{
    Messages messages;
    Hote hote(kDeuxListes, kInterfaceDeuxListes);
    hote.afficher(QStringLiteral("default"));
    montrer(hote);
    TCtrlListBox* listeA = listeDe(*hote.courant, 0);
    TCtrlListBox* listeB = listeDe(*hote.courant, 1);
    QVERIFY(listeA && listeB);
    // Row 1 is chosen in both lists, and only b's must change.
    widgetDe(listeA)->setCurrentRow(1);
    widgetDe(listeB)->setCurrentRow(1);

    ombel::ListeEntrees* w = widgetDe(listeB);
    const QPoint surLigne = w->visualRowRect(1).center();
    QWindow* fenetre = hote.conteneur.windowHandle();
    QVERIFY(fenetre);
    // The right-click hits row 1 of b and is sent through the window as a real click.
    QTest::mouseClick(fenetre, Qt::RightButton, {}, w->viewport()->mapTo(&hote.conteneur, surLigne));
    QTRY_VERIFY(hote.menu.isVisible());
    QCOMPARE(hote.menu.source(), listeB);
    // Modifier is the menu's default action.
    QVERIFY(hote.menu.defaultAction() == hote.menu.LbModifier);

    SansDialogue garde;
    // Supprimer acts on b's chosen row, b2, while a keeps its rows and entries.
    QTest::mouseClick(&hote.menu, Qt::LeftButton, {}, hote.menu.actionGeometry(hote.menu.LbSupprimer).center());
    QTRY_VERIFY(!hote.menu.isVisible());
    QCOMPARE(garde.ouverts, 0);
    QCOMPARE(lignes(listeB), QStringList({"b1"}));
    QCOMPARE(lignes(listeA), QStringList({"a1", "a2"}));
    QCOMPARE(enfants(hote.courant->Noeud()), QStringList({"a:a1", "a:a2", "b:b1"}));
    QCOMPARE(messages.liste, QStringList());
}

// The menu works on the chosen line, whatever line the right-click hit.
void TestListe::clicDroitGardeLaLigneChoisie()
{
    Messages messages;
    Hote hote(ficheAvec({"A", "B", "C"}), kInterfaceFiche);
    hote.afficher(QStringLiteral("default"));
    montrer(hote);
    TCtrlListBox* liste = listeDe(*hote.courant, 0);
    QVERIFY(liste);
    ombel::ListeEntrees* w = widgetDe(liste);
    // Row 0, A, is chosen; the right-click then lands on C.
    w->setCurrentRow(0);

    const QPoint surC = w->visualRowRect(2).center();
    QTest::mouseClick(hote.conteneur.windowHandle(), Qt::RightButton, {}, w->viewport()->mapTo(&hote.conteneur, surC));
    QTRY_VERIFY(hote.menu.isVisible());
    // The current row is read while the menu is open, to show that the right-click did not move
    // it.
    const int choisieAvecLeMenu = w->currentRow();

    SansDialogue garde;
    QTest::mouseClick(&hote.menu, Qt::LeftButton, {}, hote.menu.actionGeometry(hote.menu.LbSupprimer).center());
    QTRY_VERIFY(!hote.menu.isVisible());
    QCOMPARE(lignes(liste), QStringList({"B", "C"}));
    QCOMPARE(enfants(hote.courant->Noeud()), QStringList({"e:B", "e:C"}));
    QCOMPARE(choisieAvecLeMenu, 0);
    QCOMPARE(messages.liste, QStringList());
}

// A list inside the sub-panel dialog gets the menu's commands while the dialog
// is open; once it is closed, the menu acts on the main window's list again.
void TestListe::menuListeDuSousVolet()
{
    Messages messages;
    Hote hote(kImbriquee, kInterfaceImbriquee);
    hote.afficher(QStringLiteral("default"));
    TCtrlListBox* principale = listeDe(*hote.courant, 0);
    QVERIFY(principale);
    const dom::Node contact = hote.courant->Noeud();
    widgetDe(principale)->setCurrentRow(0);

    struct {
        bool ouvert = false;
        bool listeTrouvee = false;
        QStringList faxAvant;
        QStringList faxApres;
        QStringList principaleApres;
        bool sourceDuMenu = false;
        int editeurs = 0;
    } vu;
    // Everything here runs inside the sub-panel dialog opened by Attributs.... The fax list there
    // is edited and shortened through the shared menu, and the results are kept in vu for checks
    // made after the dialog has closed.
    quandDialogue([&](QDialog* d) {
        vu.ouvert = true;
        auto* dialogue = qobject_cast<TFrmSVolet*>(d);
        // The fax list is looked up in the dialog's Volet(). If it is missing, the dialog is
        // rejected, so the test fails on vu.listeTrouvee instead of hanging.
        TCtrlListBox* fax = dialogue ? listeDe(dialogue->Volet(), 1) : nullptr;
        if (!fax) {
            d->reject();
            return;
        }
        vu.listeTrouvee = true;
        vu.faxAvant = lignes(fax);
        // Row 1 (f2) is edited into f9 by Modifier, then row 0 (f1) is removed by Supprimer, which
        // leaves f9.
        widgetDe(fax)->setCurrentRow(1);
        Vu editeur;
        // This answer is nested: the editor opens as a modal dialog over the sub-panel dialog.
        repondreEditeur(editeur, QStringLiteral("f9"), true);
        parMenu(hote, fax, hote.menu.LbModifier);
        vu.editeurs = editeur.fois;
        // The menu's source is read after the command and must be the fax list while the dialog is
        // open.
        vu.sourceDuMenu = hote.menu.source() == fax;
        widgetDe(fax)->setCurrentRow(0);
        parMenu(hote, fax, hote.menu.LbSupprimer);
        vu.faxApres = lignes(fax);
        // The main list must not change while the dialog's list receives the commands.
        vu.principaleApres = lignes(principale);
        QTest::mouseClick(dialogue->BtOK(), Qt::LeftButton);
    });
    // Attributs... on telephone 01 opens the sub-panel dialog, where the callback above runs.
    parMenu(hote, principale, hote.menu.LbAttributs);

    QVERIFY(vu.ouvert);
    QVERIFY(vu.listeTrouvee);
    QCOMPARE(vu.faxAvant, QStringList({"f1", "f2"}));
    QCOMPARE(vu.editeurs, 1);
    QVERIFY(vu.sourceDuMenu);
    QCOMPARE(vu.faxApres, QStringList({"f9"}));
    QCOMPARE(vu.principaleApres, QStringList({"01", "02"}));
    // The dialog's list is gone with the dialog; the menu does not keep it.
    QCOMPARE(hote.menu.source(), nullptr);
    // The fax entries are written into the record: f1 is gone and f2 is now f9.
    QCOMPARE(enfants(contact), QStringList({"tel:01", "tel:02", "fax:f9"}));

    // After the dialog closes, Supprimer on row 1 of the main list removes 02, which shows the
    // menu is aimed at that list again.
    widgetDe(principale)->setCurrentRow(1);
    SansDialogue garde;
    parMenu(hote, principale, hote.menu.LbSupprimer);
    QCOMPARE(garde.ouverts, 0);
    QCOMPARE(lignes(principale), QStringList({"01"}));
    QCOMPARE(enfants(contact), QStringList({"tel:01", "fax:f9"}));
    QCOMPARE(messages.liste, QStringList());
}

// Each row is as tall as its text wrapped at the list's width less 20 pixels, with & taken
// literally and newlines honoured. The heights follow a change of width.
void TestListe::hauteurLignes()
{
    const QString mot = QStringLiteral("mot");
    const QString esperluettes = QStringLiteral("&& ").repeated(40);
    Hote hote(ficheAvec({"", mot, "texte provisoire", esperluettes, "un\ndeux"}), kInterfaceFiche);
    hote.afficher(QStringLiteral("default"));
    TCtrlListBox* liste = listeDe(*hote.courant, 0);
    QVERIFY(liste);
    ombel::ListeEntrees* w = widgetDe(liste);
    const QFontMetrics fm(w->font());
    // Height of texte word-wrapped at largeur pixels in the list's font; drapeaux adds flags such
    // as Qt::TextShowMnemonic.
    const auto mesure = [&fm](int largeur, const QString& texte, int drapeaux = 0) {
        return fm.boundingRect(QRect(0, 0, largeur, 100000), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | drapeaux,
                               texte)
            .height();
    };

    // A text whose wrapping differs between the list's width and 20 pixels less.
    const int largeur = w->width();
    QString long_;
    // Tries "mot", "mot mot", and so on up to 299 words, keeping the first text whose wrapped
    // height differs between the two widths. The check on row 2 then fails if the list wraps at
    // its full width.
    for (int n = 1; n < 300 && long_.isEmpty(); ++n) {
        const QString essai = QStringLiteral("mot ").repeated(n).trimmed();
        if (mesure(largeur - 20, essai) != mesure(largeur, essai))
            long_ = essai;
    }
    QVERIFY(!long_.isEmpty());
    w->setText(2, long_);

    // Row 1 holds one word. Row 0 is empty and has the same height, so an empty entry does not
    // collapse.
    const int uneLigne = liste->MesurerLigne(1);
    QCOMPARE(uneLigne, mesure(largeur - 20, mot));
    QCOMPARE(liste->MesurerLigne(0), uneLigne);
    QCOMPARE(liste->MesurerLigne(2), mesure(largeur - 20, long_));
    QVERIFY(liste->MesurerLigne(2) > uneLigne);
    // "&" is a character like any other, not a mnemonic marker.
    QVERIFY(mesure(largeur - 20, esperluettes) != mesure(largeur - 20, esperluettes, Qt::TextShowMnemonic));
    QCOMPARE(liste->MesurerLigne(3), mesure(largeur - 20, esperluettes));
    QCOMPARE(liste->MesurerLigne(4), mesure(largeur - 20, QStringLiteral("un\ndeux")));
    QVERIFY(liste->MesurerLigne(4) > uneLigne);

    // Each laid-out row has the height MesurerLigne gives for it.
    for (int i = 0; i < w->count(); ++i)
        QCOMPARE(w->visualRowRect(i).height(), liste->MesurerLigne(i));

    // Wider, the long entry needs fewer lines.
    w->resize(largeur + 300, w->height());
    QCOMPARE(liste->MesurerLigne(2), mesure(largeur + 280, long_));
    QVERIFY(liste->MesurerLigne(2) < mesure(largeur - 20, long_));
    // QTRY_COMPARE waits until the view shows the new height.
    QTRY_COMPARE(w->visualRowRect(2).height(), liste->MesurerLigne(2));
}

// The widget shows at most 4000 UTF-16 units of an entry, followed by an ellipsis, while the entry
// keeps its whole text.
void TestListe::entreeLongue_data()
{
    QTest::addColumn<QString>("entree");
    QTest::addColumn<QString>("montre");

    const QString mots = QStringLiteral("mot court ").repeated(20000);
    const QString sansEspace = QStringLiteral("abcdefgh").repeated(25000);
    const QString ellipse(QChar(0x2026));
    // Exactly 4000 units are shown whole; one more unit and the row is cut with an ellipsis.
    QTest::newRow("4 000 caractères, entière") << mots.left(4000) << mots.left(4000);
    QTest::newRow("4 001 caractères, le début") << mots.left(4001) << mots.left(4000) + ellipse;
    QTest::newRow("200 Ko de mots") << mots << mots.left(4000) + ellipse;
    QTest::newRow("200 Ko sans espace") << sansEspace << sansEspace.left(4000) + ellipse;
    const QString emojis = QStringLiteral("a") + QStringLiteral("😀").repeated(3000);
    // "a" is followed by 3000 emoji, each a surrogate pair at units 1-2, 3-4 and so on. Unit 3999
    // is therefore the high half of the 2000th emoji, and the cut drops that half, showing 3999
    // units.
    QTest::newRow("paire de substitution à la coupure") << emojis << emojis.left(3999) + ellipse;
}

// A long entry is shown by its start, at the height of what is shown, and
// stays whole: in the line, in the editor, in the document.
void TestListe::entreeLongue()
{
    QFETCH(QString, entree);
    QFETCH(QString, montre);

    Messages messages;
    // The second, short entry gives a row that later receives the long text.
    Hote hote(ficheAvec({entree, QStringLiteral("court")}), kInterfaceFiche);
    hote.conteneur.show();
    hote.afficher(QStringLiteral("default"));
    TCtrlListBox* liste = listeDe(*hote.courant, 0);
    QVERIFY(liste);
    ombel::ListeEntrees* w = widgetDe(liste);
    // text() returns the whole entry, not the cut text shown.
    QCOMPARE(lignes(liste), QStringList({entree, QStringLiteral("court")}));

    const QFontMetrics fm(w->font());
    // The row's height is that of the cut text wrapped at width - 20, not that of the whole entry.
    const int hauteur = liste->MesurerLigne(0);
    QCOMPARE(hauteur,
             fm.boundingRect(QRect(0, 0, w->width() - 20, 1 << 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, montre)
                 .height());
    QTRY_COMPARE(w->visualRowRect(0).height(), hauteur);

    // The document is serialized before any Valider. Neither Valider nor the editor, confirmed
    // unchanged, may change it, so the cut display never reaches the data.
    const QByteArray avant = hote.DocDonnees()->serialiser();
    hote.courant->Valider();
    QCOMPARE(hote.DocDonnees()->serialiser(), avant);
    w->setCurrentRow(0);
    Vu vu;
    // A null saisie confirms the editor's text unchanged.
    repondreEditeur(vu, QString(), true);
    liste->ModifierLigne();
    QCOMPARE(vu.texte, entree);
    hote.courant->Valider();
    QCOMPARE(hote.DocDonnees()->serialiser(), avant);
    QCOMPARE(messages.liste, QStringList());

    // A line the user gives that text is shown the same way.
    w->setText(1, entree);
    QCOMPARE(liste->MesurerLigne(1), hauteur);
    QCOMPARE(w->text(1), entree);
}

// Ctrl+A on the list that has the focus opens the sub-panel on its chosen
// entry.
void TestListe::ctrlAOuvreLesAttributs()
{
    Messages messages;
    Hote hote(kDeuxListes, kInterfaceDeuxListes);
    hote.afficher(QStringLiteral("default"));
    montrer(hote);
    TCtrlListBox* listeA = listeDe(*hote.courant, 0);
    TCtrlListBox* listeB = listeDe(*hote.courant, 1);
    QVERIFY(listeA && listeB);
    // a has row 0 chosen and b has row 1. Only b, which has the focus, must react.
    widgetDe(listeA)->setCurrentRow(0);
    widgetDe(listeB)->setCurrentRow(1);
    widgetDe(listeB)->setFocus();
    QTRY_VERIFY(widgetDe(listeB)->hasFocus());

    Vu vu;
    repondreSousVolet(vu, QStringLiteral("N"));
    // The shortcut goes to b's widget. The sub-panel dialog reads xb2 and replaces it with N.
    QTest::keyClick(widgetDe(listeB), Qt::Key_A, Qt::ControlModifier);
    QTRY_COMPARE(vu.fois, 1);
    QCOMPARE(vu.classe, QStringLiteral("ombel::TFrmSVolet"));
    QCOMPARE(vu.texte, QStringLiteral("xb2"));
    const dom::Node r = hote.courant->Noeud();
    QCOMPARE(r.selectSingleNode(QStringLiteral("b[2]/@x")).text(), QStringLiteral("N"));
    QCOMPARE(r.selectSingleNode(QStringLiteral("a[1]/@x")).text(), QStringLiteral("xa1"));
    QCOMPARE(messages.liste, QStringList());
}

// Pairs of records where the second has fewer, as many, more or no entries than the first, and the
// reverse.
void TestListe::relectureAutreFiche_data()
{
    QTest::addColumn<QStringList>("premiere");
    QTest::addColumn<QStringList>("seconde");

    QTest::newRow("moins d'entrées") << QStringList{"A", "B", "C"} << QStringList{"x"};
    QTest::newRow("autant") << QStringList{"A", "B"} << QStringList{"x", "y"};
    QTest::newRow("plus") << QStringList{"A"} << QStringList{"x", "y", "z"};
    QTest::newRow("aucune") << QStringList{"A", "B"} << QStringList{};
    QTest::newRow("depuis aucune") << QStringList{} << QStringList{"x", "y"};
    // 60 entries is more than the 20 above which the test scrolls the first list to its end.
    QStringList longue, autreLongue;
    for (int i = 0; i < 60; ++i) {
        longue << QStringLiteral("entrée %1").arg(i);
        autreLongue << QStringLiteral("autre %1").arg(i);
    }
    QTest::newRow("longues, la première vue à sa fin") << longue << autreLongue;
}

// Moving to another record shows exactly its entries, none of them chosen,
// the list at its top, whatever the previous record showed.
void TestListe::relectureAutreFiche()
{
    QFETCH(QStringList, premiere);
    QFETCH(QStringList, seconde);

    // Joins two records into one document. Dropping "</fiches>" from the first and "<fiches>" from
    // the second gives "<fiches><fiche>...</fiche><fiche>...</fiche></fiches>".
    QByteArray xml = ficheAvec(premiere);
    xml.chop(int(qstrlen("</fiches>")));
    xml += ficheAvec(seconde).mid(int(qstrlen("<fiches>")));
    Hote hote(xml, kInterfaceFiche);
    hote.conteneur.show();
    hote.afficher(QStringLiteral("default"));
    TCtrlListBox* liste = listeDe(*hote.courant, 0);
    QVERIFY(liste);
    QCOMPARE(lignes(liste), premiere);
    ombel::ListeEntrees* w = widgetDe(liste);
    // The last row is chosen, and a long list scrolled to its end, so that any leftover choice or
    // scroll position would show on the second record.
    if (!premiere.isEmpty())
        w->setCurrentRow(int(premiere.size()) - 1);
    if (premiere.size() > 20) {
        QTRY_VERIFY(w->verticalScrollBar()->maximum() > 0);
        w->verticalScrollBar()->setValue(w->verticalScrollBar()->maximum());
    }

    // Suivant moves to the next record, and the same list object now shows it.
    hote.courant->Suivant();
    QCOMPARE(lignes(liste), seconde);
    QCOMPARE(w->currentRow(), -1);
    QVERIFY(w->selectionModel()->selectedIndexes().isEmpty());
    // Pending events run before the scroll bar is checked.
    QApplication::processEvents();
    // For a long second record, this waits until a scroll range exists, so a value of 0 means the
    // view is at its top and not merely unscrollable.
    QTRY_VERIFY(seconde.size() < 20 || w->verticalScrollBar()->maximum() > 0);
    QCOMPARE(w->verticalScrollBar()->value(), 0);
    // Each line writes into its own entry of the record now shown.
    if (!seconde.isEmpty()) {
        // The first row's new text must land in the second record's first entry.
        widgetDe(liste)->setText(0, QStringLiteral("neuf"));
        hote.courant->Valider();
        QCOMPARE(hote.courant->Noeud().firstChild().text(), QStringLiteral("neuf"));
        // The previous sibling is the first record, which must still hold all its entries.
        QCOMPARE(hote.courant->Noeud().previousSibling().selectNodes(QStringLiteral("e")).size(),
                 size_t(premiere.size()));
    }
}

// After a write-back the bound nodes are those the path selects then: a line
// written so that its entry no longer matches leaves them.
void TestListe::noeudsLiesApresEcriture()
{
    // The path binds only the entries whose text is not x.
    const QByteArray interface = "<OMBEL><PANEL name=\"default\" title=\"Fiche\" nodes=\"fiches/fiche\">"
                                 "<LISTBOX node=\"e[. != 'x']\" label=\"Entrées\"/></PANEL></OMBEL>";
    Hote hote(ficheAvec({"A", "B", "C"}), interface);
    hote.afficher(QStringLiteral("default"));
    TCtrlListBox* liste = listeDe(*hote.courant, 0);
    QVERIFY(liste);
    QCOMPARE(liste->NoeudsLies().size(), size_t(3));

    widgetDe(liste)->setText(1, QStringLiteral("x"));
    hote.courant->Valider();
    const dom::NodeList lies = liste->NoeudsLies();
    QCOMPARE(lies.size(), size_t(2));
    QCOMPARE(lies[0].text(), QStringLiteral("A"));
    QCOMPARE(lies[1].text(), QStringLiteral("C"));
    QCOMPARE(lignes(liste), QStringList({"A", "x", "C"}));
}

// An entry changed meanwhile through the tree (another field bound to it, a
// sub-panel) keeps its text when the user left its line alone; the line the
// user changed is written, and a list nobody touched writes nothing.
void TestListe::seulesLesLignesChangeesSontEcrites()
{
    Hote hote(ficheAvec({"A", "B", "C"}), kInterfaceFiche);
    hote.afficher(QStringLiteral("default"));
    TCtrlListBox* liste = listeDe(*hote.courant, 0);
    QVERIFY(liste);
    const dom::Node fiche = hote.courant->Noeud();
    // The document's version is read before a Valider with no change. It must not move, which
    // shows nothing was written.
    const quint64 version = hote.DocDonnees()->version();
    hote.courant->Valider();
    QCOMPARE(hote.DocDonnees()->version(), version);

    // Entry A is changed directly in the tree, not through the list.
    fiche.firstChild().setText(QStringLiteral("par ailleurs"));
    ombel::ListeEntrees* w = widgetDe(liste);
    // Only row 2 is changed by the user. Valider writes it and leaves entry A as the tree now
    // holds it.
    w->setText(2, QStringLiteral("changée"));
    hote.courant->Valider();
    QCOMPARE(enfants(fiche), prefixer(QStringLiteral("e"), {"par ailleurs", "B", "changée"}));
    // A line the user did not change shows its entry as it now is.
    QCOMPARE(lignes(liste), QStringList({"par ailleurs", "B", "changée"}));
}

// QTEST_MAIN provides main(), which creates the application and runs each private slot of
// TestListe.
QTEST_MAIN(TestListe)
#include "tst_liste.moc"

void TestListe::ligneModifieeResteEnVue_data()
{
    QTest::addColumn<int>("ligne");
    QTest::addColumn<QString>("saisie");

    // Rows near the end, in the middle and at the start of a 3000-entry list, edited into one to
    // three lines.
    QTest::newRow("dernière, en trois lignes") << 2999 << "X\nY\nZ";
    QTest::newRow("au milieu, en deux lignes") << 2000 << "X\nY";
    QTest::newRow("première, en deux lignes") << 0 << "X\nY";
    QTest::newRow("dernière, une ligne") << 2999 << "X";
}

// Lines added to a long list are laid out again a batch at a time: the line
// the user edited, and where the edit left the current line, stays in view.
void TestListe::ligneModifieeResteEnVue()
{
    QFETCH(int, ligne);
    QFETCH(QString, saisie);

    QStringList entrees;
    // 3000 entries, so that the rows are laid out over several batches.
    for (int i = 0; i < 3000; ++i)
        entrees.append(QStringLiteral("entrée %1").arg(i));
    Hote hote(ficheAvec(entrees), kInterfaceFiche);
    hote.conteneur.show();
    hote.afficher(QStringLiteral("default"));
    TCtrlListBox* liste = listeDe(*hote.courant, 0);
    QVERIFY(liste);
    ombel::ListeEntrees* w = widgetDe(liste);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->setCurrentRow(ligne);
    // True when the rectangle of row ligne overlaps the visible viewport.
    const auto enVue = [w, ligne] { return w->viewport()->rect().intersects(w->visualRowRect(ligne)); };
    // The view reaches a line once the batches before it are laid out.
    QTRY_VERIFY((w->scrollTo(w->currentIndex()), enVue()));

    Vu vu;
    repondreEditeur(vu, saisie, true);
    liste->ModifierLigne();
    QCOMPARE(vu.fois, 1);
    // The edited row shows the first line of the text and stays current; any later lines become
    // new rows after it.
    QCOMPARE(w->text(ligne), saisie.section(u'\n', 0, 0));
    QCOMPARE(w->currentRow(), ligne);
    // Until the layout is over, and after.
    QTest::qWait(300);
    // After 300 ms the later batches have had time to be laid out, and the row must still be in
    // view.
    QVERIFY(enVue());
}
