/*
 * Builds the popup menu shared by every list field, where each entry runs one TCtrlListBox
 * command. ouvrirPour records the list that asked before showing the menu, and each action reads
 * that record when triggered. A list destroyed in between makes the commands do nothing. Each
 * command runs through executerProtege.
 */
#include "engine/menuliste.h"

#include "core/rapport.h"
#include "engine/ctrllistbox.h"

namespace ombel {

MenuListe::MenuListe(QWidget* parent) : QMenu(parent)
{
    LbModifier = ajouterCommande(QStringLiteral("Modifier"), &TCtrlListBox::ModifierLigne);
    QFont gras = LbModifier->font();
    gras.setBold(true);
    LbModifier->setFont(gras);
    // Modifier is shown in bold and is the default action, the one a keyboard opening highlights.
    setDefaultAction(LbModifier);
    LbAjouter = ajouterCommande(QStringLiteral("Ajouter"), &TCtrlListBox::AjouterLigne);
    LbInserer = ajouterCommande(QStringLiteral("Insérer"), &TCtrlListBox::InsererLigne);
    addSeparator();
    LbSupprimer = ajouterCommande(QStringLiteral("Supprimer"), &TCtrlListBox::SupprimerLigne);
    addSeparator();
    LbAttributs = ajouterCommande(QStringLiteral("Attributs..."), &TCtrlListBox::EditerAttributs);
    // Shown in the menu; the list box itself answers the key when it has the
    // focus.
    LbAttributs->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    // With this context the shortcut is active only through the widget the action belongs to. The
    // list box answers Ctrl+A by itself.
    LbAttributs->setShortcutContext(Qt::WidgetShortcut);
}

QAction* MenuListe::ajouterCommande(const QString& texte, void (TCtrlListBox::*commande)())
{
    QAction* action = addAction(texte);
    connect(action, &QAction::triggered, this, [this, commande] {
        // source_ is a guarded pointer. Once the list is gone it reads null, and the command is
        // skipped.
        if (TCtrlListBox* liste = source_.data())
            executerProtege([&] { (liste->*commande)(); });
    });
    return action;
}

TCtrlListBox* MenuListe::source() const { return source_.data(); }

void MenuListe::ouvrirPour(TCtrlListBox* liste, const QPoint& position, bool parClavier)
{
    source_ = liste;
    popup(position);
    // The default action is made active only when the menu was asked for with the keyboard, so a
    // mouse opening starts with no entry highlighted.
    if (parClavier)
        setActiveAction(defaultAction());
}

}  // namespace ombel
