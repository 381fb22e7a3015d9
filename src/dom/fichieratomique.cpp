#include "dom/fichieratomique.h"

#include "dom/raisons.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace dom {

namespace {

constexpr qsizetype kTailleTampon = 1 << 16;

// "carnet.xml.ombel-1x2y3z.tmp": the mark tells our temporary files from any
// file of the user's.
constexpr char kMarque[] = ".ombel-";
constexpr char kSuffixe[] = ".tmp";

QByteArray nomTemporaire(const QByteArray& cible)
{
    return cible + kMarque + QByteArray::number(QRandomGenerator::global()->generate(), 36) + kSuffixe;
}

bool estBase36(QByteArrayView texte)
{
    return !texte.isEmpty()
           && std::all_of(texte.begin(), texte.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// Whether `nom`, in the target's folder, is one of our temporary files for
// the target `base`.
bool estNotreTemporaire(QByteArrayView nom, QByteArrayView base)
{
    const qsizetype debut = base.size() + qsizetype(sizeof kMarque) - 1;
    const qsizetype fin = nom.size() - qsizetype(sizeof kSuffixe) + 1;
    return fin > debut && nom.startsWith(base) && nom.sliced(base.size()).startsWith(kMarque)
           && nom.endsWith(kSuffixe) && estBase36(nom.sliced(debut, fin - debut));
}

// 0666: the umask then gives a new file the permissions any other program
// would have given it.
int ouvrirTemporaire(const QByteArray& cible, QByteArray& nom)
{
    for (int essai = 0; essai < 100; ++essai) {
        nom = nomTemporaire(cible);
        const int fd = ::open(nom.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// A file without a name until it is complete: a save killed midway leaves
// nothing behind. Null where the file system cannot make one.
int ouvrirAnonyme(const QByteArray& dossier)
{
#ifdef O_TMPFILE
    return ::open(dossier.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
    Q_UNUSED(dossier);
    errno = EOPNOTSUPP;
    return -1;
#endif
}

// Gives the anonymous file a temporary name beside the target.
bool nommer(int fd, const QByteArray& cible, QByteArray& nom)
{
    const QByteArray chemin = "/proc/self/fd/" + QByteArray::number(fd);
    for (int essai = 0; essai < 100; ++essai) {
        nom = nomTemporaire(cible);
        if (::linkat(AT_FDCWD, chemin.constData(), AT_FDCWD, nom.constData(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    nom.clear();
    return false;
}

bool ecrireTout(int fd, const char* octets, qsizetype longueur)
{
    while (longueur > 0) {
        const ssize_t n = ::write(fd, octets, size_t(longueur));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        octets += n;
        longueur -= n;
    }
    return true;
}

QByteArray dossierDe(const QByteArray& fichier)
{
    const qsizetype barre = fichier.lastIndexOf('/');
    return barre < 0 ? QByteArray(".") : barre == 0 ? QByteArray("/") : fichier.left(barre);
}

QByteArray baseDe(const QByteArray& fichier) { return fichier.mid(fichier.lastIndexOf('/') + 1); }

// A save killed between naming its finished temporary file and the rename
// leaves that complete copy behind; the next save of the same file removes
// it. Only our own regular files are touched.
void effacerRestes(const QByteArray& cible)
{
    const QByteArray dossier = dossierDe(cible);
    const QByteArray base = baseDe(cible);
    DIR* flux = ::opendir(dossier.constData());
    if (!flux)
        return;
    const int fdDossier = ::dirfd(flux);
    while (const dirent* entree = ::readdir(flux)) {
        struct stat etat;
        if (estNotreTemporaire(QByteArrayView(entree->d_name), base)
            && ::fstatat(fdDossier, entree->d_name, &etat, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(etat.st_mode)
            && etat.st_uid == ::geteuid())
            (void)::unlinkat(fdDossier, entree->d_name, 0);
    }
    ::closedir(flux);
}

}  // namespace

FichierAtomique::FichierAtomique(const QString& fichier) : fichier_(fichier)
{
    const QFileInfo info(fichier);
    // A link is followed: the document it designates is the one replaced.
    const QString cible = info.isSymLink() && info.exists() ? info.canonicalFilePath() : fichier;
    cible_ = QFile::encodeName(cible);
}

FichierAtomique::~FichierAtomique() { abandonner(); }

bool FichierAtomique::echec(int erreur)
{
    raison_ = raisonSysteme(erreur);
    setErrorString(raison_);
    return false;
}

bool FichierAtomique::ouvrir()
{
    fd_ = ouvrirAnonyme(dossierDe(cible_));
    anonyme_ = fd_ >= 0;
    if (!anonyme_)
        fd_ = ouvrirTemporaire(cible_, temporaire_);
    if (fd_ < 0)
        return echec(errno);
    tampon_.reserve(kTailleTampon);
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 FichierAtomique::writeData(const char* octets, qint64 longueur)
{
    if (fd_ < 0)
        return -1;
    if (tampon_.size() + longueur > kTailleTampon && !vider())
        return -1;
    if (longueur < kTailleTampon)
        tampon_.append(octets, qsizetype(longueur));
    else if (!ecrireTout(fd_, octets, qsizetype(longueur)))
        return echec(errno), -1;
    return longueur;
}

bool FichierAtomique::vider()
{
    if (!ecrireTout(fd_, tampon_.constData(), tampon_.size()))
        return echec(errno);
    tampon_.clear();
    return true;
}

// The old file's owner and group, where the process may give them (root may;
// a member of the group may give at least the group); then its permissions,
// which a change of owner may have reduced.
void FichierAtomique::garderProprietaire()
{
    struct stat ancien;
    if (::stat(cible_.constData(), &ancien) != 0)
        return;
    if (::fchown(fd_, ancien.st_uid, ancien.st_gid) != 0)
        (void)::fchown(fd_, uid_t(-1), ancien.st_gid);
    (void)::fchmod(fd_, ancien.st_mode & 07777);
}

bool FichierAtomique::valider()
{
    if (fd_ < 0)
        return false;
    if (!vider())
        return false;
    garderProprietaire();
    // A write error the disk reports late (a full disk, an input/output
    // error) comes at the sync or at the close: either one fails the save.
    if (::fsync(fd_) != 0)
        return echec(errno);
    if (anonyme_ && !nommer(fd_, cible_, temporaire_))
        return echec(errno);
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0)
        return echec(errno);
    if (::rename(temporaire_.constData(), cible_.constData()) != 0)
        return echec(errno);
    temporaire_.clear();
    QIODevice::close();
    const int dossier = ::open(dossierDe(cible_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dossier < 0)
        return echec(errno);
    const bool synchronise = ::fsync(dossier) == 0 || errno == EINVAL;
    const int erreur = errno;
    ::close(dossier);
    effacerRestes(cible_);
    return synchronise || echec(erreur);
}

void FichierAtomique::abandonner()
{
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
    if (!temporaire_.isEmpty())
        ::unlink(std::exchange(temporaire_, {}).constData());
    if (isOpen())
        QIODevice::close();
}

}  // namespace dom
