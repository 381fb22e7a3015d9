/*
 * Builds, for a field element of the UI description, its visual control in the row and the field
 * control bound to it. The builder is chosen by the element's exact name in a fixed table of five
 * kinds. Each builder parents its widget to the row and sizes it from the element's "width" and
 * "height" attributes, with its own defaults. It then hands the widget, label, panel and element
 * to the matching TCtrl class. EstElementChamp and FabriquerChamp share one lookup, so a name
 * counts as a field exactly when a builder exists for it.
 */
#include "engine/fabrique.h"

#include "engine/champs_simples.h"
#include "engine/chemin.h"
#include "engine/conversions.h"
#include "engine/ctrllistbox.h"
#include "engine/radiogroupe.h"
#include "engine/rangee.h"
#include "engine/zonememo.h"

#include <QDateEdit>
#include <QLineEdit>

#include <array>
#include <limits>

namespace ombel {

namespace {

// An absent attribute gives the default. A present one, even empty, goes through
// EntierDepuisTexte.
int LireEntier(const dom::Node& element, const QString& nom, int defaut)
{
    const dom::Node attribut = element.getNamedItem(nom);
    return attribut ? EntierDepuisTexte(attribut.text()) : defaut;
}

// Width from `width` (200 by default), height from `height`, by default the
// control's own height.
void Dimensionner(QWidget* controle, const dom::Node& element, int hauteurParDefaut)
{
    const int largeur = LireEntier(element, QStringLiteral("width"), 200);
    const int hauteur = LireEntier(element, QStringLiteral("height"), hauteurParDefaut);
    controle->resize(largeur, hauteur);
}

std::unique_ptr<TCtrlUI> FabriquerEdit(const dom::Node& element, QLabel* libelle, Rangee& rangee, TVolet& volet)
{
    // The row owns the widget as its parent. The field control gets only a pointer to it.
    auto* edit = new QLineEdit(&rangee);
    // A stored value longer than the default limit must not be cut on write.
    edit->setMaxLength(std::numeric_limits<int>::max());
    Dimensionner(edit, element, edit->sizeHint().height());
    return std::make_unique<TCtrlEdit>(libelle, edit, volet, element);
}

std::unique_ptr<TCtrlUI> FabriquerDate(const dom::Node& element, QLabel* libelle, Rangee& rangee, TVolet& volet)
{
    auto* date = new QDateEdit(&rangee);
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    date->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
    Dimensionner(date, element, date->sizeHint().height());
    return std::make_unique<TCtrlDate>(libelle, date, volet, element);
}

std::unique_ptr<TCtrlUI> FabriquerMemo(const dom::Node& element, QLabel* libelle, Rangee& rangee, TVolet& volet)
{
    auto* memo = new ZoneMemo(&rangee);
    memo->setTabChangesFocus(true);
    // The default height is five text lines plus both frame edges and 8 pixels. For example, a
    // line spacing of 16 and a frame of 1 give 16*5 + 2 + 8 = 90.
    Dimensionner(memo, element, memo->fontMetrics().lineSpacing() * 5 + 2 * memo->frameWidth() + 8);
    return std::make_unique<TCtrlMemo>(libelle, memo, volet, element);
}

std::unique_ptr<TCtrlUI> FabriquerRadioGroup(const dom::Node& element, QLabel* libelle, Rangee& rangee,
                                             TVolet& volet)
{
    auto* groupe = new RadioGroupe(&rangee);
    QStringList items;
    DecouperItems(items, LireAttribut(element, QStringLiteral("items")));
    groupe->setItems(items);
    // The column count defaults to the item count. For example, items "Oui|Non|" give three items,
    // the last one empty, and so three columns.
    groupe->setColonnes(LireEntier(element, QStringLiteral("columns"), int(items.size())));
    Dimensionner(groupe, element, groupe->sizeHint().height());
    return std::make_unique<TCtrlRadioGroup>(libelle, groupe, volet, element);
}

std::unique_ptr<TCtrlUI> FabriquerListBox(const dom::Node& element, QLabel* libelle, Rangee& rangee, TVolet& volet)
{
    auto* liste = new ListeEntrees(&rangee);
    // The default height is 250 rather than the control's own height. Brancher is called only
    // after the resize, once the list box has its place.
    auto champ = std::make_unique<TCtrlListBox>(libelle, liste, volet, element);
    const int largeur = LireEntier(element, QStringLiteral("width"), 200);
    const int hauteur = LireEntier(element, QStringLiteral("height"), 250);
    liste->resize(largeur, hauteur);
    champ->Brancher();
    return champ;
}

using Fabrique = std::unique_ptr<TCtrlUI> (*)(const dom::Node&, QLabel*, Rangee&, TVolet&);
struct Sorte {
    QLatin1StringView nom;
    Fabrique fabriquer;
};
constexpr std::array<Sorte, 5> kSortes{{
    {QLatin1StringView("EDIT"), &FabriquerEdit},
    {QLatin1StringView("DATE"), &FabriquerDate},
    {QLatin1StringView("MEMO"), &FabriquerMemo},
    {QLatin1StringView("LISTBOX"), &FabriquerListBox},
    {QLatin1StringView("RADIOGROUP"), &FabriquerRadioGroup},
}};

// The comparison is exact and case-sensitive, so "edit" is not a field.
const Sorte* SorteDe(const QString& nomElement)
{
    for (const Sorte& sorte : kSortes)
        if (nomElement == sorte.nom)
            return &sorte;
    return nullptr;
}

}  // namespace

void DecouperItems(QStringList& liste, const QString& texte)
{
    // The pieces are appended to what the list already holds. "a||b" adds "a", "" and "b", and an
    // empty text adds one empty string.
    liste.append(texte.split(u'|', Qt::KeepEmptyParts));
}

bool EstElementChamp(const QString& nomElement) { return SorteDe(nomElement) != nullptr; }

std::unique_ptr<TCtrlUI> FabriquerChamp(const dom::Node& element, QLabel* libelle, Rangee& rangee, TVolet& volet)
{
    const Sorte* sorte = SorteDe(element.nodeName());
    return sorte ? sorte->fabriquer(element, libelle, rangee, volet) : nullptr;
}

}  // namespace ombel
