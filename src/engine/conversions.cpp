#include "engine/conversions.h"

#include "core/erreurs.h"

#include <cstdio>

namespace ombel {

int EntierDepuisTexte(const QString& texte)
{
    bool ok = false;
    const int valeur = texte.toInt(&ok, 10);
    if (!ok)
        throw Erreur(QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(texte));
    return valeur;
}

QDate EncoderDate(int annee, int mois, int jour)
{
    const QDate date(annee, mois, jour);
    if (annee < 1 || annee > 9999 || !date.isValid())
        throw Erreur(QStringLiteral("Argument incorrect pour l'encodage de date"));
    return date;
}

QString DateEnTexte(const QDate& date)
{
    // The year is padded too: a year below 1000 must still give eight
    // characters, or the value would read back as today's date. Written in
    // one go: every Valider writes the date back (three arg() calls were 2%
    // of a record move).
    char chiffres[24];
    std::snprintf(chiffres, sizeof chiffres, "%04d%02d%02d", date.year(), date.month(), date.day());
    return QString::fromLatin1(chiffres);
}

}  // namespace ombel
