#pragma once
// What a document remembers of its file, to notice another program's change:
// size and modification time, and a checksum of the bytes, taken while they
// were read or written (never by a second pass over the file).

#include <QString>

namespace dom {

struct EtatFichier {
    qint64 taille = -1;  // -1: not read from a file, nothing to compare
    qint64 modification = 0;  // nanoseconds since the epoch
    quint32 somme = 0;
};

// The state of `fichier` once `taille` bytes of checksum `somme` were read
// from it or written to it.
EtatFichier etatApres(const QString& fichier, qint64 taille, quint32 somme);

// Whether `fichier` holds other bytes than those the state describes. Only a
// file whose size or time changed is read again; a file that is gone has no
// change to lose.
bool modifieDepuis(const EtatFichier& etat, const QString& fichier);

}  // namespace dom
