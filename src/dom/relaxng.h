#pragma once
// Validation of a document against a RELAX NG schema, by libxml2.

#include "dom/document.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace dom {

// One refusal of the schema, as libxml2 reports it: its code
// (XML_RELAXNG_ERR_*), the names it concerns and its own English text.
struct RefusSchema {
    int ligne = 0;
    int code = 0;
    QString nom1;
    QString nom2;
    QString texte;
};

// Every refusal of `schema` (the text of a RELAX NG grammar, XML syntax) on
// `document`, in the order libxml2 finds them; empty when it is valid.
// A schema that cannot be read raises ErreurDom.
std::vector<RefusSchema> validerRelaxNG(const Document& document, const QByteArray& schema);

}  // namespace dom
