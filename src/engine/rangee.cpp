#include "engine/rangee.h"

#include <QMouseEvent>

#include <algorithm>

namespace ombel {

Rangee::Rangee(int bord, QWidget* parent) : QWidget(parent), bord_(bord) {}

void Rangee::placer(QWidget* enfant, int x, int y)
{
    enfant->move(bord_ + x, bord_ + y);
}

void Rangee::ajuster()
{
    int droite = 0;
    int bas = 0;
    for (QWidget* enfant : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        droite = std::max(droite, enfant->geometry().right() + 1);
        bas = std::max(bas, enfant->geometry().bottom() + 1);
    }
    naturelle_ = QSize(droite + bord_, bas + bord_);
    setFixedHeight(naturelle_.height());
    updateGeometry();
}

LibelleLien::LibelleLien(const QString& texte, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(texte);
    QFont police = font();
    police.setBold(true);
    police.setUnderline(true);
    setFont(police);
    setCursor(Qt::PointingHandCursor);
    adjustSize();
}

void LibelleLien::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clique();
}

QLabel* NouveauLibelle(QWidget* parent)
{
    auto* libelle = new QLabel(parent);
    libelle->setTextFormat(Qt::PlainText);
    libelle->resize(0, libelle->fontMetrics().height());
    return libelle;
}

}  // namespace ombel
