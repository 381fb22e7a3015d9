#pragma once
// The main window: hosts the current panel, the panel history one level deep,
// the record and panel actions, the links, start-up and saving.

#include "dom/document.h"
#include "dialogs/hotedialogues.h"
#include "engine/chemin.h"

#include <QIcon>
#include <QKeySequence>
#include <QStringList>
#include <QStyle>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolBar;

namespace ombel {

// The program's icon: the desktop theme's "ombel", or the one built in.
QIcon IconeOmbel();

class MenuListe;
class TVolet;

class TFrmOmbel : public QWidget, public HoteDialogues {
    Q_OBJECT
public:
    // `arguments`: the command line without the program's name. The start-up
    // runs from the event loop, once the window is on screen.
    explicit TFrmOmbel(const QStringList& arguments, QWidget* parent = nullptr);
    ~TFrmOmbel() override;

    // HoteVolets
    dom::DocumentPtr DocDonnees() const override { return FDocDonnees; }
    dom::DocumentPtr DocInterface() const override { return FDocInterface; }
    TVolet* VoletCourant() const override { return FVoletCourant.get(); }
    TVolet* AncienVolet() const override { return FAncienVolet.get(); }
    dom::Node NoeudSauve() const override { return FNoeudSauve; }
    QFont PoliceLibelles() const override { return font(); }
    void DemanderLien(int position) override;
    QMenu* MenuListe() const override;

    void AfficherVolet(const QString& nom, bool retour);
    void MAJControles();
    void SuivreLien(int position);

    const QString& FichierDonnees() const { return FFichierDonnees; }
    // Both documents loaded and the first panel shown.
    bool Demarre() const { return FDemarre; }
    QWidget* ScrollBox() const { return ScrollBox_; }
    QString TitreVolet() const;

    struct Actions {
        QAction* Premier;
        QAction* Precedent;
        QAction* Suivant;
        QAction* Dernier;
        QAction* Valider;
        QAction* Annuler;
        QAction* Ajouter;
        QAction* Supprimer;
        QAction* Enregistrer;
        QAction* VoletPrecedent;
        QAction* Home;
    };
    const Actions& actions() const { return Actions_; }
    QPushButton* BtOK() const { return BtOK_; }
    QPushButton* BtAnnuler() const { return BtAnnuler_; }

signals:
    // The program should end: open dialog cancelled, start-up failed, or a
    // panel switch was abandoned.
    void finDemandee();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The data document's name from the user; empty when cancelled.
    virtual QString DemanderFichierDonnees();

private:
    // Start-up
    void Demarrer();
    void ChargerDocuments();
    dom::DocumentPtr ChargerDocument(const QString& fichier);
    QString FichierInterfaceDeclare() const;

    // Layout
    QWidget* CreerPnlTitre();
    QWidget* CreerPanel2();
    QWidget* CreerPanel1();
    void CreerActions();
    // A picture from the desktop theme, or the style's own when it has none.
    struct Icone {
        const char* theme;
        QStyle::StandardPixmap style;
    };
    QAction* CreerAction(const QString& texte, const QString& hint, Icone icone, const QKeySequence& raccourci,
                         void (TFrmOmbel::*gestionnaire)());
    void OrdonnerTabulation();

    // Handlers
    void PremierExecute();
    void PrecedentExecute();
    void SuivantExecute();
    void DernierExecute();
    void ValiderExecute();
    void AnnulerExecute();
    void AjouterExecute();
    void SupprimerExecute();
    void EnregistrerExecute();
    void VoletPrecedentExecute();
    void HomeExecute();
    void BtOKClick();
    void BtAnnulerClick();
    void SurVoletCourant(void (TVolet::*operation)());
    void Enregistrer();
    bool ConfirmerRemplacement();
    void RetablirVoletCourant();
    void DemanderFin();

    QString FFichierDonnees;
    dom::DocumentPtr FDocDonnees;
    dom::DocumentPtr FDocInterface;
    ComptePanneaux FComptePanneaux;
    std::unique_ptr<TVolet> FVoletCourant;
    std::unique_ptr<TVolet> FAncienVolet;
    dom::Node FNoeudSauve;

    QStringList FArguments;
    bool FDemarre = false;
    bool FFinDemandee = false;
    QLabel* PnlTitre_ = nullptr;
    QScrollArea* Defilement_ = nullptr;
    QWidget* ScrollBox_ = nullptr;
    QPushButton* BtOK_ = nullptr;
    QPushButton* BtAnnuler_ = nullptr;
    QList<QWidget*> BoutonsBarre_;
    ombel::MenuListe* PopupMenu_ = nullptr;
    Actions Actions_{};
};

}  // namespace ombel
