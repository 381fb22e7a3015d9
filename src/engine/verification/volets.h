#pragma once
// The panels as a whole: "default" exists, names are unique, every LINK dest
// and LISTBOX subpanel names a panel, every panel can be reached.

#include "dom/document.h"
#include "engine/verification/constats.h"

namespace ombel::verification {

void VerifierVolets(const dom::Document& interface, Signaleur& signaleur);

}  // namespace ombel::verification
