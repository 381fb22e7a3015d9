// Start-up: which files, loading both documents, the first panel.

#include "core/rapport.h"
#include "dom/chargement.h"
#include "engine/declaration.h"
#include "shell/frmombel.h"
#include "shell/suivifichier.h"

#include <QDir>
#include <QFileDialog>

namespace ombel {

namespace {

// Changes the current directory for a while and always changes it back.
class RepertoireTemporaire {
public:
    // Keeps the current path before changing it, so that the destructor can restore it.
    explicit RepertoireTemporaire(const QString& dossier) : avant_(QDir::currentPath())
    {
        // No folder part: the current directory stays as it is.
        if (!dossier.isEmpty())
            QDir::setCurrent(dossier);
    }
    // Runs on scope exit, including when a load inside that scope throws, so the directory is back
    // before the exception reaches Demarrer.
    ~RepertoireTemporaire() { QDir::setCurrent(avant_); }
    RepertoireTemporaire(const RepertoireTemporaire&) = delete;
    RepertoireTemporaire& operator=(const RepertoireTemporaire&) = delete;

private:
    QString avant_;
};

QString DossierDe(const QString& fichier)
{
    // Keeps the trailing slash: "a/b/data.xml" gives "a/b/". With no slash, lastIndexOf gives -1
    // and left(0) gives an empty folder.
    return fichier.left(fichier.lastIndexOf(u'/') + 1);
}

}  // namespace

void TFrmOmbel::Demarrer()
{
    try {
        ChargerDocuments();
        // A file dialog cancelled inside ChargerDocuments has already asked for the end, so the
        // start is not counted as done.
        FDemarre = !FFinDemandee;
    } catch (const Abandon&) {
        // Abandon ends the start quietly; any other exception is logged and shown first.
        DemanderFin();
    } catch (...) {
        const QString message = messageException(std::current_exception()) + u'.';
        journaliser(message);
        afficherErreur(message);
        DemanderFin();
    }
}

void TFrmOmbel::ChargerDocuments()
{
    QStringList arguments = FArguments;
    // Empty arguments are dropped before counting, so a blank argument never takes the data or UI
    // slot.
    arguments.removeAll(QString());
    if (arguments.size() >= 2) {
        FFichierDonnees = arguments[0];
        // With two or more arguments, extra ones beyond the second are ignored.
        FDocDonnees = ChargerDocument(arguments[0]);
        FDocInterface = ChargerDocument(arguments[1]);
    } else {
        FFichierDonnees = arguments.isEmpty() ? DemanderFichierDonnees() : arguments[0];
        if (FFichierDonnees.isEmpty()) {
            DemanderFin();
            return;
        }
        FDocDonnees = ChargerDocument(FFichierDonnees);
        // Read before the directory changes, since FFichierDonnees may itself be relative to the
        // current directory.
        const QString fichierInterface = FichierInterfaceDeclare();
        // The UI description's name is relative to the data document's folder.
        RepertoireTemporaire dossier(DossierDe(FFichierDonnees));
        FDocInterface = ChargerDocument(fichierInterface);
    }
    AfficherVolet(QStringLiteral("default"), false);
}

dom::DocumentPtr TFrmOmbel::ChargerDocument(const QString& fichier)
{
    QStringList avertissements;
    dom::DocumentPtr document;
    {
        // The inner block ends the progress tracking before any warning is shown.
        SuiviFichier suivi(SuiviFichier::Travail::Ouverture, fichier, this);
        document = dom::charger(fichier, suivi.progression(), &avertissements);
    }
    // Once the progress is gone, not over it.
    for (const QString& avertissement : avertissements) {
        journaliser(avertissement);
        afficherAvertissement(avertissement);
    }
    return document;
}

QString TFrmOmbel::FichierInterfaceDeclare() const
{
    return LireDeclaration(*FDocDonnees, FFichierDonnees).fichier;
}

QString TFrmOmbel::DemanderFichierDonnees()
{
    QFileDialog OpenDialog(this, QStringLiteral("Ouvrir un document XML"));
    OpenDialog.setNameFilter(QStringLiteral("Fichiers XML (*.xml)"));
    OpenDialog.setFileMode(QFileDialog::ExistingFile);
    OpenDialog.setAcceptMode(QFileDialog::AcceptOpen);
    // An empty name tells ChargerDocuments to end the program instead of loading.
    if (OpenDialog.exec() != QDialog::Accepted || OpenDialog.selectedFiles().isEmpty())
        return {};
    return OpenDialog.selectedFiles().front();
}

}  // namespace ombel
