// The memo's text box: a long paragraph is shown as several blocks, and the
// text read back is the user's text, character for character, whatever was
// typed, pasted, deleted, undone or redone across a cut.

#include "engine/zonememo.h"
#include "support/banc.h"

#include "dom/chargement.h"
#include "dom/document.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QMenu>
#include <QContextMenuEvent>

#include <memory>

using ombel::ZoneMemo;
using ombel::test::repeter;

namespace {

const QString kMots = repeter(QStringLiteral("mot court "), 10000);
const QString kSansEspace = repeter(QStringLiteral("abcdefgh"), 10000);

std::unique_ptr<ZoneMemo> memoMontre(const QString& texte)
{
    auto memo = std::make_unique<ZoneMemo>();
    memo->resize(300, 200);
    memo->show();
    memo->afficherTexte(texte);
    memo->setFocus();
    return memo;
}

QList<QTextBlock> suites(const ZoneMemo& memo)
{
    QList<QTextBlock> liste;
    for (QTextBlock bloc = memo.document()->begin(); bloc.isValid(); bloc = bloc.next())
        if (ZoneMemo::estSuite(bloc))
            liste.append(bloc);
    return liste;
}

// The place in the value of a position in the document: the breaks at cuts
// hold no character of the value.
qsizetype indiceValeur(const ZoneMemo& memo, int position)
{
    qsizetype coupures = 0;
    for (const QTextBlock& bloc : suites(memo))
        coupures += bloc.position() <= position;
    return position - coupures;
}

void placer(ZoneMemo& memo, int position, int fin = -1)
{
    QTextCursor curseur = memo.textCursor();
    curseur.setPosition(position);
    if (fin >= 0)
        curseur.setPosition(fin, QTextCursor::KeepAnchor);
    memo.setTextCursor(curseur);
}

void coller(ZoneMemo& memo, const QString& texte)
{
    QApplication::clipboard()->setText(texte);
    memo.paste();
}

void annulerTout(ZoneMemo& memo)
{
    while (memo.document()->isUndoAvailable())
        memo.undo();
}

void retablirTout(ZoneMemo& memo)
{
    while (memo.document()->isRedoAvailable())
        memo.redo();
}

// The first block long enough to freeze the window, or cut inside a
// character; empty when there is none.
QString fauteDeBlocs(const ZoneMemo& memo)
{
    for (QTextBlock bloc = memo.document()->begin(); bloc.isValid(); bloc = bloc.next()) {
        if (bloc.length() > ZoneMemo::kParagrapheLong + 1)
            return QStringLiteral("bloc %1 : %2 caractères").arg(bloc.blockNumber()).arg(bloc.length());
        const QChar premier = bloc.text().isEmpty() ? QChar() : bloc.text().front();
        if (ZoneMemo::estSuite(bloc) && (premier.isLowSurrogate() || premier.isMark()))
            return QStringLiteral("bloc %1 : coupé dans un caractère").arg(bloc.blockNumber());
    }
    return {};
}

enum Operation {
    EntreeDansUneSuite,
    EntreeAuDebutDUneSuite,
    EntreeALaFinDuBlocAvant,
    MajEntreeAuDebutDUneSuite,
    FrappeAuDebutDUneSuite,
    RetourArriereAuDebutDUneSuite,
    SupprimerALaFinDuBlocAvant,
    CollerDesLignesDansUneSuite,
    CollerDesLignesAvantUneCoupure,
    SupprimerUneSelectionAcrossLaCoupure,
    EntreeSurUneSelectionAcrossLaCoupure,
    ToutSelectionnerEtTaper,
    CouperUneSelectionAcrossLaCoupure,
};

}  // namespace

Q_DECLARE_METATYPE(Operation)

class TestZoneMemo : public QObject {
    Q_OBJECT

private slots:
    void allerRetour_data();
    void allerRetour();
    void valeurNonModifiee_data();
    void valeurNonModifiee();
    void edition_data();
    void edition();
    void copie_data();
    void copie();
    void memoOrdinaire();
    void nouveauTexteCommeSetPlainText_data();
    void nouveauTexteCommeSetPlainText();
    void chargementProgressif();
    void chargementInterrompu_data();
    void chargementInterrompu();
    void texteDUnNoeud_data();
    void texteDUnNoeud();
    void noeudReecritPendantLeChargement_data();
    void noeudReecritPendantLeChargement();
};

void TestZoneMemo::allerRetour_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("coupe");

    QTest::newRow("vide") << QString() << false;
    QTest::newRow("court") << QStringLiteral("deux mots") << false;
    QTest::newRow("lignes, lignes vides") << QStringLiteral("\na\n\nb\n") << false;
    QTest::newRow("espaces insécables") << QStringLiteral("Prix\u00A0: 10\u00A0€, « x\u202F»") << false;
    QTest::newRow("une ligne de mots") << kMots << true;
    QTest::newRow("une ligne sans espace") << kSansEspace << true;
    QTest::newRow("mots liés par des insécables") << repeter(QStringLiteral("mot\u00A0lié\u202F"), 12000) << true;
    QTest::newRow("tabulations") << repeter(QStringLiteral("a\tb\t\t"), 12000) << true;
    QTest::newRow("paires de substitution") << QStringLiteral("a") + repeter(QStringLiteral("😀"), 12000) << true;
    QTest::newRow("marques combinantes") << QStringLiteral("a") + repeter(QStringLiteral("e\u0301"), 12000) << true;
    QTest::newRow("ligne longue entre deux lignes") << QStringLiteral("début\n") + kMots + QStringLiteral("\nfin\n") << true;
    QTest::newRow("deux lignes longues de suite") << kMots + u'\n' + kSansEspace << true;
    QTest::newRow("ligne longue puis lignes vides") << kMots + QStringLiteral("\n\n\n") << true;
    QTest::newRow("lignes vides puis ligne longue") << QStringLiteral("\n\n") + kMots << true;
    QTest::newRow("espaces en fin de ligne longue") << kMots + QStringLiteral("     ") << true;
    QTest::newRow("texte long de lignes courtes")
        << repeter(QStringLiteral("une ligne de texte ordinaire\n"), 150000) << true;
    QTest::newRow("texte long de lignes vides") << QString(120000, u'\n') << true;
    QTest::newRow("texte en plusieurs parts, une ligne longue à cheval")
        << repeter(QStringLiteral("abc\n"), 260000) + kMots + repeter(QStringLiteral("\nx y"), 400000) + u'\n' + kSansEspace
        << true;
    QTest::newRow("texte long, lignes courtes et longues")
        << repeter(QStringLiteral("ligne\n"), 60000) + kMots + repeter(QStringLiteral("\nautre"), 20000) << true;
}

// What is shown, joined again, is the text given; no block is left long
// enough to freeze the window, and no cut falls inside a character.
void TestZoneMemo::allerRetour()
{
    QFETCH(QString, texte);
    QFETCH(bool, coupe);

    const auto memo = memoMontre(texte);
    QCOMPARE(memo->texteDuDocument(), texte);
    QCOMPARE(memo->texte(), texte);
    QCOMPARE(!suites(*memo).isEmpty() || memo->document()->blockCount() < texte.count(u'\n') + 1, coupe);
    QCOMPARE(fauteDeBlocs(*memo), QString());
}

void TestZoneMemo::valeurNonModifiee_data()
{
    QTest::addColumn<QString>("texte");

    QTest::newRow("retour chariot") << QStringLiteral("a\rb");
    QTest::newRow("retour chariot et saut de ligne") << QStringLiteral("a\r\nb");
    QTest::newRow("séparateur de ligne") << QStringLiteral("a\u2028b");
    QTest::newRow("séparateur de paragraphe") << QStringLiteral("a\u2029b");
    QTest::newRow("ligne longue, retours chariot") << kMots + QStringLiteral("\r\n") + kSansEspace + u'\r';
    QTest::newRow("texte long, séparateurs de ligne") << repeter(QStringLiteral("ligne\u2028"), 120000);
}

// The memo shows some line breaks as Qt reads them; as long as the user has
// changed nothing, the value read back is the one given, so nothing is written.
void TestZoneMemo::valeurNonModifiee()
{
    QFETCH(QString, texte);

    const auto memo = memoMontre(texte);
    QCOMPARE(memo->texte(), texte);
    // Once changed, the value is what the memo holds.
    QTest::keyClicks(memo.get(), QStringLiteral("x"));
    QCOMPARE(memo->texte(), memo->texteDuDocument());
    QVERIFY(memo->texte().startsWith(u'x'));
    memo->afficherTexte(texte);
    QCOMPARE(memo->texte(), texte);
}

void TestZoneMemo::edition_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<Operation>("operation");

    const QList<QPair<const char*, QString>> textes{
        {"mots", kMots},
        {"sans espace", kSansEspace},
        {"entre deux lignes", QStringLiteral("début\n") + kMots + QStringLiteral("\nfin")},
    };
    const QList<QPair<const char*, Operation>> operations{
        {"Entrée dans une suite", EntreeDansUneSuite},
        {"Entrée au début d'une suite", EntreeAuDebutDUneSuite},
        {"Entrée à la fin du bloc d'avant", EntreeALaFinDuBlocAvant},
        {"Maj+Entrée au début d'une suite", MajEntreeAuDebutDUneSuite},
        {"frappe au début d'une suite", FrappeAuDebutDUneSuite},
        {"retour arrière au début d'une suite", RetourArriereAuDebutDUneSuite},
        {"Suppr à la fin du bloc d'avant", SupprimerALaFinDuBlocAvant},
        {"coller des lignes dans une suite", CollerDesLignesDansUneSuite},
        {"coller des lignes avant une coupure", CollerDesLignesAvantUneCoupure},
        {"Suppr d'une sélection à travers la coupure", SupprimerUneSelectionAcrossLaCoupure},
        {"Entrée sur une sélection à travers la coupure", EntreeSurUneSelectionAcrossLaCoupure},
        {"tout sélectionner et taper", ToutSelectionnerEtTaper},
        {"couper une sélection à travers la coupure", CouperUneSelectionAcrossLaCoupure},
    };
    for (const auto& [nomTexte, texte] : textes)
        for (const auto& [nomOperation, operation] : operations)
            QTest::addRow("%s, %s", nomTexte, nomOperation) << texte << operation;
}

// Each edit near a cut gives the value the same edit on the text; undo
// brings the text back, redo the edit.
void TestZoneMemo::edition()
{
    QFETCH(QString, texte);
    QFETCH(Operation, operation);

    const auto memo = memoMontre(texte);
    const QList<QTextBlock> coupures = suites(*memo);
    QVERIFY(!coupures.isEmpty());
    const int suite = coupures.front().position();
    const qsizetype coupe = indiceValeur(*memo, suite);
    QString attendu = texte;
    const int blocs = memo->document()->blockCount();
    int blocsAttendus = blocs;

    switch (operation) {
    case EntreeDansUneSuite:
        placer(*memo, suite + 3);
        QTest::keyClick(memo.get(), Qt::Key_Return);
        attendu.insert(coupe + 3, u'\n');
        ++blocsAttendus;
        break;
    case EntreeAuDebutDUneSuite:
    case EntreeALaFinDuBlocAvant:
        placer(*memo, operation == EntreeAuDebutDUneSuite ? suite : suite - 1);
        QTest::keyClick(memo.get(), Qt::Key_Return);
        attendu.insert(coupe, u'\n');
        QCOMPARE(memo->textCursor().position(), suite);
        break;
    case MajEntreeAuDebutDUneSuite:
        placer(*memo, suite);
        QTest::keyClick(memo.get(), Qt::Key_Return, Qt::ShiftModifier);
        attendu.insert(coupe, u'\n');
        break;
    case FrappeAuDebutDUneSuite:
        placer(*memo, suite);
        QTest::keyClicks(memo.get(), QStringLiteral("Z!"));
        attendu.insert(coupe, QStringLiteral("Z!"));
        break;
    case RetourArriereAuDebutDUneSuite:
        placer(*memo, suite);
        QTest::keyClick(memo.get(), Qt::Key_Backspace);
        QTest::keyClick(memo.get(), Qt::Key_Backspace);
        attendu.remove(coupe - 2, 2);
        break;
    case SupprimerALaFinDuBlocAvant:
        placer(*memo, suite - 1);
        QTest::keyClick(memo.get(), Qt::Key_Delete);
        QTest::keyClick(memo.get(), Qt::Key_Delete);
        attendu.remove(coupe, 2);
        break;
    case CollerDesLignesDansUneSuite:
        placer(*memo, suite + 2);
        coller(*memo, QStringLiteral("X\n\nY"));
        attendu.insert(coupe + 2, QStringLiteral("X\n\nY"));
        blocsAttendus += 2;
        break;
    case CollerDesLignesAvantUneCoupure:
        placer(*memo, suite - 1);
        coller(*memo, QStringLiteral("X\nY"));
        attendu.insert(coupe, QStringLiteral("X\nY"));
        ++blocsAttendus;
        break;
    case SupprimerUneSelectionAcrossLaCoupure:
        placer(*memo, suite - 3, suite + 3);
        QTest::keyClick(memo.get(), Qt::Key_Delete);
        attendu.remove(coupe - 2, 5);
        --blocsAttendus;
        break;
    case EntreeSurUneSelectionAcrossLaCoupure:
        placer(*memo, suite - 3, suite + 3);
        QTest::keyClick(memo.get(), Qt::Key_Return);
        attendu.replace(coupe - 2, 5, QStringLiteral("\n"));
        break;
    case ToutSelectionnerEtTaper:
        memo->selectAll();
        QTest::keyClicks(memo.get(), QStringLiteral("neuf"));
        // The block left may carry the format of a continuation: it still
        // starts the text.
        memo->moveCursor(QTextCursor::Start);
        QTest::keyClick(memo.get(), Qt::Key_Return);
        QCOMPARE(memo->texte(), QStringLiteral("\nneuf"));
        QTest::keyClick(memo.get(), Qt::Key_Backspace);
        QTest::keyClick(memo.get(), Qt::Key_Backspace);
        attendu = QStringLiteral("neuf");
        blocsAttendus = 1;
        break;
    case CouperUneSelectionAcrossLaCoupure:
        placer(*memo, suite - 3, suite + 3);
        memo->cut();
        QCOMPARE(QApplication::clipboard()->text(), texte.mid(coupe - 2, 5));
        attendu.remove(coupe - 2, 5);
        --blocsAttendus;
        break;
    }
    QCOMPARE(memo->texte(), attendu);
    QCOMPARE(memo->document()->blockCount(), blocsAttendus);

    annulerTout(*memo);
    QCOMPARE(memo->texte(), texte);
    QCOMPARE(memo->document()->blockCount(), blocs);
    retablirTout(*memo);
    QCOMPARE(memo->texte(), attendu);
}

void TestZoneMemo::copie_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("avant");  // characters before the first cut
    QTest::addColumn<int>("apres");  // characters after it, or -1: all to the end

    QTest::newRow("à travers une coupure") << kMots << 5 << 5;
    QTest::newRow("à travers toutes les coupures") << kMots << 5 << -1;
    QTest::newRow("jusqu'à la coupure") << kSansEspace << 7 << 0;
    QTest::newRow("depuis la coupure") << kSansEspace << 0 << 7;
    QTest::newRow("lignes et coupures") << QStringLiteral("a\n") + kMots + QStringLiteral("\nb\n") << 3000 << -1;
}

// A copy, a cut or a drag across a cut takes the user's text, without the
// break shown at the cut.
void TestZoneMemo::copie()
{
    QFETCH(QString, texte);
    QFETCH(int, avant);
    QFETCH(int, apres);

    const auto memo = memoMontre(texte);
    const QList<QTextBlock> coupures = suites(*memo);
    QVERIFY(!coupures.isEmpty());
    const int suite = coupures.front().position();
    const int debut = std::max(0, suite - 1 - avant);
    const int fin = apres < 0 ? memo->document()->characterCount() - 1 : suite + apres;
    placer(*memo, debut, fin);
    memo->copy();
    const qsizetype de = indiceValeur(*memo, debut);
    QCOMPARE(QApplication::clipboard()->text(), texte.mid(de, indiceValeur(*memo, fin) - de));

    memo->selectAll();
    memo->copy();
    QCOMPARE(QApplication::clipboard()->text(), texte);
    memo->cut();
    QCOMPARE(QApplication::clipboard()->text(), texte);
    QCOMPARE(memo->texte(), QString());
    coller(*memo, texte);
    QCOMPARE(memo->texte(), texte);
}

// A memo without long paragraphs is a plain QPlainTextEdit: one block per
// line, the copy Qt makes, and typing as usual.
void TestZoneMemo::memoOrdinaire()
{
    const QString texte = QStringLiteral("premier\n\ndeuxième paragraphe\u00A0!\n") + QString(ZoneMemo::kParagrapheLong, u'x');
    const auto memo = memoMontre(texte);
    QCOMPARE(memo->document()->blockCount(), 4);
    QVERIFY(suites(*memo).isEmpty());
    QCOMPARE(memo->document()->toRawText(), QString(texte).replace(u'\n', QChar::ParagraphSeparator));

    QPlainTextEdit reference;
    reference.setPlainText(texte);
    reference.selectAll();
    reference.copy();
    const QString copieQt = QApplication::clipboard()->text();
    memo->selectAll();
    memo->copy();
    QCOMPARE(QApplication::clipboard()->text(), copieQt);

    placer(*memo, 7);
    QTest::keyClick(memo.get(), Qt::Key_Delete);
    QTest::keyClick(memo.get(), Qt::Key_Backspace);
    QTest::keyClick(memo.get(), Qt::Key_Return);
    QCOMPARE(memo->texte(), QString(texte).replace(6, 2, QStringLiteral("\n")));
}

void TestZoneMemo::nouveauTexteCommeSetPlainText_data()
{
    QTest::addColumn<QString>("texte");

    QTest::newRow("vide") << QString();
    QTest::newRow("une ligne") << QStringLiteral("Quelques mots sur la personne numéro 12.");
    QTest::newRow("paragraphes") << repeter(QStringLiteral("une ligne de texte\n\n"), 400);
}

// A new record's text leaves the memo as setPlainText leaves a plain text
// box, whatever the user did in the one before: cursor at the start, nothing
// selected, nothing to undo, scrolled to the top, not modified.
void TestZoneMemo::nouveauTexteCommeSetPlainText()
{
    QFETCH(QString, texte);
    const QString avant = repeter(QStringLiteral("avant\n"), 300);
    const auto memo = memoMontre(avant);
    QPlainTextEdit reference;
    reference.resize(memo->size());
    reference.show();
    reference.setPlainText(avant);
    for (QPlainTextEdit* zone : {static_cast<QPlainTextEdit*>(memo.get()), &reference}) {
        QTextCursor curseur = zone->textCursor();
        curseur.setPosition(900);
        curseur.insertText(QStringLiteral("saisie"));
        curseur.setPosition(950, QTextCursor::KeepAnchor);
        zone->setTextCursor(curseur);
        zone->verticalScrollBar()->setValue(100);
        QVERIFY(zone->verticalScrollBar()->value() > 0);
    }

    memo->afficherTexte(texte);
    reference.setPlainText(texte);
    QCOMPARE(memo->texte(), texte);
    QVERIFY(!memo->modifie());
    QCOMPARE(memo->document()->toRawText(), reference.document()->toRawText());
    QCOMPARE(memo->textCursor().position(), reference.textCursor().position());
    QCOMPARE(memo->textCursor().anchor(), reference.textCursor().anchor());
    QCOMPARE(memo->document()->isUndoAvailable(), reference.document()->isUndoAvailable());
    QCOMPARE(memo->document()->isRedoAvailable(), reference.document()->isRedoAvailable());
    QCOMPARE(memo->document()->isModified(), reference.document()->isModified());
    QCOMPARE(memo->verticalScrollBar()->value(), reference.verticalScrollBar()->value());
    QCOMPARE(memo->grab().toImage(), reference.grab().toImage());

    // Typing goes where it goes in a plain text box, and can be undone.
    QTest::keyClicks(memo.get(), QStringLiteral("ab"));
    QTest::keyClicks(&reference, QStringLiteral("ab"));
    QCOMPARE(memo->texte(), reference.toPlainText());
    QVERIFY(memo->modifie());
    annulerTout(*memo);
    QCOMPARE(memo->texte(), texte);
}

const QString kTresLong = repeter(QStringLiteral("ligne de texte\n"), 2000000);

// A long text shows its first part at once, the rest from the event loop;
// meanwhile the value is the whole text.
void TestZoneMemo::chargementProgressif()
{
    const auto memo = memoMontre(kTresLong);
    QVERIFY(memo->document()->characterCount() < kTresLong.size() / 2);
    QCOMPARE(memo->texte(), kTresLong);
    QTRY_VERIFY(memo->document()->characterCount() > kTresLong.size());
    QVERIFY(!memo->modifie());
    QCOMPARE(memo->texteDuDocument(), kTresLong);
}

enum Interruption { AutreTexte, TexteMisParQt, Frappe, ToutCopier, MenuToutSelectionner, MenuSupprimer };
Q_DECLARE_METATYPE(Interruption)

void TestZoneMemo::chargementInterrompu_data()
{
    QTest::addColumn<Interruption>("interruption");
    QTest::addColumn<QString>("attendu");

    QTest::newRow("un autre texte") << AutreTexte << QStringLiteral("court");
    QTest::newRow("un texte mis par setPlainText") << TexteMisParQt << QStringLiteral("mis");
    QTest::newRow("une frappe") << Frappe << QStringLiteral("Z") + kTresLong;
    QTest::newRow("Ctrl+A, copier") << ToutCopier << kTresLong;
    QTest::newRow("tout sélectionner du menu, supprimer") << MenuToutSelectionner << QString();
    QTest::newRow("supprimer du menu") << MenuSupprimer << kTresLong.mid(15);
}

// What comes before the end of the loading acts on the whole text, or ends
// the loading when it replaces the text.
void TestZoneMemo::chargementInterrompu()
{
    QFETCH(Interruption, interruption);
    QFETCH(QString, attendu);

    const auto memo = memoMontre(kTresLong);
    switch (interruption) {
    case AutreTexte:
        memo->afficherTexte(QStringLiteral("court"));
        break;
    case TexteMisParQt:
        memo->setPlainText(QStringLiteral("mis"));
        break;
    case Frappe:
        QTest::keyClicks(memo.get(), QStringLiteral("Z"));
        break;
    case ToutCopier:
        QTest::keyClick(memo.get(), Qt::Key_A, Qt::ControlModifier);
        memo->copy();
        QCOMPARE(QApplication::clipboard()->text(), kTresLong);
        break;
    case MenuToutSelectionner:
    case MenuSupprimer: {
        // The first line selected with the mouse, then the menu's command.
        if (interruption == MenuSupprimer)
            placer(*memo, 0, 15);
        QContextMenuEvent clic(QContextMenuEvent::Mouse, QPoint(5, 5), memo->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(memo->viewport(), &clic);
        QVERIFY(QApplication::activePopupWidget());
        QWidget* menu = QApplication::activePopupWidget();
        const QString commande = interruption == MenuSupprimer ? QStringLiteral("edit-delete") : QStringLiteral("select-all");
        for (QAction* action : menu->actions())
            if (action->objectName() == commande)
                action->trigger();
        menu->close();
        QVERIFY(memo->textCursor().hasSelection() == (interruption == MenuToutSelectionner));
        if (interruption == MenuToutSelectionner)
            QTest::keyClick(memo.get(), Qt::Key_Delete);
        break;
    }
    }
    QTest::qWait(50);
    QCOMPARE(memo->texte(), attendu);
    QCOMPARE(memo->texteDuDocument(), attendu);
    if (interruption == Frappe) {
        annulerTout(*memo);
        QCOMPARE(memo->texte(), kTresLong);
    }
}

// What the document shows of a text, read back: Qt takes these for breaks.
QString lignesDe(QString texte)
{
    return texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(u'\r', u'\n')
        .replace(QChar::LineSeparator, u'\n')
        .replace(QChar::ParagraphSeparator, u'\n');
}

void TestZoneMemo::texteDUnNoeud_data()
{
    QTest::addColumn<QString>("texte");

    // The memo reads the node's UTF-8 in slices of 64 KiB: after an "a",
    // characters of two, three and four bytes straddle the slices' ends.
    QTest::newRow("é, une ligne") << QStringLiteral("a") + repeter(QStringLiteral("é"), 600000);
    QTest::newRow("漢字, mots") << QStringLiteral("a") + repeter(QStringLiteral("漢字 "), 600000);
    QTest::newRow("émoji, une ligne") << QStringLiteral("a") + repeter(QStringLiteral("😀"), 600000);
    QTest::newRow("lignes mêlées") << repeter(QStringLiteral("ligne é 漢 😀\n"), 600000);
    // Four bytes a motif: slices start on U+FEFF, which a decoder would take
    // for a byte-order mark.
    QTest::newRow("U+FEFF au début des tranches") << repeter(QStringLiteral("\uFEFFa"), 600000);
    QTest::newRow("retour chariot et saut de ligne à cheval") << QStringLiteral("a") + repeter(QStringLiteral("\r\n"), 600000);
    QTest::newRow("séparateurs de ligne et de paragraphe")
        << repeter(QStringLiteral("x\u2028y\u2029z\r"), 600000);
}

// A node's text is shown a part at a time from its UTF-8: the value stays
// the whole text, character for character, and what is shown joins back to it.
void TestZoneMemo::texteDUnNoeud()
{
    QFETCH(QString, texte);

    const dom::DocumentPtr doc = dom::chargerTexte("<r><t/></r>");
    const dom::Node t = doc->selectSingleNode(QStringLiteral("/r/t"));
    t.setText(texte);
    QVERIFY(t.aPourTexte(texte));

    const auto memo = memoMontre(QString());
    memo->afficherTexteDe(t);
    QVERIFY(memo->enChargement());
    QVERIFY(memo->document()->characterCount() < texte.size());
    QCOMPARE(memo->texte(), texte);
    QTRY_VERIFY(!memo->enChargement());
    QVERIFY(!memo->modifie());
    QCOMPARE(memo->texte(), texte);
    QCOMPARE(memo->texteDuDocument(), lignesDe(texte));
    QCOMPARE(fauteDeBlocs(*memo), QString());

    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo.get(), QStringLiteral("!"));
    QCOMPARE(memo->texte(), lignesDe(texte) + u'!');
}

void TestZoneMemo::noeudReecritPendantLeChargement_data()
{
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<QString>("reecrit");

    QTest::newRow("l'élément") << "/r/t" << "/r/t";
    QTest::newRow("son nœud texte") << "/r/t" << "/r/t/text()";
    QTest::newRow("un attribut") << "/r/@a" << "/r/@a";
}

// The node's text, read in place, is given a new one (another field, a
// link) before the memo has read it all: the memo goes on with the text it
// was shown.
void TestZoneMemo::noeudReecritPendantLeChargement()
{
    QFETCH(QString, chemin);
    QFETCH(QString, reecrit);

    const dom::DocumentPtr doc = dom::chargerTexte("<r a=\"\"><t/></r>");
    const dom::Node noeud = doc->selectSingleNode(chemin);
    noeud.setText(kTresLong);
    const auto memo = memoMontre(QString());
    memo->afficherTexteDe(noeud);
    QVERIFY(memo->enChargement());

    doc->selectSingleNode(reecrit).setText(QStringLiteral("autre"));
    QCOMPARE(noeud.text(), QStringLiteral("autre"));
    QTRY_VERIFY(!memo->enChargement());
    QCOMPARE(memo->texte(), kTresLong);
    QCOMPARE(memo->texteDuDocument(), kTresLong);
}

QTEST_MAIN(TestZoneMemo)
#include "tst_zonememo.moc"
