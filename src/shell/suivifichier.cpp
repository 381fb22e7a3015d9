#include "shell/suivifichier.h"

#include <QFileInfo>
#include <QProgressDialog>

namespace ombel {

namespace {

constexpr int kEchelle = 1000;
constexpr int kDelaiAvantAffichage = 500;  // ms
// Once shown, every update repaints the dialog and runs the event loop: five a
// second keep the bar moving and the window answering, for about 1% of the
// load's time.
constexpr int kIntervalleMiseAJour = 200;  // ms

QString libelle(SuiviFichier::Travail travail, const QString& fichier)
{
    const QString nom = QFileInfo(fichier).fileName();
    return travail == SuiviFichier::Travail::Ouverture
               ? QStringLiteral("Ouverture de « %1 »…").arg(nom)
               : QStringLiteral("Enregistrement de « %1 »…").arg(nom);
}

}  // namespace

SuiviFichier::SuiviFichier(Travail travail, const QString& fichier, QWidget* parent)
    : dialogue_(std::make_unique<QProgressDialog>(parent))
{
    dialogue_->setWindowTitle(QStringLiteral("OMBEL"));
    dialogue_->setLabelText(libelle(travail, fichier));
    dialogue_->setCancelButton(nullptr);
    dialogue_->setWindowModality(Qt::WindowModal);
    dialogue_->setMinimumDuration(kDelaiAvantAffichage);
    dialogue_->setAutoClose(false);
    dialogue_->setAutoReset(false);
    dialogue_->setRange(0, kEchelle);
    dialogue_->setValue(0);
}

SuiviFichier::~SuiviFichier() = default;

dom::Progression SuiviFichier::progression()
{
    return [this](qint64 fait, qint64 total) { avancer(fait, total); };
}

void SuiviFichier::avancer(qint64 fait, qint64 total)
{
    if (dialogue_->isVisible()) {
        if (depuisMiseAJour_.isValid() && depuisMiseAJour_.elapsed() < kIntervalleMiseAJour)
            return;
        depuisMiseAJour_.start();
    }
    // A save may write more than the file it replaces held: the bar then
    // waits at its end.
    if (total <= 0)
        dialogue_->setRange(0, 0);
    else
        dialogue_->setValue(int(std::min<qint64>(kEchelle - 1, fait * kEchelle / total)));
}

}  // namespace ombel
