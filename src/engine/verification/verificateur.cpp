/*
 * Runs a full check for ombel-verifier. It first makes sure every input named can be read, and
 * stops with status 2 at the first one that cannot. It then loads the UI description and runs its
 * four checks. When a data document is given and loads, it checks that document's declaration and
 * walks the panels over it. All findings go into one Constats, whose liste() gives the sorted
 * result. Status is 1 if any error remains after filtering, otherwise 0.
 */
#include "engine/verification/verificateur.h"

#include "dom/chargement.h"
#include "engine/verification/attributs.h"
#include "engine/verification/chemins.h"
#include "engine/verification/donnees.h"
#include "engine/verification/schema.h"
#include "engine/verification/volets.h"

#include <QFile>
#include <QFileInfo>

namespace ombel::verification {

namespace {

// Why the file cannot be read at all, or empty when it can.
QString Illisible(const QString& fichier)
{
    // Checks existence, then whether the path is a directory, then whether it opens; an empty
    // result means readable.
    const QFileInfo info(fichier);
    if (!info.exists())
        return QStringLiteral("le fichier \"%1\" n'existe pas").arg(fichier);
    if (info.isDir())
        return QStringLiteral("\"%1\" est un dossier").arg(fichier);
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("le fichier \"%1\" ne peut pas être lu : %2").arg(fichier, f.errorString());
    return {};
}

// Loaded as the program loads it; a document it would refuse is a finding.
dom::DocumentPtr Charger(const QString& fichier, Signaleur& signaleur)
{
    try {
        // A load failure becomes an error at the line given with it. The null return makes the
        // caller skip every check that needs this document.
        return dom::charger(fichier);
    } catch (const dom::ErreurChargement& e) {
        signaleur.erreurLigne(e.ligne(), e.message());
        return {};
    }
}

void VerifierInterface(const dom::Document& interface, Signaleur& signaleur)
{
    // This order is the order of reports, which the stable sort in liste() keeps among findings on
    // the same line.
    VerifierSchema(interface, signaleur);
    VerifierAttributs(interface, signaleur);
    VerifierVolets(interface, signaleur);
    VerifierChemins(interface, signaleur);
}

}  // namespace

Bilan Verifier(const Demande& demande)
{
    Bilan bilan;
    // An empty name is skipped, so with no data document only the UI description is tested.
    for (const QString& fichier : {demande.interface, demande.donnees}) {
        if (fichier.isEmpty())
            continue;
        // Overwritten on each input, so it is left empty when all inputs are readable.
        bilan.illisible = Illisible(fichier);
        if (!bilan.illisible.isEmpty()) {
            bilan.statut = 2;
            return bilan;
        }
    }
    Constats constats;
    Signaleur surInterface(constats, demande.interface);
    const dom::DocumentPtr interface = Charger(demande.interface, surInterface);
    if (interface) {
        VerifierInterface(*interface, surInterface);
        if (!demande.donnees.isEmpty()) {
            Signaleur surDonnees(constats, demande.donnees);
            if (const dom::DocumentPtr donnees = Charger(demande.donnees, surDonnees)) {
                VerifierDeclaration(*donnees, demande.donnees, demande.interface, surDonnees);
                // Walk findings go through surInterface, because they are reported at lines of the
                // UI description, not of the data document.
                ParcourirVolets(*interface, *donnees, {demande.tout, demande.progression}, surInterface);
            }
        }
    }
    bilan.constats = constats.liste();
    // Warnings alone leave the status at 0.
    bilan.statut = NbErreurs(bilan.constats) > 0 ? 1 : 0;
    return bilan;
}

}  // namespace ombel::verification
