#pragma once
// Resolution of node paths, with creation of a missing last step.

#include "dom/document.h"

#include <QString>

namespace ombel {

// A path cut at its last "/": `parent` is what stands before it (empty when
// there is no "/" or when it is the first character), `dernier` what follows.
struct CheminCoupe {
    QString parent;
    QString dernier;
};
CheminCoupe CouperChemin(const QString& chemin);

// Called once `chemin` has selected nothing from `contexte`: creates its last
// step (an element, or an attribute for "@name") under the node that the
// parent part selects, and returns it. Creates one level only. `portee` is the
// UI element that holds the path: its prefixes are declared around it, and the
// new node is created in the namespace its name designates.
// - parent part selecting nothing: the box "La chaîne de sélection ... n'est
//   pas valide !", then Abandon;
// - empty last step: Abandon, without a word;
// - what the DOM refuses: its ErreurDom.
dom::Node ResoudreChemin(const QString& chemin, const dom::Node& contexte, const dom::Node& portee = dom::Node());

// The first PANEL under an OMBEL element whose name is exactly `nom`, or null.
// The name is compared as text, never spliced into an expression.
dom::Node TrouverPanneau(const dom::Document& interface, const QString& nom);

// Whether a UI description holds two PANELs or more; counted again only once
// the description has changed or another one is asked about.
class ComptePanneaux {
public:
    bool Plusieurs(const dom::DocumentPtr& interface);

private:
    std::weak_ptr<dom::Document> FInterface;
    quint64 FVersion = 0;
    bool FPlusieurs = false;
};

// The LINK child elements of a PANEL, in document order.
dom::NodeList LiensDe(const dom::Node& panneau);

// The text of the named attribute of an element, or `defaut` when it has none.
QString LireAttribut(const dom::Node& element, const QString& nom, const QString& defaut = QString());

}  // namespace ombel
