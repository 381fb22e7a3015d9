// Moving between records, adding and deleting them.

#include "core/erreurs.h"
#include "engine/ctrlui.h"
#include "engine/volet.h"

namespace ombel {

// Every field's control is read again from the new record, in the order PourChaqueControle gives.
void TVolet::AllerA(const dom::Node& noeud)
{
    FNoeud = noeud;
    PourChaqueControle(&TVolet::LireControle);
}

// Moves only onto a record: a node of the current record's name (local name
// and namespace, whatever the prefix).
void TVolet::AllerSiMemeNom(const dom::Node& cible)
{
    // A null target, such as the missing sibling past either end, leaves the panel where it is. So
    // does a node of another name, such as a comment or whitespace text.
    if (cible && cible.aMemeNomQue(FNoeud))
        AllerA(cible);
}

void TVolet::Premier()
{
    if (!FNoeud || !FNoeud.parentNode())
        return;
    // Valider runs while FNoeud still designates the record being left.
    Valider();
    // Only the parent's first child is tried. When it is not a record, for instance a comment,
    // Premier does not move.
    AllerSiMemeNom(FNoeud.parentNode().firstChild());
}

void TVolet::Dernier()
{
    if (!FNoeud || !FNoeud.parentNode())
        return;
    Valider();
    AllerSiMemeNom(FNoeud.parentNode().lastChild());
}

void TVolet::Precedent()
{
    if (!FNoeud)
        return;
    Valider();
    AllerSiMemeNom(FNoeud.previousSibling());
}

void TVolet::Suivant()
{
    if (!FNoeud)
        return;
    Valider();
    AllerSiMemeNom(FNoeud.nextSibling());
}

void TVolet::Ajouter()
{
    Valider();
    const dom::Node panneau = Panneau();
    // For example, "carnet/contact" gives barre 6, parent pattern "carnet" and new element
    // "contact". A path with no slash gives barre -1, an empty parent pattern and the whole path
    // as the name.
    const qsizetype barre = FCheminNoeuds.lastIndexOf(u'/');
    const QString motifParent = barre < 0 ? QString() : FCheminNoeuds.left(barre);
    const dom::Node parent = FDocDonnees->selectSingleNode(motifParent, panneau);
    FNouveauNoeud = FDocDonnees->createElement(FCheminNoeuds.mid(barre + 1), parent, panneau);
    if (!parent)
        throw Erreur(QStringLiteral("Aucun élément ne correspond à \"%1\"").arg(motifParent));
    parent.appendChild(FNouveauNoeud);
    // The fields' nodes are created before AllerA, so each field's path finds its node already
    // present when the record is read.
    PourChaqueControle(&TVolet::CreerChamp);
    AllerA(FNouveauNoeud);
    if (QWidget* premier = FControles.empty() ? nullptr : FControles.front()->Controle())
        premier->setFocus();
}

// The new record gets one node per field, named by the field element's first
// attribute: its path, by the format's convention.
void TVolet::CreerChamp(const dom::Node& element, int)
{
    // The first attribute is taken whatever its name. An empty path throws Abandon out of the
    // creation of the remaining fields.
    const QString chemin = element.attribute(0).text();
    if (chemin.isEmpty())
        throw Abandon();
    // A path "@nom" becomes an attribute of the record. Any other path becomes a child element
    // holding one empty text node.
    if (chemin.startsWith(u'@')) {
        FNouveauNoeud.setNamedItem(FDocDonnees->createAttribute(chemin.mid(1), FNouveauNoeud, element));
        return;
    }
    const dom::Node champ = FDocDonnees->createElement(chemin, FNouveauNoeud, element);
    champ.appendChild(FDocDonnees->createTextNode(QString()));
    FNouveauNoeud.appendChild(champ);
}

void TVolet::Supprimer()
{
    if (!FNoeud || !FNoeud.parentNode())
        return;
    // The neighbours are taken before the removal, the previous one first. Unlike the moves, the
    // neighbour's name is not checked.
    dom::Node voisin = FNoeud.previousSibling();
    if (!voisin)
        voisin = FNoeud.nextSibling();
    FNoeud.parentNode().removeChild(FNoeud);
    FNoeud = voisin;
    // With no neighbour the panel keeps no record, and the fields are not read again.
    if (FNoeud)
        PourChaqueControle(&TVolet::LireControle);
}

}  // namespace ombel
