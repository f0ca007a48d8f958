#include "platform/printing.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <memory>

namespace qm::print {

QRectF bodyRect(const QPrinter& printer, const Margins& margins)
{
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const qreal perTwip = printer.resolution() / 1440.0;
    return QRectF(paper.left() + margins.left * perTwip, paper.top() + margins.top * perTwip,
                  paper.width() - (margins.left + margins.right) * perTwip,
                  paper.height() - (margins.top + margins.bottom) * perTwip);
}

int printDocument(const QTextDocument& doc, QPrinter& printer, const Margins& margins)
{
    // Coordinates from the sheet's corner, so the margins are measured from
    // its edges whatever the printer's unprintable border is.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    const QRectF body = bodyRect(printer, margins);
    if (body.width() < 1 || body.height() < 1) {
        printer.abort();
        return 0;
    }

    // Lay a copy out at the printer's resolution, so that line breaks and
    // pages are those of the paper, not of the screen.
    std::unique_ptr<QTextDocument> copy(doc.clone());
    QAbstractTextDocumentLayout* layout = copy->documentLayout();
    layout->setPaintDevice(painter.device());
    copy->setDocumentMargin(0);
    copy->setPageSize(body.size());
    const int pages = std::max(1, copy->pageCount());

    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !printer.newPage()) {
            painter.end();
            return 0;
        }
        const QRectF view(0, page * body.height(), body.width(), body.height());
        painter.save();
        painter.translate(body.left(), body.top() - view.top());
        painter.setClipRect(view);
        context.clip = view;
        layout->draw(&painter, context);
        painter.restore();
    }
    return painter.end() ? pages : 0;
}

int printToPdf(const QTextDocument& doc, const QString& pdfPath, const Margins& margins,
               const QPageSize& pageSize)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    printer.setPageSize(pageSize);
    return printDocument(doc, printer, margins);
}

} // namespace qm::print
