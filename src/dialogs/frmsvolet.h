#pragma once
// The sub-panel dialog: a whole panel of the UI description, shown on one list
// entry, whose fields OK writes into the data document.

#include "dom/node.h"

#include "dialogs/barreboutons.h"

#include <memory>

class QPushButton;

namespace ombel {

class HoteVolets;
class TVolet;

class TFrmSVolet : public DialogueSansEchap {
    Q_OBJECT
public:
    TFrmSVolet(const QString& nomVolet, const QString& titre, HoteVolets& hote, QWidget* parent = nullptr);
    ~TFrmSVolet() override;

    void ImposerNoeud(const dom::Node& noeud);
    TVolet& Volet() const { return *FVolet; }
    QWidget* Panel() const { return Panel_; }
    QPushButton* BtOK() const { return BtOK_; }
    QPushButton* BtAnnuler() const { return BtAnnuler_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void BtOKClick();
    void AjusterTaille();

    QWidget* Panel_;
    QPushButton* BtOK_;
    QPushButton* BtAnnuler_;
    std::unique_ptr<TVolet> FVolet;
    QString FNomVolet;
    bool FAffiche = false;
};

}  // namespace ombel
