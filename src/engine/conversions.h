#pragma once
// Conversions of text values, with the user-facing messages of their failures.

#include <QDate>
#include <QString>

namespace ombel {

// A decimal 32-bit integer; surrounding blanks are allowed.
// Raises "'%s' n'est pas une valeur entière correcte".
int EntierDepuisTexte(const QString& texte);

// Raises "Argument incorrect pour l'encodage de date" when the numbers form no
// date of the years 1 to 9999.
QDate EncoderDate(int annee, int mois, int jour);

// The stored date form: year, month, day, eight digits (20040307).
QString DateEnTexte(const QDate& date);

}  // namespace ombel
