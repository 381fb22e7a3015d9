#include "engine/zonememo.h"

#include "dom/texteutf8.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <memory>
#include <vector>

namespace ombel {

namespace {

constexpr int kProprieteSuite = QTextFormat::UserProperty + 1;

// The text given to the memo, in UTF-16, as far as it has been read: a
// QString given whole, or UTF-8 held elsewhere, converted a slice at a time
// as the parts need it. Positions count from the start of the whole text.
class Lecture {
public:
    explicit Lecture(QString texte) : fenetre_(std::move(texte)), sourceLue_(true) {}
    explicit Lecture(std::shared_ptr<const dom::TexteUtf8> source) : source_(std::move(source)) {}

    // Whether the text holds a character at `i`.
    bool existe(qsizetype i)
    {
        while (i - origine_ >= fenetre_.size() && !sourceLue_)
            lireTranche();
        return i - origine_ < fenetre_.size();
    }
    // A character that exists().
    QChar operator[](qsizetype i) const { return fenetre_[i - origine_]; }
    QStringView entre(qsizetype debut, qsizetype fin) const
    {
        return QStringView(fenetre_).sliced(debut - origine_, fin - debut);
    }
    // What comes before `i` will not be asked for again.
    void oublierAvant(qsizetype i)
    {
        if (source_ && i - origine_ > kTranche) {
            fenetre_.remove(0, i - origine_);
            origine_ = i;
        }
    }

private:
    static constexpr qsizetype kTranche = 64 * 1024;

    // The next slice, cut before a character that starts in it and ends
    // beyond it.
    void lireTranche()
    {
        const QByteArrayView octets = source_->tranche(lus_, kTranche + 3);
        qsizetype fin = octets.size();
        if (fin > kTranche) {
            fin = kTranche;
            while (fin > kTranche - 3 && (uchar(octets[fin]) & 0xC0) == 0x80)
                --fin;
        } else {
            sourceLue_ = true;
        }
        fenetre_ += dom::versTexte(octets.first(fin));
        lus_ += fin;
    }

    std::shared_ptr<const dom::TexteUtf8> source_;
    QString fenetre_;
    // The position of fenetre_'s first character in the text.
    qsizetype origine_ = 0;
    // The bytes of source_ read so far.
    qsizetype lus_ = 0;
    bool sourceLue_ = false;
};

// The length of the block break at `i`, as QTextCursor::insertText reads
// the text; 0 where there is none.
qsizetype LongueurSeparateur(Lecture& texte, qsizetype i)
{
    const char16_t c = texte[i].unicode();
    if (c == u'\r')
        return texte.existe(i + 1) && texte[i + 1] == u'\n' ? 2 : 1;
    return c == u'\n' || c == QChar::ParagraphSeparator || c == 0xFDD0 || c == 0xFDD1 ? 1 : 0;
}

// A space a line may be broken after; the non-breaking ones hold their words together.
bool EstEspaceSecable(QChar c)
{
    if (c == u' ' || c == u'\t')
        return true;
    return c.category() == QChar::Separator_Space && c != QChar::Nbsp && c != QChar(0x2007) && c != QChar(0x202F);
}

// Where to end the piece of `texte` that starts at `debut`, in a paragraph
// that goes on past debut + kMorceau: after the last breakable space of its
// second half, or else at its full length, never inside a surrogate pair
// nor before a combining mark.
qsizetype FinDeMorceau(const Lecture& texte, qsizetype debut)
{
    const qsizetype limite = debut + ZoneMemo::kMorceau;
    for (qsizetype i = limite; i > debut + ZoneMemo::kMorceau / 2; --i)
        if (EstEspaceSecable(texte[i - 1]) && !EstEspaceSecable(texte[i]))
            return i;
    qsizetype fin = limite;
    while (fin > debut + 1 && (texte[fin].isLowSurrogate() || texte[fin].isMark()))
        --fin;
    return fin;
}

// Takes off the mark of a continuation from the cursor's block.
void OterMarqueSuite(QTextCursor& curseur)
{
    QTextBlockFormat format = curseur.blockFormat();
    format.clearProperty(kProprieteSuite);
    curseur.setBlockFormat(format);
}

// Part of the text as given to the document: long paragraphs cut, and in a
// long text the short lines gathered; with the numbers of the blocks that
// continue a cut paragraph.
struct Affichage {
    QString texte;
    std::vector<int> suites;
    bool change = false;
};

}  // namespace

// Reads the text a block at a time, so that a long text can be given to
// the document in parts. Each part but the first starts with a block break,
// left out: the memo inserts it. Reading looks ahead no further than a
// block needs, so that a part costs what it shows, whatever follows it.
class Preparation {
public:
    explicit Preparation(Lecture lecture)
        : texte_(std::move(lecture)), rassembler_(texte_.existe(ZoneMemo::kTexteLong))
    {
    }

    bool finie() const { return lue_ && !coupe_; }

    Affichage partie(qsizetype taille)
    {
        texte_.oublierAvant(position_);
        resultat_ = {};
        debutPartie_ = true;
        while (!finie() && resultat_.texte.size() < taille)
            ajouterBloc();
        return std::move(resultat_);
    }

private:
    void ajouterBloc()
    {
        if (coupe_) {
            nouveauBloc(true);
            ajouterMorceau();
            return;
        }
        nouveauBloc(false);
        const qsizetype fin = finParagraphe(position_, ZoneMemo::kParagrapheLong + 1);
        if (fin - position_ > ZoneMemo::kParagrapheLong) {
            resultat_.change = true;
            coupe_ = true;
            ajouterMorceau();
            return;
        }
        ajouter(position_, fin);
        position_ = apresSeparateur(fin);
        // Gathered lines are held apart by a line separator, which the memo
        // reads back as a line break.
        while (rassembler_ && !lue_) {
            const qsizetype suivante = finParagraphe(position_, ZoneMemo::kMorceau);
            if (longueurBloc_ + 1 + (suivante - position_) >= ZoneMemo::kMorceau)
                break;
            resultat_.texte += QChar::LineSeparator;
            ++longueurBloc_;
            ajouter(position_, suivante);
            position_ = apresSeparateur(suivante);
            resultat_.change = true;
        }
    }

    // The next piece of the paragraph being cut; the last one ends it.
    void ajouterMorceau()
    {
        const qsizetype finDuParagraphe = finParagraphe(position_, ZoneMemo::kMorceau + 1);
        const bool dernier = finDuParagraphe - position_ <= ZoneMemo::kMorceau;
        const qsizetype fin = dernier ? finDuParagraphe : FinDeMorceau(texte_, position_);
        ajouter(position_, fin);
        position_ = fin;
        if (dernier) {
            position_ = apresSeparateur(fin);
            coupe_ = false;
        }
    }

    void nouveauBloc(bool suite)
    {
        if (bloc_ >= 0 && !debutPartie_)
            resultat_.texte += QChar::ParagraphSeparator;
        debutPartie_ = false;
        ++bloc_;
        longueurBloc_ = 0;
        if (suite)
            resultat_.suites.push_back(bloc_);
    }

    void ajouter(qsizetype debut, qsizetype fin)
    {
        resultat_.texte += texte_.entre(debut, fin);
        longueurBloc_ += fin - debut;
    }

    // Where the paragraph that starts at `debut` ends, or debut + limite
    // when it goes on at least that far.
    qsizetype finParagraphe(qsizetype debut, qsizetype limite)
    {
        qsizetype i = debut;
        while (i < debut + limite && texte_.existe(i) && LongueurSeparateur(texte_, i) == 0)
            ++i;
        return i;
    }

    // Past the break at `fin`; at the end of the text, notes that it is all read.
    qsizetype apresSeparateur(qsizetype fin)
    {
        if (texte_.existe(fin))
            return fin + LongueurSeparateur(texte_, fin);
        lue_ = true;
        return fin;
    }

    Lecture texte_;
    const bool rassembler_;
    qsizetype position_ = 0;
    // Whether the paragraph at position_ is being cut into pieces.
    bool coupe_ = false;
    // Whether the whole text has been read.
    bool lue_ = false;
    int bloc_ = -1;
    qsizetype longueurBloc_ = 0;
    bool debutPartie_ = true;
    Affichage resultat_;
};

ZoneMemo::ZoneMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    connect(document(), &QTextDocument::contentsChange, this, &ZoneMemo::noterChangement);
    FMinuterie.setSingleShot(true);
    FMinuterie.setInterval(0);
    connect(&FMinuterie, &QTimer::timeout, this, &ZoneMemo::chargerPartie);
}

ZoneMemo::~ZoneMemo() = default;

// The first block continues nothing, whatever format a deletion left it.
bool ZoneMemo::estSuite(const QTextBlock& bloc)
{
    return bloc.isValid() && bloc.blockNumber() > 0 && bloc.blockFormat().boolProperty(kProprieteSuite);
}

void ZoneMemo::afficherTexte(const QString& texte)
{
    montrer(std::make_unique<Preparation>(Lecture(texte)), &texte);
    FTexteAffiche = texte;
    FSource.reset();
}

void ZoneMemo::afficherTexteDe(const dom::Node& noeud)
{
    auto source = std::make_shared<dom::TexteUtf8>(noeud);
    // A text that fits in one part costs no more converted whole.
    if (source->tranche(0, kPartie + 1).size() <= kPartie) {
        afficherTexte(source->texte());
        return;
    }
    montrer(std::make_unique<Preparation>(Lecture(source)), nullptr);
    FTexteAffiche = {};
    FSource = std::move(source);
}

// Shows the first part of the text; `entier` is the whole text, where the
// memo was given it.
void ZoneMemo::montrer(std::unique_ptr<Preparation> preparation, const QString* entier)
{
    const Affichage premiere = preparation->partie(kPartie);
    FDecoupe = premiere.change || !preparation->finie();
    FPreparation.reset();
    remplacerTexte(FDecoupe || !entier ? premiere.texte : *entier);
    marquerSuites(premiere.suites);
    FDocumentAffiche = document();
    FModifie = false;
    // The rest follows from the event loop, a part at a time: the window
    // stays live, and the first lines show at once.
    if (!preparation->finie()) {
        FPreparation = std::move(preparation);
        FMinuterie.start();
    }
}

// As setPlainText, shaping the text twice where Qt's shapes it three times
// (it selects the whole document to give it the widget's character format,
// which lays it out once more): two thirds of a record move were there. The
// first block keeps its glyphs, which placing the cursor and the first paint
// use instead of shaping it again. The undo history goes, as with setPlainText.
void ZoneMemo::remplacerTexte(const QString& texte)
{
    QTextDocument* doc = document();
    const bool annulation = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor curseur(doc);
    curseur.beginEditBlock();
    doc->clear();
    curseur.insertText(texte);
    doc->firstBlock().layout()->setCacheEnabled(true);
    curseur.endEditBlock();
    doc->setUndoRedoEnabled(annulation);
    setTextCursor(QTextCursor(doc));
    doc->setModified(false);
}

void ZoneMemo::marquerSuites(const std::vector<int>& suites)
{
    if (suites.empty())
        return;
    // One edit for all the marks: Qt then lays out no block at once.
    QTextDocument* doc = document();
    const bool modifie = doc->isModified();
    const bool annulation = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor curseur(doc);
    curseur.beginEditBlock();
    QTextBlockFormat suite;
    suite.setProperty(kProprieteSuite, true);
    for (const int numero : suites) {
        curseur.setPosition(doc->findBlockByNumber(numero).position());
        curseur.mergeBlockFormat(suite);
    }
    curseur.endEditBlock();
    doc->setUndoRedoEnabled(annulation);
    doc->setModified(modifie);
}

void ZoneMemo::chargerPartie()
{
    if (!FPreparation)
        return;
    // Anything but the memo's own parts put in the document ends the loading.
    if (FModifie || document() != FDocumentAffiche) {
        FPreparation.reset();
        return;
    }
    const Affichage partie = FPreparation->partie(kPartie);
    QTextDocument* doc = document();
    const bool annulation = doc->isUndoRedoEnabled();
    FChargement = true;
    doc->setUndoRedoEnabled(false);
    QTextCursor curseur(doc);
    curseur.beginEditBlock();
    curseur.movePosition(QTextCursor::End);
    curseur.insertBlock(QTextBlockFormat());
    curseur.insertText(partie.texte);
    curseur.endEditBlock();
    marquerSuites(partie.suites);
    doc->setUndoRedoEnabled(annulation);
    doc->setModified(false);
    FChargement = false;
    if (FPreparation->finie())
        FPreparation.reset();
    else
        FMinuterie.start();
}

void ZoneMemo::terminerChargement() const
{
    auto* memo = const_cast<ZoneMemo*>(this);
    while (FPreparation)
        memo->chargerPartie();
    FMinuterie.stop();
}

bool ZoneMemo::modifie() const { return FModifie || document() != FDocumentAffiche; }

QString ZoneMemo::texte() const
{
    if (modifie())
        return texteDuDocument();
    return FSource ? FSource->texte() : FTexteAffiche;
}

QString ZoneMemo::texteDuDocument() const
{
    terminerChargement();
    if (!FDecoupe)
        return TexteBrut(*document());
    return texteEntre(0, document()->characterCount() - 1);
}

// The text between two positions of the document, without the breaks at cuts.
QString ZoneMemo::texteEntre(int debut, int fin) const
{
    QString texte;
    for (QTextBlock bloc = document()->findBlock(debut); bloc.isValid() && bloc.position() <= fin; bloc = bloc.next()) {
        if (bloc.position() > debut && !estSuite(bloc))
            texte += u'\n';
        const int de = std::max(debut, bloc.position()) - bloc.position();
        const int a = std::min(fin, bloc.position() + bloc.length() - 1) - bloc.position();
        texte += QStringView(bloc.text()).sliced(de, a - de);
    }
    return texte.replace(QChar::LineSeparator, u'\n');
}

void ZoneMemo::noterChangement(int position, int /*retires*/, int ajoutes)
{
    if (FChargement)
        return;
    FModifie = true;
    // The value is now what the document holds: the text given need not be
    // kept readable any more (a write to its node would copy it first).
    FSource.reset();
    if (!FSuivi)
        return;
    FDebutAjout = FDebutAjout < 0 ? position : std::min(FDebutAjout, position);
    FFinAjout = std::max(FFinAjout, position + ajoutes);
}

// A block the user's own typing or pasting starts follows a line break of
// the user's: Qt gives it the format of the block it was split from, which
// may mark a continuation; the mark is taken off within the same undo step.
template <class Action>
void ZoneMemo::suivreAjouts(Action action)
{
    FSuivi = true;
    FDebutAjout = FFinAjout = -1;
    action();
    FSuivi = false;
    if (FDebutAjout < 0)
        return;
    QTextCursor curseur(document());
    bool joint = false;
    for (QTextBlock bloc = document()->findBlock(FDebutAjout).next(); bloc.isValid() && bloc.position() <= FFinAjout;
         bloc = bloc.next()) {
        if (!estSuite(bloc))
            continue;
        if (!joint) {
            curseur.joinPreviousEditBlock();
            joint = true;
        }
        curseur.setPosition(bloc.position());
        OterMarqueSuite(curseur);
    }
    if (joint)
        curseur.endEditBlock();
}

void ZoneMemo::keyPressEvent(QKeyEvent* evenement)
{
    terminerChargement();
    if (!FDecoupe || isReadOnly()) {
        QPlainTextEdit::keyPressEvent(evenement);
        return;
    }
    if (effacerAutourDUneCoupure(evenement) || couperAUneCoupure(evenement)) {
        evenement->accept();
        ensureCursorVisible();
        return;
    }
    if (evenement->matches(QKeySequence::InsertParagraphSeparator))
        suivreAjouts([&] { QPlainTextEdit::keyPressEvent(evenement); });
    else
        QPlainTextEdit::keyPressEvent(evenement);
}

// Backspace at the start of a continuation, or Delete at the end of the
// block before one, removes the character beyond the cut, as it would in
// one paragraph, not the cut.
bool ZoneMemo::effacerAutourDUneCoupure(QKeyEvent* evenement)
{
    const bool arriere = evenement->key() == Qt::Key_Backspace && !(evenement->modifiers() & ~Qt::ShiftModifier);
    const bool avant = evenement->matches(QKeySequence::Delete);
    QTextCursor curseur = textCursor();
    if ((!arriere && !avant) || curseur.hasSelection())
        return false;
    if (arriere) {
        if (!curseur.atBlockStart() || !estSuite(curseur.block()))
            return false;
        while (curseur.atBlockStart() && estSuite(curseur.block()))
            curseur.movePosition(QTextCursor::PreviousCharacter);
        curseur.deletePreviousChar();
        return true;
    }
    if (!curseur.atBlockEnd() || !estSuite(curseur.block().next()))
        return false;
    while (curseur.atBlockEnd() && estSuite(curseur.block().next()))
        curseur.movePosition(QTextCursor::NextCharacter);
    curseur.deleteChar();
    return true;
}

// Enter at a cut, on either side of it, breaks the paragraph there: a new
// block would show an empty line the value does not hold.
bool ZoneMemo::couperAUneCoupure(QKeyEvent* evenement)
{
    QTextCursor curseur = textCursor();
    if (!evenement->matches(QKeySequence::InsertParagraphSeparator) || curseur.hasSelection())
        return false;
    if (curseur.atBlockEnd() && estSuite(curseur.block().next()))
        curseur.movePosition(QTextCursor::NextCharacter);
    else if (!curseur.atBlockStart() || !estSuite(curseur.block()))
        return false;
    OterMarqueSuite(curseur);
    setTextCursor(curseur);
    return true;
}

void ZoneMemo::inputMethodEvent(QInputMethodEvent* evenement)
{
    terminerChargement();
    suivreAjouts([&] { QPlainTextEdit::inputMethodEvent(evenement); });
}

void ZoneMemo::insertFromMimeData(const QMimeData* source)
{
    terminerChargement();
    suivreAjouts([&] { QPlainTextEdit::insertFromMimeData(source); });
}

// The menu's commands edit the text through the widget's own cursor, past
// the entry points above.
void ZoneMemo::contextMenuEvent(QContextMenuEvent* evenement)
{
    terminerChargement();
    QPlainTextEdit::contextMenuEvent(evenement);
}

QMimeData* ZoneMemo::createMimeDataFromSelection() const
{
    terminerChargement();
    const QTextCursor curseur = textCursor();
    if (!FDecoupe || !curseur.hasSelection())
        return QPlainTextEdit::createMimeDataFromSelection();
    auto* donnees = new QMimeData;
    donnees->setText(texteEntre(curseur.selectionStart(), curseur.selectionEnd()));
    return donnees;
}

QString TexteBrut(const QTextDocument& document)
{
    QString texte = document.toRawText();
    return texte.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
}

}  // namespace ombel
