#include "engine/zonememo.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace ombel {

namespace {

constexpr int kProprieteSuite = QTextFormat::UserProperty + 1;

// The length of the block break at `i`, as QTextCursor::insertText reads
// the text; 0 where there is none.
qsizetype LongueurSeparateur(const QString& texte, qsizetype i)
{
    const char16_t c = texte[i].unicode();
    if (c == u'\r')
        return i + 1 < texte.size() && texte[i + 1] == u'\n' ? 2 : 1;
    return c == u'\n' || c == QChar::ParagraphSeparator || c == 0xFDD0 || c == 0xFDD1 ? 1 : 0;
}

// A space a line may be broken after; the non-breaking ones hold their words together.
bool EstEspaceSecable(QChar c)
{
    if (c == u' ' || c == u'\t')
        return true;
    return c.category() == QChar::Separator_Space && c != QChar::Nbsp && c != QChar(0x2007) && c != QChar(0x202F);
}

// Where to end the piece of `texte` that starts at `debut`: after the last
// breakable space of its second half, or else at its full length, never
// inside a surrogate pair nor before a combining mark.
qsizetype FinDeMorceau(const QString& texte, qsizetype debut)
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

// The text as given to the document: long paragraphs cut, and in a long
// text the short lines gathered; with the numbers of the blocks that
// continue a cut paragraph.
struct Affichage {
    QString texte;
    std::vector<int> suites;
    bool change = false;
};

class Preparation {
public:
    explicit Preparation(const QString& source) : source_(source), rassembler_(source.size() > ZoneMemo::kTexteLong) {}

    Affichage preparer()
    {
        qsizetype debut = 0;
        bool premier = true;
        for (qsizetype i = 0; i <= source_.size(); ++i) {
            const qsizetype separateur = i < source_.size() ? LongueurSeparateur(source_, i) : 1;
            if (separateur == 0)
                continue;
            ajouterParagraphe(debut, i, premier);
            premier = false;
            i += separateur - 1;
            debut = i + 1;
        }
        return std::move(resultat_);
    }

private:
    void ajouterParagraphe(qsizetype debut, qsizetype fin, bool premier)
    {
        const qsizetype longueur = fin - debut;
        if (longueur > ZoneMemo::kParagrapheLong) {
            couperParagraphe(debut, fin, premier);
            return;
        }
        if (!premier) {
            // Gathered lines are held apart by a line separator, which the
            // memo reads back as a line break.
            const bool rassemble = rassembler_ && longueurBloc_ + longueur < ZoneMemo::kMorceau;
            nouvelleLigne(rassemble ? QChar::LineSeparator : QChar::ParagraphSeparator);
            if (rassemble)
                resultat_.change = true;
        }
        ajouter(debut, fin);
    }

    void couperParagraphe(qsizetype debut, qsizetype fin, bool premier)
    {
        resultat_.change = true;
        if (!premier)
            nouvelleLigne(QChar::ParagraphSeparator);
        while (fin - debut > ZoneMemo::kMorceau) {
            const qsizetype coupe = FinDeMorceau(source_, debut);
            ajouter(debut, coupe);
            nouvelleLigne(QChar::ParagraphSeparator);
            resultat_.suites.push_back(bloc_);
            debut = coupe;
        }
        ajouter(debut, fin);
        // What follows a cut paragraph starts a block of its own.
        longueurBloc_ = ZoneMemo::kMorceau;
    }

    void nouvelleLigne(QChar separateur)
    {
        resultat_.texte += separateur;
        if (separateur == QChar::ParagraphSeparator) {
            ++bloc_;
            longueurBloc_ = 0;
        } else {
            ++longueurBloc_;
        }
    }

    void ajouter(qsizetype debut, qsizetype fin)
    {
        resultat_.texte += QStringView(source_).sliced(debut, fin - debut);
        longueurBloc_ += fin - debut;
    }

    const QString& source_;
    const bool rassembler_;
    Affichage resultat_;
    int bloc_ = 0;
    qsizetype longueurBloc_ = 0;
};

}  // namespace

ZoneMemo::ZoneMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    connect(document(), &QTextDocument::contentsChange, this, &ZoneMemo::noterChangement);
}

// The first block continues nothing, whatever format a deletion left it.
bool ZoneMemo::estSuite(const QTextBlock& bloc)
{
    return bloc.isValid() && bloc.blockNumber() > 0 && bloc.blockFormat().boolProperty(kProprieteSuite);
}

void ZoneMemo::afficherTexte(const QString& texte)
{
    Affichage affichage = Preparation(texte).preparer();
    FDecoupe = affichage.change;
    setPlainText(FDecoupe ? affichage.texte : texte);
    if (!affichage.suites.empty()) {
        // One edit for all the marks: Qt then lays out no block at once.
        QTextDocument* doc = document();
        const bool annulation = doc->isUndoRedoEnabled();
        doc->setUndoRedoEnabled(false);
        QTextCursor curseur(doc);
        curseur.beginEditBlock();
        QTextBlockFormat suite;
        suite.setProperty(kProprieteSuite, true);
        for (const int numero : affichage.suites) {
            curseur.setPosition(doc->findBlockByNumber(numero).position());
            curseur.mergeBlockFormat(suite);
        }
        curseur.endEditBlock();
        doc->setUndoRedoEnabled(annulation);
        doc->setModified(false);
    }
    FTexteAffiche = texte;
    FDocumentAffiche = document();
    FModifie = false;
}

QString ZoneMemo::texte() const
{
    if (!FModifie && document() == FDocumentAffiche)
        return FTexteAffiche;
    return texteDuDocument();
}

QString ZoneMemo::texteDuDocument() const
{
    if (!FDecoupe) {
        // toPlainText() would turn non-breaking spaces into plain ones.
        QString texte = document()->toRawText();
        return texte.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    }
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
    FModifie = true;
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
        QTextBlockFormat format = bloc.blockFormat();
        format.clearProperty(kProprieteSuite);
        curseur.setBlockFormat(format);
    }
    if (joint)
        curseur.endEditBlock();
}

void ZoneMemo::keyPressEvent(QKeyEvent* evenement)
{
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
    QTextBlockFormat format = curseur.blockFormat();
    format.clearProperty(kProprieteSuite);
    curseur.setBlockFormat(format);
    setTextCursor(curseur);
    return true;
}

void ZoneMemo::inputMethodEvent(QInputMethodEvent* evenement)
{
    suivreAjouts([&] { QPlainTextEdit::inputMethodEvent(evenement); });
}

void ZoneMemo::insertFromMimeData(const QMimeData* source)
{
    suivreAjouts([&] { QPlainTextEdit::insertFromMimeData(source); });
}

QMimeData* ZoneMemo::createMimeDataFromSelection() const
{
    const QTextCursor curseur = textCursor();
    if (!FDecoupe || !curseur.hasSelection())
        return QPlainTextEdit::createMimeDataFromSelection();
    auto* donnees = new QMimeData;
    donnees->setText(texteEntre(curseur.selectionStart(), curseur.selectionEnd()));
    return donnees;
}

}  // namespace ombel
