/*
 * Routes errors and warnings to the user. Each goes to a replaceable sink held in a function-local
 * static, or to a modal Qt message box when that sink is empty. executerProtege wraps an action:
 * Abandon ends it quietly, and any other exception becomes a punctuated message passed to
 * afficherErreur. messageException turns the exception in flight into text, and journaliser writes
 * a one-line copy to stderr.
 */
#include "core/rapport.h"

#include <QApplication>
#include <QMessageBox>
#include <QRegularExpression>

#include <cstdio>

namespace ombel {

namespace {
AfficheurErreur& afficheurCourant()
{
    static AfficheurErreur afficheur;
    return afficheur;
}

AfficheurErreur& afficheurAvertissementCourant()
{
    static AfficheurErreur afficheur;
    return afficheur;
}

void afficherBoite(QMessageBox::Icon icone, const QString& texte)
{
    // Messages separate their paragraphs with carriage returns.
    QString affiche = texte;
    // "\r\n" is replaced first, then any lone "\r", so a CRLF pair gives one line break, not two.
    affiche.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    QMessageBox box(icone, kTitreApplication, affiche, QMessageBox::Ok, QApplication::activeWindow());
    // Plain text, so a message is shown exactly as written even if it looks like markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
}  // namespace

void afficherErreur(const QString& texte)
{
    if (afficheurCourant()) {
        afficheurCourant()(texte);
        return;
    }
    afficherBoite(QMessageBox::Critical, texte);
}

void journaliser(const QString& texte)
{
    // Each run of CR and LF becomes one space: "a\r\n\r\nb" is written as "ombel : a b".
    const QString ligne = QString(texte).replace(QRegularExpression(QStringLiteral("[\r\n]+")), QStringLiteral(" "));
    std::fputs(QStringLiteral("ombel : %1\n").arg(ligne).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

void remplacerAfficheurErreur(AfficheurErreur afficheur)
{
    afficheurCourant() = std::move(afficheur);
}

void afficherAvertissement(const QString& texte)
{
    if (afficheurAvertissementCourant()) {
        afficheurAvertissementCourant()(texte);
        return;
    }
    afficherBoite(QMessageBox::Warning, texte);
}

void remplacerAfficheurAvertissement(AfficheurErreur afficheur)
{
    afficheurAvertissementCourant() = std::move(afficheur);
}

QString ponctuer(const QString& message)
{
    // Any last character whose code is at or below '.' counts as punctuation; an empty message
    // becomes ".".
    if (!message.isEmpty() && message.back() <= QChar(u'.'))
        return message;
    return message + u'.';
}

QString messageException(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const Erreur& erreur) {
        return erreur.message();
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Mémoire insuffisante");
    } catch (const std::exception& autre) {
        return QString::fromLocal8Bit(autre.what());
    } catch (...) {
        return QStringLiteral("Erreur inattendue");
    }
}

bool executerProtege(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const Abandon&) {
        return false;
    } catch (...) {
        afficherErreur(ponctuer(messageException(std::current_exception())));
        return false;
    }
}

}  // namespace ombel
