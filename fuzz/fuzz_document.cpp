// Arbitrary bytes as a data document: loaded with the program's defaults, its
// declaration looked up, then saved and loaded back.

#include "core/erreurs.h"
#include "dom/chargement.h"
#include "engine/declaration.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

// One scratch folder serves the whole run: it is created on the first input and reused by every
// later one, whose files overwrite the earlier ones.
QTemporaryDir& dossier()
{
    static QTemporaryDir d;
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* octets, size_t taille)
{
    const QString fichier = dossier().filePath(QStringLiteral("donnees.xml"));
    {
        // The block closes the file, flushing every byte, before charger reads the same path.
        QFile sortie(fichier);
        if (!sortie.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        sortie.write(reinterpret_cast<const char*>(octets), qint64(taille));
    }
    try {
        QStringList avertissements;
        const dom::DocumentPtr document = dom::charger(fichier, {}, &avertissements);
        // A failed declaration lookup is caught on its own, so the save and the reload still run.
        try {
            ombel::LireDeclaration(*document, fichier);
        } catch (const ombel::Erreur&) {
        }
        const QString copie = dossier().filePath(QStringLiteral("copie.xml"));
        document->enregistrer(copie);
        // The reloaded copy is dropped; only its loading is exercised.
        dom::charger(copie);
    } catch (const ombel::Erreur&) {
    }
    return 0;
}
