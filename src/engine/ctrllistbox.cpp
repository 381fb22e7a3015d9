#include "engine/ctrllistbox.h"

#include "core/rapport.h"
#include "engine/chemin.h"
#include "engine/menuliste.h"
#include "engine/volet.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QTimerEvent>
#include <QWheelEvent>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>

namespace ombel {

namespace {

constexpr int kMargeTexte = 20;
constexpr int kDrapeauxTexte = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

int LargeurTexte(const QWidget* liste) { return std::max(1, liste->width() - kMargeTexte); }

class DelegueEntree : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString texte = index.data(ModeleEntrees::RoleApercu).toString();
        const int largeur = LargeurTexte(option.widget);
        const QFontMetrics& mesures = option.fontMetrics;
        // Most entries hold one short line: no need to wrap what fits.
        if (!texte.contains(u'\n') && TientSurUneLigne(mesures, texte, largeur))
            return {largeur, HauteurUneLigne(mesures, largeur)};
        const QRect mesure = mesures.boundingRect(QRect(0, 0, largeur, 1 << 20), kDrapeauxTexte, texte);
        return {largeur, mesure.height()};
    }

    void paint(QPainter* peintre, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool choisie = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        peintre->save();
        peintre->fillRect(option.rect, choisie ? palette.highlight() : palette.base());
        peintre->setPen(choisie ? palette.highlightedText().color() : palette.text().color());
        peintre->setFont(option.font);
        peintre->drawText(option.rect, kDrapeauxTexte, index.data(ModeleEntrees::RoleApercu).toString());
        peintre->restore();
        DessinerFocus(peintre, option, choisie);
    }

private:
    // Where the keyboard is in the list, drawn as the style draws it (after a
    // Tab, not after a click): arrows and Space start from that line.
    static void DessinerFocus(QPainter* peintre, const QStyleOptionViewItem& option, bool choisie)
    {
        if (!(option.state & QStyle::State_HasFocus))
            return;
        QStyleOptionFocusRect cadre;
        cadre.QStyleOption::operator=(option);
        cadre.backgroundColor = choisie ? option.palette.highlight().color() : option.palette.base().color();
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &cadre, peintre, option.widget);
    }

    static bool TientSurUneLigne(const QFontMetrics& mesures, const QString& texte, int largeur)
    {
        return qint64(texte.size()) * mesures.maxWidth() <= largeur || mesures.horizontalAdvance(texte) <= largeur;
    }

    // What an empty entry measures: one line, as Qt wraps it.
    int HauteurUneLigne(const QFontMetrics& mesures, int largeur) const
    {
        if (largeurMesuree_ != largeur || policeMesuree_ != mesures.height()) {
            hauteurUneLigne_ = mesures.boundingRect(QRect(0, 0, largeur, 1 << 20), kDrapeauxTexte, QStringLiteral(" ")).height();
            largeurMesuree_ = largeur;
            policeMesuree_ = mesures.height();
        }
        return hauteurUneLigne_;
    }

    mutable int largeurMesuree_ = -1;
    mutable int policeMesuree_ = -1;
    mutable int hauteurUneLigne_ = 0;
};

// At CR, LF or CR LF; a final line break starts no further line.
QStringList DecouperLignes(QString texte)
{
    texte.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texte.replace(u'\r', u'\n');
    QStringList lignes = texte.split(u'\n');
    if (lignes.size() > 1 && lignes.back().isEmpty())
        lignes.removeLast();
    return lignes;
}

}  // namespace

// ---- ListeEntrees

ListeEntrees::ListeEntrees(QWidget* parent) : QListView(parent), modele_(new ModeleEntrees(this))
{
    setModel(modele_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new DelegueEntree(this));
    setUniformItemSizes(false);
    setWordWrap(true);
    // Long lists are laid out a batch at a time from the event loop: the first
    // lines show at once.
    setLayoutMode(QListView::Batched);
    setBatchSize(500);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Once lines come or go, Qt forgets the layout before laying the lines out
    // again: the anchor is taken before.
    connect(modele_, &QAbstractItemModel::rowsAboutToBeInserted, this, &ListeEntrees::NoterAncre);
    connect(modele_, &QAbstractItemModel::rowsAboutToBeRemoved, this, &ListeEntrees::NoterAncre);
    // Where the user takes the view meanwhile, it stays.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { ancre_ = QPersistentModelIndex(); });
}

int ListeEntrees::HauteurLigne(int index) const
{
    QStyleOptionViewItem option;
    option.initFrom(this);
    option.widget = this;
    option.font = font();
    option.fontMetrics = fontMetrics();
    return itemDelegate()->sizeHint(option, model()->index(index, 0)).height();
}

void ListeEntrees::LireLignes(const dom::NodeList& noeuds)
{
    modele_->Lire(noeuds);
    scrollToTop();
}

int ListeEntrees::count() const { return modele_->rowCount(); }

QString ListeEntrees::text(int row) const { return modele_->Texte(row); }

QStringView ListeEntrees::TexteChange(int ligne) const { return modele_->TexteChange(ligne); }

void ListeEntrees::setText(int row, const QString& texte) { modele_->Changer(row, texte); }

void ListeEntrees::insertRows(int row, const QStringList& textes) { modele_->Inserer(row, textes); }

void ListeEntrees::removeRow(int row) { modele_->Retirer(row); }

void ListeEntrees::clear() { modele_->Vider(); }

int ListeEntrees::currentRow() const { return currentIndex().row(); }

void ListeEntrees::setCurrentRow(int row)
{
    selectionModel()->setCurrentIndex(modele_->index(row), QItemSelectionModel::ClearAndSelect);
}

QRect ListeEntrees::visualRowRect(int row) const { return visualRect(modele_->index(row)); }

bool ListeEntrees::LigneChangee(int ligne) const { return modele_->Changee(ligne); }

bool ListeEntrees::AucuneLigneChangee() const { return modele_->AucuneChangee(); }

// Qt marks a line current when the list gets the focus, without choosing it:
// only a selected line is the chosen one.
int ListeEntrees::LigneSelectionnee() const
{
    const QModelIndexList choisies = selectionModel()->selectedIndexes();
    return choisies.isEmpty() ? -1 : choisies.front().row();
}

// The right button opens the menu on the chosen line: it must not choose
// another one.
void ListeEntrees::mousePressEvent(QMouseEvent* event)
{
    ancre_ = QPersistentModelIndex();
    if (event->button() == Qt::RightButton) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

void ListeEntrees::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClic();
}

// A menu asked for with the keyboard reaches the list itself, a right click
// reaches its viewport: only the first passes here.
bool ListeEntrees::event(QEvent* event)
{
    if (event->type() == QEvent::ContextMenu)
        menuAuClavier_ = static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
    return QListView::event(event);
}

// Shift+F10 asks for the menu as the Menu key does, as on other desktops;
// Qt turns only the Menu key into a menu request.
void ListeEntrees::keyPressEvent(QKeyEvent* event)
{
    ancre_ = QPersistentModelIndex();
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        const QModelIndex courant = currentIndex();
        const QPoint centre = courant.isValid() ? visualRect(courant).center() : QPoint(4, 4);
        QContextMenuEvent demande(QContextMenuEvent::Keyboard, centre, mapToGlobal(centre));
        QCoreApplication::sendEvent(this, &demande);
        return;
    }
    QListView::keyPressEvent(event);
}

bool ListeEntrees::MenuDemandeAuClavier() { return std::exchange(menuAuClavier_, false); }

// Qt lays the lines out again from the first after a change of text, of
// lines or of width, a batch at a time, and the scroll bar shrinks to the
// first batch meanwhile: without the anchor, editing a line near the end of
// a long list left the view some 500 lines from the top. The line at the top
// is read from the scroll bar (one step per line): asking the view would lay
// the lines out first.
void ListeEntrees::NoterAncre()
{
    // At the top, the layout keeps the view there by itself.
    const int haut = verticalScrollBar()->value();
    if (!ancre_.isValid() && haut > 0)
        ancre_ = modele_->index(haut);
}

void ListeEntrees::doItemsLayout()
{
    NoterAncre();
    dansMiseEnPage_ = true;
    QListView::doItemsLayout();
    dansMiseEnPage_ = false;
    if (modele_->rowCount() <= batchSize())
        ReprendreAncre();
}

// Qt's batch timer lays out the last batch, then updates the geometries: the
// only call that comes from the timer, not from a layout started anew.
void ListeEntrees::timerEvent(QTimerEvent* event)
{
    dansMinuterie_ = true;
    QListView::timerEvent(event);
    dansMinuterie_ = false;
}

void ListeEntrees::updateGeometries()
{
    QListView::updateGeometries();
    if (dansMinuterie_ && !dansMiseEnPage_)
        ReprendreAncre();
}

void ListeEntrees::ReprendreAncre()
{
    const QPersistentModelIndex ancre = std::exchange(ancre_, QPersistentModelIndex());
    if (ancre.isValid() && ancre.row() != verticalScrollBar()->value())
        scrollTo(ancre, QAbstractItemView::PositionAtTop);
}

void ListeEntrees::wheelEvent(QWheelEvent* event)
{
    ancre_ = QPersistentModelIndex();
    QListView::wheelEvent(event);
}

void ListeEntrees::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        doItemsLayout();  // the lines wrap within the new width
}

// ---- TCtrlListBox

TCtrlListBox::TCtrlListBox(QLabel* libelle, ListeEntrees* controle, TVolet& volet, const dom::Node& element)
    : TCtrlUI(libelle, volet, element), FControle(controle)
{
}

void TCtrlListBox::Brancher()
{
    connect(FControle, &QWidget::customContextMenuRequested, this, &TCtrlListBox::OuvrirMenu);
    connect(FControle, &ListeEntrees::doubleClic, this, [this] { executerProtege([this] { ModifierLigne(); }); });
    auto* raccourci = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_A), FControle, nullptr, nullptr,
                                    Qt::WidgetShortcut);
    connect(raccourci, &QShortcut::activated, this, [this] { executerProtege([this] { EditerAttributs(); }); });
}

void TCtrlListBox::OuvrirMenu(const QPoint& position)
{
    if (auto* menu = qobject_cast<MenuListe*>(FVolet.Hote().MenuListe()))
        menu->ouvrirPour(this, FControle->viewport()->mapToGlobal(position), FControle->MenuDemandeAuClavier());
}

QWidget* TCtrlListBox::Controle() const { return FControle.data(); }

int TCtrlListBox::MesurerLigne(int index) const { return FControle ? FControle->HauteurLigne(index) : 0; }

void TCtrlListBox::LireNoeud()
{
    FNoeudsLies = ResoudreNoeuds(FChemin);
    FNoeudsLiesARelire = false;
    FEntrees = FNoeudsLies;
    if (!FControle)
        return;
    FControle->LireLignes(FEntrees);
    Activer(FControle, bool(FVolet.Noeud()));
}

// Only the lines the user changed are written, as a memo the user has not
// changed writes nothing: an entry changed meanwhile through another field or
// a sub-panel keeps its text, and 100,000 lines are not compared for nothing.
void TCtrlListBox::EcrireNoeud()
{
    if (!FControle || !Charge())
        return;
    const int n = FControle->AucuneLigneChangee() ? 0 : std::min(FControle->count(), int(FEntrees.size()));
    for (int ligne = 0; ligne < n; ++ligne)
        if (FControle->LigneChangee(ligne))
            if (const dom::Node entree = EntreeDe(ligne))
                if (const QStringView texte = FControle->TexteChange(ligne); !entree.aPourTexte(texte))
                    entree.setText(texte.toString());
    // Selecting 100,000 entries again costs as much as writing them: done
    // when the nodes are asked for, on the record the lines were written to.
    FNoeudsLiesARelire = true;
    FNoeudEcrit = FVolet.Noeud();
}

const dom::NodeList& TCtrlListBox::NoeudsLies() const
{
    if (FNoeudsLiesARelire) {
        FNoeudsLies = FNoeudEcrit ? FNoeudEcrit.selectNodes(FChemin, FElement) : dom::NodeList();
        FNoeudsLiesARelire = false;
    }
    return FNoeudsLies;
}

void TCtrlListBox::Effacer()
{
    FNoeudsLies.clear();
    FNoeudsLiesARelire = false;
    FEntrees.clear();
    if (FControle)
        FControle->clear();
}

// A list that holds nothing of this record offers no command.
bool TCtrlListBox::Utilisable() const { return FControle && Charge(); }

// The entry of a line, or null once it has left the document.
dom::Node TCtrlListBox::EntreeDe(int ligne) const
{
    if (ligne < 0 || ligne >= int(FEntrees.size()) || !FEntrees[size_t(ligne)].parentNode())
        return {};
    return FEntrees[size_t(ligne)];
}

int TCtrlListBox::LigneSelectionnee() const
{
    return FControle ? FControle->LigneSelectionnee() : -1;
}

int TCtrlListBox::LigneChoisie() const
{
    const int ligne = LigneSelectionnee();
    if (ligne < 0)
        throw Erreur(QStringLiteral("Indice de liste hors limites (%1)").arg(ligne));
    return ligne;
}

dom::Node TCtrlListBox::NouvelleEntree(const dom::Node& parent)
{
    return FVolet.DocDonnees()->createElement(FChemin, parent, FElement);
}

// Creates the entries of new lines at `ligne`, which show `textes`: in the
// document before the entry now at that line, or after the last entry, or at
// the end of the record. The lines go in at once: thousands of lines pasted
// into a long list do not shift its lines once each.
void TCtrlListBox::InsererEntrees(int ligne, const QStringList& textes)
{
    const dom::Node suivante = EntreeDe(ligne);
    dom::Node precedente = EntreeDe(ligne - 1);
    dom::NodeList entrees;
    entrees.reserve(size_t(textes.size()));
    for (qsizetype k = 0; k < textes.size(); ++k) {
        dom::Node entree = NouvelleEntree(suivante    ? suivante.parentNode()
                                          : precedente ? precedente.parentNode()
                                                       : FVolet.Noeud());
        if (suivante)
            suivante.parentNode().insertBefore(entree, suivante);
        else if (precedente)
            precedente.parentNode().insertBefore(entree, precedente.nextSibling());
        else
            FVolet.Noeud().appendChild(entree);
        precedente = entree;
        entrees.push_back(entree);
    }
    const qsizetype position = std::min<qsizetype>(ligne, qsizetype(FEntrees.size()));
    FEntrees.insert(FEntrees.begin() + position, entrees.begin(), entrees.end());
    FControle->insertRows(ligne, textes);
}

void TCtrlListBox::RetirerLigne(int ligne)
{
    if (const dom::Node entree = EntreeDe(ligne))
        entree.parentNode().removeChild(entree);
    if (ligne < int(FEntrees.size()))
        FEntrees.erase(FEntrees.begin() + ligne);
    FControle->removeRow(ligne);
}

void TCtrlListBox::ModifierLigne()
{
    if (Utilisable())
        Modifier(false);
}

void TCtrlListBox::Modifier(bool entreeNouvelle)
{
    const int ligne = LigneChoisie();
    const std::optional<QString> confirme =
        FVolet.Hote().EditerTexte(FControle->text(ligne), FControle->window());
    if (!confirme) {
        if (entreeNouvelle)
            RetirerLigne(ligne);
        return;
    }
    const QString& texte = *confirme;
    if (texte.isEmpty()) {
        RetirerLigne(ligne);
        return;
    }
    const QStringList lignes = DecouperLignes(texte);
    FControle->setText(ligne, lignes.front());
    InsererEntrees(ligne + 1, lignes.sliced(1));
}

void TCtrlListBox::AjouterLigne()
{
    if (!Utilisable() || !FVolet.Noeud())
        return;
    const int ligne = FControle->count();
    InsererEntrees(ligne, {QString()});
    FControle->setCurrentRow(ligne);
    Modifier(true);
}

void TCtrlListBox::InsererLigne()
{
    if (!Utilisable() || !FVolet.Noeud())
        return;
    const int choisie = LigneSelectionnee();
    // Without a chosen line the new entry goes to the end and stays there:
    // the edit then stops on the missing choice.
    const int ligne = choisie < 0 ? FControle->count() : choisie;
    InsererEntrees(ligne, {QString()});
    if (choisie >= 0)
        FControle->setCurrentRow(ligne);
    Modifier(true);
}

void TCtrlListBox::SupprimerLigne()
{
    if (!Utilisable())
        return;
    const int ligne = LigneSelectionnee();
    if (ligne >= 0)
        RetirerLigne(ligne);
}

void TCtrlListBox::EditerAttributs()
{
    if (!Utilisable())
        return;
    const int ligne = LigneSelectionnee();
    if (ligne < 0)
        return;
    const dom::Node attribut = FElement.getNamedItem(QStringLiteral("subpanel"));
    if (!attribut)
        throw Erreur(QStringLiteral("La liste \"%1\" n'a pas de volet d'attributs (attribut subpanel)").arg(FChemin));
    const QString nom = attribut.text();
    HoteVolets& hote = FVolet.Hote();
    const dom::Node panneau = TrouverPanneau(*hote.DocInterface(), nom);
    if (!panneau)
        throw Erreur(QStringLiteral("Le volet \"%1\" n'existe pas").arg(nom));
    const QString titre = LireAttribut(panneau, QStringLiteral("title"));
    EcrireNoeud();
    const dom::Node entree = EntreeDe(ligne);
    if (!entree)
        return;
    NoterMotifEntree(panneau, ligne, entree);
    hote.AfficherSousVolet(nom, titre, entree, FControle->window());
}

// The sub-panel receives the entry node itself; its PANEL's pattern is set to
// designate the entry where the usual pattern does.
void TCtrlListBox::NoterMotifEntree(const dom::Node& panneau, int ligne, const dom::Node& entree) const
{
    const dom::Node nodes = panneau.getNamedItem(QStringLiteral("nodes"));
    const TVolet* courant = FVolet.Hote().VoletCourant();
    if (!nodes || !courant || courant->CheminNoeuds().isEmpty())
        return;
    const QString motif = QStringLiteral("%1/%2[position() = %3]")
                              .arg(courant->CheminNoeuds(), LireAttribut(FElement, QStringLiteral("node")))
                              .arg(ligne + 1);
    try {
        if (FVolet.DocDonnees()->selectSingleNode(motif, FElement) == entree)
            nodes.setText(motif);
    } catch (const dom::ErreurDom&) {
        // A pattern that does not even parse designates nothing: nothing to note.
    }
}

}  // namespace ombel
