#pragma once
// Printing a rich-text document page by page with margins measured from the
// edges of the sheet, in twips (1,440 to the inch).
#include <QPageSize>
#include <QRectF>
#include <QString>

class QPrinter;
class QTextDocument;

namespace qm::print {

struct Margins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// What the document window prints with.
inline constexpr Margins DocumentMargins{1800, 1440, 1980, 1440};

// The drawing rectangle on the sheet in the printer's device pixels, origin at
// the sheet's top-left corner (what the printer cannot reach is its concern).
QRectF bodyRect(const QPrinter& printer, const Margins& margins);

// Prints the whole document as one job: the layout is redone at the
// printer's resolution for the page body, and every page is drawn in turn; an
// empty document prints one empty page. The printer's copy count is left as
// it is, so a caller printing copies as separate jobs sets it to 1. Returns
// the number of pages printed, 0 when the job could not start.
int printDocument(const QTextDocument& doc, QPrinter& printer, const Margins& margins);

// The same into a PDF file (US Letter unless said otherwise).
int printToPdf(const QTextDocument& doc, const QString& pdfPath, const Margins& margins,
               const QPageSize& pageSize = QPageSize(QPageSize::Letter));

} // namespace qm::print
