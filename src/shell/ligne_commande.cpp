/*
 * Splits the raw argv between Qt and Ombel, then reads the kept arguments as --help, --version or
 * file names. LigneCommande gives QApplication a second argv holding the program name and every
 * argument that might be an option. Everything after "--", "--" itself and any existing file stay
 * out of it. arguments() rebuilds the original order from those file arguments plus whatever Qt
 * left. analyserArguments hands only the option-like arguments before "--" to QCommandLineParser,
 * and turns everything else, unknown options included, into file names.
 */
#include "shell/ligne_commande.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace ombel {

namespace {

const QString kFinOptions = QStringLiteral("--");

bool ressembleAOption(const QString& argument)
{
    // A lone "-" is not an option, so it stays a file name.
    return argument.size() > 1 && argument.startsWith(u'-');
}

// "--style=x.xml" -> "style", "-h" -> "h": the name QCommandLineParser reports.
QString nomOption(const QString& argument)
{
    // With no '=', indexOf gives -1 and left(-1) keeps the whole string, so "--version" gives
    // "version".
    QString nom = argument.mid(argument.startsWith(kFinOptions) ? 2 : 1);
    return nom.left(nom.indexOf(u'='));
}

}  // namespace

bool estFichierExistant(const QString& nom) { return QFileInfo(nom).isFile(); }

LigneCommande::LigneCommande(int argc, char** argv, const FichierExiste& existe)
{
    if (argc > 0)
        pourQt_.push_back(argv[0]);
    bool apresFinOptions = false;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        // For example, with "ombel -style fusion doc.xml" where only doc.xml exists, Qt gets
        // "ombel -style fusion", and fichiers_ is false, false, true.
        const bool fichier = apresFinOptions || argument == kFinOptions || existe(argument);
        apresFinOptions = apresFinOptions || argument == kFinOptions;
        // The same char* pointers as argv are kept, so arguments() can match what Qt left by
        // identity.
        originaux_.push_back(argv[i]);
        fichiers_.push_back(fichier);
        if (!fichier)
            pourQt_.push_back(argv[i]);
    }
    // argc does not count the terminating nullptr, which argv conventionally needs at argv[argc].
    argcQt_ = int(pourQt_.size());
    pourQt_.push_back(nullptr);
}

QStringList LigneCommande::arguments() const
{
    // Qt shortens its argv in place: what it left is still there, in order.
    const auto laisse = [this](const char* argument) {
        // Pointers are compared, not strings, so two equal arguments at different places are told
        // apart. Index 0 is the program name.
        for (int i = 1; i < argcQt_; ++i)
            if (pourQt_[size_t(i)] == argument)
                return true;
        return false;
    };
    QStringList arguments;
    for (size_t i = 0; i < originaux_.size(); ++i)
        if (fichiers_[i] || laisse(originaux_[i]))
            arguments << QString::fromLocal8Bit(originaux_[i]);
    return arguments;
}

Demande analyserArguments(const QStringList& arguments, const FichierExiste& existe)
{
    QCommandLineParser analyseur;
    // In this mode "-help" is read as the long option "help", not as the four flags -h -e -l -p.
    analyseur.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption aide(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    analyseur.addOption(aide);
    analyseur.addOption(version);

    QStringList options;
    qsizetype fin = arguments.indexOf(kFinOptions);
    if (fin < 0)
        fin = arguments.size();
    for (qsizetype i = 0; i < fin; ++i)
        if (ressembleAOption(arguments[i]) && !existe(arguments[i]))
            options << arguments[i];
    // parse() takes its first element as the program name, so one is prepended.
    analyseur.parse(QStringList{QStringLiteral("ombel")} + options);

    Demande demande;
    // If both are given, help wins over version.
    if (analyseur.isSet(aide))
        demande.sorte = Demande::Aide;
    else if (analyseur.isSet(version))
        demande.sorte = Demande::Version;
    // What is no option of ours keeps its old meaning: a file name.
    const QStringList inconnues = analyseur.unknownOptionNames();
    // Example: ["-x", "doc.xml", "--", "-h"] gives the files -x, doc.xml and -h with sorte Ouvrir.
    // -x is an unknown option, "--" is dropped, and -h comes after it.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (i == fin)
            continue;
        if (i > fin || !options.contains(argument) || inconnues.contains(nomOption(argument)))
            demande.fichiers << argument;
    }
    return demande;
}

QString texteAide()
{
    return QStringLiteral(
        "Usage : ombel [options] [--] [document.xml [description.xml]]\n"
        "\n"
        "Modifie un document XML au moyen des formulaires de sa description d'interface utilisateur.\n"
        "\n"
        "  ombel document.xml                  ouvre le document avec la description qu'il\n"
        "                                      déclare (<?ombel fichierui.xml?>)\n"
        "  ombel document.xml description.xml  ouvre le document avec cette description\n"
        "  ombel                               demande le document à ouvrir\n"
        "\n"
        "Options :\n"
        "  -h, --help  affiche cette aide\n"
        "  --version   affiche la version\n"
        "  --          termine les options : ce qui suit est un nom de fichier\n");
}

QString texteVersion() { return QStringLiteral("ombel " OMBEL_VERSION "\n"); }

}  // namespace ombel
