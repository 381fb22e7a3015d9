/*
 * Keeps a file's size and nanosecond modification time, taken with stat, together with a checksum
 * of its bytes, and compares them later with the file on disk. The file is read again only when
 * the time changed but the size did not; it is then read in 1 MiB chunks and its CRC-32 is
 * compared with the remembered one.
 */
#include "dom/etatfichier.h"

#include "dom/miseenpage.h"

#include <QFile>

#include <sys/stat.h>

namespace dom {

namespace {

bool lireStat(const QString& fichier, struct stat& st) { return ::stat(QFile::encodeName(fichier).constData(), &st) == 0; }

qint64 nanosecondes(const struct stat& st) { return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec; }

// A file that cannot be read back counts as changed: better ask than lose.
bool memesOctets(const QString& fichier, quint32 somme)
{
    QFile source(fichier);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    quint32 lue = sommeControleInitiale();
    // The buffer is reused for every read, so a large file costs one megabyte of memory.
    QByteArray tampon(1 << 20, Qt::Uninitialized);
    for (qint64 n; (n = source.read(tampon.data(), tampon.size())) > 0;)
        lue = sommeControle(lue, tampon.constData(), n);
    return source.error() == QFileDevice::NoError && lue == somme;
}

}  // namespace

EtatFichier etatApres(const QString& fichier, qint64 taille, quint32 somme)
{
    struct stat st;
    if (!lireStat(fichier, st))
        return {};
    return {taille, nanosecondes(st), somme};
}

bool modifieDepuis(const EtatFichier& etat, const QString& fichier)
{
    struct stat st;
    if (etat.taille < 0 || !lireStat(fichier, st))
        return false;
    if (qint64(st.st_size) == etat.taille && nanosecondes(st) == etat.modification)
        return false;
    // Same size but a new time, as after a touch or a rewrite of identical bytes: the checksum
    // decides, so a file that was only touched does not count as changed.
    return qint64(st.st_size) != etat.taille || !memesOctets(fichier, etat.somme);
}

}  // namespace dom
