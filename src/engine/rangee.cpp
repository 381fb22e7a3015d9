/*
 * Lays out a panel's hand-placed rows and the link captions and plain labels put in them. A Rangee
 * offsets each child by its border in placer, and ajuster then measures the children so sizeHint
 * and minimumSizeHint report the area they cover; ajuster has to run again after children move or
 * resize. LibelleLien paints its own caption and focus frame, and it adds Enter to the keys that
 * click it.
 */
#include "engine/rangee.h"

#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>

namespace ombel {

Rangee::Rangee(int bord, QWidget* parent) : QWidget(parent), bord_(bord) {}

void Rangee::placer(QWidget* enfant, int x, int y)
{
    // Coordinates are relative to the inner edge, so (0, 0) lands at (bord, bord).
    enfant->move(bord_ + x, bord_ + y);
}

void Rangee::ajuster()
{
    int droite = 0;
    int bas = 0;
    for (QWidget* enfant : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // right() is the last pixel column, so +1 gives the edge: a child at x = 8 and 100 wide
        // ends at 108, and with a border of 4 the row is 112 wide.
        droite = std::max(droite, enfant->geometry().right() + 1);
        bas = std::max(bas, enfant->geometry().bottom() + 1);
    }
    naturelle_ = QSize(droite + bord_, bas + bord_);
    // Only the height is fixed; the width stays free to grow with the layout.
    setFixedHeight(naturelle_.height());
    updateGeometry();
}

namespace {
// Room for the focus frame around the caption.
constexpr int kMargeFocus = 2;
}  // namespace

LibelleLien::LibelleLien(const QString& texte, QWidget* parent) : QAbstractButton(parent)
{
    setText(texte);
    // setText() grabs the caption's "&" as a mnemonic: captions have none.
    setShortcut(QKeySequence());
    setAccessibleName(texte);
    QFont police = font();
    police.setBold(true);
    police.setUnderline(true);
    setFont(police);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    adjustSize();
}

QSize LibelleLien::sizeHint() const
{
    // The 2-pixel margin on each side leaves room for the focus frame drawn in paintEvent.
    const QSize texte = fontMetrics().size(Qt::TextSingleLine, text());
    return texte + QSize(2 * kMargeFocus, 2 * kMargeFocus);
}

void LibelleLien::paintEvent(QPaintEvent*)
{
    QStylePainter peintre(this);
    peintre.setPen(palette().color(foregroundRole()));
    peintre.drawText(rect().adjusted(kMargeFocus, kMargeFocus, -kMargeFocus, -kMargeFocus),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    if (!hasFocus())
        return;
    QStyleOptionFocusRect cadre;
    cadre.initFrom(this);
    cadre.backgroundColor = palette().color(backgroundRole());
    peintre.drawPrimitive(QStyle::PE_FrameFocusRect, cadre);
}

// Space is the button's own key; Enter follows the link the same way.
void LibelleLien::keyPressEvent(QKeyEvent* event)
{
    // Keypad Enter carries KeypadModifier, so it is masked out; Ctrl or Shift with Enter is passed
    // on to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

QLabel* NouveauLibelle(QWidget* parent)
{
    auto* libelle = new QLabel(parent);
    libelle->setTextFormat(Qt::PlainText);
    // Sized to one line of its font before any text is set, so a row measured with ajuster already
    // counts its height.
    libelle->resize(0, libelle->fontMetrics().height());
    return libelle;
}

}  // namespace ombel
