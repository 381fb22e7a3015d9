#pragma once
// The panel host of the benchmarks: a shown container, the shared list menu,
// and dialogs that never open, so that no figure waits for a user.

#include "dom/chargement.h"
#include "engine/hote.h"
#include "engine/menuliste.h"
#include "engine/volet.h"

#include <QWidget>

#include <memory>
#include <optional>

class HoteBanc : public ombel::HoteVolets {
public:
    HoteBanc(dom::DocumentPtr donnees, const QByteArray& interface)
        : donnees_(std::move(donnees)), interface_(dom::chargerTexte(interface))
    {
        conteneur.resize(600, 500);
        conteneur.show();
    }
    dom::DocumentPtr DocDonnees() const override { return donnees_; }
    dom::DocumentPtr DocInterface() const override { return interface_; }
    ombel::TVolet* VoletCourant() const override { return nullptr; }
    ombel::TVolet* AncienVolet() const override { return nullptr; }
    dom::Node NoeudSauve() const override { return {}; }
    QFont PoliceLibelles() const override { return conteneur.font(); }
    void DemanderLien(int) override {}
    QMenu* MenuListe() const override { return const_cast<ombel::MenuListe*>(&menu); }
    std::optional<QString> EditerTexte(const QString&, QWidget*) override { return {}; }
    void AfficherSousVolet(const QString&, const QString&, const dom::Node&, QWidget*) override {}

    // The panel named `nom`, built in the container on its first record.
    std::unique_ptr<ombel::TVolet> afficher(const QString& nom)
    {
        auto volet = std::make_unique<ombel::TVolet>(donnees_, interface_, &conteneur, *this);
        volet->Afficher(nom, false);
        return volet;
    }

    QWidget conteneur;
    ombel::MenuListe menu;

private:
    dom::DocumentPtr donnees_;
    dom::DocumentPtr interface_;
};
