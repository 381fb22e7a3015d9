#pragma once
// The lines of a list field: the texts of its entries as last read, and as
// the user changed them since.
//
// The texts read go into one block (dom::TextesEnBloc), kept from one read to
// the next: a list of 100,000 entries is read without one allocation per
// line. A line the user changes gets its new text at the end of the block,
// which is how the lines changed since the read are told from the others.

#include "dom/node.h"

#include <QAbstractListModel>

namespace ombel {

class ModeleEntrees : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    QStringView Texte(int ligne) const;
    // Changed or added since the last read.
    bool Changee(int ligne) const;
    // One line per node, holding its text; told to the views as a reset.
    void Lire(const dom::NodeList& noeuds);
    void Changer(int ligne, const QString& texte);
    void Inserer(int ligne, const QString& texte);
    void Retirer(int ligne);
    void Vider();

private:
    dom::TextesEnBloc::Place Ajouter(const QString& texte);

    dom::TextesEnBloc bloc_;
    qsizetype finLue_ = 0;
};

}  // namespace ombel
