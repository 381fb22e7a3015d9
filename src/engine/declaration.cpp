/*
 * Finds the processing instruction named "ombel" through which a data document names its UI
 * description, and returns it with its trimmed text. When it is missing, empty or is an element,
 * the program's own errors are raised, each naming the data document.
 */
#include "engine/declaration.h"

#include "core/erreurs.h"

namespace ombel {

namespace {

[[noreturn]] void AucuneDescription(const QString& fichier)
{
    throw Erreur(QStringLiteral("Ancune description d'interface utilisateur n'est associée au document XML "
                                "\"%1\"\r\rLe document doit avoir une déclaration de la forme "
                                "<?ombel fichierui.xml?>")
                     .arg(fichier));
}

}  // namespace

// libxml2 keeps no node for the XML declaration, so with one present only
// the first node is a candidate.
Declaration LireDeclaration(const dom::Document& donnees, const QString& fichierDonnees)
{
    const dom::Node premier = donnees.node().firstChild();
    dom::Node declaration;
    // The first node is always a candidate. The second is tried only when the document reports no
    // XML declaration, so that one other node may come before the instruction.
    if (premier.nodeName() == QLatin1String("ombel"))
        declaration = premier;
    else if (!donnees.aDeclarationXml() && premier.nextSibling().nodeName() == QLatin1String("ombel"))
        declaration = premier.nextSibling();
    if (!declaration)
        AucuneDescription(fichierDonnees);
    // A match on the name alone would also accept an element called "ombel", so the node kind is
    // checked on its own.
    if (declaration.isElement())
        throw Erreur(QStringLiteral("Le document XML \"%1\" contient un élément \"ombel\" là où une déclaration "
                                    "<?ombel fichierui.xml?> est attendue")
                         .arg(fichierDonnees));
    // Surrounding whitespace is dropped, so text made only of spaces counts as empty.
    const QString nom = declaration.text().trimmed();
    if (nom.isEmpty())
        AucuneDescription(fichierDonnees);
    return {declaration, nom};
}

}  // namespace ombel
