#include "engine/tabulation.h"

#include <QWidget>

namespace ombel {

QList<QWidget*> ArretsTabulation(QWidget* controle)
{
    if (controle->focusPolicy() & Qt::TabFocus)
        return {controle};
    // All of them, even those Tab skips now: which one is a stop may change.
    QList<QWidget*> arrets;
    for (QWidget* enfant : controle->findChildren<QWidget*>())
        if (enfant->focusPolicy() != Qt::NoFocus)
            arrets.append(enfant);
    return arrets;
}

void EnchainerTabulation(const QList<QWidget*>& chaine)
{
    for (qsizetype i = 1; i < chaine.size(); ++i)
        QWidget::setTabOrder(chaine[i - 1], chaine[i]);
}

}  // namespace ombel
