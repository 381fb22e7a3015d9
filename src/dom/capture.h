#pragma once
// Catches what libxml2 reports while a call runs, instead of letting it print
// to stderr. Only the first error is kept: it is the one that explains.

#include "dom/raisons.h"

#include <libxml/xmlerror.h>

#include <QString>

namespace dom::detail {

class CaptureErreurs {
public:
    CaptureErreurs();
    ~CaptureErreurs();
    CaptureErreurs(const CaptureErreurs&) = delete;
    CaptureErreurs& operator=(const CaptureErreurs&) = delete;

    bool aErreur() const { return aErreur_; }
    int code() const { return code_; }
    int ligne() const { return ligne_; }
    QString message() const { return message_; }
    const DetailsErreur& details() const { return details_; }
    // The message in French where the program has a reason of its own.
    QString raison() const { return raisonAnalyse(code_, message_, details_); }

private:
    static void recevoir(void* moi, xmlErrorPtr erreur);
    static void ignorer(void*, const char*, ...) {}

    bool aErreur_ = false;
    int code_ = 0;
    int ligne_ = 0;
    QString message_;
    DetailsErreur details_;
    void* ancienContexte_;
    xmlStructuredErrorFunc ancienneFonction_;
    void* ancienContexteGenerique_;
    xmlGenericErrorFunc ancienneFonctionGenerique_;
};

}  // namespace dom::detail
