#pragma once
// The popup menu shared by every list field of every panel, the sub-panel
// dialog's included. Each command acts on the list field the menu was last
// opened on.

#include <QMenu>
#include <QPointer>

namespace ombel {

class TCtrlListBox;

class MenuListe : public QMenu {
    Q_OBJECT
public:
    explicit MenuListe(QWidget* parent = nullptr);

    // Shows the menu at `position` (global) for this list field. Opened from
    // the keyboard, its default command is already highlighted, so Enter runs
    // it as a click on it would.
    void ouvrirPour(TCtrlListBox* liste, const QPoint& position, bool parClavier = false);
    TCtrlListBox* source() const;

    QAction* LbModifier;
    QAction* LbAjouter;
    QAction* LbInserer;
    QAction* LbSupprimer;
    QAction* LbAttributs;

private:
    QAction* ajouterCommande(const QString& texte, void (TCtrlListBox::*commande)());

    QPointer<TCtrlListBox> source_;
};

}  // namespace ombel
