/*
 * Learns a document's layout while its bytes are read, and applies it again when libxml2 writes
 * the document. ApprentiMiseEnPage waits for four bytes to choose single-byte units or UTF-16,
 * then passes each code unit to a small state machine. The machine records the first line break,
 * the first indentation before a nested start tag, and how empty elements were written. terminer()
 * flushes what is pending and delimits the prologue within the first 512 bytes. SortieMiseEnPage
 * stands between libxml2's output callback and the device: it rewrites line breaks in the encoded
 * width, holds back the last one, and keeps a CRC-32 and a byte count of what was written.
 */
#include "dom/miseenpage.h"

#include <QIODevice>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace dom {

namespace {

constexpr qsizetype kTailleDebut = 512;
constexpr qsizetype kIndentationMax = 60;  // what libxml2 repeats at most
// Counted in code units, not bytes: for UTF-16 this covers two megabytes of the file.
constexpr qint64 kUnitesPourLesVides = 1 << 20;

// Letters are tested regardless of case by setting bit 0x20 ('A' 0x41 becomes 'a' 0x61), and any
// non-ASCII unit is accepted. A '<' followed by '/', '!' or '?' therefore does not count as a
// start tag.
bool estDebutNom(char16_t u) { return u >= 0x80 || u == '_' || u == ':' || ((u | 0x20) >= 'a' && (u | 0x20) <= 'z'); }

bool estBlanc(char16_t u) { return u == ' ' || u == '\t' || u == '\r' || u == '\n'; }

char16_t uniteUtf16(uchar a, uchar b, bool grandBoutiste) { return grandBoutiste ? char16_t(a << 8 | b) : char16_t(b << 8 | a); }

qsizetype longueurBom(const QByteArray& debut)
{
    if (debut.startsWith("\xEF\xBB\xBF"))
        return 3;
    if (debut.startsWith("\xFF\xFE") || debut.startsWith("\xFE\xFF"))
        return 2;
    return 0;
}

// The unit at `position` of the first bytes, or 0 past their end.
char16_t uniteA(const QByteArray& debut, qsizetype position, const MiseEnPage& mep)
{
    if (position + mep.largeurUnite > debut.size())
        return 0;
    if (mep.largeurUnite == 1)
        return uchar(debut[position]);
    return uniteUtf16(uchar(debut[position]), uchar(debut[position + 1]), mep.grandBoutiste);
}

// Byte-order mark, declaration up to its "?>", and the blanks that follow.
QByteArray delimiterPrologue(const QByteArray& debut, const MiseEnPage& mep, bool& connu)
{
    const qsizetype bom = longueurBom(debut);
    connu = true;
    // Without a declaration the prologue is only the byte-order mark, which may be empty.
    if (!mep.declarationXml)
        return debut.left(bom);
    const int l = mep.largeurUnite;
    // Starts after the mark and steps by whole units, so in UTF-16 the two bytes of a unit stay
    // aligned while looking for the first '?' then '>'.
    for (qsizetype i = bom; i + 2 * l <= debut.size(); i += l) {
        if (uniteA(debut, i, mep) != '?' || uniteA(debut, i + l, mep) != '>')
            continue;
        qsizetype fin = i + 2 * l;
        // For '<?xml version="1.0"?>\n<a/>', fin moves past the '\n' and stops at '<', so the
        // prologue keeps that newline.
        while (fin + l <= debut.size() && estBlanc(uniteA(debut, fin, mep)))
            fin += l;
        // Blanks cut by the end of the first bytes would be lost.
        if (fin + l > debut.size())
            break;
        return debut.left(fin);
    }
    // No '?>' within the first bytes, or blanks running up to their end: the prologue stays null
    // and is marked unknown.
    connu = false;
    return {};
}

}  // namespace

// ---- ApprentiMiseEnPage

void ApprentiMiseEnPage::lire(const char* octets, qint64 longueur)
{
    if (longueur <= 0)
        return;
    // Only the first 512 bytes are kept, however the chunks are cut.
    if (debut_.size() < kTailleDebut)
        debut_.append(octets, qsizetype(std::min<qint64>(longueur, kTailleDebut - debut_.size())));
    if (largeurConnue_) {
        traiter(octets, longueur);
        return;
    }
    // Until four bytes have arrived the width is unknown. Bytes wait in enAttente_ and are
    // processed together once choisirLargeur has decided.
    enAttente_.append(octets, qsizetype(longueur));
    if (enAttente_.size() < 4)
        return;
    choisirLargeur(enAttente_);
    const QByteArray attente = std::exchange(enAttente_, {});
    traiter(attente.constData(), attente.size());
}

void ApprentiMiseEnPage::choisirLargeur(const QByteArray& debut)
{
    largeurConnue_ = true;
    const bool bomPetit = debut.startsWith("\xFF\xFE"), bomGrand = debut.startsWith("\xFE\xFF");
    // UTF-16 is recognised by a mark, or by '<?' with a zero byte after or before each character.
    // Anything else, UTF-8 included, stays at width 1.
    if (bomPetit || bomGrand || debut.startsWith(QByteArray("<\0?\0", 4)) || debut.startsWith(QByteArray("\0<\0?", 4))) {
        mep_.largeurUnite = 2;
        // A leading zero byte means the high byte comes first: '\0<' is big-endian.
        mep_.grandBoutiste = bomGrand || debut.startsWith('\0');
    }
}

// The style of empty elements is looked for in the first megabyte only: a
// document without any would otherwise be read unit by unit to its end.
bool ApprentiMiseEnPage::appris() const
{
    return finDeLigneVue_ && indentationVue_ && (videVu_ || unitesVues_ > kUnitesPourLesVides);
}

void ApprentiMiseEnPage::traiter(const char* octets, qint64 longueur)
{
    if (mep_.largeurUnite == 1) {
        // The loop stops once everything is learned, but the chunk's last byte is still recorded,
        // so terminer() can tell whether the file ends with a line break.
        for (qint64 i = 0; i < longueur && !appris(); ++i)
            unite(uchar(octets[i]));
        derniere_ = uchar(octets[longueur - 1]);
        return;
    }
    qint64 i = 0;
    // A unit split between two chunks: its first byte was kept in octetImpair_ and pairs with this
    // chunk's first byte.
    if (octetImpair_ >= 0) {
        derniere_ = uniteUtf16(uchar(octetImpair_), uchar(octets[0]), mep_.grandBoutiste);
        if (!appris())
            unite(derniere_);
        octetImpair_ = -1;
        i = 1;
    }
    // Units are still decoded after appris(), only so that derniere_ ends up holding the file's
    // last unit.
    for (; i + 1 < longueur; i += 2) {
        derniere_ = uniteUtf16(uchar(octets[i]), uchar(octets[i + 1]), mep_.grandBoutiste);
        if (!appris())
            unite(derniere_);
    }
    if (i < longueur)
        octetImpair_ = uchar(octets[i]);
}

void ApprentiMiseEnPage::unite(char16_t u)
{
    ++unitesVues_;
    if (chevron_) {
        chevron_ = false;
        // A '<' followed by a name start opens a start tag. The blanks gathered at the start of
        // its line are then a candidate indentation.
        if (estDebutNom(u)) {
            dansBaliseOuvrante_ = true;
            // The root's start tag says nothing of the indentation.
            if (++balises_ >= 2 && chevronEnDebutDeLigne_ && !indentationVue_) {
                indentationVue_ = true;
                mep_.indentation = blancs_;
            }
        }
    }
    // apresBaliseOuvrante_ is 1 after a start tag's '>' and 2 when the next unit is '<'. A '/'
    // after that means an immediate end tag, as in '<a></a>', so empty elements are written open
    // and closed.
    if (apresBaliseOuvrante_ == 1)
        apresBaliseOuvrante_ = u == '<' ? 2 : 0;
    else if (apresBaliseOuvrante_ == 2) {
        if (u == '/' && !videVu_) {
            videVu_ = true;
            mep_.videsOuvertFerme = true;
        }
        apresBaliseOuvrante_ = 0;
    }
    // A '>' right after '/' closes '<a/>'. That empty element in the short style ends the search
    // without setting videsOuvertFerme.
    if (dansBaliseOuvrante_ && u == '>') {
        dansBaliseOuvrante_ = false;
        if (precedente_ == '/')
            videVu_ = true;
        else
            apresBaliseOuvrante_ = 1;
    }

    // The first '\n' decides the line endings: CRLF only when the unit before it was '\r'.
    if (u == '\n') {
        if (!finDeLigneVue_) {
            finDeLigneVue_ = true;
            mep_.crlf = precedente_ == '\r';
        }
        debutDeLigne_ = true;
        blancs_.clear();
    } else if (debutDeLigne_ && (u == ' ' || u == '\t')) {
        if (blancs_.size() < kIndentationMax)
            blancs_.append(char(u));
    } else if (u != '\r') {
        if (u == '<') {
            chevron_ = true;
            chevronEnDebutDeLigne_ = debutDeLigne_;
        }
        debutDeLigne_ = false;
    }
    precedente_ = u;
}

MiseEnPage ApprentiMiseEnPage::terminer(bool declarationXml)
{
    // A file shorter than four bytes never had its width chosen in lire(). The width is chosen
    // here from the pending bytes, and those bytes are processed.
    if (!largeurConnue_) {
        choisirLargeur(enAttente_);
        if (!enAttente_.isEmpty())
            traiter(enAttente_.constData(), enAttente_.size());
    }
    MiseEnPage mep = mep_;
    mep.indente = indentationVue_;
    if (!indentationVue_)
        mep.indentation = "  ";
    // derniere_ is the file's last unit, so an empty file gives false.
    mep.retourFinal = derniere_ == '\n';
    mep.declarationXml = declarationXml;
    mep.prologue = delimiterPrologue(debut_, mep, mep.prologueConnu);
    return mep;
}

// ---- SortieMiseEnPage

SortieMiseEnPage::SortieMiseEnPage(QIODevice& sortie, const MiseEnPage& mep, Avancement* avancement)
    : sortie_(sortie), mep_(mep), avancement_(avancement), somme_(sommeControleInitiale())
{
    // Line breaks are prepared in the output's encoding so that filtrer can put them into bytes
    // that are already encoded.
    if (mep.largeurUnite == 1) {
        lf_ = "\n";
        crlf_ = "\r\n";
    } else if (mep.grandBoutiste) {
        lf_ = QByteArray("\0\n", 2);
        crlf_ = QByteArray("\0\r\0\n", 4);
    } else {
        lf_ = QByteArray("\n\0", 2);
        crlf_ = QByteArray("\r\0\n\0", 4);
    }
}

int SortieMiseEnPage::recevoir(void* moi, const char* octets, int longueur)
{
    // libxml2 takes a negative return as a write failure; otherwise the whole chunk counts as
    // accepted.
    return static_cast<SortieMiseEnPage*>(moi)->filtrer(octets, longueur) ? longueur : -1;
}

bool SortieMiseEnPage::ecrireBrut(const QByteArray& octets) { return envoyer(octets.constData(), octets.size()); }

// Every byte that reaches the device passes here, so somme_ and taille_ describe exactly the file
// written.
bool SortieMiseEnPage::envoyer(const char* octets, qint64 longueur)
{
    if (longueur <= 0)
        return true;
    if (sortie_.write(octets, longueur) != longueur)
        return false;
    somme_ = sommeControle(somme_, octets, longueur);
    taille_ += longueur;
    if (avancement_)
        avancement_->ajouter(longueur);
    return true;
}

bool SortieMiseEnPage::finDeLigne()
{
    const QByteArray& fin = mep_.crlf ? crlf_ : lf_;
    return envoyer(fin.constData(), fin.size());
}

bool SortieMiseEnPage::filtrer(const char* octets, qint64 longueur)
{
    if (longueur <= 0)
        return true;
    if (mep_.largeurUnite == 2)
        return filtrerUtf16(octets, longueur);
    // The '\n' held back from the previous chunk cannot be the last one, since more bytes came, so
    // it is written now in the layout's form.
    if (finDeLigneRetenue_) {
        finDeLigneRetenue_ = false;
        if (!finDeLigne())
            return false;
    }
    const char* fin = octets + longueur;
    // A trailing '\n' is held back; terminer() decides whether it is written.
    if (fin[-1] == '\n') {
        --fin;
        finDeLigneRetenue_ = true;
    }
    // With LF the bytes pass unchanged; with CRLF each '\n' is replaced by the pair.
    if (!mep_.crlf)
        return envoyer(octets, fin - octets);
    for (const char* p = octets; p < fin;) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(fin - p)));
        if (!nl)
            return envoyer(p, fin - p);
        if (!envoyer(p, nl - p) || !finDeLigne())
            return false;
        p = nl + 1;
    }
    return true;
}

bool SortieMiseEnPage::filtrerUtf16(const char* octets, qint64 longueur)
{
    QByteArray sortie;
    // Twice the input covers the worst case: a chunk made only of '\n' units, each two bytes
    // becoming four with CRLF.
    sortie.reserve(qsizetype(longueur) * 2);
    qint64 i = 0;
    const auto traiterUnite = [&](char a, char b) {
        if (finDeLigneRetenue_) {
            finDeLigneRetenue_ = false;
            sortie.append(mep_.crlf ? crlf_ : lf_);
        }
        if (uniteUtf16(uchar(a), uchar(b), mep_.grandBoutiste) == '\n')
            finDeLigneRetenue_ = true;
        else
            sortie.append(a).append(b);
    };
    // A unit split across chunks: the byte kept from the previous call pairs with this one's first
    // byte.
    if (octetImpair_ >= 0) {
        traiterUnite(char(octetImpair_), octets[0]);
        octetImpair_ = -1;
        i = 1;
    }
    for (; i + 1 < longueur; i += 2)
        traiterUnite(octets[i], octets[i + 1]);
    if (i < longueur)
        octetImpair_ = uchar(octets[i]);
    return envoyer(sortie.constData(), sortie.size());
}

bool SortieMiseEnPage::terminer()
{
    // The held '\n' is the document's last line break. It is written only if the file read ended
    // with one, and dropped otherwise.
    if (finDeLigneRetenue_ && mep_.retourFinal) {
        finDeLigneRetenue_ = false;
        return finDeLigne();
    }
    return true;
}

// ---- Checksum

quint32 sommeControleInitiale() { return quint32(crc32(0L, Z_NULL, 0)); }

quint32 sommeControle(quint32 somme, const char* octets, qint64 longueur)
{
    while (longueur > 0) {
        // crc32 takes a uInt length, so long buffers go in pieces of 1 GiB: 3 GiB takes three
        // calls.
        const uInt morceau = uInt(std::min<qint64>(longueur, 1 << 30));
        somme = quint32(crc32(somme, reinterpret_cast<const Bytef*>(octets), morceau));
        octets += morceau;
        longueur -= morceau;
    }
    return somme;
}

}  // namespace dom
