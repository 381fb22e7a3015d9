#include "engine/volet.h"

#include "engine/chemin.h"
#include "engine/ctrlui.h"
#include "engine/fabrique.h"

namespace ombel {

TVolet::TVolet(dom::DocumentPtr donnees, dom::DocumentPtr interface, QWidget* conteneur, HoteVolets& hote)
    : FDocDonnees(std::move(donnees)), FDocInterface(std::move(interface)), FConteneur(conteneur), FHote(hote)
{
}

TVolet::~TVolet() = default;

// Looked up again only once the UI description has changed: a PANEL renamed
// or moved is then found, or missed, exactly as a fresh lookup would.
dom::Node TVolet::Panneau() const
{
    if (!FPanneauAJour || FVersionPanneau != FDocInterface->version()) {
        FPanneau = TrouverPanneau(*FDocInterface, FNom);
        FVersionPanneau = FDocInterface->version();
        FPanneauAJour = true;
    }
    return FPanneau;
}

TCtrlUI* TVolet::Controleur(int position) const
{
    return (position >= 0 && position < NbControles()) ? FControles[size_t(position)].get() : nullptr;
}

void TVolet::PourChaqueControle(RoutineControle routine)
{
    const dom::Node panneau = Panneau();
    int position = 0;
    for (dom::Node enfant = panneau.firstChild(); enfant; enfant = enfant.nextSibling())
        if (EstElementChamp(enfant.nodeName()))
            (this->*routine)(enfant, position++);
}

// The read stops at a field that fails, as it always has; that field and
// those after it hold nothing of the record now shown.
void TVolet::LireControle(const dom::Node&, int position)
{
    TCtrlUI* champ = Controleur(position);
    if (!champ)
        return;
    try {
        champ->Lire();
    } catch (...) {
        for (int suivant = position + 1; suivant < NbControles(); ++suivant)
            FControles[size_t(suivant)]->Decharger();
        throw;
    }
}

void TVolet::EcrireControle(const dom::Node&, int position)
{
    TCtrlUI* champ = Controleur(position);
    if (champ && champ->Charge())
        champ->EcrireNoeud();
}

void TVolet::Valider() { PourChaqueControle(&TVolet::EcrireControle); }

void TVolet::Annuler()
{
    if (FNoeud)
        PourChaqueControle(&TVolet::LireControle);
}

void TVolet::Vider()
{
    if (FConteneur)
        for (QWidget* enfant : FConteneur->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            delete enfant;
    FControles.clear();
    FLiens.clear();
}

}  // namespace ombel
