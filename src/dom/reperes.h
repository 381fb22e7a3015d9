#pragma once
// Where a node stands in its file, for messages that point the reader to it.

#include "dom/node.h"

#include <QString>

namespace dom {

// The line of the node in the text it was read from; an attribute gives its
// element's line. 0 when unknown (a node created in memory).
int ligneDe(const Node& noeud);

// A path that designates exactly this node, such as /carnet/contacts/contact[3].
QString cheminDe(const Node& noeud);

}  // namespace dom
