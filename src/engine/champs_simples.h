#pragma once
// The four simple fields: one visual control, one data node.

#include "engine/ctrlui.h"

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

namespace ombel {

class RadioGroupe;

class TCtrlEdit : public TCtrlUI {
    Q_OBJECT
public:
    TCtrlEdit(QLabel* libelle, QLineEdit* controle, TVolet& volet, const dom::Node& element);
    void LireNoeud() override;
    void EcrireNoeud() override;
    QWidget* Controle() const override;

private:
    dom::Node FNoeudLie;
    QPointer<QLineEdit> FControle;
};

class TCtrlMemo : public TCtrlUI {
    Q_OBJECT
public:
    TCtrlMemo(QLabel* libelle, QPlainTextEdit* controle, TVolet& volet, const dom::Node& element);
    void LireNoeud() override;
    void EcrireNoeud() override;
    QWidget* Controle() const override;

private:
    dom::Node FNoeudLie;
    QPointer<QPlainTextEdit> FControle;
};

// Stored as eight digits, year, month, day: 20040307.
class TCtrlDate : public TCtrlUI {
    Q_OBJECT
public:
    TCtrlDate(QLabel* libelle, QDateEdit* controle, TVolet& volet, const dom::Node& element);
    void LireNoeud() override;
    void EcrireNoeud() override;
    QWidget* Controle() const override;

private:
    dom::Node FNoeudLie;
    QPointer<QDateEdit> FControle;
};

// Stored as the text of the chosen item; read back without regard to case.
class TCtrlRadioGroup : public TCtrlUI {
    Q_OBJECT
public:
    TCtrlRadioGroup(QLabel* libelle, RadioGroupe* controle, TVolet& volet, const dom::Node& element);
    void LireNoeud() override;
    void EcrireNoeud() override;
    QWidget* Controle() const override;

private:
    dom::Node FNoeudLie;
    QPointer<RadioGroupe> FControle;
};

}  // namespace ombel
