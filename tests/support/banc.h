#pragma once
// Test bench for panels: a host with a plain container, documents loaded from
// inline XML, the messages the user would have seen, and a way to act on the
// modal dialog that is about to open.

#include "core/rapport.h"
#include "dialogs/hotedialogues.h"
#include "dom/chargement.h"
#include "engine/ctrllistbox.h"
#include "engine/hote.h"
#include "engine/menuliste.h"
#include "engine/volet.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace ombel::test {

inline dom::DocumentPtr xml(const QByteArray& texte) { return dom::chargerTexte(texte, QStringLiteral("fixture.xml")); }

// The list field at this position of a panel, or null.
inline TCtrlListBox* listeDe(const TVolet& volet, int position)
{
    return dynamic_cast<TCtrlListBox*>(volet.Controleur(position));
}

inline ombel::ListeEntrees* widgetDe(const TCtrlListBox* liste) { return qobject_cast<ombel::ListeEntrees*>(liste->Controle()); }

// Writes a file (creating its folder) and returns its path.
// `motif` again and again, up to at least `taille` characters.
inline QString repeter(const QString& motif, qsizetype taille)
{
    QString texte;
    while (texte.size() < taille)
        texte += motif;
    return texte;
}

inline QString ecrire(const QString& dossier, const QString& nom, const QByteArray& contenu)
{
    const QString chemin = dossier + u'/' + nom;
    QDir().mkpath(chemin.left(chemin.lastIndexOf(u'/')));
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(contenu) != contenu.size())
        qFatal("cannot write %s", qPrintable(chemin));
    return chemin;
}

// Collects what the error and warning boxes would have shown, while it lives.
class Messages {
public:
    Messages()
    {
        remplacerAfficheurErreur([this](const QString& m) { liste.append(m); });
        remplacerAfficheurAvertissement([this](const QString& m) { avertissements.append(m); });
    }
    ~Messages()
    {
        remplacerAfficheurErreur({});
        remplacerAfficheurAvertissement({});
    }
    QStringList liste;
    QStringList avertissements;
};

// Hosts panels the way the main window does (current and previous panel, the
// kept record), in a plain container; links asked for are recorded.
class Hote : public HoteDialogues {
public:
    Hote(const QByteArray& donnees, const QByteArray& interface)
        : donnees_(xml(donnees)), interface_(xml(interface))
    {
        conteneur.resize(600, 400);
    }

    dom::DocumentPtr DocDonnees() const override { return donnees_; }
    dom::DocumentPtr DocInterface() const override { return interface_; }
    TVolet* VoletCourant() const override { return courant.get(); }
    TVolet* AncienVolet() const override { return ancien.get(); }
    dom::Node NoeudSauve() const override { return noeudSauve; }
    QFont PoliceLibelles() const override { return conteneur.font(); }
    void DemanderLien(int position) override { liensDemandes.append(position); }
    QMenu* MenuListe() const override { return const_cast<ombel::MenuListe*>(&menu); }

    // A panel switch as the main window makes it (without its error handling).
    TVolet& afficher(const QString& nom, bool retour = false)
    {
        if (ancien)
            noeudSauve = ancien->Noeud();
        ancien = std::move(courant);
        courant = std::make_unique<TVolet>(donnees_, interface_, &conteneur, *this);
        courant->Afficher(nom, retour);
        return *courant;
    }

    QWidget conteneur;
    ombel::MenuListe menu;
    std::unique_ptr<TVolet> courant;
    std::unique_ptr<TVolet> ancien;
    dom::Node noeudSauve;
    QList<int> liensDemandes;

private:
    dom::DocumentPtr donnees_;
    dom::DocumentPtr interface_;
};

// Runs `action` on the next modal dialog as soon as it is shown (polls from
// the event loop, gives up after a few seconds).
inline void quandDialogue(std::function<void(QDialog*)> action, int essais = 500)
{
    QTimer::singleShot(10, [action = std::move(action), essais]() mutable {
        if (auto* dialogue = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            action(dialogue);
            return;
        }
        if (essais > 0)
            quandDialogue(std::move(action), essais - 1);
    });
}

// Makes a folder current for the length of a scope.
class DossierCourant {
public:
    explicit DossierCourant(const QString& dossier) : ancien_(QDir::currentPath())
    {
        if (!QDir::setCurrent(dossier))
            qFatal("cannot enter %s", qPrintable(dossier));
    }
    ~DossierCourant() { QDir::setCurrent(ancien_); }
    DossierCourant(const DossierCourant&) = delete;
    DossierCourant& operator=(const DossierCourant&) = delete;

private:
    QString ancien_;
};

// While it lives, any modal dialog that opens is counted and closed.
class SansDialogue {
public:
    SansDialogue()
    {
        minuterie_.setInterval(20);
        QObject::connect(&minuterie_, &QTimer::timeout, [this] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++ouverts;
                d->reject();
            }
        });
        minuterie_.start();
    }
    int ouverts = 0;

private:
    QTimer minuterie_;
};

}  // namespace ombel::test
