#pragma once
// A panel host whose list fields open the program's own dialogs: the main
// window and the test bench derive from it.

#include "engine/hote.h"

namespace ombel {

class HoteDialogues : public HoteVolets {
public:
    std::optional<QString> EditerTexte(const QString& texte, QWidget* parent) override;
    void AfficherSousVolet(const QString& nom, const QString& titre, const dom::Node& entree,
                           QWidget* parent) override;
};

}  // namespace ombel
