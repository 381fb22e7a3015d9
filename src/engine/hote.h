#pragma once
// What a panel needs from the window that hosts the panel history.
//
// The main window implements it; tests implement it with a plain container,
// so that panels can be built and driven without a real main window.

#include "dom/document.h"

#include <QFont>
#include <QString>

#include <optional>

class QMenu;
class QWidget;

namespace ombel {

class TVolet;

class HoteVolets {
public:
    virtual ~HoteVolets() = default;

    virtual dom::DocumentPtr DocDonnees() const = 0;
    virtual dom::DocumentPtr DocInterface() const = 0;
    // The panel shown in the main window, and the one shown before it.
    virtual TVolet* VoletCourant() const = 0;
    virtual TVolet* AncienVolet() const = 0;
    // The record the previous panel showed, kept for a return to it.
    virtual dom::Node NoeudSauve() const = 0;
    // Labels are measured in the main window's font.
    virtual QFont PoliceLibelles() const = 0;
    // Asks for the link at this position of the current panel to be followed,
    // later, from the event loop: the switch destroys the clicked label.
    virtual void DemanderLien(int position) = 0;
    // The popup menu shared by every list field.
    virtual QMenu* MenuListe() const = 0;

    // The list field's two dialogs, which belong to a higher layer.
    // The text editor, modal, on `texte`: the confirmed text, or nothing when
    // the user cancelled.
    virtual std::optional<QString> EditerTexte(const QString& texte, QWidget* parent) = 0;
    // The sub-panel dialog, modal: the panel `nom` shown on `entree`.
    virtual void AfficherSousVolet(const QString& nom, const QString& titre, const dom::Node& entree,
                                   QWidget* parent) = 0;
};

}  // namespace ombel
