#pragma once
// What the fuzz targets that drive panels share: a small data document, a
// scratch folder, and the main window's panel history without the window.

#include "core/rapport.h"
#include "dom/chargement.h"
#include "engine/hote.h"
#include "engine/menuliste.h"
#include "engine/volet.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace ombel::fuzz {

inline const QByteArray kDonnees = "<?ombel ui.xml?>\n"
                            "<carnet>\n"
                            "  <contact id=\"1\"><nom>Ada</nom><tel type=\"fixe\">01</tel><tel>02</tel>"
                            "<naissance>1815-12-10</naissance><note>une\nnote</note></contact>\n"
                            "  <contact id=\"2\"><nom>Blaise</nom><tel>03</tel></contact>\n"
                            "  <groupe nom=\"g\"><contact id=\"3\"/></groupe>\n"
                            "</carnet>\n";

inline QTemporaryDir& dossier()
{
    static QTemporaryDir d;
    return d;
}

// The main window's panel history, without the window; dialogs are replaced
// by what a user could have done in them, without waiting for anyone.
class HoteFuzz : public HoteVolets {
public:
    HoteFuzz(dom::DocumentPtr donnees, dom::DocumentPtr interface)
        : donnees_(std::move(donnees)), interface_(std::move(interface))
    {
        conteneur.resize(600, 400);
    }

    dom::DocumentPtr DocDonnees() const override { return donnees_; }
    dom::DocumentPtr DocInterface() const override { return interface_; }
    TVolet* VoletCourant() const override { return courant.get(); }
    TVolet* AncienVolet() const override { return ancien.get(); }
    dom::Node NoeudSauve() const override { return noeudSauve; }
    QFont PoliceLibelles() const override { return conteneur.font(); }
    void DemanderLien(int) override {}
    QMenu* MenuListe() const override { return const_cast<ombel::MenuListe*>(&menu); }
    std::optional<QString> EditerTexte(const QString& texte, QWidget*) override
    {
        return texte + QStringLiteral("\nligne ajoutée");
    }
    void AfficherSousVolet(const QString& nom, const QString&, const dom::Node& entree, QWidget*) override
    {
        if (++profondeur_ > 3) {
            --profondeur_;
            return;
        }
        QWidget panneau;
        TVolet sousVolet(donnees_, interface_, &panneau, *this);
        sousVolet.ImposerNoeud(entree);
        if (executerProtege([&] { sousVolet.Afficher(nom, false); }))
            executerProtege([&] { sousVolet.Valider(); });
        --profondeur_;
    }

    bool afficher(const QString& nom, bool retour)
    {
        // As the window does: the oldest panel goes only once the new one is
        // built (`nom` may be its name).
        if (ancien)
            noeudSauve = ancien->Noeud();
        std::unique_ptr<TVolet> plusAncien = std::move(ancien);
        ancien = std::move(courant);
        courant = std::make_unique<TVolet>(donnees_, interface_, &conteneur, *this);
        return executerProtege([&] { courant->Afficher(nom, retour); });
    }

    QWidget conteneur;
    ombel::MenuListe menu;
    std::unique_ptr<TVolet> courant;
    std::unique_ptr<TVolet> ancien;
    dom::Node noeudSauve;

private:
    dom::DocumentPtr donnees_;
    dom::DocumentPtr interface_;
    int profondeur_ = 0;
};

// Qt offscreen, and message boxes that nobody has to close.
inline void initialiser(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv);
    remplacerAfficheurErreur([](const QString&) {});
    remplacerAfficheurAvertissement([](const QString&) {});
}

}  // namespace ombel::fuzz
