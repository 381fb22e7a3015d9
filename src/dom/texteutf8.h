#pragma once
// The text of a node as UTF-8, read where libxml2 keeps it instead of being
// converted whole: a memo of megabytes shows its first lines after reading
// only those. The bytes stay what they were when read: before the node that
// holds them is given another text, or the document goes away, they are
// copied.

#include <QByteArrayView>
#include <QString>

#include <memory>

struct _xmlNode;

namespace dom {

class Document;
class Node;

// UTF-8 to UTF-16, a leading U+FEFF kept: it is a character of the text
// (QString::fromUtf8 takes it for a byte-order mark and drops it).
QString versTexte(QByteArrayView utf8);

class TexteUtf8 {
public:
    // The node's text() as UTF-8; empty for a null node.
    explicit TexteUtf8(const Node& noeud);
    ~TexteUtf8();
    TexteUtf8(const TexteUtf8&) = delete;
    TexteUtf8& operator=(const TexteUtf8&) = delete;

    // Up to `taille` bytes from `debut`, fewer at the end of the text.
    // `debut` is at most the length of the text: the bytes are only known
    // to end where a slice comes back short.
    QByteArrayView tranche(qsizetype debut, qsizetype taille) const;
    // The whole text, converted.
    QString texte() const;
    // Whether the bytes are read in place, not copied (for the tests).
    bool enPlace() const { return porteur_ != nullptr; }

private:
    friend class Document;
    // The node whose content is read in place, null once copied.
    _xmlNode* porteur() const { return porteur_; }
    // Takes a copy of the bytes; false, and nothing changed, when memory
    // is short.
    bool copier() noexcept;
    // What is left once the document is gone and no copy could be made:
    // nothing, rather than bytes freed.
    void perdre() noexcept;

    struct LibererXml {
        void operator()(unsigned char* octets) const;
    };
    const char* octets_ = "";
    std::unique_ptr<unsigned char, LibererXml> copie_;
    _xmlNode* porteur_ = nullptr;
    Document* document_ = nullptr;
};

}  // namespace dom
