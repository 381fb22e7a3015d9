#include "engine/ctrlui.h"

#include "engine/chemin.h"
#include "engine/volet.h"

#include <QLabel>

namespace ombel {

TCtrlUI::TCtrlUI(QLabel* libelle, TVolet& volet, const dom::Node& element)
    : FVolet(volet), FElement(element), FLibelle(libelle),
      FChemin(LireAttribut(element, QStringLiteral("node")))
{
}

TCtrlUI::~TCtrlUI() = default;

QLabel* TCtrlUI::Libelle() const { return FLibelle.data(); }

dom::Node TCtrlUI::ResoudreNoeud(const QString& chemin) const
{
    const dom::Node& noeud = FVolet.Noeud();
    if (!noeud)
        return {};
    dom::Node trouve = noeud.selectSingleNode(chemin);
    return trouve ? trouve : ResoudreChemin(chemin, noeud);
}

dom::NodeList TCtrlUI::ResoudreNoeuds(const QString& chemin) const
{
    const dom::Node& noeud = FVolet.Noeud();
    if (!noeud)
        return {};
    // selectNodes always yields a list, possibly empty: an empty list is a
    // valid result and nothing is created for it.
    return noeud.selectNodes(chemin);
}

void TCtrlUI::Lire()
{
    try {
        LireNoeud();
        FCharge = true;
    } catch (...) {
        Decharger();
        throw;
    }
}

void TCtrlUI::Decharger()
{
    FCharge = false;
    Effacer();
    Activer(Controle(), false);
}

void TCtrlUI::EcrireSiChange(const dom::Node& noeud, const QString& valeur)
{
    if (noeud.text() != valeur)
        noeud.setText(valeur);
}

void TCtrlUI::Activer(QWidget* controle, bool actif)
{
    if (controle)
        controle->setEnabled(actif);
}

}  // namespace ombel
