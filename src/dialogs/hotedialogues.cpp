/*
 * Fills the panel host's two dialog hooks with modal dialogs run by exec(): the text editor, whose
 * text is returned only when it is accepted, and the sub-panel dialog, opened on the given entry.
 */
#include "dialogs/hotedialogues.h"

#include "dialogs/frmediteur.h"
#include "dialogs/frmsvolet.h"

namespace ombel {

std::optional<QString> HoteDialogues::EditerTexte(const QString& texte, QWidget* parent)
{
    TFrmEditeur editeur(parent);
    editeur.setTexte(texte);
    // Annuler or the close box gives nullopt, not the unchanged text.
    if (editeur.exec() != QDialog::Accepted)
        return std::nullopt;
    return editeur.texte();
}

void HoteDialogues::AfficherSousVolet(const QString& nom, const QString& titre, const dom::Node& entree,
                                      QWidget* parent)
{
    TFrmSVolet dialogue(nom, titre, *this, parent);
    dialogue.ImposerNoeud(entree);
    dialogue.exec();
}

}  // namespace ombel
