#pragma once
// The rows a panel stacks in its container: a label, and for a field its
// visual control, placed by hand inside a border.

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

// A link's caption: bold, underlined, with a hand cursor; a left click
// (press and release on it) emits clique().
class LibelleLien : public QLabel {
    Q_OBJECT
public:
    LibelleLien(const QString& texte, QWidget* parent);

signals:
    void clique();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A label that shows its text as it is, never as rich text.
QLabel* NouveauLibelle(QWidget* parent);

}  // namespace ombel
