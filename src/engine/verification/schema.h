#pragma once
// The RELAX NG schema of UI descriptions (schema/ombel-ui.rng, built into the
// program) and its findings, in French.

#include "dom/document.h"
#include "engine/verification/constats.h"

#include <QByteArray>

namespace ombel::verification {

QByteArray SchemaInterface();

// Each refusal of the schema, at its line.
void VerifierSchema(const dom::Document& interface, Signaleur& signaleur);

}  // namespace ombel::verification
