#pragma once
// The panels of a UI description as the program finds them, and the ways
// from one to another.

#include "dom/document.h"

#include <QString>
#include <set>

namespace ombel::verification {

// Every PANEL under an OMBEL element, in document order: the ones the
// program looks among.
dom::NodeList Panneaux(const dom::Document& interface);
QString NomDe(const dom::Node& panneau);

// The field elements of a PANEL (EDIT, DATE, MEMO, RADIOGROUP, LISTBOX).
dom::NodeList ChampsDe(const dom::Node& panneau);

// Panels shown in the main window: "default" and every LINK's dest.
std::set<QString> VoletsParLien(const dom::Document& interface);
// Panels opened by "Attributs..." on a list entry (LISTBOX subpanel).
std::set<QString> VoletsDeListe(const dom::Document& interface);

// A panel shown only as a list entry's sub-panel: the program gives it the
// entry itself, its nodes pattern is never evaluated.
bool SeulementSousVolet(const QString& nom, const std::set<QString>& parLien, const std::set<QString>& deListe);

}  // namespace ombel::verification
