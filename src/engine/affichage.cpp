// Building a panel's rows in its container.

#include "core/rapport.h"
#include "engine/chemin.h"
#include "engine/ctrlui.h"
#include "engine/fabrique.h"
#include "engine/rangee.h"
#include "engine/tabulation.h"
#include "engine/volet.h"

#include <QFontMetrics>
#include <QVBoxLayout>

#include <algorithm>

namespace ombel {

namespace {

constexpr int kBordRangee = 4;
constexpr int kBordLien = 5;
constexpr int kEcartLibelle = 10;

// Rows stack from the top in the order they are added; the stretch at the end
// keeps them there.
void AjouterRangee(QWidget* conteneur, Rangee* rangee)
{
    auto* disposition = qobject_cast<QVBoxLayout*>(conteneur->layout());
    if (!disposition) {
        disposition = new QVBoxLayout(conteneur);
        disposition->setContentsMargins(0, 0, 0, 0);
        disposition->setSpacing(0);
        disposition->addStretch(1);
    }
    disposition->insertWidget(disposition->count() - 1, rangee);
}

// No repaint while the rows are being built, whatever way the build ends.
class GelAffichage {
public:
    explicit GelAffichage(QWidget* w) : w_(w), avant_(w && w->updatesEnabled())
    {
        if (w_)
            w_->setUpdatesEnabled(false);
    }
    ~GelAffichage()
    {
        if (w_)
            w_->setUpdatesEnabled(avant_);
    }

private:
    QWidget* w_;
    bool avant_;
};

// The label names its control for the keyboard and for screen readers. With a
// buddy, a label reads "&" as a mnemonic: the caption's own "&" are doubled
// so that they show as they are, and no mnemonic is made up.
void NommerChamp(QLabel* libelle, QWidget* controle, const QString& legende)
{
    if (controle) {
        libelle->setBuddy(controle);
        controle->setAccessibleName(legende);
    }
    libelle->setText(controle ? QString(legende).replace(u'&', QLatin1String("&&")) : legende);
    libelle->adjustSize();
}

bool AttributVautYes(const dom::Node& element, const QString& nom)
{
    const dom::Node attribut = element.getNamedItem(nom);
    return attribut && attribut.text() == QLatin1String("yes");
}

}  // namespace

void TVolet::Afficher(const QString& nom, bool retour)
{
    const dom::Node panneau = TrouverPanneau(*FDocInterface, nom);
    if (!panneau)
        throw Erreur(QStringLiteral("Le volet \"%1\" n'existe pas").arg(nom));
    FNom = nom;
    FPanneau = panneau;
    FVersionPanneau = FDocInterface->version();
    FPanneauAJour = true;
    FConteneurModifie = true;
    Vider();
    FTitre = LireAttribut(panneau, QStringLiteral("title"));
    // Read on a return too: adding a record builds on the pattern.
    FCheminNoeuds = LireAttribut(panneau, QStringLiteral("nodes"));
    ChoisirNoeud(panneau, retour);
    Construire(panneau);
    FNavigation = AttributVautYes(panneau, QStringLiteral("navigation"));
    FAjoutSuppression = AttributVautYes(panneau, QStringLiteral("crd"));
}

void TVolet::Reafficher()
{
    const dom::Node panneau = Panneau();
    Vider();
    if (panneau)
        Construire(panneau);
}

void TVolet::ChoisirNoeud(const dom::Node& panneau, bool retour)
{
    if (FNoeudImpose) {
        FNoeud = FNoeudImpose;
    } else if (retour) {
        FNoeud = FHote.NoeudSauve();
    } else if (FCheminNoeuds.isEmpty()) {
        FNoeud = {};
    } else if (FCheminNoeuds.startsWith(u'.')) {
        const TVolet* precedent = FHote.AncienVolet();
        if (precedent)
            FTitre = QStringLiteral("%1 - %2").arg(precedent->Titre(), LireAttribut(panneau, QStringLiteral("title")));
        FNoeud = NoeudRelatif(precedent, panneau);
    } else {
        const dom::Node trouve = FDocDonnees->selectSingleNode(FCheminNoeuds, panneau);
        FNoeud = trouve ? trouve : ResoudreChemin(FCheminNoeuds, FDocDonnees->node(), panneau);
    }
}

// Without a previous panel showing a record there is nothing to be relative
// to: the panel then has no record.
dom::Node TVolet::NoeudRelatif(const TVolet* precedent, const dom::Node& panneau) const
{
    if (!precedent || !precedent->Noeud())
        return {};
    const dom::Node& origine = precedent->Noeud();
    if (FCheminNoeuds == QLatin1String("."))
        return origine;
    const dom::Node trouve = origine.selectSingleNode(FCheminNoeuds, panneau);
    return trouve ? trouve : ResoudreChemin(FCheminNoeuds, origine, panneau);
}

void TVolet::Construire(const dom::Node& panneau)
{
    GelAffichage gel(FConteneur);
    CreerControles(panneau);
    FLargeurLibelles = 0;
    PourChaqueLien(&TVolet::CreerLien);
    PourChaqueControle(&TVolet::AfficherLibelle);
    // Aligned before they are read, so that a field that fails to read leaves
    // a tidy form behind it.
    PourChaqueControle(&TVolet::AlignerControle);
    PourChaqueControle(&TVolet::LireControle);
    EnchainerTabulation(ChaineTabulation());
}

QList<QWidget*> TVolet::ChaineTabulation() const
{
    QList<QWidget*> chaine;
    for (const auto& champ : FControles)
        if (QWidget* controle = champ->Controle())
            chaine.append(ArretsTabulation(controle));
    for (const QPointer<QWidget>& lien : FLiens)
        if (lien)
            chaine.append(lien);
    return chaine;
}

// The chain also holds the radio items Tab passes over; the focus goes to the
// group's stop, its chosen item.
void TVolet::FocaliserPremier() const
{
    for (QWidget* arret : ChaineTabulation())
        if (arret->isEnabled() && (arret->focusPolicy() & Qt::TabFocus)) {
            arret->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void TVolet::CreerControles(const dom::Node& panneau)
{
    for (dom::Node enfant = panneau.firstChild(); enfant; enfant = enfant.nextSibling()) {
        if (enfant.nodeName() == QLatin1String("LINK"))
            continue;
        auto* rangee = new Rangee(kBordRangee, FConteneur);
        QLabel* libelle = NouveauLibelle(rangee);
        rangee->placer(libelle, 0, 0);
        AjouterRangee(FConteneur, rangee);
        if (auto champ = FabriquerChamp(enfant, libelle, *rangee, *this)) {
            rangee->placer(champ->Controle(), 0, 0);
            FControles.push_back(std::move(champ));
        }
        rangee->ajuster();
        // A widget added to a visible container is shown only later, from
        // the event loop: the sizes read right after the build need it now.
        rangee->show();
    }
}

void TVolet::PourChaqueLien(void (TVolet::*routine)(const dom::Node& lien, int position))
{
    int position = 0;
    for (const dom::Node& lien : LiensDe(Panneau()))
        (this->*routine)(lien, position++);
}

void TVolet::CreerLien(const dom::Node& lien, int position)
{
    auto* rangee = new Rangee(kBordLien, FConteneur);
    auto* libelle = new LibelleLien(lien.attribute(0).text(), rangee);
    rangee->placer(libelle, 0, 0);
    FLiens.emplace_back(libelle);
    QObject::connect(libelle, &LibelleLien::clicked, &FGardien, [this, position] { LienClick(position); });
    AjouterRangee(FConteneur, rangee);
    rangee->ajuster();
    rangee->show();
}

void TVolet::LienClick(int position)
{
    executerProtege([&] {
        Valider();
        FHote.DemanderLien(position);
    });
}

void TVolet::AfficherLibelle(const dom::Node& element, int position)
{
    TCtrlUI* champ = Controleur(position);
    QLabel* libelle = champ ? champ->Libelle() : nullptr;
    if (!libelle)
        return;
    const QString texte = element.attribute(1).text();
    NommerChamp(libelle, champ->Controle(), texte);
    const int largeur = QFontMetrics(FHote.PoliceLibelles()).horizontalAdvance(texte);
    FLargeurLibelles = std::max(FLargeurLibelles, largeur);
}

void TVolet::AlignerControle(const dom::Node&, int position)
{
    TCtrlUI* champ = Controleur(position);
    QLabel* libelle = champ ? champ->Libelle() : nullptr;
    QWidget* controle = champ ? champ->Controle() : nullptr;
    auto* rangee = libelle ? qobject_cast<Rangee*>(libelle->parentWidget()) : nullptr;
    if (!rangee || !controle)
        return;
    rangee->placer(libelle, 0, 0);
    rangee->placer(controle, FLargeurLibelles + kEcartLibelle, 0);
    rangee->ajuster();
}

}  // namespace ombel
