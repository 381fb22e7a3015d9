#pragma once
// A document's own layout: learned from its bytes while they are read, kept
// by every save, so that a file under version control changes only where the
// user changed it.

#include "dom/progression.h"

#include <QByteArray>

class QIODevice;

namespace dom {

struct MiseEnPage {
    // 1, or 2 for UTF-16, whose code units are big-endian or not.
    int largeurUnite = 1;
    bool grandBoutiste = false;
    bool declarationXml = false;
    // The bytes before the first node, as read: byte-order mark, XML
    // declaration and the blanks after it. Written back as they are; null when
    // the declaration could not be delimited (libxml2 then writes its own).
    QByteArray prologue;
    bool prologueConnu = true;
    // Whether element lines were broken and indented at all; one indentation
    // level (tabs, spaces, or nothing for lines at the margin).
    bool indente = true;
    QByteArray indentation = "  ";
    bool crlf = false;
    bool retourFinal = true;
    // "<a></a>" rather than "<a/>" for an element without content.
    bool videsOuvertFerme = false;
};

// Reads the layout off the bytes in one pass, chunk by chunk, as they come.
// Once everything but the end of the file is known, a chunk costs nothing.
class ApprentiMiseEnPage {
public:
    void lire(const char* octets, qint64 longueur);
    // The first bytes read (512 at most).
    const QByteArray& debut() const { return debut_; }
    MiseEnPage terminer(bool declarationXml);

private:
    void choisirLargeur(const QByteArray& debut);
    void traiter(const char* octets, qint64 longueur);
    void unite(char16_t u);
    bool appris() const;

    QByteArray debut_;
    QByteArray enAttente_;
    MiseEnPage mep_;
    bool largeurConnue_ = false;
    int octetImpair_ = -1;
    char16_t precedente_ = 0;
    char16_t derniere_ = 0;
    bool finDeLigneVue_ = false;
    bool debutDeLigne_ = false;
    QByteArray blancs_;
    bool chevron_ = false;
    bool chevronEnDebutDeLigne_ = false;
    int balises_ = 0;
    bool indentationVue_ = false;
    // Inside a start tag; just after one ended with ">" (and then "<").
    bool dansBaliseOuvrante_ = false;
    int apresBaliseOuvrante_ = 0;
    bool videVu_ = false;
    qint64 unitesVues_ = 0;
};

// Where libxml2 writes a document: puts the line breaks of the layout in the
// encoded bytes, holds the last line break back until it is known not to be
// the final one, and keeps a checksum of everything that reaches the device.
class SortieMiseEnPage {
public:
    SortieMiseEnPage(QIODevice& sortie, const MiseEnPage& mep, Avancement* avancement = nullptr);
    // The callback given to xmlSaveToIO.
    static int recevoir(void* moi, const char* octets, int longueur);
    bool ecrireBrut(const QByteArray& octets);
    // Writes the final line break when the layout has one.
    bool terminer();
    quint32 somme() const { return somme_; }
    qint64 taille() const { return taille_; }

private:
    bool filtrer(const char* octets, qint64 longueur);
    bool filtrerUtf16(const char* octets, qint64 longueur);
    bool envoyer(const char* octets, qint64 longueur);
    bool finDeLigne();

    QIODevice& sortie_;
    const MiseEnPage& mep_;
    Avancement* avancement_;
    QByteArray lf_;
    QByteArray crlf_;
    bool finDeLigneRetenue_ = false;
    int octetImpair_ = -1;
    quint32 somme_;
    qint64 taille_ = 0;
};

// The checksum kept of a file's bytes (CRC-32): cheap enough to run over every
// byte read and written.
quint32 sommeControle(quint32 somme, const char* octets, qint64 longueur);
quint32 sommeControleInitiale();

}  // namespace dom
