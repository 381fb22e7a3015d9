/*
 * Builds the OK and Annuler bar shared by the dialogs, and a dialog base class that ignores
 * Escape.
 */
#include "dialogs/barreboutons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace ombel {

BarreBoutons CreerBarreBoutons(QWidget* parent, QWidget* barre)
{
    if (!barre)
        barre = new QWidget(parent);
    barre->setFixedHeight(kHauteurBarreBoutons);
    auto* annuler = new QPushButton(QStringLiteral("Annuler"), barre);
    auto* ok = new QPushButton(QStringLiteral("OK"), barre);
    for (QPushButton* bouton : {ok, annuler}) {
        // No button is auto-default, so focus alone never makes one of them the Enter button.
        bouton->setAutoDefault(false);
        bouton->setFixedSize(75, 25);
    }
    auto* disposition = new QHBoxLayout(barre);
    disposition->setContentsMargins(8, 8, 8, 8);
    disposition->setSpacing(13);
    // The stretch pushes both buttons to the right edge.
    disposition->addStretch(1);
    disposition->addWidget(ok);
    disposition->addWidget(annuler);
    QWidget::setTabOrder(ok, annuler);
    return {barre, ok, annuler};
}

void DialogueSansEchap::keyPressEvent(QKeyEvent* event)
{
    // Escape is accepted and dropped here, so QDialog never gets to reject on it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace ombel
