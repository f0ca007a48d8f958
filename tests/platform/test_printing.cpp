#include "platform/printing.h"
#include "platform/rtf.h"
#include "support/printed_pdf.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace qm;

namespace {

// Page objects of a PDF ("/Type /Pages" is the tree above them).
int pdfPages(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString pdf = QString::fromLatin1(f.readAll());
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    int n = 0;
    for (auto it = page.globalMatch(pdf); it.hasNext(); it.next())
        ++n;
    return n;
}

QTextDocument* rtfDocument(const QString& body, QObject* parent)
{
    auto* doc = new QTextDocument(parent);
    rtf::read("{\\rtf1\\ansi\\deff0\\deftab720" + rtf::printoutHeader()
                  + "\\deflang1033\\pard\\plain\\f2\\fs20\\cf0 " + body + "}",
              doc);
    return doc;
}

QString lines(int count)
{
    QString body;
    for (int i = 1; i <= count; ++i)
        body += QStringLiteral("Line %1 of the report\\par ").arg(i);
    return body;
}

} // namespace

TEST(Printing, PagesFollowTheDocument)
{
    QTemporaryDir dir;
    QObject owner;
    const struct {
        const char* name;
        QString body;
        int pages;
    } cases[] = {
        {"empty", QString(), 1},
        {"one line", "INVOICE", 1},
        {"page break", "first page\\page second page", 2},
        {"two breaks", "a\\page b\\page c", 3},
    };
    for (const auto& c : cases) {
        const QString pdf = dir.filePath(QString::fromLatin1(c.name) + ".pdf");
        QTextDocument* doc = rtfDocument(c.body, &owner);
        EXPECT_EQ(print::printToPdf(*doc, pdf, print::DocumentMargins), c.pages) << c.name;
        EXPECT_EQ(pdfPages(pdf), c.pages) << c.name;
    }
}

TEST(Printing, MarginsDecideWhereAPageEnds)
{
    // 60 lines of 10 points: more than the 9 inches left by the window's
    // margins on a Letter sheet, less than the 11 inches of the bare sheet.
    QTemporaryDir dir;
    QObject owner;
    QTextDocument* doc = rtfDocument(lines(59) + "Line 60", &owner);
    EXPECT_EQ(print::printToPdf(*doc, dir.filePath("margins.pdf"), print::DocumentMargins), 2);
    EXPECT_EQ(pdfPages(dir.filePath("margins.pdf")), 2);
    EXPECT_EQ(print::printToPdf(*doc, dir.filePath("bare.pdf"), print::Margins{}), 1);

    // Printing lays out a copy: the shown document keeps its own layout.
    EXPECT_EQ(doc->pageSize().height(), -1);
}

TEST(Printing, BodyIsTheSheetLessTheMarginsFromItsEdges)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setFullPage(true);
    const qreal dpi = printer.resolution();
    const QRectF body = print::bodyRect(printer, print::DocumentMargins);
    // Letter is 12,240 by 15,840 twips.
    EXPECT_NEAR(body.left(), 1800 * dpi / 1440, 1);
    EXPECT_NEAR(body.top(), 1440 * dpi / 1440, 1);
    EXPECT_NEAR(body.right(), (12240 - 1980) * dpi / 1440, 1);
    EXPECT_NEAR(body.bottom(), (15840 - 1440) * dpi / 1440, 1);
}

TEST(Printing, UnwritablePdfPrintsNothing)
{
    QTextDocument doc;
    doc.setPlainText("x");
    EXPECT_EQ(print::printToPdf(doc, "/nonexistent-folder/out.pdf", print::DocumentMargins), 0);
}

TEST(Printing, TheSheetStartsAsThePrintersOwnElseUsLetter)
{
    EXPECT_EQ(print::startingPageSize(QPageSize()).id(), QPageSize::Letter);
    EXPECT_EQ(print::startingPageSize(QPageSize(QPageSize::A4)).id(), QPageSize::A4);
    EXPECT_EQ(print::startingPageSize(QPageSize(QPageSize::Legal)).id(), QPageSize::Legal);
}

TEST(Printing, AWideTextTakesFromTheMarginsThenIsDrawnSmaller)
{
    // Points: Letter is 612 wide, the window's margins 90 and 99, the
    // minimum 36 on each side.
    const struct {
        const char* name;
        qreal paper, needed;
        print::WidthFit fit;
    } cases[] = {
        {"fits", 612, 400, {90, 99, 423, 1}},
        {"fits exactly", 612, 423, {90, 99, 423, 1}},
        {"both margins give half", 612, 443, {80, 89, 443, 1}},
        {"the left one stops at the minimum", 612, 535, {36, 41, 535, 1}},
        {"both at the minimum", 612, 540, {36, 36, 540, 1}},
        {"then smaller", 612, 1080, {36, 36, 1080, 0.5}},
        {"A4", 595, 415, {85.5, 94.5, 415, 1}},
    };
    for (const auto& c : cases) {
        const print::WidthFit got = print::fitWidth(c.paper, 90, 99, c.needed, 36, 36);
        EXPECT_DOUBLE_EQ(got.left, c.fit.left) << c.name;
        EXPECT_DOUBLE_EQ(got.right, c.fit.right) << c.name;
        EXPECT_DOUBLE_EQ(got.layoutWidth, c.fit.layoutWidth) << c.name;
        EXPECT_DOUBLE_EQ(got.scale, c.fit.scale) << c.name;
    }
    // A margin narrower than the minimum is kept, never widened.
    const print::WidthFit narrow = print::fitWidth(612, 18, 99, 600, 36, 36);
    EXPECT_DOUBLE_EQ(narrow.left, 18);
    EXPECT_DOUBLE_EQ(narrow.right, 36);
    EXPECT_DOUBLE_EQ(narrow.scale, 558.0 / 600);
}

// A wrapped paragraph of many lines and a run of short ones, over several
// pages: each page ends between two lines, and every line is on exactly one.
TEST(Printing, PagesBreakBetweenLinesAndKeepEveryLine)
{
    QTemporaryDir dir;
    QStringList words;
    for (int i = 1; i <= 3000; ++i)
        words << QStringLiteral("w%1").arg(i);
    QTextDocument doc;
    doc.setPlainText(words.join(QLatin1Char(' ')) + QStringLiteral("\nend"));
    for (const print::LineFit fit : {print::LineFit::Wrap, print::LineFit::KeepLines}) {
        for (const QPageSize& paper : {QPageSize(QPageSize::Letter), QPageSize(QPageSize::A4)}) {
            SCOPED_TRACE(paper.key().toStdString() + (fit == print::LineFit::Wrap ? " wrap" : " keep"));
            const QString pdf = dir.filePath(QStringLiteral("words.pdf"));
            const int pages = print::printToPdf(doc, pdf, print::DocumentMargins, paper, fit);
            const auto printed = qm::test::readPdf(pdf);
            ASSERT_EQ(printed.size(), pages);
            QStringList read;
            for (const auto& page : printed)
                read << page.wordLines();
            // One paragraph of 3,000 words is wider than any sheet at half
            // size: it wraps even where lines are kept.
            EXPECT_GT(read.size(), 100);
            EXPECT_EQ(read.join(QLatin1Char(' ')).toStdString(), (words.join(QLatin1Char(' ')) + QStringLiteral(" end")).toStdString());
            if (fit == print::LineFit::Wrap) {
                EXPECT_GE(pages, 2);
            }
        }
    }
}
