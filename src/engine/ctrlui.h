#pragma once
// A field control: ties one visual control of a panel to one node of the data
// document, found from the panel's current record by the field's path.

#include "dom/node.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace ombel {

class TVolet;

class TCtrlUI : public QObject {
    Q_OBJECT
public:
    TCtrlUI(QLabel* libelle, TVolet& volet, const dom::Node& element);
    ~TCtrlUI() override;

    // Data node into the visual control; the path is resolved anew from the
    // panel's current record, creating a missing last step.
    virtual void LireNoeud() = 0;
    // Visual control into the node bound by the last LireNoeud.
    virtual void EcrireNoeud() = 0;
    // The visual control; null once the container has destroyed it.
    virtual QWidget* Controle() const = 0;

    QLabel* Libelle() const;
    const QString& Chemin() const { return FChemin; }
    const dom::Node& Element() const { return FElement; }

protected:
    // Null when the panel has no current record: there is nothing to resolve.
    dom::Node ResoudreNoeud(const QString& chemin) const;
    dom::NodeList ResoudreNoeuds(const QString& chemin) const;
    // A field without a record shows an empty value and cannot be edited.
    static void Activer(QWidget* controle, bool actif);

    TVolet& FVolet;
    dom::Node FElement;
    QPointer<QLabel> FLibelle;
    QString FChemin;
};

}  // namespace ombel
