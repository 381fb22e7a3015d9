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
