#pragma once
// The four simple fields: one visual control, one data node.

#include "engine/ctrlui.h"
#include "engine/radiogroupe.h"
#include "engine/zonememo.h"

#include <QDateEdit>
#include <QLineEdit>

namespace ombel {

// What the simple fields share: the node bound by the last read and the
// visual control, which the container owns and may destroy first.
template <class Widget>
class TCtrlSimple : public TCtrlUI {
public:
    TCtrlSimple(QLabel* libelle, Widget* controle, TVolet& volet, const dom::Node& element)
        : TCtrlUI(libelle, volet, element), FControle(controle)
    {
    }
    QWidget* Controle() const override { return FControle.data(); }

protected:
    dom::Node FNoeudLie;
    QPointer<Widget> FControle;
};

class TCtrlEdit : public TCtrlSimple<QLineEdit> {
public:
    using TCtrlSimple::TCtrlSimple;
    void LireNoeud() override;
    void EcrireNoeud() override;

protected:
    void Effacer() override;
};

class TCtrlMemo : public TCtrlSimple<ZoneMemo> {
public:
    using TCtrlSimple::TCtrlSimple;
    void LireNoeud() override;
    void EcrireNoeud() override;

protected:
    void Effacer() override;
};

// Stored as eight digits, year, month, day: 20040307.
class TCtrlDate : public TCtrlSimple<QDateEdit> {
public:
    using TCtrlSimple::TCtrlSimple;
    void LireNoeud() override;
    void EcrireNoeud() override;

protected:
    void Effacer() override;

private:
    // The date shown in place of a stored value that is not eight characters
    // long; null when the stored value was shown, or empty.
    QDate FDateDeRemplacement;
};

// Stored as the text of the chosen item; read back without regard to case.
class TCtrlRadioGroup : public TCtrlSimple<RadioGroupe> {
public:
    using TCtrlSimple::TCtrlSimple;
    void LireNoeud() override;
    void EcrireNoeud() override;

protected:
    void Effacer() override;
};

}  // namespace ombel
