/*
 * Hands a finished printout to the opener that was set, or to an frmRTF window while there is
 * none.
 */
#include "forms/invoiceprint.h"

#include "print/frmrtf.h"

namespace qm::forms {

namespace {

PrintoutOpener& opener()
{
    // Local to the function, so it is built empty on first use.
    static PrintoutOpener o;
    return o;
}

} // namespace

void setPrintoutOpener(PrintoutOpener o) { opener() = std::move(o); }

bool hasPrintoutOpener() { return bool(opener()); }

void showPrintout(const QString& caption, const QString& rtf)
{
    if (opener()) {
        opener()(caption, rtf);
        return;
    }
    print::frmRTF::showRtf(caption, rtf);
}

} // namespace qm::forms
