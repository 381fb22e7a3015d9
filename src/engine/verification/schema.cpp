#include "engine/verification/schema.h"

#include "dom/relaxng.h"

#include <QFile>
#include <libxml/relaxng.h>

namespace ombel::verification {

namespace {

// libxml2's texts are English; the codes and names it gives with them are
// enough to say the same in French.
QString EnFrancais(const dom::RefusSchema& refus)
{
    const QString& a = refus.nom1;
    const QString& b = refus.nom2;
    switch (refus.code) {
    case XML_RELAXNG_ERR_TYPE:
        return QStringLiteral("la valeur \"%1\" n'est pas du type %2 attendu ici (nombre entier)").arg(b, a);
    case XML_RELAXNG_ERR_ELEMNAME:
        return QStringLiteral("l'élément %1 est attendu ici, pas %2").arg(a, b);
    case XML_RELAXNG_ERR_NOELEM:
        return QStringLiteral("il manque un élément %1").arg(a);
    case XML_RELAXNG_ERR_NOTELEM:
        return QStringLiteral("un élément est attendu ici, pas du texte");
    case XML_RELAXNG_ERR_ATTRVALID:
        return QStringLiteral("les attributs de l'élément %1 ne sont pas ceux qu'il doit avoir").arg(a);
    case XML_RELAXNG_ERR_CONTENTVALID:
        return QStringLiteral("le contenu de l'élément %1 n'est pas celui qu'il doit avoir").arg(a);
    case XML_RELAXNG_ERR_EXTRACONTENT:
        return QStringLiteral("l'élément %1 ne peut pas contenir %2 à cet endroit").arg(a, b);
    case XML_RELAXNG_ERR_INVALIDATTR:
        return QStringLiteral("l'attribut %1 n'est pas un attribut de %2").arg(a, b);
    case XML_RELAXNG_ERR_ELEMWRONG:
        return QStringLiteral("l'élément %1 n'a pas sa place ici").arg(a);
    case XML_RELAXNG_ERR_TEXTWRONG:
        return QStringLiteral("l'élément %1 ne peut pas contenir de texte").arg(a);
    case XML_RELAXNG_ERR_ELEMNOTEMPTY:
        return QStringLiteral("l'élément %1 doit être vide").arg(a);
    default:
        return QStringLiteral("le schéma refuse cet endroit (%1)").arg(refus.texte);
    }
}

}  // namespace

QByteArray SchemaInterface()
{
    QFile fichier(QStringLiteral(":/schema/ombel-ui.rng"));
    if (!fichier.open(QIODevice::ReadOnly))
        throw Erreur(QStringLiteral("Le schéma des descriptions d'interface manque au programme"));
    return fichier.readAll();
}

void VerifierSchema(const dom::Document& interface, Signaleur& signaleur)
{
    for (const dom::RefusSchema& refus : dom::validerRelaxNG(interface, SchemaInterface())) {
        // The program shows text in a PANEL as empty rows, each of which our
        // own checks point at, where the schema can only name the PANEL.
        if (refus.code == XML_RELAXNG_ERR_TEXTWRONG && refus.nom1 == QLatin1String("PANEL"))
            continue;
        signaleur.erreurLigne(refus.ligne, QStringLiteral("schéma : %1").arg(EnFrancais(refus)), true);
    }
}

}  // namespace ombel::verification
