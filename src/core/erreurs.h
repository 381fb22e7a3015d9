#pragma once
// The two kinds of failure the program knows.
//
// Erreur carries a French message meant for the user; Abandon cancels the
// operation in progress without a word (the user has already been told, or
// there is nothing to tell).

#include <QString>
#include <exception>
#include <string>

namespace ombel {

class Erreur : public std::exception {
public:
    explicit Erreur(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

class Abandon : public std::exception {
public:
    const char* what() const noexcept override { return "abandon"; }
};

}  // namespace ombel
