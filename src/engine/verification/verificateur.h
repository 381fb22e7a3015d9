#pragma once
// ombel-verifier's work: a UI description, and optionally a data document,
// checked as the program would read them. Nothing is ever written.

#include "engine/verification/constats.h"

#include <QString>
#include <functional>
#include <vector>

namespace ombel::verification {

struct Demande {
    QString interface;
    QString donnees;  // empty: the UI description alone
    bool tout = false;
    std::function<void(qint64, qint64)> progression;
};

struct Bilan {
    std::vector<Constat> constats;
    // 0: clean (warnings allowed), 1: problems found, 2: an input could not be read.
    int statut = 0;
    QString illisible;  // why, for status 2
};

Bilan Verifier(const Demande& demande);

}  // namespace ombel::verification
