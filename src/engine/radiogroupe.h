#pragma once
// A group of radio buttons laid out in columns, filled column after column,
// that can also show no choice at all.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

namespace ombel {

class RadioGroupe : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroupe(QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    QStringList items() const { return items_; }
    // Kept within 1 to 16.
    void setColonnes(int colonnes);
    int colonnes() const { return colonnes_; }
    // -1: no choice.
    int indexChoisi() const;
    void choisir(int index);

private:
    void disposer();
    void placerArretTabulation();

    QStringList items_;
    int colonnes_ = 1;
    QButtonGroup* boutons_;
    QGridLayout* grille_;
};

}  // namespace ombel
