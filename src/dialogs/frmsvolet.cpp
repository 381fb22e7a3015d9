#include "dialogs/frmsvolet.h"

#include "core/rapport.h"
#include "dialogs/barreboutons.h"
#include "engine/hote.h"
#include "engine/tabulation.h"
#include "engine/volet.h"

#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace ombel {

namespace {
constexpr int kBordPanel = 3;
}  // namespace

TFrmSVolet::TFrmSVolet(const QString& nomVolet, const QString& titre, HoteVolets& hote, QWidget* parent)
    : DialogueSansEchap(parent), Panel_(new QWidget(this)), FNomVolet(nomVolet)
{
    setWindowTitle(titre);

    // The panel stacks its rows above the stretch.
    auto* rangees = new QVBoxLayout(Panel_);
    rangees->setContentsMargins(kBordPanel, kBordPanel, kBordPanel, kBordPanel);
    rangees->setSpacing(0);
    rangees->addStretch(1);

    const BarreBoutons bas = CreerBarreBoutons(this);
    BtOK_ = bas.ok;
    BtAnnuler_ = bas.annuler;
    BtOK_->setDefault(true);
    connect(BtOK_, &QPushButton::clicked, this, &TFrmSVolet::BtOKClick);
    connect(BtAnnuler_, &QPushButton::clicked, this, &QDialog::reject);

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(Panel_, 1);
    disposition->addWidget(bas.barre);

    FVolet = std::make_unique<TVolet>(hote.DocDonnees(), hote.DocInterface(), Panel_, hote);
}

TFrmSVolet::~TFrmSVolet() = default;

void TFrmSVolet::ImposerNoeud(const dom::Node& noeud) { FVolet->ImposerNoeud(noeud); }

void TFrmSVolet::showEvent(QShowEvent* event)
{
    if (!FAffiche) {
        FAffiche = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

// Errors are reported here and the dialog opens with what was built.
void TFrmSVolet::FormShow()
{
    executerProtege([this] { FVolet->Afficher(FNomVolet, false); });
    AjusterTaille();
    EnchainerTabulation(FVolet->ChaineTabulation() << BtOK_ << BtAnnuler_);
    FVolet->FocaliserPremier();
}

// The client area is as wide as the panel and 41 pixels taller, for the
// buttons; the dialog is centred on the screen.
void TFrmSVolet::AjusterTaille()
{
    const QSize panel = Panel_->sizeHint();
    setFixedSize(panel.width(), panel.height() + kHauteurBarreBoutons);
    if (const QScreen* ecran = screen()) {
        QRect cadre = frameGeometry();
        cadre.moveCenter(ecran->availableGeometry().center());
        move(cadre.topLeft());
    }
}

void TFrmSVolet::BtOKClick()
{
    executerProtege([this] { FVolet->Valider(); });
    accept();
}

}  // namespace ombel
