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

// Left and right margins are never narrowed below this (half an inch), nor
// below what the printer can reach.
inline constexpr int MinimumSideMargin = 720;

// A sheet of paper when the printer names none: this is a program for US
// businesses.
QPageSize startingPageSize(const QPageSize& printersOwn);
// Sets the printer's paper to its own default, or to US Letter.
void startOnPrintersPaper(QPrinter& printer);

// The drawing rectangle on the sheet in the printer's device pixels, origin at
// the sheet's top-left corner (what the printer cannot reach is its concern).
QRectF bodyRect(const QPrinter& printer, const Margins& margins);

// How a text `needed` wide goes across a sheet `paperWidth` wide (any one
// unit): between the margins when it fits there; else the two margins give up
// the missing width, each down to `minLeft` / `minRight`; else the text is
// drawn smaller, scaled to the width between those minimum margins.
struct WidthFit {
    qreal left = 0;
    qreal right = 0;
    qreal layoutWidth = 0; // the width the text is laid out at, before scaling
    qreal scale = 1;
};
WidthFit fitWidth(qreal paperWidth, qreal left, qreal right, qreal needed, qreal minLeft,
                  qreal minRight);

// How paragraphs meet the right margin.
enum class LineFit {
    // They wrap, as on a US Letter sheet between the margins: on narrower
    // paper the page keeps that layout (narrower margins, then smaller).
    Wrap,
    // A printout: every paragraph is one printed line, whatever its width,
    // and the page is as wide as the widest line (at the least as on Letter).
    // Only a line that would print at less than half size still wraps.
    KeepLines,
};

// Prints the whole document as one job: the layout is redone at the
// printer's resolution for the page body, and every page is drawn in turn;
// lines never straddle pages, and an empty document prints one empty page.
// The printer's copy count is left as it is, so a caller printing copies as
// separate jobs sets it to 1. Returns the number of pages printed, 0 when the
// job could not start.
int printDocument(const QTextDocument& doc, QPrinter& printer, const Margins& margins,
                  LineFit fit = LineFit::Wrap);

// The same into a PDF file (US Letter unless said otherwise).
int printToPdf(const QTextDocument& doc, const QString& pdfPath, const Margins& margins,
               const QPageSize& pageSize = QPageSize(QPageSize::Letter),
               LineFit fit = LineFit::Wrap);

} // namespace qm::print
