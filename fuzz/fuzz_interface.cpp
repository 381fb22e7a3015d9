// Arbitrary bytes as a UI description over a small fixed data document: every
// panel it names is shown, then every record operation, Valider, Annuler, the
// list commands and a save are run, as the user could from the window.

#include "hote_fuzz.h"

#include "engine/ctrllistbox.h"

#include <QListWidget>

#include <cstddef>
#include <cstdint>

namespace {

using namespace ombel;
using fuzz::HoteFuzz;

// For each list-box controller in the panel, runs the five list commands in turn. Each command
// goes through executerProtege, so an error in one does not stop the ones after it.
void commandesDeListe(TVolet& volet)
{
    for (int position = 0; position < volet.NbControles(); ++position) {
        // Controllers that are not list boxes are skipped.
        auto* liste = dynamic_cast<TCtrlListBox*>(volet.Controleur(position));
        if (!liste)
            continue;
        auto* widget = qobject_cast<QListWidget*>(liste->Controle());
        for (void (TCtrlListBox::*commande)() :
             {&TCtrlListBox::AjouterLigne, &TCtrlListBox::InsererLigne, &TCtrlListBox::ModifierLigne,
              &TCtrlListBox::EditerAttributs, &TCtrlListBox::SupprimerLigne}) {
            // Row 0 is made current again before each command, so every command starts from the
            // same row whatever the previous one did; an empty list is left as it is.
            if (widget && widget->count() > 0)
                widget->setCurrentRow(0);
            executerProtege([&] { (liste->*commande)(); });
        }
    }
}

// What the window's actions allow in this panel's state.
void actions(HoteFuzz& hote)
{
    TVolet* volet = hote.courant.get();
    if (!volet || volet->NbControles() == 0)
        return;
    // actif reads hote.courant afresh on every call: once a command leaves the panel without a
    // node, the actions after it are skipped.
    const auto actif = [&] { return hote.courant && hote.courant->Noeud(); };
    if (volet->Navigation())
        for (void (TVolet::*action)() : {&TVolet::Suivant, &TVolet::Dernier, &TVolet::Precedent, &TVolet::Premier})
            if (actif())
                executerProtege([&] { (volet->*action)(); });
    if (volet->AjoutSuppression()) {
        // Adds a record, runs the list commands on it, then validates it and deletes it.
        executerProtege([&] { volet->Ajouter(); });
        commandesDeListe(*volet);
        if (actif())
            executerProtege([&] { volet->Valider(); });
        if (actif())
            executerProtege([&] { volet->Supprimer(); });
    }
    // The list commands run again on whatever record is now current, followed by Valider and
    // Annuler.
    commandesDeListe(*volet);
    if (actif()) {
        executerProtege([&] { volet->Valider(); });
        executerProtege([&] { volet->Annuler(); });
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Called once, before the first input: Qt runs offscreen and both message sinks are replaced
    // by functions that do nothing.
    fuzz::initialiser(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* octets, size_t taille)
{
    dom::DocumentPtr interface;
    try {
        interface = dom::chargerTexte(QByteArray(reinterpret_cast<const char*>(octets), qsizetype(taille)),
                                      fuzz::dossier().filePath(QStringLiteral("ui.xml")));
    } catch (const Erreur&) {
        // A UI description that does not parse ends the input; only parsed descriptions reach the
        // panels.
        return 0;
    }
    // Each input gets a fresh data document parsed from kDonnees, so changes made by earlier
    // inputs do not carry over.
    HoteFuzz hote(dom::chargerTexte(fuzz::kDonnees, fuzz::dossier().filePath(QStringLiteral("donnees.xml"))), interface);
    int volets = 0;
    for (const dom::Node& panneau : interface->selectNodes(QStringLiteral("//OMBEL/PANEL"))) {
        // At most six PANEL elements are tried per input; the count includes panels skipped below.
        if (++volets > 6)
            break;
        const dom::Node nom = panneau.getNamedItem(QStringLiteral("name"));
        // A panel without a name attribute, or whose display failed, gets no actions.
        if (!nom || !hote.afficher(nom.text(), false))
            continue;
        actions(hote);
        // Goes back to the previous panel with retour set, as returning from the window would;
        // afficher then keeps the panel just used as the old one.
        if (hote.ancien)
            hote.afficher(hote.ancien->Nom(), true);
    }
    // The save's errors go to the silent sink set in initialiser.
    executerProtege([&] { hote.DocDonnees()->enregistrer(fuzz::dossier().filePath(QStringLiteral("sauve.xml"))); });
    return 0;
}
