/*
 * Maps numeric error codes from libxml2 parsing, libxml2 XPath and errno to French reasons, each
 * kept in a constant table of code and text pairs that chercher scans in order. Parse reasons are
 * templates whose %1 to %4 markers remplir fills from a DetailsErreur, while XPath and system
 * reasons are plain text. When a code has no entry, the parse and XPath functions return the
 * English text their caller passed in, and raisonSysteme builds a generic line from the number and
 * strerror. No state is shared: every call only reads the tables.
 */
#include "dom/raisons.h"

#include <libxml/xmlerror.h>

#include <cerrno>
#include <cstring>

namespace dom {

namespace {

// One table entry: a code and the UTF-8 text shown for it. A table is scanned from its start, so
// when a code appears twice, only the first text is ever returned.
struct Raison {
    // Compared with == against a libxml2 error code or an errno value, depending on the table that
    // holds the entry.
    int code;
    const char* texte;  // %1, %2, %3: the names libxml2 gives; %4: its number
};

// The errors people meet most: malformed text, undeclared names, documents
// that do not follow their DTD, files that cannot be read.
constexpr Raison kRaisonsAnalyse[] = {
    {XML_ERR_NO_MEMORY, "mémoire insuffisante"},
    {XML_ERR_DOCUMENT_START, "le texte ne commence pas comme un document XML"},
    {XML_ERR_DOCUMENT_EMPTY, "le document est vide"},
    {XML_ERR_DOCUMENT_END, "du contenu suit la fin de l'élément racine"},
    {XML_ERR_INVALID_HEX_CHARREF, "référence de caractère hexadécimale incorrecte"},
    {XML_ERR_INVALID_DEC_CHARREF, "référence de caractère décimale incorrecte"},
    {XML_ERR_INVALID_CHAR, "caractère interdit dans un document XML"},
    {XML_ERR_ENTITYREF_SEMICOL_MISSING, "« ; » manque à la fin de la référence d'entité « %1 »"},
    {XML_ERR_UNDECLARED_ENTITY, "l'entité « %1 » n'est pas déclarée"},
    {XML_ERR_UNKNOWN_ENCODING, "encodage inconnu"},
    {XML_ERR_UNSUPPORTED_ENCODING, "encodage « %1 » non pris en charge"},
    {XML_ERR_LT_IN_ATTRIBUTE, "« < » dans la valeur d'un attribut"},
    {XML_ERR_ATTRIBUTE_NOT_STARTED, "la valeur d'un attribut doit être entre guillemets"},
    {XML_ERR_ATTRIBUTE_NOT_FINISHED, "la valeur d'un attribut n'est pas terminée"},
    {XML_ERR_ATTRIBUTE_WITHOUT_VALUE, "l'attribut « %1 » n'a pas de valeur"},
    {XML_ERR_ATTRIBUTE_REDEFINED, "l'attribut « %1 » est répété dans le même élément"},
    {XML_ERR_COMMENT_NOT_FINISHED, "commentaire non terminé"},
    {XML_ERR_PI_NOT_FINISHED, "instruction de traitement non terminée"},
    {XML_ERR_XMLDECL_NOT_FINISHED, "déclaration XML non terminée"},
    {XML_ERR_DOCTYPE_NOT_FINISHED, "déclaration de type de document non terminée"},
    {XML_ERR_CDATA_NOT_FINISHED, "section CDATA non terminée"},
    {XML_ERR_RESERVED_XML_NAME, "la déclaration XML n'est pas au tout début du document"},
    {XML_ERR_SPACE_REQUIRED, "une espace est attendue"},
    {XML_ERR_NAME_REQUIRED, "un nom est attendu"},
    {XML_ERR_GT_REQUIRED, "« > » est attendu"},
    {XML_ERR_LTSLASH_REQUIRED, "« </ » est attendu"},
    {XML_ERR_EQUAL_REQUIRED, "« = » est attendu après le nom d'un attribut"},
    {XML_ERR_TAG_NAME_MISMATCH, "la balise de fin « %2 » ne ferme pas l'élément « %1 » ouvert ligne %4"},
    {XML_ERR_TAG_NOT_FINISHED, "les données s'arrêtent avant la fin de l'élément « %1 » ouvert ligne %4"},
    {XML_ERR_HYPHEN_IN_COMMENT, "« -- » est interdit dans un commentaire"},
    {XML_ERR_INVALID_ENCODING, "le texte ne suit pas l'encodage annoncé"},
    {XML_ERR_EXTRA_CONTENT, "du contenu suit la fin de l'élément racine"},
    {XML_ERR_ENTITY_LOOP, "une entité se contient elle-même"},
    {XML_ERR_VERSION_MISSING, "la déclaration XML n'indique pas de version"},
    {XML_NS_ERR_UNDEFINED_NAMESPACE, "le préfixe d'espace de noms « %1 » de « %2 » n'est pas déclaré"},
    {XML_DTD_CONTENT_MODEL, "le contenu de l'élément « %1 » ne suit pas la DTD (attendu : %2)"},
    {XML_DTD_ID_REDEFINED, "l'identifiant « %1 » est déjà utilisé"},
    {XML_DTD_MISSING_ATTRIBUTE, "l'élément « %1 » n'a pas l'attribut obligatoire « %2 »"},
    {XML_DTD_NOT_EMPTY, "l'élément « %1 » est déclaré vide mais a un contenu"},
    {XML_DTD_ROOT_NAME, "l'élément racine « %1 » n'est pas celui que déclare la DTD (« %2 »)"},
    {XML_DTD_UNKNOWN_ATTRIBUTE, "l'attribut « %1 » de l'élément « %2 » n'est pas déclaré dans la DTD"},
    {XML_DTD_UNKNOWN_ELEM, "l'élément « %1 » n'est pas déclaré dans la DTD"},
    {XML_DTD_UNKNOWN_ID, "l'attribut « %1 » désigne un identifiant inconnu, « %2 »"},
    {XML_IO_NETWORK_ATTEMPT, "le réseau n'est jamais utilisé : « %1 » n'a pas été chargé"},
    {XML_IO_LOAD_ERROR, "le fichier « %1 » n'a pas pu être chargé"},
};

// Plain texts with no markers: raisonXPath returns them as they stand and never passes them
// through remplir.
constexpr Raison kRaisonsXPath[] = {
    {XML_XPATH_NUMBER_ERROR, "nombre incorrect"},
    {XML_XPATH_UNFINISHED_LITERAL_ERROR, "texte entre guillemets non terminé"},
    {XML_XPATH_START_LITERAL_ERROR, "texte entre guillemets attendu"},
    {XML_XPATH_VARIABLE_REF_ERROR, "référence de variable incorrecte"},
    {XML_XPATH_UNDEF_VARIABLE_ERROR, "variable non définie"},
    {XML_XPATH_INVALID_PREDICATE_ERROR, "condition entre crochets incorrecte"},
    {XML_XPATH_EXPR_ERROR, "expression incorrecte"},
    {XML_XPATH_UNCLOSED_ERROR, "crochet ou parenthèse non fermé"},
    {XML_XPATH_UNKNOWN_FUNC_ERROR, "fonction inconnue"},
    {XML_XPATH_INVALID_OPERAND, "opérande incorrect"},
    {XML_XPATH_INVALID_TYPE, "type de valeur incorrect"},
    {XML_XPATH_INVALID_ARITY, "nombre d'arguments incorrect"},
    {XML_XPATH_INVALID_CTXT_SIZE, "taille de contexte incorrecte"},
    {XML_XPATH_INVALID_CTXT_POSITION, "position de contexte incorrecte"},
    {XML_XPATH_MEMORY_ERROR, "mémoire insuffisante"},
    {XML_XPATH_UNDEF_PREFIX_ERROR, "préfixe d'espace de noms non déclaré"},
    {XML_XPATH_ENCODING_ERROR, "encodage incorrect"},
    {XML_XPATH_INVALID_CHAR_ERROR, "caractère incorrect"},
};

// Keyed by errno values rather than libxml2 codes. EMFILE and ENFILE give the same words.
constexpr Raison kRaisonsSysteme[] = {
    {ENOSPC, "il n'y a plus de place sur le disque"},
    {EDQUOT, "le quota d'espace disque est atteint"},
    {EACCES, "accès refusé"},
    {EPERM, "opération non permise"},
    {EROFS, "le système de fichiers est en lecture seule"},
    {EIO, "erreur d'entrée-sortie sur le disque"},
    {ENOENT, "le dossier n'existe pas"},
    {ENOTDIR, "un élément du chemin n'est pas un dossier"},
    {EISDIR, "c'est un dossier"},
    {ENAMETOOLONG, "le nom du fichier est trop long"},
    {EFBIG, "le fichier est trop volumineux"},
    {EMFILE, "trop de fichiers ouverts"},
    {ENFILE, "trop de fichiers ouverts"},
};

// The template takes N from the array type, so each table needs no separate count. The scan is
// linear: a table of N entries costs at most N comparisons, which stays small for these tables.
template <size_t N>
const char* chercher(const Raison (&table)[N], int code)
{
    // Returns on the first match, so the order of entries decides which text wins.
    for (const Raison& r : table)
        if (r.code == code)
            return r.texte;
    // Null tells every caller that there is no French reason, and each then falls back in its own
    // way.
    return nullptr;
}

// Builds the final reason from a parse template and the names libxml2 reported with the error.
QString remplir(const char* modele, const DetailsErreur& d)
{
    // The templates hold accented letters and French quotation marks encoded in UTF-8, so they
    // must be decoded as UTF-8, not Latin-1.
    QString texte = QString::fromUtf8(modele);
    // A marker missing from the template leaves the text unchanged, so a template may use any
    // subset of %1, %2 and %3. An empty detail leaves the quotation marks around nothing.
    texte.replace(QLatin1String("%1"), d.str1).replace(QLatin1String("%2"), d.str2).replace(QLatin1String("%3"), d.str3);
    // For example, with int1 = 12, the tag mismatch template ends in "ouvert ligne 12". With a
    // default DetailsErreur, int1 is 0 and the text reads "ligne 0".
    return texte.replace(QLatin1String("%4"), QString::number(d.int1));
}

}  // namespace

// Unlike the other two lookups, this one never falls back to a caller's text: it always produces
// French words, whatever the errno.
QString raisonSysteme(int erreur)
{
    if (const char* texte = chercher(kRaisonsSysteme, erreur))
        return QString::fromUtf8(texte);
    // For a code absent from the table, the result is "erreur système", then the number, then the
    // C library's own description in parentheses, decoded from the local 8-bit encoding that
    // strerror uses.
    return QStringLiteral("erreur système %1 (%2)").arg(erreur).arg(QString::fromLocal8Bit(std::strerror(erreur)));
}

// The default details are empty, so a caller that passes none gets empty names and a line of 0
// wherever the template has markers.
QString raisonAnalyse(int code, const QString& anglais, const DetailsErreur& details)
{
    const char* modele = chercher(kRaisonsAnalyse, code);
    // Without a French template, the English text is returned untouched, and the details are not
    // used.
    return modele ? remplir(modele, details) : anglais;
}

QString raisonXPath(int code, const QString& anglais)
{
    // No details are taken here, because no XPath text has markers to fill.
    const char* texte = chercher(kRaisonsXPath, code);
    return texte ? QString::fromUtf8(texte) : anglais;
}

}  // namespace dom
