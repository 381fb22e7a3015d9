#include "engine/radiogroupe.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include <algorithm>

namespace ombel {

RadioGroupe::RadioGroupe(QWidget* parent)
    : QGroupBox(parent), boutons_(new QButtonGroup(this)), grille_(new QGridLayout(this))
{
    grille_->setContentsMargins(6, 4, 6, 4);
    grille_->setVerticalSpacing(2);
    connect(boutons_, &QButtonGroup::idToggled, this, &RadioGroupe::placerArretTabulation);
}

void RadioGroupe::setItems(const QStringList& items)
{
    items_ = items;
    disposer();
}

void RadioGroupe::setColonnes(int colonnes)
{
    colonnes_ = std::clamp(colonnes, 1, 16);
    disposer();
}

int RadioGroupe::indexChoisi() const { return boutons_->checkedId(); }

void RadioGroupe::choisir(int index)
{
    if (QAbstractButton* bouton = boutons_->button(index)) {
        bouton->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its last checked button.
    boutons_->setExclusive(false);
    for (QAbstractButton* b : boutons_->buttons())
        b->setChecked(false);
    boutons_->setExclusive(true);
    placerArretTabulation();
}

// As on every desktop, Tab stops once in the group, on the chosen item (the
// first when none is), and the arrow keys move the choice. The other items
// stay in the focus chain, in order, for the arrows and the mouse.
void RadioGroupe::placerArretTabulation()
{
    QAbstractButton* arret = boutons_->checkedButton();
    if (!arret)
        arret = boutons_->button(0);
    for (QAbstractButton* b : boutons_->buttons())
        b->setFocusPolicy(b == arret ? Qt::StrongFocus : Qt::ClickFocus);
}

void RadioGroupe::disposer()
{
    const int choisi = indexChoisi();
    for (QAbstractButton* b : boutons_->buttons()) {
        boutons_->removeButton(b);
        delete b;
    }
    const int n = int(items_.size());
    const int lignes = std::max(1, (n + colonnes_ - 1) / colonnes_);
    for (int i = 0; i < n; ++i) {
        auto* bouton = new QRadioButton(items_[i], this);
        boutons_->addButton(bouton, i);
        grille_->addWidget(bouton, i % lignes, i / lignes);
    }
    choisir(choisi);
}

}  // namespace ombel
