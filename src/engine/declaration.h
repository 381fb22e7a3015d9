#pragma once
// The declaration by which a data document names its UI description:
// <?ombel fichierui.xml?>, as the document's first node or right after the
// XML declaration.

#include "dom/document.h"

#include <QString>

namespace ombel {

struct Declaration {
    dom::Node noeud;
    QString fichier;  // as written, relative to the data document's folder
};

// Raises the program's own errors when there is none, when it is empty, or
// when an element "ombel" stands where it is expected. `fichierDonnees` is
// the name the messages give to the data document.
Declaration LireDeclaration(const dom::Document& donnees, const QString& fichierDonnees);

}  // namespace ombel
