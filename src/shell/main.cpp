/*
 * Entry point: answers --help and --version on stdout before any QApplication exists. Otherwise it
 * builds the application on the argv that LigneCommande prepared, sets the French locale and Qt's
 * translations, and shows the main window with the file names left once Qt has taken its options.
 * The window's finDemandee signal ends the event loop.
 */
#include "shell/frmombel.h"
#include "shell/ligne_commande.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace {

// --help and --version answer before any window, and need no display.
bool RepondreSansFenetre(const QStringList& arguments)
{
    // These are the raw arguments, read before Qt has removed anything, since no QApplication
    // exists yet.
    const ombel::Demande demande = ombel::analyserArguments(arguments);
    if (demande.sorte == ombel::Demande::Ouvrir)
        return false;
    const QString texte = demande.sorte == ombel::Demande::Aide ? ombel::texteAide() : ombel::texteVersion();
    std::fputs(texte.toLocal8Bit().constData(), stdout);
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    ombel::LigneCommande ligne(argc, argv);
    QStringList tous;
    for (int i = 1; i < argc; ++i)
        tous << QString::fromLocal8Bit(argv[i]);
    if (RepondreSansFenetre(tous))
        return 0;

    // ligne must outlive application: QApplication keeps references to the argc and argv it is
    // given.
    QApplication application(ligne.argcQt(), ligne.argvQt());
    QApplication::setApplicationName(QStringLiteral("OMBEL"));
    QApplication::setWindowIcon(ombel::IconeOmbel());
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    // Qt's own dialogs and buttons speak French too, when the translations
    // are installed.
    QTranslator traductionQt;
    // If the translation is not found, nothing is installed and Qt's texts stay in their built-in
    // language.
    if (traductionQt.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traductionQt);

    // arguments() is read only after QApplication's constructor, so the options Qt removed are no
    // longer in the list.
    ombel::TFrmOmbel FrmOmbel(ombel::analyserArguments(ligne.arguments()).fichiers);
    // Queued, so quit runs once the code that emitted the signal has returned to the event loop.
    QObject::connect(&FrmOmbel, &ombel::TFrmOmbel::finDemandee, &application, &QApplication::quit,
                     Qt::QueuedConnection);
    FrmOmbel.show();
    application.exec();
    // The exit status is 0 whatever exec() returned.
    return 0;
}
