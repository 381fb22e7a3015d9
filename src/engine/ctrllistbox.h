#pragma once
// The list field: one line per entry node, edited through the shared popup
// menu, the text editor dialog and the sub-panel dialog.
//
// Each line remembers its entry node, so that writing back and the commands
// touch that node and no other, whatever else the record holds, and writing
// back stays linear in the number of entries.

#include "engine/ctrlui.h"
#include "engine/modeleentrees.h"

#include <QListView>
#include <QPersistentModelIndex>
#include <vector>

namespace ombel {

// The list box: lines of variable height, word-wrapped within its width
// minus 20 pixels, "&" shown as it is. Its lines are read and changed as a
// QListWidget's are, by row.
class ListeEntrees : public QListView {
    Q_OBJECT
public:
    explicit ListeEntrees(QWidget* parent = nullptr);
    int HauteurLigne(int index) const;
    // One line per node, showing its text; none selected or current.
    void LireLignes(const dom::NodeList& noeuds);

    int count() const;
    QString text(int row) const;
    void setText(int row, const QString& texte);
    void insertRows(int row, const QStringList& textes);
    void removeRow(int row);
    void clear();
    int currentRow() const;
    // Makes the row current and the only one selected, as a click does.
    void setCurrentRow(int row);
    QRect visualRowRect(int row) const;
    // Changed or added since the lines were read.
    bool LigneChangee(int ligne) const;
    bool AucuneLigneChangee() const;
    // The text the user gave a changed line.
    QStringView TexteChange(int ligne) const;
    // The selected line, or -1.
    int LigneSelectionnee() const;
    // Whether the menu now asked for was asked with the keyboard (the Menu
    // key, Shift+F10); reading it clears it.
    bool MenuDemandeAuClavier();

signals:
    void doubleClic();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

    void doItemsLayout() override;
    void updateGeometries() override;
    void timerEvent(QTimerEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void NoterAncre();
    void ReprendreAncre();

    ModeleEntrees* modele_;
    bool menuAuClavier_ = false;
    // The line at the top of the view when the lines started to be laid out
    // again, shown there again once they all are.
    QPersistentModelIndex ancre_;
    bool dansMinuterie_ = false;
    bool dansMiseEnPage_ = false;
};

class TCtrlListBox : public TCtrlUI {
    Q_OBJECT
public:
    TCtrlListBox(QLabel* libelle, ListeEntrees* controle, TVolet& volet, const dom::Node& element);
    // Popup menu, double-click and Ctrl+A; once the list box has its place.
    void Brancher();

    void LireNoeud() override;
    void EcrireNoeud() override;
    QWidget* Controle() const override;
    int MesurerLigne(int index) const;

    void ModifierLigne();
    void AjouterLigne();
    void InsererLigne();
    void SupprimerLigne();
    void EditerAttributs();

    // The nodes the path selected at the last read; once the lines have been
    // written back, those it selects from that record after the write.
    const dom::NodeList& NoeudsLies() const;

protected:
    void Effacer() override;

private:
    bool Utilisable() const;
    void Modifier(bool entreeNouvelle);
    int LigneChoisie() const;
    int LigneSelectionnee() const;
    dom::Node NouvelleEntree(const dom::Node& parent);
    void InsererEntrees(int ligne, const QStringList& textes);
    void RetirerLigne(int ligne);
    dom::Node EntreeDe(int ligne) const;
    void OuvrirMenu(const QPoint& position);
    void NoterMotifEntree(const dom::Node& panneau, int ligne, const dom::Node& entree) const;

    mutable dom::NodeList FNoeudsLies;
    mutable bool FNoeudsLiesARelire = false;
    dom::Node FNoeudEcrit;
    std::vector<dom::Node> FEntrees;
    QPointer<ListeEntrees> FControle;
};

}  // namespace ombel
