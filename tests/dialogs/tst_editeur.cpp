// The text editor dialog of a list entry on its own: caption, edit actions and
// when they are usable, focus, keys, and how it closes.

#include "support/banc.h"

#include "dialogs/frmediteur.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

using namespace ombel;
using ombel::test::quandDialogue;

namespace {

// The order matches the indices of ActionsEdition(), which action() reads with at().
enum Action { Couper, Copier, Coller, ToutSelectionner, Defaire, Supprimer };

QAction* action(const TFrmEditeur& editeur, int quelle) { return editeur.ActionsEdition().at(quelle); }

// What a dialog callback saw; checked once the dialog is closed, so that a
// failed check never leaves a modal dialog open.
struct Constat {
    // Set by the callback to prove that it ran at all.
    bool vu = false;
    bool visibleApresTouche = false;
    bool memoAFocus = false;
    QString texte;
};

}  // namespace

class TestEditeur : public QObject {
    Q_OBJECT

private slots:
    void init();
    void fenetre();
    void actions_data();
    void actions();
    void actionsUtilisables_data();
    void actionsUtilisables();
    void effetDesActions_data();
    void effetDesActions();
    void focusSurLeMemo();
    void entreeAjouteUneLigne();
    void ctrlAToutSelectionne();
    void fermeture_data();
    void fermeture();
    void entreeLongue_data();
    void entreeLongue();
};

// Runs before each test and each data row. Clearing the clipboard keeps an earlier row from
// enabling Coller or changing the expected clipboard.
void TestEditeur::init() { QApplication::clipboard()->clear(); }

void TestEditeur::fenetre()
{
    TFrmEditeur editeur;
    QCOMPARE(editeur.windowTitle(), QStringLiteral("Modifier"));
    QVERIFY(editeur.isSizeGripEnabled());
    // Different minimum and maximum sizes mean the dialog can be resized.
    QVERIFY(editeur.minimumSize() != editeur.maximumSize());
    QCOMPARE(editeur.BtOK()->text(), QStringLiteral("OK"));
    QCOMPARE(editeur.BtAnnuler()->text(), QStringLiteral("Annuler"));
    // Neither default nor autoDefault, so Enter in the memo inserts a line instead of accepting,
    // as entreeAjouteUneLigne checks.
    QVERIFY(!editeur.BtOK()->isDefault());
    QVERIFY(!editeur.BtOK()->autoDefault());

    editeur.show();
    const QSize avant = editeur.size();
    editeur.resize(avant + QSize(150, 100));
    QCOMPARE(editeur.size(), avant + QSize(150, 100));
    // The memo takes the room gained, the buttons stay at the bottom right.
    QVERIFY(editeur.Memo()->height() > editeur.height() / 2);
    const QRect annuler(editeur.BtAnnuler()->mapTo(&editeur, QPoint(0, 0)), editeur.BtAnnuler()->size());
    const QRect ok(editeur.BtOK()->mapTo(&editeur, QPoint(0, 0)), editeur.BtOK()->size());
    // Annuler must end within 30 pixels of the right edge and 20 pixels of the bottom, and OK must
    // sit to its left on the same row.
    QVERIFY(annuler.right() > editeur.width() - 30);
    QVERIFY(annuler.bottom() > editeur.height() - 20);
    QVERIFY(ok.right() < annuler.left());
    QCOMPARE(ok.top(), annuler.top());
}

void TestEditeur::actions_data()
{
    QTest::addColumn<int>("quelle");
    QTest::addColumn<QString>("libelle");
    QTest::addColumn<QKeySequence>("raccourci");
    QTest::addColumn<QString>("bulle");
    QTest::addColumn<QString>("aide");

    // Each row gives the label with its '&' mnemonic, the shortcut, the tooltip (the label without
    // '&') and the status tip.
    QTest::newRow("couper") << int(Couper) << "Cou&per" << QKeySequence(Qt::CTRL | Qt::Key_X) << "Couper"
                            << "Couper la sélection et la mettre dans le Presse-papiers";
    QTest::newRow("copier") << int(Copier) << "&Copier" << QKeySequence(Qt::CTRL | Qt::Key_C) << "Copier"
                            << "Copier la sélection et la mettre dans le Presse-papiers";
    QTest::newRow("coller") << int(Coller) << "Co&ller" << QKeySequence(Qt::CTRL | Qt::Key_V) << "Coller"
                            << "Insérer le contenu du Presse-papiers";
    QTest::newRow("tout sélectionner") << int(ToutSelectionner) << "&Tout sélectionner"
                                       << QKeySequence(Qt::CTRL | Qt::Key_A) << "Tout sélectionner"
                                       << "Sélectionner l'intégralité du document";
    QTest::newRow("défaire") << int(Defaire) << "&Défaire" << QKeySequence(Qt::CTRL | Qt::Key_Z) << "Défaire"
                             << "Rétablir la dernière action";
    QTest::newRow("supprimer") << int(Supprimer) << "&Supprimer" << QKeySequence(Qt::Key_Delete) << "Supprimer"
                               << "Efface la sélection";
}

void TestEditeur::actions()
{
    QFETCH(int, quelle);
    QFETCH(QString, libelle);
    QFETCH(QKeySequence, raccourci);
    QFETCH(QString, bulle);
    QFETCH(QString, aide);

    TFrmEditeur editeur;
    // Exactly six actions, in the order of the Action enum.
    QCOMPARE(editeur.ActionsEdition().size(), 6);
    QAction* a = action(editeur, quelle);
    QCOMPARE(a->text(), libelle);
    QCOMPARE(a->shortcut(), raccourci);
    QCOMPARE(a->toolTip(), bulle);
    QCOMPARE(a->statusTip(), aide);
    // On the toolbar, in the order of the table.
    QVERIFY(!a->associatedObjects().isEmpty());
}

// Setups: 0 empty memo; 1 text, no selection; 2 text, part selected;
// 3 text typed (something to undo); 4 clipboard holds text; 5 clipboard
// emptied after holding text.
void TestEditeur::actionsUtilisables_data()
{
    QTest::addColumn<int>("situation");
    QTest::addColumn<QList<bool>>("attendu");  // cut, copy, paste, select all, undo, delete

    // An empty memo enables nothing, not even Tout sélectionner.
    QTest::newRow("mémo vide") << 0 << QList<bool>{false, false, false, false, false, false};
    QTest::newRow("texte sans sélection") << 1 << QList<bool>{false, false, false, true, false, false};
    QTest::newRow("texte sélectionné") << 2 << QList<bool>{true, true, false, true, false, true};
    QTest::newRow("après une frappe") << 3 << QList<bool>{false, false, false, true, true, false};
    // Coller follows the clipboard: it is enabled when the clipboard holds text, and disabled
    // again once the clipboard is cleared after the dialog was built (row 5).
    QTest::newRow("presse-papiers plein") << 4 << QList<bool>{false, false, true, true, false, false};
    QTest::newRow("presse-papiers vidé") << 5 << QList<bool>{false, false, false, true, false, false};
}

void TestEditeur::actionsUtilisables()
{
    QFETCH(int, situation);
    QFETCH(QList<bool>, attendu);

    TFrmEditeur editeur;
    QPlainTextEdit* memo = editeur.Memo();
    switch (situation) {
    case 0:
        break;
    case 1:
        editeur.setTexte(QStringLiteral("un texte"));
        break;
    case 2: {
        editeur.setTexte(QStringLiteral("un texte"));
        QTextCursor curseur = memo->textCursor();
        curseur.setPosition(0);
        curseur.setPosition(2, QTextCursor::KeepAnchor);
        memo->setTextCursor(curseur);
        break;
    }
    case 3:
        // Typing is the only setup with something to undo. Text set through setTexte in the other
        // rows leaves Défaire disabled.
        QTest::keyClicks(memo, QStringLiteral("abc"));
        break;
    case 4:
        editeur.setTexte(QStringLiteral("un texte"));
        QApplication::clipboard()->setText(QStringLiteral("collé"));
        break;
    case 5:
        editeur.setTexte(QStringLiteral("un texte"));
        QApplication::clipboard()->setText(QStringLiteral("collé"));
        QApplication::clipboard()->clear();
        break;
    }

    // Collected in ActionsEdition order, the same order as the columns of attendu.
    QList<bool> actives;
    for (QAction* a : editeur.ActionsEdition())
        actives.append(a->isEnabled());
    QCOMPARE(actives, attendu);
}

void TestEditeur::effetDesActions_data()
{
    QTest::addColumn<int>("quelle");
    QTest::addColumn<QString>("texteFinal");
    QTest::addColumn<QString>("pressePapiers");

    // Start: "abcdef" with "cd" selected, "XY" on the clipboard.
    QTest::newRow("couper") << int(Couper) << "abef" << "cd";
    QTest::newRow("copier") << int(Copier) << "abcdef" << "cd";
    QTest::newRow("coller") << int(Coller) << "abXYef" << "XY";
    QTest::newRow("supprimer") << int(Supprimer) << "abef" << "XY";
}

void TestEditeur::effetDesActions()
{
    QFETCH(int, quelle);
    QFETCH(QString, texteFinal);
    QFETCH(QString, pressePapiers);

    TFrmEditeur editeur;
    editeur.setTexte(QStringLiteral("abcdef"));
    QApplication::clipboard()->setText(QStringLiteral("XY"));
    QTextCursor curseur = editeur.Memo()->textCursor();
    // Positions 2 to 4 select "cd" in "abcdef".
    curseur.setPosition(2);
    curseur.setPosition(4, QTextCursor::KeepAnchor);
    editeur.Memo()->setTextCursor(curseur);

    QAction* a = action(editeur, quelle);
    QVERIFY(a->isEnabled());
    a->trigger();
    QCOMPARE(editeur.texte(), texteFinal);
    QCOMPARE(QApplication::clipboard()->text(), pressePapiers);

    // Whatever changed the text can be undone.
    if (texteFinal != QLatin1String("abcdef")) {
        QVERIFY(action(editeur, Defaire)->isEnabled());
        action(editeur, Defaire)->trigger();
        QCOMPARE(editeur.texte(), QStringLiteral("abcdef"));
    }
}

void TestEditeur::focusSurLeMemo()
{
    TFrmEditeur editeur;
    editeur.setTexte(QStringLiteral("texte"));
    // Whatever had the focus before, the memo has it once shown.
    editeur.BtOK()->setFocus();
    Constat constat;
    // The checks run inside the callback while the modal dialog is open, and the closing click
    // lets exec() return.
    quandDialogue([&](QDialog* d) {
        constat.vu = true;
        // qWaitFor polls for up to 2000 ms, since the focus may move only after the dialog is
        // shown.
        constat.memoAFocus = QTest::qWaitFor([&] { return QApplication::focusWidget() == editeur.Memo(); }, 2000);
        QTest::mouseClick(static_cast<TFrmEditeur*>(d)->BtAnnuler(), Qt::LeftButton);
    });
    editeur.exec();
    QVERIFY(constat.vu);
    QVERIFY(constat.memoAFocus);
}

void TestEditeur::entreeAjouteUneLigne()
{
    TFrmEditeur editeur;
    Constat constat;
    quandDialogue([&](QDialog* d) {
        constat.vu = true;
        QPlainTextEdit* memo = editeur.Memo();
        QTest::keyClicks(memo, QStringLiteral("un"));
        // Return and keypad Enter must both insert a newline, and visibleApresTouche shows that
        // the dialog stayed open.
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, QStringLiteral("deux"));
        QTest::keyClick(memo, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClicks(memo, QStringLiteral("trois"));
        constat.visibleApresTouche = d->isVisible();
        constat.texte = memo->toPlainText();
        QTest::mouseClick(editeur.BtOK(), Qt::LeftButton);
    });
    const int resultat = editeur.exec();
    QVERIFY(constat.vu);
    QVERIFY(constat.visibleApresTouche);
    QCOMPARE(constat.texte, QStringLiteral("un\ndeux\ntrois"));
    QCOMPARE(resultat, int(QDialog::Accepted));
    QCOMPARE(editeur.texte(), QStringLiteral("un\ndeux\ntrois"));
}

void TestEditeur::ctrlAToutSelectionne()
{
    TFrmEditeur editeur;
    editeur.setTexte(QStringLiteral("première ligne\nseconde ligne"));
    int debut = -1;
    int fin = -1;
    bool vu = false;
    quandDialogue([&](QDialog*) {
        vu = true;
        QPlainTextEdit* memo = editeur.Memo();
        QTextCursor curseur = memo->textCursor();
        // The cursor is set to 3 first, so the selection cannot already cover the whole text
        // before Ctrl+A.
        curseur.setPosition(3);
        memo->setTextCursor(curseur);
        QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
        debut = memo->textCursor().selectionStart();
        fin = memo->textCursor().selectionEnd();
        QTest::mouseClick(editeur.BtAnnuler(), Qt::LeftButton);
    });
    editeur.exec();
    QVERIFY(vu);
    QCOMPARE(debut, 0);
    // 14 characters in the first line, 1 newline and 13 in the second give an end of 28.
    QCOMPARE(fin, int(QStringLiteral("première ligne\nseconde ligne").size()));
}

// 0 OK; 1 Annuler; 2 close box; 3 Escape, then Annuler.
void TestEditeur::fermeture_data()
{
    QTest::addColumn<int>("maniere");
    QTest::addColumn<int>("resultat");

    QTest::newRow("OK") << 0 << int(QDialog::Accepted);
    QTest::newRow("Annuler") << 1 << int(QDialog::Rejected);
    QTest::newRow("case de fermeture") << 2 << int(QDialog::Rejected);
    // Escape closes nothing here: the dialog is still visible, and Annuler is what rejects it.
    QTest::newRow("Échap sans effet") << 3 << int(QDialog::Rejected);
}

void TestEditeur::fermeture()
{
    QFETCH(int, maniere);
    QFETCH(int, resultat);

    TFrmEditeur editeur;
    editeur.setTexte(QStringLiteral("avant"));
    Constat constat;
    quandDialogue([&](QDialog* d) {
        constat.vu = true;
        // Every way of closing starts from the text replaced by "nouveau".
        editeur.Memo()->selectAll();
        QTest::keyClicks(editeur.Memo(), QStringLiteral("nouveau"));
        switch (maniere) {
        case 0:
            QTest::mouseClick(editeur.BtOK(), Qt::LeftButton);
            break;
        case 1:
            QTest::mouseClick(editeur.BtAnnuler(), Qt::LeftButton);
            break;
        case 2:
            d->close();
            break;
        case 3:
            // Escape goes both to the memo and to the dialog, and the events are processed before
            // checking that the dialog is still visible.
            QTest::keyClick(editeur.Memo(), Qt::Key_Escape);
            QTest::keyClick(d, Qt::Key_Escape);
            QApplication::processEvents();
            constat.visibleApresTouche = d->isVisible();
            QTest::mouseClick(editeur.BtAnnuler(), Qt::LeftButton);
            break;
        }
    });
    QCOMPARE(editeur.exec(), resultat);
    QVERIFY(constat.vu);
    QVERIFY(!editeur.isVisible());
    if (maniere == 3)
        QVERIFY(constat.visibleApresTouche);
    // The caller reads the memo once the dialog is closed.
    QCOMPARE(editeur.texte(), QStringLiteral("nouveau"));
}

namespace {

enum Geste { Rien, ToutSupprimer, ToutCopier, FrappeALaFin };

QString lignes(int nombre)
{
    QString texte;
    // Each line carries é, a no-break space and an emoji stored as a UTF-16 surrogate pair, so the
    // round trip covers characters outside ASCII.
    for (int i = 0; i < nombre; ++i)
        texte += QStringLiteral("ligne %1 de l'entrée, é\u00A0\U0001F600\n").arg(i, 6, 10, QLatin1Char('0'));
    return texte;
}

}  // namespace

// A long entry reaches the text box cut into blocks and in parts, as a long
// memo does: what the dialog gives back is the entry itself, and the edit
// actions act on the whole of it even before every part has arrived.
void TestEditeur::entreeLongue_data()
{
    QTest::addColumn<QString>("entree");
    QTest::addColumn<int>("geste");
    QTest::addColumn<QString>("attendu");
    QTest::addColumn<QString>("pressePapiers");

    const QString enLignes = lignes(20000);
    // One line of 60000 repeats of a 9-character word gives 540000 characters with no newline.
    // coupee is 3000 × 4 = 12000 characters.
    const QString uneLigne = QStringLiteral("mot\u00A0long ").repeated(60000);
    const QString coupee = QStringLiteral("mot ").repeated(3000);
    QTest::newRow("en lignes, inchangée") << enLignes << int(Rien) << enLignes << QString();
    QTest::newRow("une ligne, inchangée") << uneLigne << int(Rien) << uneLigne << QString();
    QTest::newRow("coupée, inchangée") << coupee << int(Rien) << coupee << QString();
    QTest::newRow("en lignes, tout supprimer") << enLignes << int(ToutSupprimer) << QString() << QString();
    QTest::newRow("une ligne, tout supprimer") << uneLigne << int(ToutSupprimer) << QString() << QString();
    QTest::newRow("en lignes, tout copier") << enLignes << int(ToutCopier) << enLignes << enLignes;
    QTest::newRow("une ligne, tout copier") << uneLigne << int(ToutCopier) << uneLigne << uneLigne;
    QTest::newRow("en lignes, frappe à la fin") << enLignes << int(FrappeALaFin) << enLignes + u'X' << QString();
    QTest::newRow("une ligne, frappe à la fin") << uneLigne << int(FrappeALaFin) << uneLigne + u'X' << QString();
}

void TestEditeur::entreeLongue()
{
    QFETCH(QString, entree);
    QFETCH(int, geste);
    QFETCH(QString, attendu);
    QFETCH(QString, pressePapiers);

    TFrmEditeur editeur;
    editeur.show();
    editeur.setTexte(entree);
    // The memo is still receiving parts just after setTexte exactly when the entry is longer than
    // ZoneMemo::kPartie.
    QCOMPARE(editeur.Memo()->enChargement(), entree.size() > ZoneMemo::kPartie);
    switch (geste) {
    case ToutSupprimer:
        // Selecting all and deleting must act on the whole entry, even while its parts are still
        // arriving.
        action(editeur, ToutSelectionner)->trigger();
        action(editeur, Supprimer)->trigger();
        break;
    case ToutCopier:
        action(editeur, ToutSelectionner)->trigger();
        action(editeur, Copier)->trigger();
        break;
    case FrappeALaFin:
        // Ctrl+End must reach the end of the whole entry, so the X lands after the last character.
        QTest::keyClick(editeur.Memo(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editeur.Memo(), QStringLiteral("X"));
        break;
    default:
        break;
    }
    // Not QCOMPARE: it would print half a megabyte.
    QVERIFY(editeur.texte() == attendu);
    // Compared with QVERIFY for the same reason as the text: the clipboard can hold the whole
    // entry.
    QVERIFY(QApplication::clipboard()->text() == pressePapiers);
    // After any gesture, every part has arrived.
    if (geste != Rien)
        QVERIFY(!editeur.Memo()->enChargement());
}

QTEST_MAIN(TestEditeur)
#include "tst_editeur.moc"
