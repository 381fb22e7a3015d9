// Takes the README's screenshots: the main window on the bundled example.
// capture OUT.png DATA.xml [UI.xml] [--lien N]...
// Each "--lien N" follows the link at position N before the picture is taken.

#include "shell/frmombel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QPixmap>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (arguments.size() < 2)
        return 2;
    const QString sortie = arguments.takeFirst();
    QList<int> liens;
    for (qsizetype i = arguments.indexOf(QStringLiteral("--lien")); i >= 0;
         i = arguments.indexOf(QStringLiteral("--lien"))) {
        liens.append(arguments.value(i + 1).toInt());
        arguments.remove(i, 2);
    }

    ombel::TFrmOmbel fenetre(arguments);
    fenetre.show();
    QElapsedTimer attente;
    attente.start();
    while (!fenetre.Demarre() && attente.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    for (int lien : liens)
        fenetre.SuivreLien(lien);
    QApplication::processEvents();
    return fenetre.grab().save(sortie) ? 0 : 1;
}
