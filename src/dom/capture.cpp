#include "dom/capture.h"

#include <libxml/globals.h>

namespace dom::detail {

CaptureErreurs::CaptureErreurs()
    : ancienContexte_(xmlStructuredErrorContext), ancienneFonction_(xmlStructuredError),
      ancienContexteGenerique_(xmlGenericErrorContext), ancienneFonctionGenerique_(xmlGenericError)
{
    xmlSetStructuredErrorFunc(this, &CaptureErreurs::recevoir);
    // A few messages (an unknown XPath function...) take the older route
    // and would reach stderr; the structured one already says what failed.
    xmlSetGenericErrorFunc(nullptr, &CaptureErreurs::ignorer);
}

CaptureErreurs::~CaptureErreurs()
{
    xmlSetStructuredErrorFunc(ancienContexte_, ancienneFonction_);
    xmlSetGenericErrorFunc(ancienContexteGenerique_, ancienneFonctionGenerique_);
}

void CaptureErreurs::recevoir(void* moi, xmlErrorPtr erreur)
{
    auto* capture = static_cast<CaptureErreurs*>(moi);
    if (!erreur || erreur->level < XML_ERR_ERROR || capture->aErreur_)
        return;
    capture->aErreur_ = true;
    capture->code_ = erreur->code;
    capture->ligne_ = erreur->line;
    capture->message_ = QString::fromUtf8(erreur->message ? erreur->message : "").trimmed();
    capture->details_ = {QString::fromUtf8(erreur->str1), QString::fromUtf8(erreur->str2),
                         QString::fromUtf8(erreur->str3), erreur->int1};
}

}  // namespace dom::detail
