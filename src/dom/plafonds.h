#pragma once
// What libxml2 will read back. It reads a start tag whole and refuses one
// over 10,000,000 bytes, and the same for a comment, a processing
// instruction or a CDATA section; a text node has no such bound in Ombel's
// loading. A value that would take a node past these sizes is refused before
// it is written, so that a saved document always opens again.

#include <QByteArray>

struct _xmlNode;

namespace dom::detail {

// With a margin under libxml2's own bound, for the bytes it keeps around
// what it is reading.
constexpr qsizetype kTailleLisibleMax = 9'000'000;

// Raises ErreurDom when `valeur` (UTF-8), given as the text of `n`, would
// make the file unreadable.
void verifierTailleLisible(const _xmlNode* n, const QByteArray& valeur);

}  // namespace dom::detail
