// Start-up: which files, loading both documents, the first panel.

#include "core/rapport.h"
#include "dom/chargement.h"
#include "shell/frmombel.h"

#include <QDir>
#include <QFileDialog>

namespace ombel {

namespace {

// Changes the current directory for a while and always changes it back.
class RepertoireTemporaire {
public:
    explicit RepertoireTemporaire(const QString& dossier) : avant_(QDir::currentPath())
    {
        // No folder part: the current directory stays as it is.
        if (!dossier.isEmpty())
            QDir::setCurrent(dossier);
    }
    ~RepertoireTemporaire() { QDir::setCurrent(avant_); }
    RepertoireTemporaire(const RepertoireTemporaire&) = delete;
    RepertoireTemporaire& operator=(const RepertoireTemporaire&) = delete;

private:
    QString avant_;
};

QString DossierDe(const QString& fichier)
{
    return fichier.left(fichier.lastIndexOf(u'/') + 1);
}

[[noreturn]] void AucuneDescription(const QString& fichier)
{
    throw Erreur(QStringLiteral("Ancune description d'interface utilisateur n'est associée au document XML "
                                "\"%1\"\r\rLe document doit avoir une déclaration de la forme "
                                "<?ombel fichierui.xml?>")
                     .arg(fichier));
}

}  // namespace

void TFrmOmbel::Demarrer()
{
    try {
        ChargerDocuments();
        FDemarre = !FFinDemandee;
    } catch (const Abandon&) {
        DemanderFin();
    } catch (...) {
        afficherErreur(messageException(std::current_exception()) + u'.');
        DemanderFin();
    }
}

void TFrmOmbel::ChargerDocuments()
{
    QStringList arguments = FArguments;
    arguments.removeAll(QString());
    if (arguments.size() >= 2) {
        FFichierDonnees = arguments[0];
        FDocDonnees = ChargerDocument(arguments[0]);
        FDocInterface = ChargerDocument(arguments[1]);
    } else {
        FFichierDonnees = arguments.isEmpty() ? DemanderFichierDonnees() : arguments[0];
        if (FFichierDonnees.isEmpty()) {
            DemanderFin();
            return;
        }
        FDocDonnees = ChargerDocument(FFichierDonnees);
        const QString fichierInterface = FichierInterfaceDeclare();
        // The UI description's name is relative to the data document's folder.
        RepertoireTemporaire dossier(DossierDe(FFichierDonnees));
        FDocInterface = ChargerDocument(fichierInterface);
    }
    AfficherVolet(QStringLiteral("default"), false);
}

dom::DocumentPtr TFrmOmbel::ChargerDocument(const QString& fichier)
{
    return dom::charger(fichier);
}

// The declaration <?ombel fichierui.xml?> must be the document's first node,
// or come right after the XML declaration. libxml2 keeps no node for the XML
// declaration, so with one present only the first node is a candidate.
QString TFrmOmbel::FichierInterfaceDeclare() const
{
    const dom::Node premier = FDocDonnees->node().firstChild();
    dom::Node declaration;
    if (premier.nodeName() == QLatin1String("ombel"))
        declaration = premier;
    else if (!FDocDonnees->aDeclarationXml() && premier.nextSibling().nodeName() == QLatin1String("ombel"))
        declaration = premier.nextSibling();
    if (!declaration)
        AucuneDescription(FFichierDonnees);
    if (declaration.isElement())
        throw Erreur(QStringLiteral("Le document XML \"%1\" contient un élément \"ombel\" là où une déclaration "
                                    "<?ombel fichierui.xml?> est attendue")
                         .arg(FFichierDonnees));
    const QString nom = declaration.text().trimmed();
    if (nom.isEmpty())
        AucuneDescription(FFichierDonnees);
    return nom;
}

QString TFrmOmbel::DemanderFichierDonnees()
{
    QFileDialog OpenDialog(this, QStringLiteral("Ouvrir un document XML"));
    OpenDialog.setNameFilter(QStringLiteral("Fichiers XML (*.xml)"));
    OpenDialog.setFileMode(QFileDialog::ExistingFile);
    OpenDialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (OpenDialog.exec() != QDialog::Accepted || OpenDialog.selectedFiles().isEmpty())
        return {};
    return OpenDialog.selectedFiles().front();
}

}  // namespace ombel
