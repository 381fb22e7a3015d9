#pragma once
// Loading documents the way the program expects them:
// - a document that declares a document type is validated against it, and a
//   validity error fails the load like a syntax error;
// - entities are substituted; external entities and DTDs come from the
//   document's folder or the system's XML catalog only, the network is never
//   used (dom/entites.h); a document whose DTD cannot be found opens without
//   validation, with a warning;
// - text made only of white space between elements is dropped (xml:space
//   "preserve" is respected), so records written one per line are adjacent.
//
// A failed load raises ErreurChargement, "Parse error %x at %s:%d: %s", with the
// file name exactly as it was passed in.

#include "dom/document.h"
#include "dom/progression.h"

#include <QStringList>

namespace dom {

class ErreurChargement : public ErreurDom {
public:
    explicit ErreurChargement(QString message, int ligne = 0) : ErreurDom(std::move(message)), ligne_(ligne) {}
    // The line the parser stopped at; 0 when the file could not be read.
    int ligne() const { return ligne_; }

private:
    int ligne_;
};

// `progression` follows the bytes read. What the user should be told about a
// document that did load (it opened without its DTD...) is added to
// `avertissements`, when given: the caller decides how to show it.
DocumentPtr charger(const QString& fichier, const Progression& progression = {},
                    QStringList* avertissements = nullptr);
// The same from bytes in memory; `nom` names the text in messages and serves as
// the base for relative references.
DocumentPtr chargerTexte(const QByteArray& contenu, const QString& nom = QStringLiteral("texte"),
                         QStringList* avertissements = nullptr);
// The libxml2 parser options of every load.
int optionsAnalyse();

}  // namespace dom
