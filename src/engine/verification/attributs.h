#pragma once
// The attributes of each element of a UI description, as the program reads
// them: required ones, the order that carries meaning (a field's node first
// and its caption second, a link's caption first), whole numbers, and the
// children of a PANEL that are shown as empty rows.

#include "dom/document.h"
#include "engine/verification/constats.h"

namespace ombel::verification {

// Sizes the checker takes as sensible, in pixels, and the radio group's own
// column limits.
inline constexpr int kTailleMin = 1;
inline constexpr int kTailleMax = 5000;
inline constexpr int kColonnesMin = 1;
inline constexpr int kColonnesMax = 16;

void VerifierAttributs(const dom::Document& interface, Signaleur& signaleur);

}  // namespace ombel::verification
