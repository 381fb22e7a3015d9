#pragma once
// The bar of OK and Annuler that closes the main window and both dialogs:
// 41 pixels high, the two 75 × 25 buttons at its right, Annuler first in the
// tab order.

#include <QDialog>

class QPushButton;

namespace ombel {

inline constexpr int kHauteurBarreBoutons = 41;

struct BarreBoutons {
    QWidget* barre;
    QPushButton* ok;
    QPushButton* annuler;
};

// Fills `barre` (a new plain widget when null) with the two buttons.
BarreBoutons CreerBarreBoutons(QWidget* parent, QWidget* barre = nullptr);

// A dialog that Escape does not close: only its buttons and the close box do.
class DialogueSansEchap : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace ombel
