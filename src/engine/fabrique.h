#pragma once
// The one place that knows the kinds of field: for a field element of the UI
// description it builds the visual control in the row and the field control
// bound to it.

#include "dom/node.h"

#include <QString>
#include <QStringList>
#include <memory>

class QLabel;

namespace ombel {

class Rangee;
class TCtrlUI;
class TVolet;

bool EstElementChamp(const QString& nomElement);

// Appends the pieces of `texte` separated by "|", empty ones included, untrimmed.
void DecouperItems(QStringList& liste, const QString& texte);

// Null for a name that is not a field's (the row then keeps its empty label).
// A width, height or column count that is not a whole number raises the
// conversion error.
std::unique_ptr<TCtrlUI> FabriquerChamp(const dom::Node& element, QLabel* libelle, Rangee& rangee, TVolet& volet);

}  // namespace ombel
