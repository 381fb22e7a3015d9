#pragma once
// "Modifier": the text editor dialog of a list entry. Each line of the
// confirmed text becomes one entry.

#include "dialogs/barreboutons.h"
#include "engine/zonememo.h"

#include <QStyle>

class QAction;
class QPushButton;

namespace ombel {

class TFrmEditeur : public DialogueSansEchap {
    Q_OBJECT
public:
    explicit TFrmEditeur(QWidget* parent = nullptr);

    QString texte() const;
    void setTexte(const QString& texte);
    ZoneMemo* Memo() const { return Memo_; }
    QPushButton* BtOK() const { return BtOK_; }
    QPushButton* BtAnnuler() const { return BtAnnuler_; }
    QList<QAction*> ActionsEdition() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A picture from the desktop theme, or the style's own when it has none.
    struct Icone {
        const char* theme = nullptr;
        QStyle::StandardPixmap style = QStyle::SP_CustomBase;
    };
    QAction* creerAction(const QString& texte, const QString& hint, QKeySequence raccourci, Icone icone);
    void mettreAJourActions();

    ZoneMemo* Memo_;
    QPushButton* BtOK_;
    QPushButton* BtAnnuler_;
    QAction* EditCut1;
    QAction* EditCopy1;
    QAction* EditPaste1;
    QAction* EditSelectAll1;
    QAction* EditUndo1;
    QAction* EditDelete1;
};

}  // namespace ombel
