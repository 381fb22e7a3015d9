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

    // Shows the menu at `position` (global) for this list field.
    void ouvrirPour(TCtrlListBox* liste, const QPoint& position);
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
