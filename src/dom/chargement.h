#pragma once
// Loading documents the way the program expects them:
// - a document that declares a document type is validated against it, and a
//   validity error fails the load like a syntax error;
// - entities are substituted; external entities and DTDs come from local files
//   only, the network is never used;
// - text made only of white space between elements is dropped (xml:space
//   "preserve" is respected), so records written one per line are adjacent.
//
// A failed load raises ErreurChargement, "Parse error %x at %s:%d: %s", with the
// file name exactly as it was passed in.

#include "dom/document.h"
#include "dom/progression.h"

namespace dom {

class ErreurChargement : public ErreurDom {
public:
    explicit ErreurChargement(QString message, int ligne = 0) : ErreurDom(std::move(message)), ligne_(ligne) {}
    // The line the parser stopped at; 0 when the file could not be read.
    int ligne() const { return ligne_; }

private:
    int ligne_;
};

// `progression` follows the bytes read.
DocumentPtr charger(const QString& fichier, const Progression& progression = {});
// The same from bytes in memory; `nom` names the text in messages and serves as
// the base for relative references.
DocumentPtr chargerTexte(const QByteArray& contenu, const QString& nom = QStringLiteral("texte"));
// The libxml2 parser options of every load.
int optionsAnalyse();

}  // namespace dom
