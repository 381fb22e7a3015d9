#pragma once
// The rows a panel stacks in its container: a label, and for a field its
// visual control, placed by hand inside a border.

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

namespace ombel {

class Rangee : public QWidget {
    Q_OBJECT
public:
    Rangee(int bord, QWidget* parent);
    int bord() const { return bord_; }
    // Places a child at (x, y) inside the border.
    void placer(QWidget* enfant, int x, int y);
    // As tall as the tallest child plus the border on both sides; at least as
    // wide as its rightmost child needs.
    void ajuster();
    QSize sizeHint() const override { return naturelle_; }
    QSize minimumSizeHint() const override { return naturelle_; }

private:
    int bord_;
    QSize naturelle_;
};

// A link's caption: bold, underlined, with a hand cursor. It is a button for
// the keyboard and for screen readers: it takes the focus (and shows it),
// Enter or Space follow it exactly as a click does (clicked()), and assistive
// technologies see a named button with a "press" action. The caption is
// plain text: an "&" in it is shown, never taken for a mnemonic.
class LibelleLien : public QAbstractButton {
    Q_OBJECT
public:
    LibelleLien(const QString& texte, QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// A label that shows its text as it is, never as rich text.
QLabel* NouveauLibelle(QWidget* parent);

}  // namespace ombel
