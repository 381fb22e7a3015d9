#pragma once
// The paths of a UI description, without a data document: valid XPath 1.0
// that selects nodes, and a form that creation on demand, Ajouter and the
// list commands can build.

#include "dom/document.h"
#include "engine/verification/constats.h"

#include <QString>

namespace ombel::verification {

void VerifierChemins(const dom::Document& interface, Signaleur& signaleur);

// A last step creation on demand can build: an element name, or "@" and an
// attribute name.
bool EtapeCreable(const QString& etape);

}  // namespace ombel::verification
