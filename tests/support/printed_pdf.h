#pragma once
// A document window printed as a user prints it (a click into the document,
// Ctrl+P, the print dialog answered with a PDF file on the paper given), and
// what the paper shows read back with pdftotext: each page's words with
// where they stand, and its lines.
#include "platform/ui_helpers.h"
#include "print/frmrtf.h"

#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace qm::test {

struct PrintedWord {
    QString text;
    qreal left = 0;
    qreal right = 0;
};

struct PrintedLine {
    qreal top = 0;
    qreal bottom = 0;
    QList<PrintedWord> words; // left to right
};

struct PrintedPage {
    QSizeF size; // points
    QList<PrintedLine> lines; // top to bottom

    // The lines as words with one blank between them.
    QStringList wordLines() const
    {
        QStringList out;
        for (const PrintedLine& l : lines) {
            QStringList words;
            for (const PrintedWord& w : l.words)
                words << w.text;
            out << words.join(QLatin1Char(' '));
        }
        return out;
    }

    // Fixed-pitch text rebuilt column by column, the blank lines between
    // lines too, without the margin: what the page shows, as text.
    QStringList columnLines() const
    {
        qreal pitch = 1;
        qsizetype longest = 1;
        qreal left = 1e9;
        qreal height = 1e9;
        for (const PrintedLine& l : lines) {
            height = std::min(height, l.bottom - l.top);
            for (const PrintedWord& w : l.words) {
                left = std::min(left, w.left);
                // The longest word measures the pitch best.
                if (w.text.size() >= longest) {
                    longest = w.text.size();
                    pitch = (w.right - w.left) / longest;
                }
            }
        }
        QStringList out;
        qreal lastTop = -1;
        for (const PrintedLine& l : lines) {
            if (lastTop >= 0)
                for (int gap = int(std::lround((l.top - lastTop) / height)); gap > 1; --gap)
                    out << QString();
            lastTop = l.top;
            QString text;
            for (const PrintedWord& w : l.words) {
                const int column = int(std::lround((w.left - left) / pitch));
                text = text.leftJustified(std::max<int>(column, int(text.size()) + (text.isEmpty() ? 0 : 1)));
                text += w.text;
            }
            out << text;
        }
        return out;
    }
};

struct PrintedPdf {
    QPageSize offered; // the paper the print dialog opened with
    int dialogs = 0;   // print dialogs shown
    QList<PrintedPage> pages;
};

inline QString unescapedXml(QString s)
{
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    s.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}

inline QList<PrintedPage> readPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression item(QStringLiteral(
        "<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|<word xMin=\"([\\d.-]+)\" yMin=\"([\\d.-]+)\" "
        "xMax=\"([\\d.-]+)\" yMax=\"([\\d.-]+)\">([^<]*)</word>"));
    QList<PrintedPage> pages;
    std::map<long, PrintedLine>* lines = nullptr;
    std::map<long, PrintedLine> current;
    const auto flush = [&] {
        if (!pages.isEmpty())
            for (auto& [top, line] : current) {
                std::sort(line.words.begin(), line.words.end(),
                          [](const PrintedWord& a, const PrintedWord& b) { return a.left < b.left; });
                pages.last().lines << line;
            }
        current.clear();
    };
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            flush();
            pages << PrintedPage{QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), {}};
            lines = &current;
            continue;
        }
        if (!lines)
            continue;
        // Words of one line share their top to a tenth of a point.
        const qreal top = m.captured(4).toDouble();
        PrintedLine& line = current[std::lround(top * 10)];
        line.top = top;
        line.bottom = m.captured(6).toDouble();
        // A ligature (ffi) reads as its letters.
        line.words << PrintedWord{unescapedXml(m.captured(7)).normalized(QString::NormalizationForm_KC),
                                  m.captured(3).toDouble(),
                                  m.captured(5).toDouble()};
    }
    flush();
    return pages;
}

inline PrintedPdf printToPdfByKeys(print::frmRTF& w, const QPageSize& paper, const QString& pdf)
{
    PrintedPdf printed;
    print::frmRTF::printDialog = [&](QPrinter& printer, bool, QWidget*) {
        printed.offered = printer.pageLayout().pageSize();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(paper);
        ++printed.dialogs;
        return true;
    };
    showActive(*w.window());
    fitMainWindow(w);
    clickThroughWindow(w.rtfData->viewport());
    keyThroughWindow(Qt::Key_P, Qt::ControlModifier);
    print::frmRTF::printDialog = nullptr;
    printed.pages = readPdf(pdf);
    return printed;
}

inline QString trimmedRight(const QString& line)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace())
        --end;
    return line.left(end);
}

// Lines without what paper cannot show: the blanks at their ends and a
// common indent (the margin takes its place).
inline QStringList withoutIndent(QStringList lines)
{
    qsizetype indent = -1;
    for (QString& l : lines) {
        l = trimmedRight(l);
        if (l.isEmpty())
            continue;
        qsizetype i = 0;
        while (i < l.size() && l.at(i) == QLatin1Char(' '))
            ++i;
        indent = indent < 0 ? i : std::min(indent, i);
    }
    for (QString& l : lines)
        l = l.mid(std::max<qsizetype>(0, indent));
    return lines;
}

// The paragraphs of the window's document, as lines.
inline QStringList shownLines(const print::frmRTF& w)
{
    return w.rtfData->document()->toPlainText().split(QLatin1Char('\n'));
}

// Follows the shown lines through the pages: each page holds the next lines
// exactly (`text` of a page against the same number of shown lines, the
// blank lines where a page breaks left out). Empty when they agree, else
// what differs first.
template <typename PageText, typename ShownText>
QString pagesFollow(const QList<PrintedPage>& pages, const QStringList& shown, PageText pageText,
                    ShownText shownText)
{
    qsizetype next = 0;
    const auto skipBlank = [&] {
        while (next < shown.size() && shown.at(next).trimmed().isEmpty())
            ++next;
    };
    for (qsizetype p = 0; p < pages.size(); ++p) {
        skipBlank();
        const QStringList printed = pageText(pages.at(p));
        const QStringList expected = shownText(shown.mid(next, printed.size()));
        if (printed != expected)
            return QStringLiteral("page %1:\n  printed: %2\n  shown:   %3")
                .arg(p + 1)
                .arg(printed.join(QStringLiteral("\n           ")),
                     expected.join(QStringLiteral("\n           ")));
        next += printed.size();
    }
    skipBlank();
    if (next != shown.size())
        return QStringLiteral("not printed from line %1: %2").arg(next + 1).arg(shown.at(next));
    return {};
}

// Plain text: every line whole, in its columns.
inline std::string plainPagesFollow(const QList<PrintedPage>& pages, const QStringList& shown)
{
    return pagesFollow(pages, shown, [](const PrintedPage& p) { return withoutIndent(p.columnLines()); },
                       [](const QStringList& s) { return withoutIndent(s); })
        .toStdString();
}

// A document: every paragraph one printed line, with its words.
inline std::string documentPagesFollow(const QList<PrintedPage>& pages, const QStringList& shown)
{
    QStringList paragraphs;
    for (const QString& s : shown)
        if (!s.trimmed().isEmpty())
            paragraphs << s.simplified();
    return pagesFollow(pages, paragraphs, [](const PrintedPage& p) { return p.wordLines(); },
                       [](const QStringList& s) { return s; })
        .toStdString();
}

} // namespace qm::test
