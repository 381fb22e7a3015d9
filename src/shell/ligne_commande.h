#pragma once
// The command line: which arguments Qt may take as its own options, and what
// the rest asks of Ombel.
//
// QApplication removes the options it knows (-platform, --style=...) from
// argv before the program sees them. A file name must never be taken for one:
// after "--", or when it names an existing file, an argument is kept out of
// Qt's reach.

#include <QStringList>

#include <functional>
#include <vector>

namespace ombel {

using FichierExiste = std::function<bool(const QString&)>;
bool estFichierExistant(const QString& nom);

class LigneCommande {
public:
    LigneCommande(int argc, char** argv, const FichierExiste& existe = estFichierExistant);

    // What QApplication gets, and may shorten: the program's name and every
    // argument that is not surely a file name.
    int& argcQt() { return argcQt_; }
    char** argvQt() { return pourQt_.data(); }

    // The arguments in their order, "--" included, less those that Qt took.
    QStringList arguments() const;

private:
    std::vector<char*> originaux_;
    std::vector<bool> fichiers_;
    std::vector<char*> pourQt_;
    int argcQt_ = 0;
};

// What the arguments ask for. Besides --help and --version, every argument is
// a file name, as it always was: the data document, then the UI description.
struct Demande {
    enum Sorte { Ouvrir, Aide, Version };
    Sorte sorte = Ouvrir;
    QStringList fichiers;
};
Demande analyserArguments(const QStringList& arguments, const FichierExiste& existe = estFichierExistant);

QString texteAide();
QString texteVersion();

}  // namespace ombel
