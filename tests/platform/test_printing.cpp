#include "platform/printing.h"
#include "platform/rtf.h"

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
