#pragma once
// The program's own French reasons for what the system and libxml2 report
// in English.

#include <QString>

namespace dom {

// Why a file operation failed, from its errno.
QString raisonSysteme(int erreur);

// What libxml2 names in an error besides its message: the element, attribute
// or entity, and a line or a number.
struct DetailsErreur {
    QString str1;
    QString str2;
    QString str3;
    int int1 = 0;
};

// The reason part of a parse or validity error, from libxml2's error code;
// libxml2's own English text for the codes without a French reason.
QString raisonAnalyse(int code, const QString& anglais, const DetailsErreur& details = {});

// Why an XPath expression was refused, from libxml2's error code.
QString raisonXPath(int code, const QString& anglais);

}  // namespace dom
