// Whole-process figure: the program opens a data document and its UI
// description, shows the first panel filled, and ends there, without the
// teardown (freeing the tree) that is no part of opening: analyse_seule does
// not free its tree either. bench/run times it against analyse_seule.
//
//   ouverture donnees.xml interface.xml

#include "shell/frmombel.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    ombel::TFrmOmbel fenetre(arguments);
    fenetre.show();
    QElapsedTimer attente;
    attente.start();
    while (!fenetre.Demarre() && attente.elapsed() < 600000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!fenetre.Demarre()) {
        std::fprintf(stderr, "le premier volet n'a pas été affiché\n");
        return 1;
    }
    fenetre.grab();  // the first panel, painted
    std::fflush(stdout);
    std::_Exit(0);
}
