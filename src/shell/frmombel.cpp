/*
 * Builds the main editing window and runs its panel switching: a title strip, a scrolling area
 * holding the current panel's widgets above two toolbars of record and panel actions, and a bottom
 * OK/Annuler bar. The constructor creates the actions before the layout, because the toolbars and
 * MAJControles use them, then queues Demarrer for the event loop. AfficherVolet keeps a one-level
 * history in FVoletCourant and FAncienVolet and puts both back when a switch fails. The eight
 * record actions run through SurVoletCourant, after which MAJControles recomputes what is shown
 * and enabled. Saving validates the current panel, asks before replacing a file changed elsewhere,
 * and writes with a progress dialog.
 */
#include "shell/frmombel.h"

#include "core/rapport.h"
#include "dialogs/barreboutons.h"
#include "engine/chemin.h"
#include "engine/menuliste.h"
#include "engine/tabulation.h"
#include "engine/volet.h"
#include "shell/suivifichier.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ombel {

namespace {

// A raised panel frame with a one-pixel line, used both around the middle area in CreerPanel2 and
// around the OK/Annuler bar in CreerPanel1.
QFrame* CadreEnRelief(QWidget* parent)
{
    auto* cadre = new QFrame(parent);
    cadre->setFrameStyle(QFrame::Panel | QFrame::Raised);
    cadre->setLineWidth(1);
    return cadre;
}

// Toolbar buttons take no focus by default: a keyboard user reaches them
// with Tab like any other button.
QList<QWidget*> BoutonsAtteignables(QToolBar* barre)
{
    // widgetForAction gives null for an action with no widget on this bar, and such actions are
    // skipped. The list keeps the bar's order, which OrdonnerTabulation reuses as tab order.
    QList<QWidget*> boutons;
    for (QAction* action : barre->actions())
        if (QWidget* bouton = barre->widgetForAction(action)) {
            bouton->setFocusPolicy(Qt::TabFocus);
            boutons.append(bouton);
        }
    return boutons;
}

// Sets 16-pixel icons with the text beside them. CreerPanel2 later switches the navigation buttons
// to picture only, because their text is a blank.
QToolBar* BarreActions(QWidget* parent)
{
    auto* barre = new QToolBar(parent);
    barre->setIconSize(QSize(16, 16));
    barre->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    barre->setMinimumHeight(26);
    return barre;
}

// A plain top-level widget is a "client" area for screen readers: this one
// says it is the application's window, named by its caption.
QAccessibleInterface* AccessibleFenetre(const QString& classe, QObject* objet)
{
    // Returning nullptr for any other class or object leaves it to the other factories and Qt's
    // own interfaces.
    if (classe == QLatin1String(TFrmOmbel::staticMetaObject.className()) && objet && objet->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(objet), QAccessible::Window);
    return nullptr;
}

void DeclarerFenetrePrincipale()
{
    // A function-local static is initialised once, so the factory is installed on the first
    // TFrmOmbel built, and never again however many are created.
    static const bool installee = [] {
        QAccessible::installFactory(&AccessibleFenetre);
        return true;
    }();
    Q_UNUSED(installee);
}

}  // namespace

QIcon IconeOmbel()
{
    return QIcon::fromTheme(QStringLiteral("ombel"), QIcon(QStringLiteral(":/ombel/ombel-64.png")));
}

TFrmOmbel::TFrmOmbel(const QStringList& arguments, QWidget* parent)
    : QWidget(parent), FArguments(arguments)
{
    DeclarerFenetrePrincipale();
    setWindowTitle(QStringLiteral("Ombel"));
    setWindowIcon(IconeOmbel());
    resize(596, 455);
    // The actions must exist before the panels: CreerPanel2 puts them on its toolbars and
    // MAJControles reads them. Created later, Actions_ would still hold null pointers there.
    CreerActions();
    // The popup is parented to the window and is deleted with it.
    PopupMenu_ = new ombel::MenuListe(this);

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(CreerPnlTitre());
    // Stretch factor 1: the middle panel takes all extra height, while the title strip and the
    // button bar keep their own.
    disposition->addWidget(CreerPanel2(), 1);
    disposition->addWidget(CreerPanel1());
    // With no current panel, n is 0 and FAncienVolet is null. Every action except Home, which
    // MAJControles never touches, is hidden until a panel is shown.
    MAJControles();

    // Queued, Demarrer runs only once the event loop started by main's exec() picks it up, which
    // is after main has called show(). It never runs inside the constructor.
    QMetaObject::invokeMethod(this, &TFrmOmbel::Demarrer, Qt::QueuedConnection);
}

TFrmOmbel::~TFrmOmbel() = default;

QMenu* TFrmOmbel::MenuListe() const { return PopupMenu_; }

QString TFrmOmbel::TitreVolet() const { return PnlTitre_->text(); }

// ---- Layout

QWidget* TFrmOmbel::CreerPnlTitre()
{
    auto* pnl = new QWidget(this);
    // Fixed at 41 pixels. The Base role fills the strip with the palette's text-area colour
    // instead of the window colour.
    pnl->setFixedHeight(41);
    pnl->setAutoFillBackground(true);
    pnl->setBackgroundRole(QPalette::Base);

    PnlTitre_ = new QLabel(pnl);
    // Plain text, so a panel title containing markup characters is shown as written.
    PnlTitre_->setTextFormat(Qt::PlainText);
    QFont gras = PnlTitre_->font();
    gras.setBold(true);
    gras.setPixelSize(13);
    PnlTitre_->setFont(gras);

    auto* label1 = new QLabel(QStringLiteral("Ombel — éditeur de documents XML"), pnl);
    QFont petit = label1->font();
    // Two points smaller, never below 6: a 9-point font gives 7, and a 7-point font gives max(6,
    // 5) = 6. A font sized in pixels reports -1 points and also ends at 6.
    petit.setPointSize(std::max(6, petit.pointSize() - 2));
    label1->setFont(petit);

    auto* bevel1 = new QFrame(pnl);
    bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    auto* ligne = new QHBoxLayout;
    ligne->addWidget(PnlTitre_, 1);
    ligne->addWidget(label1, 0, Qt::AlignRight | Qt::AlignVCenter);
    auto* colonne = new QVBoxLayout(pnl);
    colonne->setContentsMargins(8, 0, 8, 6);
    colonne->setSpacing(0);
    colonne->addLayout(ligne, 1);
    colonne->addWidget(bevel1);
    return pnl;
}

QWidget* TFrmOmbel::CreerPanel2()
{
    QFrame* panel2 = CadreEnRelief(this);
    // Created without a parent: setWidget reparents it into the scroll area, which then owns it.
    ScrollBox_ = new QWidget;
    Defilement_ = new QScrollArea(panel2);
    Defilement_->setFrameShape(QFrame::NoFrame);
    // With widgetResizable, ScrollBox_ is stretched to the viewport. Scrollbars appear only when
    // its content needs more than the viewport gives.
    Defilement_->setWidgetResizable(true);
    Defilement_->setWidget(ScrollBox_);
    // The scroll area follows the focus: it needs no tab stop of its own.
    Defilement_->setFocusPolicy(Qt::NoFocus);

    // The bar holds the four navigation buttons, then Home and VoletPrecedent.
    QToolBar* XPActionToolBar = BarreActions(panel2);
    for (QAction* a : {Actions_.Premier, Actions_.Precedent, Actions_.Suivant, Actions_.Dernier})
        XPActionToolBar->addAction(a);
    XPActionToolBar->addAction(Actions_.Home);
    XPActionToolBar->addAction(Actions_.VoletPrecedent);
    // Actions added to a toolbar get a QToolButton, which is what this cast relies on. Without
    // this step the navigation buttons would draw their blank text beside the picture.
    for (QAction* a : {Actions_.Premier, Actions_.Precedent, Actions_.Suivant, Actions_.Dernier})
        if (QWidget* bouton = XPActionToolBar->widgetForAction(a))
            static_cast<QToolButton*>(bouton)->setToolButtonStyle(Qt::ToolButtonIconOnly);

    QToolBar* ActionToolBarNav = BarreActions(panel2);
    for (QAction* a : {Actions_.Valider, Actions_.Annuler, Actions_.Ajouter, Actions_.Supprimer, Actions_.Enregistrer})
        ActionToolBarNav->addAction(a);
    // BoutonsBarre_ collects the buttons of both bars in bar order, so OrdonnerTabulation can put
    // them after the panel's own widgets.
    for (QToolBar* barre : {XPActionToolBar, ActionToolBarNav})
        BoutonsBarre_.append(BoutonsAtteignables(barre));

    auto* disposition = new QVBoxLayout(panel2);
    disposition->setContentsMargins(4, 4, 4, 4);
    disposition->setSpacing(0);
    disposition->addWidget(Defilement_, 1);
    disposition->addWidget(XPActionToolBar);
    disposition->addWidget(ActionToolBarNav);
    return panel2;
}

QWidget* TFrmOmbel::CreerPanel1()
{
    // The raised frame is passed in, and the returned barre is what goes into the window's layout.
    // The two buttons are kept for the tab chain and for their click handlers.
    const BarreBoutons panel1 = CreerBarreBoutons(this, CadreEnRelief(this));
    BtOK_ = panel1.ok;
    BtAnnuler_ = panel1.annuler;
    // OK saves and then closes. Annuler closes without saving.
    connect(BtOK_, &QPushButton::clicked, this, &TFrmOmbel::BtOKClick);
    connect(BtAnnuler_, &QPushButton::clicked, this, &TFrmOmbel::BtAnnulerClick);
    return panel1.barre;
}

QAction* TFrmOmbel::CreerAction(const QString& texte, const QString& hint, Icone icone, const QKeySequence& raccourci,
                                void (TFrmOmbel::*gestionnaire)())
{
    // fromTheme returns the style's standard picture when the desktop theme has no icon of that
    // name.
    const QIcon image = QIcon::fromTheme(QLatin1String(icone.theme), style()->standardIcon(icone.style));
    auto* action = new QAction(image, texte, this);
    // A button that shows only its picture is named by its hint for screen
    // readers: the text of a picture-only button is never drawn.
    if (texte.trimmed().isEmpty())
        action->setIconText(hint);
    // An empty key sequence sets no shortcut.
    action->setShortcut(raccourci);
    // The tooltip is the hint when one is given, otherwise the text with its '&' mnemonic markers
    // removed. For example "&Enregistrer" with Ctrl+S gives "Enregistrer (Ctrl+S)", the key
    // written in the platform's own notation.
    QString bulle = hint.isEmpty() ? QString(texte).remove(u'&') : hint;
    if (!raccourci.isEmpty())
        bulle += QStringLiteral(" (%1)").arg(raccourci.toString(QKeySequence::NativeText));
    action->setToolTip(bulle);
    // Each action calls its own member handler on this window.
    connect(action, &QAction::triggered, this, gestionnaire);
    return action;
}

void TFrmOmbel::CreerActions()
{
    // The navigation buttons show their picture and their hint only.
    Actions_.Premier = CreerAction(QStringLiteral(" "), QStringLiteral("Premier"),
                                   {"media-skip-backward", QStyle::SP_MediaSkipBackward},
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageUp), &TFrmOmbel::PremierExecute);
    // Each navigation action gets a one-space text. CreerAction finds it blank once trimmed and
    // gives the hint as icon text instead.
    Actions_.Precedent = CreerAction(QStringLiteral(" "), QStringLiteral("Précédent"),
                                     {"media-seek-backward", QStyle::SP_MediaSeekBackward},
                                     QKeySequence(Qt::CTRL | Qt::Key_PageUp), &TFrmOmbel::PrecedentExecute);
    Actions_.Suivant = CreerAction(QStringLiteral(" "), QStringLiteral("Suivant"),
                                   {"media-seek-forward", QStyle::SP_MediaSeekForward},
                                   QKeySequence(Qt::CTRL | Qt::Key_PageDown), &TFrmOmbel::SuivantExecute);
    Actions_.Dernier = CreerAction(QStringLiteral(" "), QStringLiteral("Dernier"),
                                   {"media-skip-forward", QStyle::SP_MediaSkipForward},
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageDown), &TFrmOmbel::DernierExecute);
    // The next four actions have no hint and no shortcut: their tooltip is their text without '&',
    // and they are reached by mnemonic.
    Actions_.Valider = CreerAction(QStringLiteral("&Valider"), QString(), {"dialog-ok-apply", QStyle::SP_DialogApplyButton},
                                   {}, &TFrmOmbel::ValiderExecute);
    Actions_.Annuler = CreerAction(QStringLiteral("&Annuler"), QString(), {"view-refresh", QStyle::SP_BrowserReload}, {},
                                   &TFrmOmbel::AnnulerExecute);
    Actions_.Ajouter = CreerAction(QStringLiteral("A&jouter"), QString(), {"list-add", QStyle::SP_FileIcon}, {},
                                   &TFrmOmbel::AjouterExecute);
    Actions_.Supprimer = CreerAction(QStringLiteral("&Supprimer"), QString(), {"edit-delete", QStyle::SP_TrashIcon}, {},
                                     &TFrmOmbel::SupprimerExecute);
    Actions_.Enregistrer = CreerAction(QStringLiteral("&Enregistrer"), QString(),
                                       {"document-save", QStyle::SP_DialogSaveButton}, QKeySequence(Qt::CTRL | Qt::Key_S),
                                       &TFrmOmbel::EnregistrerExecute);
    // VoletPrecedent uses Alt+Left and Home uses Alt+Home, so neither clashes with the
    // Ctrl+PageUp/PageDown keys of record navigation.
    Actions_.VoletPrecedent = CreerAction(QStringLiteral("&Volet précédent"), QString(),
                                          {"go-previous", QStyle::SP_ArrowBack}, QKeySequence(Qt::ALT | Qt::Key_Left),
                                          &TFrmOmbel::VoletPrecedentExecute);
    Actions_.Home = CreerAction(QStringLiteral("&Début"), QString(), {"go-home", QStyle::SP_DirHomeIcon},
                                QKeySequence(Qt::ALT | Qt::Key_Home), &TFrmOmbel::HomeExecute);
}

// ---- Panel history

void TFrmOmbel::AfficherVolet(const QString& nom, bool retour)
{
    // Kept so that the catch below can put FNoeudSauve back after a failed switch.
    const dom::Node noeudSauvePrecedent = FNoeudSauve;
    // Before the oldest panel drops out of the history, its record is kept in FNoeudSauve, which
    // panels read through NoeudSauve().
    if (FAncienVolet)
        FNoeudSauve = FAncienVolet->Noeud();
    // The oldest panel goes only once the new one is built, so that a failed
    // switch can step back.
    std::unique_ptr<TVolet> plusAncien = std::move(FAncienVolet);
    // With A as old and B as current, showing C gives plusAncien A, old B, current C, and
    // FNoeudSauve takes A's node. On failure, current goes back to B, old back to A, and
    // FNoeudSauve to its earlier value.
    FAncienVolet = std::move(FVoletCourant);
    FVoletCourant = std::make_unique<TVolet>(FDocDonnees, FDocInterface, ScrollBox_, *this);
    try {
        FVoletCourant->Afficher(nom, retour);
    } catch (const Abandon&) {
        DemanderFin();
        return;
    } catch (...) {
        // This must be read before the next line destroys the failed panel. It tells whether that
        // panel already changed the shared ScrollBox_, which the restored panel would then have to
        // rebuild.
        const bool lignesDetruites = FVoletCourant->ConteneurModifie();
        FVoletCourant = std::move(FAncienVolet);
        FAncienVolet = std::move(plusAncien);
        FNoeudSauve = noeudSauvePrecedent;
        if (lignesDetruites)
            RetablirVoletCourant();
        MAJControles();
        // The error goes on to the caller once the window is back in its previous state.
        throw;
    }
    // Only the panel named "default" sets the window caption. Any other panel changes the title
    // strip alone.
    if (FVoletCourant->Nom() == QLatin1String("default"))
        setWindowTitle(FVoletCourant->Titre());
    PnlTitre_->setText(FVoletCourant->Titre());
    MAJControles();
    // Tab order is rebuilt only after the new panel's widgets exist, and focus goes to its first
    // widget afterwards.
    OrdonnerTabulation();
    FVoletCourant->FocaliserPremier();
}

// The panel's fields and links, then the toolbars, then OK and Annuler.
void TFrmOmbel::OrdonnerTabulation()
{
    // With no current panel, the chain holds only the toolbar buttons and OK/Annuler.
    QList<QWidget*> chaine = FVoletCourant ? FVoletCourant->ChaineTabulation() : QList<QWidget*>();
    chaine << BoutonsBarre_ << BtOK_ << BtAnnuler_;
    EnchainerTabulation(chaine);
}

// After a failed switch has destroyed its rows, the panel that was left is
// built again on its record; if even that fails, it offers nothing.
void TFrmOmbel::RetablirVoletCourant()
{
    // With no panel to restore, a temporary TVolet on the same ScrollBox_ is built just to call
    // Vider, and it is destroyed on return.
    if (!FVoletCourant) {
        TVolet vide(FDocDonnees, FDocInterface, ScrollBox_, *this);
        vide.Vider();
        return;
    }
    try {
        FVoletCourant->Reafficher();
    } catch (...) {
        FVoletCourant->Vider();
    }
}

void TFrmOmbel::DemanderFin()
{
    // The flag records the request for code that runs later. The signal reaches QApplication::quit
    // through the queued connection made in main, so quitting waits for the event loop.
    FFinDemandee = true;
    emit finDemandee();
}

void TFrmOmbel::MAJControles()
{
    // Worked example: with 3 controls, navigation on, no add/delete and no current record,
    // Premier…Dernier and Valider/Annuler/Enregistrer are visible but disabled, while Ajouter and
    // Supprimer are hidden.
    const TVolet* v = FVoletCourant.get();
    const int n = v ? v->NbControles() : 0;
    const bool nav = v && v->Navigation();
    const bool crd = v && v->AjoutSuppression();
    const bool r = v && v->Noeud();
    for (QAction* a : {Actions_.Premier, Actions_.Precedent, Actions_.Suivant, Actions_.Dernier}) {
        a->setVisible(nav && n > 0);
        a->setEnabled(nav && r);
    }
    for (QAction* a : {Actions_.Valider, Actions_.Annuler, Actions_.Enregistrer}) {
        a->setVisible(n > 0);
        a->setEnabled(r);
    }
    // Ajouter's enabled state is never changed here, so it stays usable with no current record.
    // Supprimer needs one.
    Actions_.Ajouter->setVisible(crd && n > 0);
    Actions_.Supprimer->setVisible(crd && n > 0);
    Actions_.Supprimer->setEnabled(r);
    const bool plusieursVolets = FComptePanneaux.Plusieurs(FDocInterface);
    // The VoletPrecedent action needs a panel in the history and FComptePanneaux to report several
    // panels in the interface document.
    Actions_.VoletPrecedent->setVisible(plusieursVolets && FAncienVolet);
}

void TFrmOmbel::DemanderLien(int position)
{
    // Queued, so the link is followed only after the event handler that asked for it has returned,
    // not from inside the panel that is about to be replaced. The position is captured by value.
    QMetaObject::invokeMethod(
        this, [this, position] { executerProtege([&] { SuivreLien(position); }); }, Qt::QueuedConnection);
}

void TFrmOmbel::SuivreLien(int position)
{
    if (!FVoletCourant)
        return;
    const QString nom = FVoletCourant->Nom();
    const dom::NodeList liens = LiensDe(FVoletCourant->Panneau());
    // With 2 links, only positions 0 and 1 are valid. Position 2 or -1 throws an Erreur that names
    // the panel.
    if (position < 0 || position >= int(liens.size()))
        throw Erreur(QStringLiteral("Le volet \"%1\" n'a pas de lien à la position %2").arg(nom).arg(position));
    // The link's dest attribute holds the name of the panel to show.
    const dom::Node dest = liens[size_t(position)].getNamedItem(QStringLiteral("dest"));
    if (!dest)
        throw Erreur(QStringLiteral("Le lien \"%1\" du volet \"%2\" ne désigne aucun volet (attribut dest absent)")
                         .arg(liens[size_t(position)].attribute(0).text(), nom));
    // retour is false: following a link is a forward move that pushes the current panel into the
    // history.
    AfficherVolet(dest.text(), false);
}

// ---- Handlers

// A record operation, then the actions follow the record: one that leaves no
// current record disables what needs one at once.
void TFrmOmbel::SurVoletCourant(void (TVolet::*operation)())
{
    if (TVolet* v = FVoletCourant.get())
        executerProtege([&] { (v->*operation)(); });
    MAJControles();
}

void TFrmOmbel::PremierExecute() { SurVoletCourant(&TVolet::Premier); }
void TFrmOmbel::PrecedentExecute() { SurVoletCourant(&TVolet::Precedent); }
void TFrmOmbel::SuivantExecute() { SurVoletCourant(&TVolet::Suivant); }
void TFrmOmbel::DernierExecute() { SurVoletCourant(&TVolet::Dernier); }
void TFrmOmbel::ValiderExecute() { SurVoletCourant(&TVolet::Valider); }
void TFrmOmbel::AnnulerExecute() { SurVoletCourant(&TVolet::Annuler); }
void TFrmOmbel::AjouterExecute() { SurVoletCourant(&TVolet::Ajouter); }
void TFrmOmbel::SupprimerExecute() { SurVoletCourant(&TVolet::Supprimer); }

void TFrmOmbel::Enregistrer()
{
    // The current panel's edits are validated first so that they are in FDocDonnees before it is
    // written. A throw here stops the save.
    if (FVoletCourant)
        FVoletCourant->Valider();
    // With no data document loaded, validation is all that happens.
    if (!FDocDonnees)
        return;
    // Declining throws Abandon, which ends the save before anything is written.
    if (FDocDonnees->modifieAilleurs(FFichierDonnees) && !ConfirmerRemplacement())
        throw Abandon();
    // suivi lives until the end of the function, so the callback from progression(), which points
    // at it, stays valid for the whole write.
    SuiviFichier suivi(SuiviFichier::Travail::Enregistrement, FFichierDonnees, this);
    FDocDonnees->enregistrer(FFichierDonnees, suivi.progression());
}

// Another program changed the file since it was opened or saved (an editor,
// a pull from version control): replacing it would lose that change without
// a word. Non, the default, saves nothing.
bool TFrmOmbel::ConfirmerRemplacement()
{
    QMessageBox question(QMessageBox::Question, kTitreApplication,
                         QStringLiteral("Le fichier « %1 » a été modifié par un autre programme depuis son ouverture. "
                                        "L'enregistrer quand même et remplacer ces modifications ?")
                             .arg(FFichierDonnees),
                         QMessageBox::Yes | QMessageBox::No, this);
    // Plain text, so a file name containing '<' or '&' is shown as it is.
    question.setTextFormat(Qt::PlainText);
    // The buttons are relabelled in French whether or not Qt's translations are installed.
    question.button(QMessageBox::Yes)->setText(QStringLiteral("Oui"));
    question.button(QMessageBox::No)->setText(QStringLiteral("Non"));
    question.setDefaultButton(QMessageBox::No);
    // Escape and the close box both answer Non, like the default button.
    question.setEscapeButton(QMessageBox::No);
    return question.exec() == QMessageBox::Yes;
}

void TFrmOmbel::EnregistrerExecute()
{
    executerProtege([this] { Enregistrer(); });
}

void TFrmOmbel::BtOKClick()
{
    // The window closes only when executerProtege reports that the save went through.
    if (executerProtege([this] { Enregistrer(); }))
        close();
}

void TFrmOmbel::BtAnnulerClick() { close(); }

void TFrmOmbel::HomeExecute()
{
    // Home is a forward move to the panel named "default", which pushes the current panel into the
    // history.
    executerProtege([this] { AfficherVolet(QStringLiteral("default"), false); });
}

void TFrmOmbel::VoletPrecedentExecute()
{
    executerProtege([this] {
        // Nothing happens without both a current panel and a previous one.
        if (!FAncienVolet || !FVoletCourant)
            return;
        // The edits are validated before leaving, and a failure there stops the switch. With A as
        // old and B as current, going back shows A with retour true and leaves B as old, so two
        // presses switch between them.
        FVoletCourant->Valider();
        AfficherVolet(FAncienVolet->Nom(), true);
    });
}

void TFrmOmbel::closeEvent(QCloseEvent* event)
{
    // Closing never saves and never asks: OK is the way to keep the edits.
    event->accept();
}

}  // namespace ombel
