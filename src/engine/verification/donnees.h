#pragma once
// A UI description over a data document: the declaration that links them,
// then every panel that can be reached from "default", shown on the first
// record (or on every record) as the program would show it. Nodes the program
// would create on the way are created in the document in memory, which is
// never saved.

#include "dom/document.h"
#include "engine/verification/constats.h"

#include <QString>
#include <functional>

namespace ombel::verification {

// The declaration <?ombel ...?> must name the UI description being checked
// (`fichierInterface`): opened alone, the data document would get another one.
void VerifierDeclaration(const dom::Document& donnees, const QString& fichierDonnees,
                         const QString& fichierInterface, Signaleur& signaleur);

struct Parcours {
    // Every record of a panel that offers navigation, not only the first one.
    bool tout = false;
    // Called after each record of the "default" panel: (done, total).
    std::function<void(qint64, qint64)> progression;
};

// Findings are reported at the line of the UI description element they
// come from.
void ParcourirVolets(const dom::Document& interface, const dom::Document& donnees, const Parcours& parcours,
                     Signaleur& signaleur);

}  // namespace ombel::verification
