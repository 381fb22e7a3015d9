#pragma once
// What the checker found, one problem per line in the form compilers use:
// "fichier:ligne: message", warnings marked "attention : ".

#include "dom/node.h"

#include <QString>
#include <vector>

namespace ombel::verification {

enum class Gravite { Erreur, Attention };

struct Constat {
    QString fichier;
    int ligne = 0;
    Gravite gravite = Gravite::Erreur;
    QString message;
    // A refusal of the schema, which says less than our own checks: it is
    // dropped from a line they already explain (or, for what the program
    // accepts but the schema does not, already warn about).
    bool duSchema = false;
};

class Constats {
public:
    void ajouter(Constat constat);
    // In file order (the UI description first), then by line; schema refusals
    // on a line that has a finding of our own are left out.
    std::vector<Constat> liste() const;

private:
    std::vector<Constat> constats_;
    std::vector<QString> fichiers_;
};

// Reports on one file, at the line of a node.
class Signaleur {
public:
    Signaleur(Constats& constats, QString fichier) : constats_(constats), fichier_(std::move(fichier)) {}
    void erreur(const dom::Node& noeud, const QString& message);
    void attention(const dom::Node& noeud, const QString& message);
    void erreurLigne(int ligne, const QString& message, bool duSchema = false);
    void attentionLigne(int ligne, const QString& message);
    const QString& fichier() const { return fichier_; }

private:
    Constats& constats_;
    QString fichier_;
};

QString Formater(const Constat& constat);
int NbErreurs(const std::vector<Constat>& constats);
int NbAttentions(const std::vector<Constat>& constats);
// The closing line: "Aucun problème.", "1 erreur, 2 avertissements."...
QString Resume(const std::vector<Constat>& constats);

}  // namespace ombel::verification
