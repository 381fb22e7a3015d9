#include "engine/ctrlui.h"

#include "core/erreurs.h"
#include "engine/chemin.h"
#include "engine/volet.h"

#include <QLabel>

namespace ombel {

namespace {

// The element as it is written, enough for the user to find it in the file.
QString decrireElement(const dom::Node& element)
{
    QString texte = element.nodeName();
    for (const dom::Node& attribut : element.attributes())
        texte += QStringLiteral(" %1=\"%2\"").arg(attribut.nodeName(), attribut.text());
    return texte;
}

// Without a node a field has nothing to show; going on would end in the silent
// abort of the path resolution, and the user would never know why.
QString cheminExige(const dom::Node& element)
{
    const QString chemin = LireAttribut(element, QStringLiteral("node"));
    if (chemin.isEmpty())
        throw Erreur(QStringLiteral("Le champ <%1/> de la description d'interface n'indique pas le nœud qu'il "
                                    "affiche : il lui manque l'attribut \"node\"")
                         .arg(decrireElement(element)));
    return chemin;
}

}  // namespace

TCtrlUI::TCtrlUI(QLabel* libelle, TVolet& volet, const dom::Node& element)
    : FVolet(volet), FElement(element), FLibelle(libelle), FChemin(cheminExige(element))
{
}

TCtrlUI::~TCtrlUI() = default;

QLabel* TCtrlUI::Libelle() const { return FLibelle.data(); }

dom::Node TCtrlUI::ResoudreNoeud(const QString& chemin) const
{
    const dom::Node& noeud = FVolet.Noeud();
    if (!noeud)
        return {};
    dom::Node trouve = noeud.selectSingleNode(chemin, FElement);
    return trouve ? trouve : ResoudreChemin(chemin, noeud, FElement);
}

dom::NodeList TCtrlUI::ResoudreNoeuds(const QString& chemin) const
{
    const dom::Node& noeud = FVolet.Noeud();
    if (!noeud)
        return {};
    // selectNodes always yields a list, possibly empty: an empty list is a
    // valid result and nothing is created for it.
    return noeud.selectNodes(chemin, FElement);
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
    if (!noeud.aPourTexte(valeur))
        noeud.setText(valeur);
}

void TCtrlUI::Activer(QWidget* controle, bool actif)
{
    if (controle)
        controle->setEnabled(actif);
}

}  // namespace ombel
