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

    // LireNoeud, and what its failure means: the field then holds nothing of
    // the record (see Decharger).
    void Lire();
    // A field whose read failed, or that a failed read of its panel did not
    // reach, must not pass another record's value off as this one's: it shows
    // no value, cannot be edited and is never written, until its next
    // successful read.
    void Decharger();
    bool Charge() const { return FCharge; }

    QLabel* Libelle() const;
    const QString& Chemin() const { return FChemin; }
    const dom::Node& Element() const { return FElement; }

protected:
    // Null when the panel has no current record: there is nothing to resolve.
    dom::Node ResoudreNoeud(const QString& chemin) const;
    dom::NodeList ResoudreNoeuds(const QString& chemin) const;
    // A field without a record shows an empty value and cannot be edited.
    static void Activer(QWidget* controle, bool actif);
    // Writing the value the node already holds would still replace its child
    // elements by one text node: an unchanged value writes nothing.
    static void EcrireSiChange(const dom::Node& noeud, const QString& valeur);
    // Forgets the bound node and shows no value.
    virtual void Effacer() = 0;

    TVolet& FVolet;
    dom::Node FElement;
    QPointer<QLabel> FLibelle;
    QString FChemin;
    bool FCharge = false;
};

}  // namespace ombel
