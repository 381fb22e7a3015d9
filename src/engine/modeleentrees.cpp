#include "engine/modeleentrees.h"

#include <algorithm>

namespace ombel {

int ModeleEntrees::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(bloc_.places.size());
}

QVariant ModeleEntrees::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return Texte(index.row()).toString();
}

QStringView ModeleEntrees::Texte(int ligne) const
{
    Q_ASSERT(ligne >= 0 && ligne < rowCount());
    return bloc_.texte(size_t(ligne));
}

bool ModeleEntrees::Changee(int ligne) const { return bloc_.places.at(size_t(ligne)).debut >= finLue_; }

void ModeleEntrees::Lire(const dom::NodeList& noeuds)
{
    beginResetModel();
    dom::lireTextes(noeuds, bloc_);
    finLue_ = bloc_.tout.size();
    endResetModel();
}

// The old text stays in the block, unreachable, until the next read.
dom::TextesEnBloc::Place ModeleEntrees::Ajouter(const QString& texte)
{
    const dom::TextesEnBloc::Place place{bloc_.tout.size(), texte.size()};
    bloc_.tout.append(texte);
    return place;
}

void ModeleEntrees::Changer(int ligne, const QString& texte)
{
    if (Texte(ligne) == texte)
        return;
    bloc_.places[size_t(ligne)] = Ajouter(texte);
    const QModelIndex position = index(ligne);
    emit dataChanged(position, position, {Qt::DisplayRole, Qt::EditRole});
}

void ModeleEntrees::Inserer(int ligne, const QString& texte)
{
    ligne = std::clamp(ligne, 0, rowCount());
    beginInsertRows({}, ligne, ligne);
    bloc_.places.insert(bloc_.places.begin() + ligne, Ajouter(texte));
    endInsertRows();
}

void ModeleEntrees::Retirer(int ligne)
{
    if (ligne < 0 || ligne >= rowCount())
        return;
    beginRemoveRows({}, ligne, ligne);
    bloc_.places.erase(bloc_.places.begin() + ligne);
    endRemoveRows();
}

void ModeleEntrees::Vider() { Lire({}); }

}  // namespace ombel
