#pragma once
// Small helpers shared by the DOM tests.

#include "dom/chargement.h"
#include "dom/document.h"
#include "support/banc.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

#include <optional>

namespace aides {

inline QString fixtures()
{
    const QString dossier = qEnvironmentVariable("OMBEL_FIXTURES");
    return dossier.isEmpty() ? QStringLiteral(OMBEL_FIXTURES_DIR) : dossier;
}

// A file of tests/fixtures/dom.
inline QString fixture(const QString& nom) { return fixtures() + QStringLiteral("/dom/") + nom; }

inline QByteArray lire(const QString& fichier)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline bool ecrire(const QString& fichier, const QByteArray& contenu)
{
    QFile f(fichier);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(contenu) == contenu.size();
}

// A short, readable description of a node: "r" (or "r#2" when it has an id),
// "@id=2", "#text=abc", "#document"...
inline QString decrire(const dom::Node& n)
{
    if (n.isNull())
        return QStringLiteral("(null)");
    if (n.isAttribute() || n.isText())
        return (n.isAttribute() ? QStringLiteral("@") : QString()) + n.nodeName() + u'=' + n.text();
    if (n.isElement()) {
        const dom::Node id = n.getNamedItem(QStringLiteral("id"));
        return id ? n.nodeName() + u'#' + id.text() : n.nodeName();
    }
    return n.nodeName();
}

inline QStringList decrire(const dom::NodeList& noeuds)
{
    QStringList descriptions;
    for (const dom::Node& n : noeuds)
        descriptions << decrire(n);
    return descriptions;
}

// Runs `action` and returns the message of the exception E it raises, or
// nothing when it raises none. Any other exception goes through.
template <class E, class F>
std::optional<QString> messageDe(F&& action)
{
    try {
        action();
    } catch (const E& e) {
        return e.message();
    }
    return std::nullopt;
}

using ombel::test::DossierCourant;

}  // namespace aides
