// ombel-verifier: checks a UI description, and the data document it is meant
// for, before they are handed over. One problem per line, as compilers print
// them, then a summary; exit status 0 (clean), 1 (problems), 2 (unreadable).

#include "engine/verification/verificateur.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

namespace {

const char* const kUsage =
    "Usage : ombel-verifier [--all] INTERFACE.xml [DONNEES.xml]\n"
    "\n"
    "Vérifie une description d'interface d'Ombel et, si on le lui donne, le document\n"
    "de données qu'elle doit éditer. Chaque problème est écrit sur une ligne\n"
    "« fichier:ligne: message » ; les avertissements commencent par « attention : ».\n"
    "Aucun fichier n'est modifié.\n"
    "\n"
    "  --all       parcourt chaque enregistrement, pas seulement le premier\n"
    "  -h, --help  affiche cette aide\n"
    "\n"
    "Code de sortie : 0 sans problème (avertissements compris), 1 si des problèmes\n"
    "ont été trouvés, 2 si un fichier n'a pas pu être lu.\n";

struct Arguments {
    QStringList fichiers;
    bool tout = false;
    bool aide = false;
    QString erreur;
};

// "--" ends option parsing, so later arguments are files even if they start with '-'; a lone "-"
// is also taken as a file. With several unknown options, the last one is reported.
Arguments Lire(const QStringList& brut)
{
    Arguments a;
    bool options = true;
    for (const QString& arg : brut) {
        if (options && arg == QLatin1String("--"))
            options = false;
        else if (options && arg == QLatin1String("--all"))
            a.tout = true;
        else if (options && (arg == QLatin1String("-h") || arg == QLatin1String("--help")))
            a.aide = true;
        else if (options && arg.startsWith(u'-') && arg.size() > 1)
            a.erreur = QStringLiteral("option inconnue : %1").arg(arg);
        else
            a.fichiers << arg;
    }
    // The help request skips the file count check, and main looks at aide before erreur, so
    // "--help --tout" still prints the help with status 0. Three names, as in "a b c", are
    // refused.
    if (a.erreur.isEmpty() && !a.aide && (a.fichiers.isEmpty() || a.fichiers.size() > 2))
        a.erreur = QStringLiteral("il faut une description d'interface, et au plus un document de données");
    return a;
}

// On a terminal the count is rewritten in place; elsewhere a line now and then.
class Progression {
public:
    // Documents under 1000 records print nothing. Larger ones print at most one line per 200 ms on
    // a terminal or per 2000 ms elsewhere, and the final count is always printed. The first call
    // always prints because the clock is not yet started.
    void operator()(qint64 fait, qint64 total)
    {
        constexpr qint64 kGrosDocument = 1000;
        if (total < kGrosDocument)
            return;
        const bool fin = fait == total;
        if (!fin && horloge_.isValid() && horloge_.elapsed() < (terminal_ ? 200 : 2000))
            return;
        horloge_.start();
        // On a terminal, "\r" rewrites the same line and a newline is added only at the end;
        // elsewhere every line ends with a newline.
        std::fprintf(stderr, "%sVérification : %lld / %lld enregistrements%s", terminal_ ? "\r" : "",
                     static_cast<long long>(fait), static_cast<long long>(total), terminal_ && !fin ? "" : "\n");
        std::fflush(stderr);
    }

private:
    QElapsedTimer horloge_;
    // Decided once, when the object is built.
    bool terminal_ = isatty(fileno(stderr)) != 0;
};

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream sortie(stdout);
    QTextStream erreurs(stderr);
    // mid(1) drops the program name.
    const Arguments arguments = Lire(application.arguments().mid(1));
    if (arguments.aide) {
        sortie << kUsage;
        return 0;
    }
    if (!arguments.erreur.isEmpty()) {
        erreurs << "ombel-verifier : " << arguments.erreur << "\n\n" << kUsage;
        return 2;
    }

    ombel::verification::Demande demande;
    demande.interface = arguments.fichiers.value(0);
    demande.donnees = arguments.fichiers.value(1);
    demande.tout = arguments.tout;
    demande.progression = Progression();
    const ombel::verification::Bilan bilan = ombel::verification::Verifier(demande);
    // Status 2 prints only the reason, with no findings and no summary.
    if (bilan.statut == 2) {
        erreurs << "ombel-verifier : " << bilan.illisible << '\n';
        return 2;
    }
    for (const auto& constat : bilan.constats)
        sortie << ombel::verification::Formater(constat) << '\n';
    sortie << ombel::verification::Resume(bilan.constats) << '\n';
    // The exit status is taken from the result, so warnings alone still exit with 0.
    return bilan.statut;
}
