/*
 * Checks a name against libxml2's XML name rule, rejecting the empty string.
 */
#include "dom/noms.h"

#include <libxml/tree.h>

namespace dom {

bool estNomXml(const QString& nom)
{
    const QByteArray utf8 = nom.toUtf8();
    return !nom.isEmpty() && xmlValidateName(reinterpret_cast<const xmlChar*>(utf8.constData()), 0) == 0;
}

}  // namespace dom
