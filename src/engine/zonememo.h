#pragma once
// The memo's text box. Qt lays out a paragraph as a whole, which takes
// seconds on a paragraph of megabytes; such a paragraph is shown as several
// blocks cut at word boundaries, the blocks after a cut marked as its
// continuation. Reading the text back joins them again, so the value is the
// user's text, character for character. A text without long paragraphs is
// shown exactly as a plain QPlainTextEdit shows it.

#include <QPlainTextEdit>
#include <QTimer>

#include <memory>
#include <vector>

class QTextBlock;
class QTextDocument;

namespace dom {
class Node;
class TexteUtf8;
}  // namespace dom

namespace ombel {

class Preparation;

class ZoneMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    // Beyond this many characters a paragraph is cut ...
    static constexpr qsizetype kParagrapheLong = 4000;
    // ... into pieces of about this many.
    static constexpr qsizetype kMorceau = 2000;
    // A text this long has its short lines gathered into blocks of about
    // kMorceau characters (as line separators inside a block): Qt spends
    // microseconds on every block it is given.
    static constexpr qsizetype kTexteLong = 100000;
    // A text longer than this is given to the document in parts of this
    // many characters, the first at once, the others from the event loop.
    static constexpr qsizetype kPartie = 256 * 1024;

    explicit ZoneMemo(QWidget* parent = nullptr);
    ~ZoneMemo() override;

    void afficherTexte(const QString& texte);
    // The node's text, read from the node as the parts are given to the
    // document: a text of megabytes is not converted whole to be shown.
    void afficherTexteDe(const dom::Node& noeud);
    // The user's text, line breaks as "\n"; the text shown, exactly, while
    // nothing has been changed.
    QString texte() const;
    // What the document holds, blocks joined again, whatever it was given.
    QString texteDuDocument() const;
    // Whether the text has been changed since afficherTexte.
    bool modifie() const;
    // Whether parts of the text are still to be given to the document.
    bool enChargement() const { return FPreparation != nullptr; }

    static bool estSuite(const QTextBlock& bloc);

protected:
    void keyPressEvent(QKeyEvent* evenement) override;
    void inputMethodEvent(QInputMethodEvent* evenement) override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
    void contextMenuEvent(QContextMenuEvent* evenement) override;

private:
    bool effacerAutourDUneCoupure(QKeyEvent* evenement);
    bool couperAUneCoupure(QKeyEvent* evenement);
    template <class Action>
    void suivreAjouts(Action action);
    void noterChangement(int position, int retires, int ajoutes);
    QString texteEntre(int debut, int fin) const;
    void remplacerTexte(const QString& texte);
    void marquerSuites(const std::vector<int>& suites);
    void montrer(std::unique_ptr<Preparation> preparation, const QString* entier);
    void chargerPartie();
    // Gives the document what is left of the text: before the user changes
    // it, copies it, or the memo reads it back.
    void terminerChargement() const;

    // The text last shown, given whole or read from a node, and whether the
    // document has changed since.
    QString FTexteAffiche;
    std::shared_ptr<const dom::TexteUtf8> FSource;
    const QTextDocument* FDocumentAffiche = nullptr;
    bool FModifie = false;
    // Whether afficherTexte cut or gathered anything: only then do the blocks
    // differ from the paragraphs.
    bool FDecoupe = false;
    // The span of the document where the action in progress added text.
    bool FSuivi = false;
    // The rest of a long text, still to be given to the document.
    std::unique_ptr<Preparation> FPreparation;
    mutable QTimer FMinuterie;
    bool FChargement = false;
    int FDebutAjout = -1;
    int FFinAjout = -1;
};

// The text a document holds, its line breaks as "\n" and its non-breaking
// spaces kept (toPlainText() would make them plain spaces).
QString TexteBrut(const QTextDocument& document);

}  // namespace ombel
