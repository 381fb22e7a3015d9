#pragma once
// The lines of a list field: one per entry node, and the texts the user gave
// some of them since.
//
// A line the user has not changed shows its node's text, read when the line
// is shown: reading a list of 100,000 entries reads none of their texts, and
// the view asks only for the lines it lays out or paints. A line the user
// changes gets its new text at the end of one block, which is how the lines
// changed since the read are told from the others.

#include "dom/node.h"

#include <QAbstractListModel>
#include <QStringList>

#include <vector>

namespace ombel {

class ModeleEntrees : public QAbstractListModel {
    Q_OBJECT
public:
    // The line as shown: its first 4,000 characters and "…" when it is
    // longer, which Qt would take seconds to lay out. The line stays whole.
    static constexpr int RoleApercu = Qt::UserRole;
    static constexpr qsizetype kLongueurApercu = 4000;

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    QString Texte(int ligne) const;
    // Changed or added since the last read.
    bool Changee(int ligne) const;
    // True when no line was changed since the read; false says only that
    // some may have been (a changed line removed since leaves its place).
    bool AucuneChangee() const { return places_.empty(); }
    // The text of a changed line.
    QStringView TexteChange(int ligne) const;
    // One line per node; told to the views as a reset.
    void Lire(const dom::NodeList& noeuds);
    void Changer(int ligne, const QString& texte);
    void Inserer(int ligne, const QStringList& textes);
    void Retirer(int ligne);
    void Vider();

private:
    struct Place {
        qsizetype debut = -1;  // -1: the line shows its node's text
        qsizetype longueur = 0;
    };
    QString Apercu(int ligne) const;
    Place Ajouter(const QString& texte);
    // Until a line is changed there is no place at all: a read costs one
    // copy of the nodes.
    void PreparerPlaces();

    dom::NodeList noeuds_;
    std::vector<Place> places_;
    QString changes_;
};

}  // namespace ombel
