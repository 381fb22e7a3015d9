#include "engine/champs_simples.h"

#include "engine/conversions.h"
#include "engine/radiogroupe.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QLocale>

namespace ombel {

// ---- TCtrlEdit

void TCtrlEdit::LireNoeud()
{
    FNoeudLie = ResoudreNoeud(FChemin);
    if (!FControle)
        return;
    FControle->setText(FNoeudLie.text());
    Activer(FControle, bool(FNoeudLie));
}

void TCtrlEdit::EcrireNoeud()
{
    if (FNoeudLie && FControle)
        EcrireSiChange(FNoeudLie, FControle->text());
}

void TCtrlEdit::Effacer()
{
    FNoeudLie = {};
    if (FControle)
        FControle->clear();
}

// ---- TCtrlMemo

void TCtrlMemo::LireNoeud()
{
    FNoeudLie = ResoudreNoeud(FChemin);
    if (!FControle)
        return;
    FControle->afficherTexteDe(FNoeudLie);
    Activer(FControle, bool(FNoeudLie));
}

// A memo the user has not changed writes nothing: reading megabytes of the
// node back only to compare them would cost more than the move.
void TCtrlMemo::EcrireNoeud()
{
    if (FNoeudLie && FControle && FControle->modifie())
        EcrireSiChange(FNoeudLie, FControle->texte());
}

void TCtrlMemo::Effacer()
{
    FNoeudLie = {};
    if (FControle)
        FControle->afficherTexte({});
}

// ---- TCtrlDate

void TCtrlDate::LireNoeud()
{
    FNoeudLie = ResoudreNoeud(FChemin);
    FDateDeRemplacement = {};
    if (!FControle)
        return;
    // Setting it, even to what it was, lays the date's text out again.
    if (!FControle->specialValueText().isEmpty())
        FControle->setSpecialValueText({});
    Activer(FControle, bool(FNoeudLie));
    const QString texte = FNoeudLie.text();
    if (texte.size() != 8) {
        FControle->setDate(QDate::currentDate());
        // An empty value takes today's date: that is how a new record gets
        // its default. Any other value stays until the user picks a date.
        if (!texte.isEmpty())
            FDateDeRemplacement = FControle->date();
        return;
    }
    // The day is converted first, then the month, then the year: the first
    // piece that is not a number is the one the message names.
    const int jour = EntierDepuisTexte(texte.mid(6, 2));
    const int mois = EntierDepuisTexte(texte.mid(4, 2));
    const int annee = EntierDepuisTexte(texte.left(4));
    FControle->setDate(EncoderDate(annee, mois, jour));
}

void TCtrlDate::EcrireNoeud()
{
    if (!FNoeudLie || !FControle)
        return;
    if (FDateDeRemplacement.isValid() && FControle->date() == FDateDeRemplacement)
        return;
    EcrireSiChange(FNoeudLie, DateEnTexte(FControle->date()));
}

// A picker always holds a date: its lowest one stands for none.
void TCtrlDate::Effacer()
{
    FNoeudLie = {};
    FDateDeRemplacement = {};
    if (!FControle)
        return;
    FControle->setSpecialValueText(QStringLiteral(" "));
    FControle->setDate(FControle->minimumDate());
}

// ---- TCtrlRadioGroup

void TCtrlRadioGroup::LireNoeud()
{
    FNoeudLie = ResoudreNoeud(FChemin);
    if (!FControle)
        return;
    Activer(FControle, bool(FNoeudLie));
    if (!FNoeudLie) {
        FControle->choisir(-1);
        return;
    }
    const QLocale locale;
    const QString valeur = locale.toLower(FNoeudLie.text());
    const QStringList items = FControle->items();
    int choisi = -1;
    for (int i = 0; i < items.size() && choisi < 0; ++i)
        if (locale.toLower(items[i]) == valeur)
            choisi = i;
    FControle->choisir(choisi);
}

void TCtrlRadioGroup::EcrireNoeud()
{
    if (!FNoeudLie || !FControle)
        return;
    const int choisi = FControle->indexChoisi();
    if (choisi >= 0)
        EcrireSiChange(FNoeudLie, FControle->items().at(choisi));
}

void TCtrlRadioGroup::Effacer()
{
    FNoeudLie = {};
    if (FControle)
        FControle->choisir(-1);
}

}  // namespace ombel
