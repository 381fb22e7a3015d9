#pragma once
// Tab order across widgets placed by hand.

#include <QList>

class QWidget;

namespace ombel {

// The widgets in this control's place in the tab order: itself, or for a
// group that takes no focus (the radio group), its focusable children in order.
QList<QWidget*> ArretsTabulation(QWidget* controle);

// Makes Tab go through the widgets in this order.
void EnchainerTabulation(const QList<QWidget*>& chaine);

}  // namespace ombel
