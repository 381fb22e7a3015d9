#include "shell/frmombel.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("OMBEL"));
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    // Qt's own dialogs and buttons speak French too, when the translations
    // are installed.
    QTranslator traductionQt;
    if (traductionQt.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traductionQt);

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    ombel::TFrmOmbel FrmOmbel(arguments);
    QObject::connect(&FrmOmbel, &ombel::TFrmOmbel::finDemandee, &application, &QApplication::quit,
                     Qt::QueuedConnection);
    FrmOmbel.show();
    application.exec();
    return 0;
}
