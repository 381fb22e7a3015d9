/*
 * TexteUtf8 points octets_ straight at the libxml2 content of the node that carries the text and
 * registers with its Document. The document calls copier before that content changes, or perdre
 * when no copy can be made. Without such a node or document, the object instead owns a copy made
 * by xmlNodeGetContent. The destructor unregisters only while the object is still registered.
 */
#include "dom/texteutf8.h"

#include "dom/document.h"
#include "dom/node.h"

#include <libxml/tree.h>

#include <QStringDecoder>

#include <cstring>

namespace dom {

QString versTexte(QByteArrayView utf8)
{
    // The decoder costs twice as much on the short texts that most are.
    if (!utf8.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(utf8);
    QStringDecoder decodeur(QStringDecoder::Utf8,
                            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decodeur.decode(utf8);
}

TexteUtf8::TexteUtf8(const Node& noeud)
{
    if (!noeud)
        return;
    xmlNode* porteur = noeud.porteurDuTexte();
    document_ = Document::de(noeud.raw());
    // Reading in place needs all three: a carrier node, content on it, and a document that can
    // warn before the content goes away.
    if (porteur && porteur->content && document_) {
        porteur_ = porteur;
        octets_ = reinterpret_cast<const char*>(porteur->content);
        document_->inscrire(this);
        return;
    }
    document_ = nullptr;
    copie_.reset(xmlNodeGetContent(noeud.raw()));
    if (copie_)
        octets_ = reinterpret_cast<const char*>(copie_.get());
}

TexteUtf8::~TexteUtf8()
{
    if (document_)
        document_->desinscrire(this);
}

void TexteUtf8::LibererXml::operator()(unsigned char* octets) const { xmlFree(octets); }

QByteArrayView TexteUtf8::tranche(qsizetype debut, qsizetype taille) const
{
    const char* depuis = octets_ + debut;
    // strnlen stops at the terminating NUL. For example, with a 10-byte text, debut 8 and taille 5
    // give 2 bytes.
    return QByteArrayView(depuis, qsizetype(strnlen(depuis, size_t(taille))));
}

QString TexteUtf8::texte() const { return versTexte(QByteArrayView(octets_, qsizetype(std::strlen(octets_)))); }

// Called by the document, which forgets this reader when it succeeds.
bool TexteUtf8::copier() noexcept
{
    if (!porteur_)
        return true;
    copie_.reset(xmlStrdup(porteur_->content));
    if (!copie_)
        return false;
    octets_ = reinterpret_cast<const char*>(copie_.get());
    porteur_ = nullptr;
    // Cleared because the document has already forgotten this reader, so the destructor must not
    // unregister it a second time.
    document_ = nullptr;
    return true;
}

void TexteUtf8::perdre() noexcept
{
    // A static empty literal, so tranche and texte still read a valid, empty string after the
    // bytes are gone.
    octets_ = "";
    porteur_ = nullptr;
    document_ = nullptr;
}

}  // namespace dom
