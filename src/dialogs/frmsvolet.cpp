#include "dialogs/frmsvolet.h"

#include "core/rapport.h"
#include "engine/hote.h"
#include "engine/volet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace ombel {

namespace {
constexpr int kHauteurBarre = 41;
constexpr int kBordPanel = 3;
}  // namespace

TFrmSVolet::TFrmSVolet(const QString& nomVolet, const QString& titre, HoteVolets& hote, QWidget* parent)
    : QDialog(parent), Panel_(new QWidget(this)), FNomVolet(nomVolet)
{
    setWindowTitle(titre);

    // The panel stacks its rows above the stretch.
    auto* rangees = new QVBoxLayout(Panel_);
    rangees->setContentsMargins(kBordPanel, kBordPanel, kBordPanel, kBordPanel);
    rangees->setSpacing(0);
    rangees->addStretch(1);

    BtAnnuler_ = new QPushButton(QStringLiteral("Annuler"), this);
    BtOK_ = new QPushButton(QStringLiteral("OK"), this);
    BtOK_->setDefault(true);
    BtAnnuler_->setAutoDefault(false);
    for (QPushButton* bouton : {BtOK_, BtAnnuler_})
        bouton->setFixedSize(75, 25);
    connect(BtOK_, &QPushButton::clicked, this, &TFrmSVolet::BtOKClick);
    connect(BtAnnuler_, &QPushButton::clicked, this, &QDialog::reject);

    auto* bas = new QWidget(this);
    bas->setFixedHeight(kHauteurBarre);
    auto* boutons = new QHBoxLayout(bas);
    boutons->setContentsMargins(8, 8, 8, 8);
    boutons->setSpacing(13);
    boutons->addStretch(1);
    boutons->addWidget(BtOK_);
    boutons->addWidget(BtAnnuler_);
    setTabOrder(BtAnnuler_, BtOK_);

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(Panel_, 1);
    disposition->addWidget(bas);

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
}

// The client area is as wide as the panel and 41 pixels taller, for the
// buttons; the dialog is centred on the screen.
void TFrmSVolet::AjusterTaille()
{
    const QSize panel = Panel_->sizeHint();
    setFixedSize(panel.width(), panel.height() + kHauteurBarre);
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

void TFrmSVolet::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close the dialog: only Annuler and the close box do.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace ombel
