#pragma once
// Names the DOM accepts for the elements and attributes it creates.

#include <QString>

namespace dom {

// An XML name (letters, digits, ".", "-", "_", ":"; not starting with a
// digit...): what createElement and createAttribute accept.
bool estNomXml(const QString& nom);

}  // namespace dom
