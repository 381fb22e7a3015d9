#pragma once
// The progress dialog of a long load or save: it appears only once the work
// looks like lasting more than about half a second, and its bar follows the
// bytes read or written. Neither can be cancelled: a save stopped halfway
// would leave nothing better than the old file, and a load has nothing to
// show before it ends.

#include "dom/progression.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

namespace ombel {

class SuiviFichier {
public:
    enum class Travail { Ouverture, Enregistrement };
    SuiviFichier(Travail travail, const QString& fichier, QWidget* parent);
    ~SuiviFichier();
    SuiviFichier(const SuiviFichier&) = delete;
    SuiviFichier& operator=(const SuiviFichier&) = delete;

    // What the dom layer calls as the bytes go.
    dom::Progression progression();

private:
    void avancer(qint64 fait, qint64 total);

    std::unique_ptr<QProgressDialog> dialogue_;
    QElapsedTimer depuisMiseAJour_;
};

}  // namespace ombel
