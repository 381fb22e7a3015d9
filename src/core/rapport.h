#pragma once
// The one place where errors reach the user.
//
// Every action, button, menu command and queued call of the program runs
// through executerProtege(): no exception may cross Qt's event loop. Message
// boxes go through afficherErreur() and afficherAvertissement(), which tests can
// replace to read what the user would have seen.

#include "core/erreurs.h"

#include <QString>
#include <functional>

class QWidget;

namespace ombel {

inline const QString kTitreApplication = QStringLiteral("OMBEL");

// Shows an error box (caption "OMBEL", error icon, one OK button), modal.
void afficherErreur(const QString& texte);

// Writes the message on standard error, on one line: what a box shows at
// start-up is also there for whoever started the program from a terminal or
// reads the session's log.
void journaliser(const QString& texte);

// Replaces the box by another sink; an empty function restores the box.
using AfficheurErreur = std::function<void(const QString&)>;
void remplacerAfficheurErreur(AfficheurErreur afficheur);

// Shows a warning box (caption "OMBEL", warning icon, one OK button), modal:
// something the user should know, after which the work goes on.
void afficherAvertissement(const QString& texte);
void remplacerAfficheurAvertissement(AfficheurErreur afficheur);

// The event loop's punctuation: a full stop unless the message already ends in
// a character that sorts at or before "." (".", "!", "\"", ")"...).
QString ponctuer(const QString& message);

// Runs an action; an Erreur (or any other exception) is shown with ponctuer(),
// the silent abort is dropped. Returns true when the action ran to its end.
bool executerProtege(const std::function<void()>& action);

// The message of whatever exception is being handled (call inside catch).
QString messageException(std::exception_ptr e);

}  // namespace ombel
