#include "platform/printing.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <memory>

namespace qm::print {

namespace {

constexpr qreal kLetterWidthTwips = 12240;
// Below this a line is no longer worth keeping whole: it wraps instead.
constexpr qreal kSmallestScale = 0.5;

struct PageSpan {
    qreal top = 0;
    qreal bottom = 0;
    qreal shortestLine = 0; // the height of its shortest line
    int firstBlock = 0;     // the paragraph its first line is in
};

// Where each page starts and ends in the laid-out document: a page ends
// after the last line that fits whole, or where a page break is asked for, so
// no line is cut in two and none is left out. A line taller than a page has
// a page to itself.
QList<PageSpan> pageSpans(const QTextDocument& doc, qreal pageHeight)
{
    QList<PageSpan> pages;
    const QAbstractTextDocumentLayout* layout = doc.documentLayout();
    PageSpan page;
    bool pageEmpty = true;
    bool breakAfter = false;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        const QTextLayout* text = block.layout();
        const QRectF box = layout->blockBoundingRect(block);
        bool breakBefore = breakAfter || (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
        breakAfter = format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter;
        for (int i = 0; text && i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            const qreal lineTop = box.top() + line.y();
            const qreal lineBottom = lineTop + line.height();
            if (!pageEmpty && (breakBefore || lineBottom > page.top + pageHeight)) {
                pages << page;
                pageEmpty = true;
            }
            if (pageEmpty) {
                page.top = lineTop;
                page.shortestLine = line.height();
                page.firstBlock = block.blockNumber();
            }
            page.bottom = lineBottom;
            page.shortestLine = std::min(page.shortestLine, line.height());
            pageEmpty = false;
            breakBefore = false;
        }
    }
    pages << page;
    return pages;
}

// Lays every paragraph out as one line, but for one wider than `widestKept`,
// which wraps at the width of the lines kept. Returns that width.
qreal keepLinesWhole(QTextDocument& doc, qreal widestKept)
{
    QTextOption option = doc.defaultTextOption();
    const QTextOption::WrapMode wrap = option.wrapMode();
    option.setWrapMode(QTextOption::NoWrap);
    doc.setDefaultTextOption(option);
    const qreal widest = doc.idealWidth();
    if (widest <= widestKept)
        return widest + 1; // a hair more: a rounding never wraps or cuts it
    QList<QTextBlock> kept;
    qreal widestOfKept = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const qreal width = block.layout()->maximumWidth();
        if (width <= widestKept) {
            kept << block;
            widestOfKept = std::max(widestOfKept, width);
        }
    }
    QTextBlockFormat whole;
    whole.setNonBreakableLines(true);
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    for (const QTextBlock& block : kept) {
        cursor.setPosition(block.position());
        cursor.mergeBlockFormat(whole);
    }
    cursor.endEditBlock();
    option.setWrapMode(wrap);
    doc.setDefaultTextOption(option);
    return widestOfKept + 1;
}

// Draws the lines of one page, and no others: what lies outside the page
// would go into the printout though unseen (a PDF's text would repeat it).
// The layout draws whole paragraphs; one that runs over from the page before
// or on to the next has only the page's lines drawn.
void drawPage(const QTextDocument& doc, QPainter& painter, const PageSpan& span, qreal left, qreal width)
{
    const qreal inset = span.shortestLine / 4;
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    qreal wholeTop = span.bottom;
    qreal wholeBottom = span.top;
    QList<QTextBlock> split;
    for (QTextBlock block = doc.findBlockByNumber(span.firstBlock); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        const QTextLayout* text = block.layout();
        if (!text || text->lineCount() == 0)
            continue;
        const qreal first = box.top() + text->lineAt(0).y();
        const QTextLine lastLine = text->lineAt(text->lineCount() - 1);
        const qreal last = box.top() + lastLine.y() + lastLine.height();
        if (last <= span.top + inset)
            continue;
        if (first >= span.bottom - inset)
            break;
        if (first >= span.top - inset && last <= span.bottom + inset) {
            wholeTop = std::min(wholeTop, first);
            wholeBottom = std::max(wholeBottom, last);
        } else {
            split << block;
        }
    }
    if (wholeTop < wholeBottom) {
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, Qt::black);
        context.clip = QRectF(left, wholeTop + inset, width, wholeBottom - wholeTop - 2 * inset);
        layout->draw(&painter, context);
    }
    for (const QTextBlock& block : split) {
        const QPointF at = layout->blockBoundingRect(block).topLeft();
        const QTextLayout* text = block.layout();
        for (int i = 0; i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            const qreal lineTop = at.y() + line.y();
            if (lineTop >= span.top - inset && lineTop + line.height() <= span.bottom + inset)
                line.draw(&painter, at);
        }
    }
}

} // namespace

QPageSize startingPageSize(const QPageSize& printersOwn)
{
    return printersOwn.isValid() ? printersOwn : QPageSize(QPageSize::Letter);
}

void startOnPrintersPaper(QPrinter& printer)
{
    const QPrinterInfo info(printer);
    printer.setPageSize(startingPageSize(info.isNull() ? QPageSize() : info.defaultPageSize()));
}

QRectF bodyRect(const QPrinter& printer, const Margins& margins)
{
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const qreal perTwip = printer.resolution() / 1440.0;
    return QRectF(paper.left() + margins.left * perTwip, paper.top() + margins.top * perTwip,
                  paper.width() - (margins.left + margins.right) * perTwip,
                  paper.height() - (margins.top + margins.bottom) * perTwip);
}

WidthFit fitWidth(qreal paperWidth, qreal left, qreal right, qreal needed, qreal minLeft,
                  qreal minRight)
{
    // A margin already narrower than the minimum stays as it was.
    minLeft = std::min(minLeft, left);
    minRight = std::min(minRight, right);
    const qreal body = paperWidth - left - right;
    if (needed <= body)
        return {left, right, body, 1};
    const qreal missing = needed - body;
    qreal cutLeft = std::min(missing / 2, left - minLeft);
    const qreal cutRight = std::min(missing - cutLeft, right - minRight);
    cutLeft = std::min(missing - cutRight, left - minLeft);
    if (cutLeft + cutRight >= missing)
        return {left - cutLeft, right - cutRight, needed, 1};
    const qreal room = paperWidth - minLeft - minRight;
    return {minLeft, minRight, needed, room > 0 ? room / needed : 0};
}

int printDocument(const QTextDocument& doc, QPrinter& printer, const Margins& margins, LineFit fit)
{
    // Coordinates from the sheet's corner, so the margins are measured from
    // its edges whatever the printer's unprintable border is.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const qreal perTwip = printer.resolution() / 1440.0;
    QPageLayout pageLayout = printer.pageLayout();
    pageLayout.setUnits(QPageLayout::Point);
    const QMarginsF reach = pageLayout.minimumMargins();
    const qreal minLeft = std::max<qreal>(MinimumSideMargin, reach.left() * 20) * perTwip;
    const qreal minRight = std::max<qreal>(MinimumSideMargin, reach.right() * 20) * perTwip;

    // Lay a copy out at the printer's resolution, so that line breaks and
    // pages are those of the paper, not of the screen.
    std::unique_ptr<QTextDocument> copy(doc.clone());
    QAbstractTextDocumentLayout* layout = copy->documentLayout();
    layout->setPaintDevice(painter.device());
    copy->setDocumentMargin(0);

    // At the least the width the printouts are made for: a Letter sheet's.
    qreal needed = (kLetterWidthTwips - margins.left - margins.right) * perTwip;
    if (fit == LineFit::KeepLines)
        needed = std::max(needed, keepLinesWhole(*copy, (paper.width() - minLeft - minRight) / kSmallestScale));
    const QRectF body = bodyRect(printer, margins);
    const WidthFit across = fitWidth(paper.width(), body.left() - paper.left(), paper.right() - body.right(),
                                     needed, minLeft, minRight);
    if (across.scale <= 0 || across.layoutWidth < 1 || body.height() < 1) {
        printer.abort();
        return 0;
    }
    copy->setTextWidth(across.layoutWidth);
    const QList<PageSpan> pages = pageSpans(*copy, body.height() / across.scale);

    for (qsizetype n = 0; n < pages.size(); ++n) {
        if (n > 0 && !printer.newPage()) {
            painter.end();
            return 0;
        }
        const PageSpan& span = pages.at(n);
        // Across the whole sheet, from the page's first line to the end of
        // its last.
        const QRectF view(-across.left / across.scale, span.top, paper.width() / across.scale,
                          span.bottom - span.top);
        painter.save();
        painter.translate(paper.left() + across.left, body.top());
        painter.scale(across.scale, across.scale);
        painter.translate(0, -span.top);
        painter.setClipRect(view);
        painter.setPen(Qt::black);
        drawPage(*copy, painter, span, view.left(), view.width());
        painter.restore();
    }
    return painter.end() ? int(pages.size()) : 0;
}

int printToPdf(const QTextDocument& doc, const QString& pdfPath, const Margins& margins,
               const QPageSize& pageSize, LineFit fit)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    printer.setPageSize(pageSize);
    return printDocument(doc, printer, margins, fit);
}

} // namespace qm::print
