/*
 * Collects the checker's findings and turns them into output. A Signaleur is bound to one file
 * name and turns reports, at a node's line or at a given line, into Constat records appended to a
 * shared Constats. Constats remembers the order in which files first report. liste() drops schema
 * refusals that the program's own findings already explain, then sorts by that file order and by
 * line. Formater, NbErreurs, NbAttentions and Resume turn the sorted list into output lines and
 * the closing count.
 */
#include "engine/verification/constats.h"

#include "dom/reperes.h"

#include <algorithm>
#include <set>
#include <utility>

namespace ombel::verification {

namespace {

// Only n > 1 takes the plural, so 0 takes the singular: Resume with 0 errors and 2 warnings gives
// "0 erreur, 2 avertissements."
QString Nombre(int n, const QString& singulier, const QString& pluriel)
{
    return QStringLiteral("%1 %2").arg(n).arg(n > 1 ? pluriel : singulier);
}

}  // namespace

void Constats::ajouter(Constat constat)
{
    // The first report from a file fixes its rank in the sort done by liste(), so file order
    // follows which file reported first, not the order of the Signaleurs.
    if (std::find(fichiers_.begin(), fichiers_.end(), constat.fichier) == fichiers_.end())
        fichiers_.push_back(constat.fichier);
    constats_.push_back(std::move(constat));
}

std::vector<Constat> Constats::liste() const
{
    // libxml2 gives some refusals no line: they follow from a fault our own
    // checks place, when they found one.
    constexpr int kSansLigne = 0;
    std::set<std::pair<QString, int>> expliquees;
    for (const Constat& c : constats_)
        if (!c.duSchema) {
            expliquees.insert({c.fichier, c.ligne});
            if (c.gravite == Gravite::Erreur)
                expliquees.insert({c.fichier, kSansLigne});
        }
    std::vector<Constat> liste;
    for (const Constat& c : constats_)
        if (!c.duSchema || !expliquees.count({c.fichier, c.ligne}))
            liste.push_back(c);
    // Every file in the list went through ajouter, so it is always found in fichiers_.
    auto rang = [this](const QString& fichier) {
        return std::find(fichiers_.begin(), fichiers_.end(), fichier) - fichiers_.begin();
    };
    // The sort is stable, so findings on the same file and line keep the order in which the checks
    // reported them.
    std::stable_sort(liste.begin(), liste.end(), [&](const Constat& a, const Constat& b) {
        return std::pair(rang(a.fichier), a.ligne) < std::pair(rang(b.fichier), b.ligne);
    });
    return liste;
}

void Signaleur::erreur(const dom::Node& noeud, const QString& message)
{
    erreurLigne(dom::ligneDe(noeud), message);
}

void Signaleur::attention(const dom::Node& noeud, const QString& message)
{
    attentionLigne(dom::ligneDe(noeud), message);
}

void Signaleur::erreurLigne(int ligne, const QString& message, bool duSchema)
{
    // Only erreurLigne can mark a finding as a schema refusal; warnings always have duSchema
    // false.
    constats_.ajouter({fichier_, ligne, Gravite::Erreur, message, duSchema});
}

void Signaleur::attentionLigne(int ligne, const QString& message)
{
    constats_.ajouter({fichier_, ligne, Gravite::Attention, message, false});
}

QString Formater(const Constat& constat)
{
    const QString marque = constat.gravite == Gravite::Attention ? QStringLiteral("attention : ") : QString();
    return QStringLiteral("%1:%2: %3%4").arg(constat.fichier).arg(constat.ligne).arg(marque, constat.message);
}

int NbErreurs(const std::vector<Constat>& constats)
{
    return int(std::count_if(constats.begin(), constats.end(),
                             [](const Constat& c) { return c.gravite == Gravite::Erreur; }));
}

// With only the two Gravite values, every finding that is not an error is a warning.
int NbAttentions(const std::vector<Constat>& constats) { return int(constats.size()) - NbErreurs(constats); }

QString Resume(const std::vector<Constat>& constats)
{
    const int erreurs = NbErreurs(constats);
    const int attentions = NbAttentions(constats);
    // Only an empty list gives this line; any single finding prints both counts.
    if (erreurs == 0 && attentions == 0)
        return QStringLiteral("Aucun problème.");
    return QStringLiteral("%1, %2.").arg(Nombre(erreurs, QStringLiteral("erreur"), QStringLiteral("erreurs")),
                                         Nombre(attentions, QStringLiteral("avertissement"),
                                                QStringLiteral("avertissements")));
}

}  // namespace ombel::verification
