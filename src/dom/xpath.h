#pragma once
// XPath 1.0 selection from a context node.

#include "dom/node.h"

namespace dom::xpath {

// All nodes the expression selects, in document order. An empty expression
// selects nothing. An invalid expression, or one whose value is not a node
// set, raises ErreurDom.
NodeList selectionner(_xmlNode* contexte, const QString& expression);

// Checks an expression with no document at hand: compiled by libxml2, then
// run on an empty document to learn whether it yields nodes. Raises the
// ErreurDom that selectionner() would raise for it.
void verifier(const QString& expression);

}  // namespace dom::xpath
