#pragma once
// One displayed panel: the form built from a PANEL of the UI description, bound
// to one record of the data document.

#include "dom/document.h"
#include "engine/hote.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

namespace ombel {

class TCtrlUI;

class TVolet {
public:
    TVolet(dom::DocumentPtr donnees, dom::DocumentPtr interface, QWidget* conteneur, HoteVolets& hote);
    ~TVolet();
    TVolet(const TVolet&) = delete;
    TVolet& operator=(const TVolet&) = delete;

    // Builds the panel named `nom` in the container and shows its record.
    // `retour`: going back to it, on the record the host kept.
    void Afficher(const QString& nom, bool retour);
    // Shows this entry node instead of what the PANEL's pattern selects (the
    // sub-panel of a list entry). Call before Afficher.
    void ImposerNoeud(const dom::Node& noeud) { FNoeudImpose = noeud; }
    // Builds the rows again on the same record: brings back a panel whose rows
    // another panel's failed build has destroyed.
    void Reafficher();
    // Removes the rows and forgets the record: a panel that offers nothing.
    void Vider();
    // Whether Afficher got as far as emptying the container.
    bool ConteneurModifie() const { return FConteneurModifie; }

    // A routine run for each field element with its position among the fields.
    using RoutineControle = void (TVolet::*)(const dom::Node& element, int position);
    void PourChaqueControle(RoutineControle routine);
    void LireControle(const dom::Node& element, int position);
    void EcrireControle(const dom::Node& element, int position);
    int NbControles() const { return int(FControles.size()); }
    void Valider();
    void Annuler();

    // Records: same-named adjacent siblings.
    void Premier();
    void Precedent();
    void Suivant();
    void Dernier();
    void Ajouter();
    void Supprimer();

    const QString& Nom() const { return FNom; }
    const QString& Titre() const { return FTitre; }
    const QString& CheminNoeuds() const { return FCheminNoeuds; }
    const dom::Node& Noeud() const { return FNoeud; }
    bool Navigation() const { return FNavigation; }
    bool AjoutSuppression() const { return FAjoutSuppression; }
    int LargeurLibelles() const { return FLargeurLibelles; }
    TCtrlUI* Controleur(int position) const;
    // The panel's tab stops: its fields in row order, then its links.
    QList<QWidget*> ChaineTabulation() const;
    // Gives the focus to the first field, or link, that can take it.
    void FocaliserPremier() const;
    QWidget* Conteneur() const { return FConteneur.data(); }
    HoteVolets& Hote() const { return FHote; }
    const dom::DocumentPtr& DocDonnees() const { return FDocDonnees; }
    const dom::DocumentPtr& DocInterface() const { return FDocInterface; }

    // The PANEL named Nom(), or null.
    dom::Node Panneau() const;

private:
    void ChoisirNoeud(const dom::Node& panneau, bool retour);
    dom::Node NoeudRelatif(const TVolet* precedent, const dom::Node& panneau) const;
    void Construire(const dom::Node& panneau);
    void CreerControles(const dom::Node& panneau);
    void PourChaqueLien(void (TVolet::*routine)(const dom::Node& lien, int position));
    void CreerLien(const dom::Node& lien, int position);
    void LienClick(int position);
    void AfficherLibelle(const dom::Node& element, int position);
    void AlignerControle(const dom::Node& element, int position);
    void CreerChamp(const dom::Node& element, int position);
    void AllerA(const dom::Node& noeud);
    void AllerSiMemeNom(const dom::Node& cible);

    dom::DocumentPtr FDocDonnees;
    dom::DocumentPtr FDocInterface;
    QPointer<QWidget> FConteneur;
    HoteVolets& FHote;
    std::vector<std::unique_ptr<TCtrlUI>> FControles;
    std::vector<QPointer<QWidget>> FLiens;
    int FLargeurLibelles = 0;
    dom::Node FNouveauNoeud;
    QString FNom;
    mutable dom::Node FPanneau;
    mutable quint64 FVersionPanneau = 0;
    mutable bool FPanneauAJour = false;
    dom::Node FNoeud;
    QString FTitre;
    QString FCheminNoeuds;
    bool FNavigation = false;
    bool FAjoutSuppression = false;
    dom::Node FNoeudImpose;
    bool FConteneurModifie = false;
    // Context of the connections made to the rows: they end with the panel,
    // even if its rows outlive it.
    QObject FGardien;
};

}  // namespace ombel
