/*
 * A resizable text editor dialog: a ZoneMemo placed between a toolbar of six edit actions and the
 * OK/Annuler bar. The constructor builds each action with creerAction and wires it to the memo's
 * matching operation. The memo's selection, undo and text signals, and the clipboard's changes,
 * all call mettreAJourActions, which enables only the actions that apply at that moment. OK
 * accepts and Annuler rejects; the caller reads texte() afterwards. As a DialogueSansEchap, it
 * does not close on Escape.
 */
#include "dialogs/frmediteur.h"

#include "dialogs/barreboutons.h"
#include "engine/zonememo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

namespace ombel {

TFrmEditeur::TFrmEditeur(QWidget* parent) : DialogueSansEchap(parent), Memo_(new ZoneMemo(this))
{
    setWindowTitle(QStringLiteral("Modifier"));
    resize(601, 446);
    setSizeGripEnabled(true);

    auto* barre = new QToolBar(this);
    barre->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    barre->setFixedHeight(26 + 4);
    // Each hint holds the tooltip before "|" and the status-bar text after it; creerAction splits
    // them.
    EditCut1 = creerAction(QStringLiteral("Cou&per"),
                           QStringLiteral("Couper|Couper la sélection et la mettre dans le Presse-papiers"),
                           QKeySequence::Cut, {"edit-cut", QStyle::SP_DialogDiscardButton});
    EditCopy1 = creerAction(QStringLiteral("&Copier"),
                            QStringLiteral("Copier|Copier la sélection et la mettre dans le Presse-papiers"),
                            QKeySequence::Copy, {"edit-copy", QStyle::SP_FileIcon});
    EditPaste1 = creerAction(QStringLiteral("Co&ller"), QStringLiteral("Coller|Insérer le contenu du Presse-papiers"),
                             QKeySequence::Paste, {"edit-paste", QStyle::SP_FileDialogContentsView});
    // An empty Icone leaves theme null, so Select all gets no icon.
    EditSelectAll1 = creerAction(QStringLiteral("&Tout sélectionner"),
                                 QStringLiteral("Tout sélectionner|Sélectionner l'intégralité du document"),
                                 QKeySequence::SelectAll, {});
    EditUndo1 = creerAction(QStringLiteral("&Défaire"), QStringLiteral("Défaire|Rétablir la dernière action"),
                            QKeySequence::Undo, {"edit-undo", QStyle::SP_ArrowBack});
    EditDelete1 = creerAction(QStringLiteral("&Supprimer"), QStringLiteral("Supprimer|Efface la sélection"),
                              QKeySequence::Delete, {"edit-delete", QStyle::SP_TrashIcon});
    barre->addActions(ActionsEdition());

    connect(EditCut1, &QAction::triggered, Memo_, &QPlainTextEdit::cut);
    connect(EditCopy1, &QAction::triggered, Memo_, &QPlainTextEdit::copy);
    connect(EditPaste1, &QAction::triggered, Memo_, &QPlainTextEdit::paste);
    connect(EditSelectAll1, &QAction::triggered, Memo_, &QPlainTextEdit::selectAll);
    connect(EditUndo1, &QAction::triggered, Memo_, &QPlainTextEdit::undo);
    // The selection is deleted through the cursor. Passing Memo_ as the context ties the
    // connection to the memo's lifetime.
    connect(EditDelete1, &QAction::triggered, Memo_, [this] { Memo_->textCursor().removeSelectedText(); });

    Memo_->setFrameShape(QFrame::NoFrame);
    Memo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab leaves the text for the buttons, as in every dialog; otherwise the
    // keyboard alone could never reach OK (Enter adds a line here).
    Memo_->setTabChangesFocus(true);
    Memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(Memo_, &QPlainTextEdit::selectionChanged, this, &TFrmEditeur::mettreAJourActions);
    connect(Memo_, &QPlainTextEdit::undoAvailable, this, &TFrmEditeur::mettreAJourActions);
    connect(Memo_, &QPlainTextEdit::textChanged, this, &TFrmEditeur::mettreAJourActions);
    // Paste depends on the clipboard, which can change while the dialog is open.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TFrmEditeur::mettreAJourActions);

    const BarreBoutons bas = CreerBarreBoutons(this);
    BtOK_ = bas.ok;
    BtAnnuler_ = bas.annuler;
    connect(BtOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtAnnuler_, &QPushButton::clicked, this, &QDialog::reject);

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(barre);
    disposition->addWidget(Memo_, 1);
    disposition->addWidget(bas.barre);
    // One call at the end sets the actions' first state, before any signal has fired.
    mettreAJourActions();
}

QAction* TFrmEditeur::creerAction(const QString& texte, const QString& hint, QKeySequence raccourci,
                                  Icone icone)
{
    auto* action = new QAction(texte, this);
    // "Coller|Insérer le contenu du Presse-papiers" gives the tooltip "Coller" and the status tip
    // "Insérer le contenu du Presse-papiers"; section(1) keeps everything after the first "|".
    action->setToolTip(hint.section(u'|', 0, 0));
    action->setStatusTip(hint.section(u'|', 1));
    action->setShortcut(raccourci);
    // Without a desktop icon theme the style's own picture stands in.
    if (icone.theme)
        action->setIcon(QIcon::fromTheme(QLatin1String(icone.theme), style()->standardIcon(icone.style)));
    return action;
}

QList<QAction*> TFrmEditeur::ActionsEdition() const
{
    return {EditCut1, EditCopy1, EditPaste1, EditSelectAll1, EditUndo1, EditDelete1};
}

// The entry exactly as given while nothing was changed (toPlainText() would
// turn its non-breaking spaces into spaces).
QString TFrmEditeur::texte() const { return Memo_->texte(); }
// A long entry is shown as the memo field shows a long text: cut into blocks
// Qt lays out quickly, given in parts.
void TFrmEditeur::setTexte(const QString& texte) { Memo_->afficherTexte(texte); }

void TFrmEditeur::mettreAJourActions()
{
    // Cut and Delete need a selection and a writable memo; Copy needs only a selection; Paste and
    // Undo need a writable memo plus, respectively, something to paste or to undo; Select all
    // needs non-empty text.
    const bool selection = Memo_->textCursor().hasSelection();
    const bool modifiable = !Memo_->isReadOnly();
    EditCut1->setEnabled(selection && modifiable);
    EditCopy1->setEnabled(selection);
    EditDelete1->setEnabled(selection && modifiable);
    EditPaste1->setEnabled(modifiable && Memo_->canPaste());
    EditUndo1->setEnabled(modifiable && Memo_->document()->isUndoAvailable());
    EditSelectAll1->setEnabled(!Memo_->document()->isEmpty());
}

void TFrmEditeur::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus is set after the base showEvent, so that the text receives the keys when the dialog
    // opens.
    Memo_->setFocus();
}

}  // namespace ombel
