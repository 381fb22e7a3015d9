// The main window without a mouse and through a screen reader's eyes: names
// and roles on the accessibility interface, the tab order, the first focus,
// the standard shortcuts and the keys the fields keep for themselves.

#include "support/banc.h"

#include "engine/ctrlui.h"
#include "engine/volet.h"
#include "dialogs/frmediteur.h"
#include "engine/menuliste.h"
#include "shell/frmombel.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace ombel;
using ombel::test::ecrire;
using ombel::test::Messages;
using ombel::test::quandDialogue;

namespace {

const QByteArray kDonnees = "<?xml version=\"1.0\"?>\n"
                            "<carnet>"
                            "<contact><nom>Dupont</nom><naissance>19800102</naissance><notes>un\ndeux</notes>"
                            "<abonne>Non</abonne><tel>01</tel><tel>02</tel><adresse ville=\"Paris\"/></contact>"
                            "<contact><nom>Durand</nom></contact>"
                            "<contact><nom>Martin</nom></contact>"
                            "</carnet>\n";

const QByteArray kInterface =
    "<OMBEL>"
    "<PANEL name=\"default\" title=\"Contacts\" nodes=\"carnet/contact\" navigation=\"yes\" crd=\"yes\">"
    "<EDIT node=\"nom\" caption=\"Nom &amp; prénom\"/>"
    "<LINK caption=\"Adresse\" dest=\"adresse\"/>"
    "<DATE node=\"naissance\" caption=\"Naissance\"/>"
    "<MEMO node=\"notes\" caption=\"Notes\"/>"
    "<RADIOGROUP node=\"abonne\" caption=\"Abonné\" items=\"Oui|Non\"/>"
    "<LISTBOX node=\"tel\" caption=\"Numéros\" height=\"60\"/>"
    "<LINK caption=\"R&amp;D\" dest=\"vide\"/>"
    "</PANEL>"
    "<PANEL name=\"adresse\" title=\"Adresse\" nodes=\"./adresse\"><EDIT node=\"@ville\" caption=\"Ville\"/></PANEL>"
    "<PANEL name=\"vide\" title=\"Sans fiche\"><EDIT node=\"x\" caption=\"X\"/></PANEL>"
    "</OMBEL>";

QString nomAccessible(QObject* objet)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(objet);
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("<non accessible>");
}

// The main window on the fixture, active, its first panel shown.
class Fenetre {
public:
    Fenetre()
    {
        donnees = ecrire(dossier.path(), QStringLiteral("carnet.xml"), kDonnees);
        fenetre = std::make_unique<TFrmOmbel>(
            QStringList{donnees, ecrire(dossier.path(), QStringLiteral("ui.xml"), kInterface)});
    }
    bool demarrer()
    {
        fenetre->show();
        QApplication::setActiveWindow(fenetre.get());
        return QTest::qWaitFor([this] { return fenetre->Demarre(); }) && QTest::qWaitForWindowActive(fenetre.get());
    }
    QWidget* controle(int position) const
    {
        TCtrlUI* champ = fenetre->VoletCourant()->Controleur(position);
        return champ ? champ->Controle() : nullptr;
    }
    QString nom() const { return qobject_cast<QLineEdit*>(controle(0))->text(); }
    // A key as a person types it: what the last one queued (the toolbars
    // laid out again, a link followed) has happened before the next one.
    void touche(QKeyCombination combinaison)
    {
        QCoreApplication::processEvents();
        QWidget* cible = QApplication::focusWidget() ? QApplication::focusWidget() : fenetre.get();
        QTest::keyClick(cible, combinaison.key(), combinaison.keyboardModifiers());
    }
    // Follows the link with the keyboard, then waits for the queued switch.
    bool allerA(const QString& legende)
    {
        for (auto* lien : fenetre->ScrollBox()->findChildren<QAbstractButton*>())
            if (lien->text() == legende) {
                const TVolet* avant = fenetre->VoletCourant();
                lien->setFocus();
                QTest::keyClick(lien, Qt::Key_Return);
                return QTest::qWaitFor([&] { return fenetre->VoletCourant() != avant; });
            }
        return false;
    }

    Messages messages;
    QTemporaryDir dossier;
    QString donnees;
    std::unique_ptr<TFrmOmbel> fenetre;
};

}  // namespace

class TestClavier : public QObject {
    Q_OBJECT
private slots:
    void nomsDesChamps_data();
    void nomsDesChamps();
    void fenetreEtBoutons();
    void ordreDeTabulation();
    void groupeRadio();
    void raccourcis_data();
    void raccourcis();
    void raccourcisInactifs();
    void enregistrerAuClavier();
    void touchesGardeesParLesChamps();
    void listeAuClavier_data();
    void listeAuClavier();
    void ligneCouranteVisible();
};

void TestClavier::nomsDesChamps_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<int>("role");

    QTest::newRow("texte, avec « & »") << 0 << "Nom & prénom" << int(QAccessible::EditableText);
    QTest::newRow("date") << 1 << "Naissance" << int(QAccessible::SpinBox);
    QTest::newRow("mémo") << 2 << "Notes" << int(QAccessible::EditableText);
    QTest::newRow("boutons radio") << 3 << "Abonné" << int(QAccessible::Grouping);
    QTest::newRow("liste") << 4 << "Numéros" << int(QAccessible::List);
}

// Each control is named by its caption, its label is its buddy, and an "&"
// in the caption is shown, not turned into a mnemonic.
void TestClavier::nomsDesChamps()
{
    QFETCH(int, position);
    QFETCH(QString, nom);
    QFETCH(int, role);

    Fenetre f;
    QVERIFY(f.demarrer());
    QWidget* controle = f.controle(position);
    QVERIFY(controle);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(controle);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), nom);
    QCOMPARE(int(accessible->role()), role);

    QLabel* libelle = f.fenetre->VoletCourant()->Controleur(position)->Libelle();
    QCOMPARE(libelle->buddy(), controle);
    QCOMPARE(nomAccessible(libelle), nom);
    QVERIFY(QKeySequence::mnemonic(libelle->text()).isEmpty());
    QLabel texteSeul(nom);
    texteSeul.setTextFormat(Qt::PlainText);
    texteSeul.adjustSize();
    QCOMPARE(libelle->width(), texteSeul.width());
}

void TestClavier::fenetreEtBoutons()
{
    Fenetre f;
    QVERIFY(f.demarrer());
    QAccessibleInterface* fenetre = QAccessible::queryAccessibleInterface(f.fenetre.get());
    QCOMPARE(fenetre->role(), QAccessible::Window);
    QCOMPARE(fenetre->text(QAccessible::Name), QStringLiteral("Contacts"));
    QVERIFY(!f.fenetre->windowIcon().isNull());

    // Picture-only buttons are named by their hint; every shortcut shows in
    // its tooltip.
    const TFrmOmbel::Actions& a = f.fenetre->actions();
    const QList<std::pair<QAction*, QString>> attendus{
        {a.Premier, "Premier"}, {a.Precedent, "Précédent"}, {a.Suivant, "Suivant"}, {a.Dernier, "Dernier"}};
    for (const auto& [action, nom] : attendus) {
        QToolButton* bouton = nullptr;
        for (auto* b : f.fenetre->findChildren<QToolButton*>())
            if (b->defaultAction() == action)
                bouton = b;
        QVERIFY(bouton);
        QCOMPARE(nomAccessible(bouton), nom);
        QVERIFY(QAccessible::queryAccessibleInterface(bouton)->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
    }
    for (QAction* action : {a.Premier, a.Precedent, a.Suivant, a.Dernier, a.Enregistrer, a.VoletPrecedent, a.Home}) {
        QVERIFY(!action->shortcut().isEmpty());
        QVERIFY2(action->toolTip().endsWith(QStringLiteral(" (%1)").arg(
                     action->shortcut().toString(QKeySequence::NativeText))),
                 qPrintable(action->toolTip()));
    }
}

// From the first field (focused at start): the fields in row order, the
// links, the toolbars, OK, Annuler, and round again; nothing unseen between.
void TestClavier::ordreDeTabulation()
{
    Fenetre f;
    QVERIFY(f.demarrer());
    QCOMPARE(QApplication::focusWidget(), f.controle(0));

    // The date, as every Qt date field, steps through day, month and year.
    const QStringList attendu{"Nom & prénom", "Naissance", "Naissance", "Naissance", "Notes", "Non", "Numéros", "Adresse",
                              "R&D",          "Premier",   "Précédent", "Suivant",  "Dernier",    "Début",
                              "Valider",      "Annuler",   "Ajouter", "Supprimer", "Enregistrer", "OK",
                              "Annuler",      "Nom & prénom"};
    QStringList parcouru;
    for (qsizetype i = 1; i < attendu.size(); ++i) {
        f.touche(QKeyCombination(Qt::Key_Tab));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus && focus->isVisible());
        // The date's and the memo's focus goes to their inner editor.
        while (focus && focus->accessibleName().isEmpty() && nomAccessible(focus).isEmpty())
            focus = focus->parentWidget();
        parcouru << nomAccessible(focus);
    }
    QCOMPARE(parcouru, attendu.mid(1));

    // A panel shown by a link gets the focus on its first field too.
    QVERIFY(f.allerA(QStringLiteral("Adresse")));
    QCOMPARE(QApplication::focusWidget(), f.controle(0));
}

// One stop in the radio group, on the chosen item; the arrows choose another,
// which then is the stop.
void TestClavier::groupeRadio()
{
    Fenetre f;
    QVERIFY(f.demarrer());
    f.controle(2)->setFocus();
    f.touche(QKeyCombination(Qt::Key_Tab));
    QCOMPARE(nomAccessible(QApplication::focusWidget()), QStringLiteral("Non"));
    f.touche(QKeyCombination(Qt::Key_Left));
    auto* oui = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    QVERIFY(oui && oui->text() == QLatin1String("Oui") && oui->isChecked());
    f.touche(QKeyCombination(Qt::Key_Tab));
    QCOMPARE(QApplication::focusWidget(), f.controle(4));
    f.touche(Qt::ShiftModifier | Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), oui);
    f.fenetre->actions().Valider->trigger();
    QCOMPARE(f.fenetre->VoletCourant()->Noeud().selectSingleNode(QStringLiteral("abonne")).text(),
             QStringLiteral("Oui"));
}

void TestClavier::raccourcis_data()
{
    QTest::addColumn<QList<QKeyCombination>>("touches");
    QTest::addColumn<QString>("nom");

    const QKeyCombination suivant = Qt::ControlModifier | Qt::Key_PageDown;
    const QKeyCombination precedent = Qt::ControlModifier | Qt::Key_PageUp;
    const QKeyCombination dernier = Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_PageDown;
    const QKeyCombination premier = Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_PageUp;
    QTest::newRow("Ctrl+PgSuiv") << QList<QKeyCombination>{suivant} << "Durand";
    QTest::newRow("Ctrl+Maj+PgSuiv") << QList<QKeyCombination>{dernier} << "Martin";
    QTest::newRow("Ctrl+PgPrec") << QList<QKeyCombination>{dernier, precedent} << "Durand";
    QTest::newRow("Ctrl+Maj+PgPrec") << QList<QKeyCombination>{dernier, premier} << "Dupont";
    QTest::newRow("Alt+Gauche") << QList<QKeyCombination>{suivant, Qt::AltModifier | Qt::Key_Left} << "Durand";
    QTest::newRow("Alt+Début") << QList<QKeyCombination>{suivant, Qt::AltModifier | Qt::Key_Home} << "Dupont";
}

// Record keys on the first panel; the panel keys after a trip to "Adresse":
// Alt+Left comes back to the record left, Alt+Home to the first one.
void TestClavier::raccourcis()
{
    QFETCH(QList<QKeyCombination>, touches);
    QFETCH(QString, nom);

    Fenetre f;
    QVERIFY(f.demarrer());
    for (QKeyCombination touche : touches) {
        if (touche.keyboardModifiers() & Qt::AltModifier)
            QVERIFY(f.allerA(QStringLiteral("Adresse")));
        f.touche(touche);
    }
    QTRY_COMPARE(f.fenetre->VoletCourant()->Nom(), QStringLiteral("default"));
    QCOMPARE(f.nom(), nom);
    QVERIFY(f.messages.liste.isEmpty());
}

// A shortcut acts only when its action can: no record moves on a panel
// without navigation, no save without a record, no return without history.
void TestClavier::raccourcisInactifs()
{
    Fenetre f;
    QVERIFY(f.demarrer());
    f.touche(Qt::AltModifier | Qt::Key_Left);
    QCOMPARE(f.fenetre->VoletCourant()->Nom(), QStringLiteral("default"));

    QVERIFY(f.allerA(QStringLiteral("Adresse")));
    const dom::Node fiche = f.fenetre->VoletCourant()->Noeud();
    f.touche(Qt::ControlModifier | Qt::Key_PageDown);
    f.touche(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_PageDown);
    QCOMPARE(f.fenetre->VoletCourant()->Noeud(), fiche);

    f.touche(Qt::AltModifier | Qt::Key_Home);
    QVERIFY(f.allerA(QStringLiteral("R&D")));
    QVERIFY(!f.fenetre->VoletCourant()->Noeud());
    f.touche(Qt::ControlModifier | Qt::Key_S);
    QFile fichier(f.donnees);
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    QCOMPARE(fichier.readAll(), kDonnees);
    QVERIFY(f.messages.liste.isEmpty());
}

void TestClavier::enregistrerAuClavier()
{
    Fenetre f;
    QVERIFY(f.demarrer());
    auto* edit = qobject_cast<QLineEdit*>(f.controle(0));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Dupond"));
    f.touche(Qt::ControlModifier | Qt::Key_S);
    QFile fichier(f.donnees);
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    QVERIFY(fichier.readAll().contains("<nom>Dupond</nom>"));
}

// No shortcut takes a key that a field uses: the memo moves its cursor with
// Ctrl+Home and Ctrl+End, Ctrl+Return stays in it, the list keeps Ctrl+A for
// its attributes.
void TestClavier::touchesGardeesParLesChamps()
{
    Fenetre f;
    QVERIFY(f.demarrer());
    auto* memo = qobject_cast<QPlainTextEdit*>(f.controle(2));
    memo->setFocus();
    f.touche(Qt::ControlModifier | Qt::Key_End);
    QCOMPARE(memo->textCursor().position(), memo->toPlainText().size());
    f.touche(Qt::ControlModifier | Qt::Key_Home);
    QCOMPARE(memo->textCursor().position(), 0);
    f.touche(Qt::ControlModifier | Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), memo);
    QCOMPARE(f.nom(), QStringLiteral("Dupont"));

    auto* liste = qobject_cast<ombel::ListeEntrees*>(f.controle(4));
    liste->setFocus();
    liste->setCurrentRow(0);
    f.touche(Qt::ControlModifier | Qt::Key_A);
    QCOMPARE(f.messages.liste.size(), 1);
    QVERIFY2(f.messages.liste.front().contains(QStringLiteral("volet d'attributs")),
             qPrintable(f.messages.liste.front()));
}

// A list entry changed without the mouse: the Menu key or Shift+F10 opens the
// list's menu with Modifier highlighted, Enter opens the editor, Tab leaves
// its text for OK and Space on it puts the text back into the list.
void TestClavier::listeAuClavier_data()
{
    QTest::addColumn<bool>("majF10");
    // Qt turns the Menu key into this keyboard menu request.
    QTest::newRow("touche Menu") << false;
    QTest::newRow("Maj+F10") << true;
}

void TestClavier::listeAuClavier()
{
    QFETCH(bool, majF10);
    Fenetre f;
    QVERIFY(f.demarrer());
    auto* liste = qobject_cast<ombel::ListeEntrees*>(f.controle(4));
    liste->setFocus();
    liste->setCurrentRow(1);
    if (majF10) {
        QTest::keyClick(liste, Qt::Key_F10, Qt::ShiftModifier);
    } else {
        const QPoint centre = liste->visualRect(liste->currentIndex()).center();
        QContextMenuEvent touchesMenu(QContextMenuEvent::Keyboard, centre, liste->mapToGlobal(centre));
        QApplication::sendEvent(liste, &touchesMenu);
    }
    QTRY_VERIFY(qobject_cast<MenuListe*>(QApplication::activePopupWidget()));
    auto* menu = qobject_cast<MenuListe*>(QApplication::activePopupWidget());
    QCOMPARE(menu->activeAction(), menu->LbModifier);

    QStringList focusVus;
    bool dialogueVu = false;
    quandDialogue([&](QDialog* d) {
        auto* editeur = qobject_cast<TFrmEditeur*>(d);
        // What the user sees before typing: the editor's text has the focus.
        if (!editeur || !QTest::qWaitFor([editeur] { return QApplication::focusWidget() == editeur->Memo(); })) {
            focusVus << QStringLiteral("texte sans le focus");
            d->reject();
            return;
        }
        dialogueVu = true;
        QTest::keyClick(editeur->Memo(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editeur->Memo(), QStringLiteral(" poste 12"));
        for (int i = 0; i < 4 && QApplication::focusWidget() != editeur->BtOK(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            auto* bouton = qobject_cast<QPushButton*>(QApplication::focusWidget());
            focusVus << (bouton ? bouton->text() : QString::fromLatin1(QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "null"));
        }
        if (QApplication::focusWidget() == editeur->BtOK())
            QTest::keyClick(editeur->BtOK(), Qt::Key_Space);
        else
            d->reject();
    });
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(dialogueVu);
    QCOMPARE(focusVus.join(u','), QStringLiteral("OK"));
    QTRY_COMPARE(liste->text(1), QStringLiteral("02 poste 12"));
    QCOMPARE(liste->text(0), QStringLiteral("01"));
}

// Reached by Tab, the list shows which line the arrows and Space start from,
// even before any line is chosen.
void TestClavier::ligneCouranteVisible()
{
    Fenetre f;
    QVERIFY(f.demarrer());
    auto* liste = qobject_cast<ombel::ListeEntrees*>(f.controle(4));
    for (int i = 0; i < 12 && QApplication::focusWidget() != liste; ++i)
        f.touche(QKeyCombination(Qt::Key_Tab));
    QCOMPARE(QApplication::focusWidget(), liste);
    QCOMPARE(liste->currentRow(), 0);
    QVERIFY(liste->selectionModel()->selectedIndexes().isEmpty());
    const QRect ligne = liste->visualRowRect(0);
    const QImage avecFocus = liste->viewport()->grab(ligne).toImage();
    f.touche(QKeyCombination(Qt::Key_Tab));
    QVERIFY(QApplication::focusWidget() != liste);
    const QImage sansFocus = liste->viewport()->grab(ligne).toImage();
    QVERIFY(avecFocus != sansFocus);
}

QTEST_MAIN(TestClavier)
#include "tst_clavier.moc"
