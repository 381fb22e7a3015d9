#pragma once
// Replaces a file only once its new content is complete on disk.
//
// The content goes to a new file in the same folder, which is flushed to disk
// and given the old file's owner, group and permissions (as far as the
// process may), then renamed over the old one; the folder is synced last, so
// that the rename itself survives a power cut. Every step's failure keeps the
// reason the system gave, in French. Until valider() succeeds, the old file
// is untouched; the temporary file never outlives the object.
//
// A symbolic link is followed: its target is replaced. A hard link is not
// kept: the name then designates a new file.

#include <QIODevice>
#include <QString>

namespace dom {

class FichierAtomique : public QIODevice {
public:
    explicit FichierAtomique(const QString& fichier);
    ~FichierAtomique() override;

    bool ouvrir();
    bool valider();
    // Why the last step failed, in French.
    QString raison() const { return raison_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* octets, qint64 longueur) override;

private:
    bool echec(int erreur);
    bool vider();
    void garderProprietaire();
    void abandonner();

    QString fichier_;
    QByteArray cible_;
    QByteArray temporaire_;
    int fd_ = -1;
    bool anonyme_ = false;
    QByteArray tampon_;
    QString raison_;
};

}  // namespace dom
