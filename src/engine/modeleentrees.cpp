/*
 * Keeps one row per entry node and answers the view from the node's own text until a row is
 * changed. Changed and inserted rows point into one growing string, changes_, through places_, a
 * vector created at the first change and kept the same length as noeuds_ from then on. Lire and
 * Vider start over by dropping both. Changer, Inserer and Retirer keep the two vectors aligned and
 * send the matching Qt model signals.
 */
#include "engine/modeleentrees.h"

#include <algorithm>

namespace ombel {

int ModeleEntrees::rowCount(const QModelIndex& parent) const
{
    // Flat list: only the invisible root has children.
    return parent.isValid() ? 0 : int(noeuds_.size());
}

QVariant ModeleEntrees::data(const QModelIndex& index, int role) const
{
    // Rejects indexes from another model or with a parent before row() is used to index the
    // vectors.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == RoleApercu)
        return Apercu(index.row());
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return Texte(index.row());
}

// An empty places_ means nothing changed since the read, so each row falls back to its node
// without touching the vector.
bool ModeleEntrees::Changee(int ligne) const { return !places_.empty() && places_.at(size_t(ligne)).debut >= 0; }

QStringView ModeleEntrees::TexteChange(int ligne) const
{
    Q_ASSERT(Changee(ligne));
    const Place& place = places_[size_t(ligne)];
    return QStringView(changes_).sliced(place.debut, place.longueur);
}

QString ModeleEntrees::Texte(int ligne) const
{
    Q_ASSERT(ligne >= 0 && ligne < rowCount());
    return Changee(ligne) ? TexteChange(ligne).toString() : noeuds_[size_t(ligne)].text();
}

QString ModeleEntrees::Apercu(int ligne) const
{
    // Asks for one character more than the limit so a longer text can be told from one of exactly
    // 4,000.
    QString debut = Changee(ligne) ? TexteChange(ligne).left(kLongueurApercu + 1).toString()
                                   : noeuds_[size_t(ligne)].debutDuTexte(kLongueurApercu + 1);
    if (debut.size() <= kLongueurApercu)
        return debut;
    // When character 4,000 is the second half of a surrogate pair, its first half sits at 3,999,
    // so cutting at 3,999 keeps the pair whole.
    const qsizetype fin = debut[kLongueurApercu].isLowSurrogate() ? kLongueurApercu - 1 : kLongueurApercu;
    debut.truncate(fin);
    return debut + QChar(0x2026);
}

void ModeleEntrees::Lire(const dom::NodeList& noeuds)
{
    beginResetModel();
    // With a capacity of 100,000 and 10 nodes read, 100,000 > 4 × 10 + 4,096 = 4,136, so the
    // vector shrinks.
    noeuds_ = noeuds;
    // A long list read before a short one gives its memory back.
    if (noeuds_.capacity() > 4 * noeuds_.size() + 4096)
        noeuds_.shrink_to_fit();
    places_ = {};
    changes_.clear();
    endResetModel();
}

void ModeleEntrees::PreparerPlaces()
{
    if (places_.empty())
        places_.resize(noeuds_.size());
}

// The old text stays in the block, unreachable, until the next read.
ModeleEntrees::Place ModeleEntrees::Ajouter(const QString& texte)
{
    // With 12 characters already in the block, "abc" gets {12, 3}.
    const Place place{changes_.size(), texte.size()};
    changes_.append(texte);
    return place;
}

void ModeleEntrees::Changer(int ligne, const QString& texte)
{
    // An identical text is ignored: the block stays as it is and the view gets no signal.
    if (Changee(ligne) ? TexteChange(ligne) == texte : noeuds_.at(size_t(ligne)).aPourTexte(texte))
        return;
    // Must run before the assignment below, which indexes places_.
    PreparerPlaces();
    places_[size_t(ligne)] = Ajouter(texte);
    const QModelIndex position = index(ligne);
    emit dataChanged(position, position, {Qt::DisplayRole, Qt::EditRole, RoleApercu});
}

void ModeleEntrees::Inserer(int ligne, const QStringList& textes)
{
    if (textes.isEmpty())
        return;
    // Out-of-range rows append at either end: -5 inserts first, 1,000 on a 10-row list inserts at
    // 10.
    ligne = std::clamp(ligne, 0, rowCount());
    PreparerPlaces();
    std::vector<Place> nouvelles;
    nouvelles.reserve(size_t(textes.size()));
    for (const QString& texte : textes)
        nouvelles.push_back(Ajouter(texte));
    // Inserting at row 2 with 3 texts announces rows 2 to 4.
    beginInsertRows({}, ligne, ligne + int(textes.size()) - 1);
    // New rows get empty nodes: their text is only in the block, so Changee is true for them.
    noeuds_.insert(noeuds_.begin() + ligne, nouvelles.size(), dom::Node());
    places_.insert(places_.begin() + ligne, nouvelles.begin(), nouvelles.end());
    endInsertRows();
}

void ModeleEntrees::Retirer(int ligne)
{
    if (ligne < 0 || ligne >= rowCount())
        return;
    beginRemoveRows({}, ligne, ligne);
    noeuds_.erase(noeuds_.begin() + ligne);
    // With no places yet, only the nodes need to shift.
    if (!places_.empty())
        places_.erase(places_.begin() + ligne);
    endRemoveRows();
}

// Also drops the block of changed texts.
void ModeleEntrees::Vider() { Lire({}); }

}  // namespace ombel
