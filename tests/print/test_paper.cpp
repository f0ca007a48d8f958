#include "forms/invoiceprint.h"
#include "print/frmrtf.h"
#include "print/modprintlists.h"
#include "print_support.h"
#include "support/printed_pdf.h"

#include <QPrinterInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qm;
using namespace qm::print;
namespace pt = qm::print::test;
using qm::test::PrintedPage;
using qm::test::PrintedPdf;

namespace {

const QPageSize kLetter(QPageSize::Letter);
const QPageSize kA4(QPageSize::A4);

class Paper : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        pt::setMainWindow(QStringLiteral("Acme Widgets  -  System Administration"), company.connectString);
    }
    void TearDown() override
    {
        frmRTF::printDialog = nullptr;
        for (ui::Form* f : ui::loadedForms())
            if (auto* w = qobject_cast<frmRTF*>(f))
                w->rtfData->setEdited(false);
        ui::closeAll();
        pt::flushDeletes();
    }
    PrintedPdf print(frmRTF& w, const QPageSize& paper)
    {
        return qm::test::printToPdfByKeys(w, paper, dir.filePath(paper.key() + QStringLiteral(".pdf")));
    }
    QTemporaryDir dir;
    pt::Company company;
};

// Every word on the sheet, at least half an inch from its left and right
// edges: nothing is cut off at the side.
std::string wordsOutsideTheSheet(const QList<PrintedPage>& pages)
{
    for (const PrintedPage& page : pages)
        for (const auto& line : page.lines)
            for (const auto& word : line.words)
                if (word.left < 36 - 0.5 || word.right > page.size.width() - 36 + 0.5)
                    return word.text.toStdString();
    return {};
}

// A report in fixed columns: a centred title, then numbered rows whose
// amounts end in the last column, `columns` wide.
QString columnReport(int columns, int rows)
{
    QStringList lines{QStringLiteral("General Journal").rightJustified(columns / 2 + 8), QString()};
    for (int i = 1; i <= rows; ++i) {
        const QString left = QStringLiteral("%1 01/%2/06 GJ-%3  Office supplies")
                                 .arg(i, 5)
                                 .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                                 .arg(i, 4, 10, QLatin1Char('0'));
        const QString amounts = QStringLiteral("%1.56  %2.00").arg(i * 37).arg(i * 11, 8);
        lines << left + amounts.rightJustified(columns - int(left.size()));
        if (i % 20 == 0)
            lines << QString();
    }
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

TEST_F(Paper, ThePrintDialogOffersUsLetterWhereNoPrinterNamesAPaper)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a printer with a paper of its own";
    frmRTF& w = frmRTF::showPlainText(QStringLiteral("Trial Balance"), QStringLiteral("Trial Balance"));
    const PrintedPdf printed = print(w, kA4);
    EXPECT_EQ(printed.dialogs, 1);
    EXPECT_EQ(printed.offered.id(), QPageSize::Letter);
}

// A ledger report (69 columns at 10 points: wider than A4 between the
// window's margins), an aged report at 8 points, and a report wider than any
// sheet at 10 points: page after page, every line is printed once and whole,
// in the columns it has on screen.
TEST_F(Paper, PlainPrintoutsKeepEveryLineAndColumnOnLetterAndA4)
{
    const struct {
        const char* name;
        int columns;
        double points;
        int rows;
    } cases[] = {
        {"ledger report", 69, 10, 130},
        {"aged report", 110, 8, 150},
        {"wide report", 120, 10, 90},
    };
    for (const auto& c : cases) {
        frmRTF& w = frmRTF::showPlainText(QString::fromLatin1(c.name), columnReport(c.columns, c.rows),
                                          QStringLiteral("Courier New"), c.points, true);
        for (const QPageSize& paper : {kLetter, kA4}) {
            SCOPED_TRACE(std::string(c.name) + " on " + paper.key().toStdString());
            const PrintedPdf printed = print(w, paper);
            ASSERT_GE(printed.pages.size(), 2);
            EXPECT_EQ(qm::test::plainPagesFollow(printed.pages, qm::test::shownLines(w)), "");
            EXPECT_EQ(wordsOutsideTheSheet(printed.pages), "");
        }
    }
}

// The customer list: an address of two full 72-character lines makes a line
// wider than the sheet; it prints whole, smaller, with the rest.
TEST_F(Paper, AListPrintoutWiderThanTheSheetPrintsWhole)
{
    for (int i = 1; i <= 40; ++i)
        company.insert(QStringLiteral("Customers"),
                       {{"strNumber", QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0'))},
                        {"CustomerName", QStringLiteral("Customer %1").arg(i)},
                        {"Address1", QStringLiteral("%1 Industrial Park Road").arg(i).leftJustified(72, 'x')},
                        {"Address2", QStringLiteral("Building %1").arg(i).leftJustified(72, 'y')},
                        {"City", "Helena"},
                        {"PhoneMain", "(406) 555-0100"}});
    frmRTF* w = PrintCustomers();
    ASSERT_NE(w, nullptr);
    for (const QPageSize& paper : {kLetter, kA4}) {
        SCOPED_TRACE(paper.key().toStdString());
        const PrintedPdf printed = print(*w, paper);
        ASSERT_GE(printed.pages.size(), 2);
        EXPECT_EQ(qm::test::plainPagesFollow(printed.pages, qm::test::shownLines(*w)), "");
        EXPECT_EQ(wordsOutsideTheSheet(printed.pages), "");
    }
}

// An invoice of 70 rows with every field at its widest: on Letter and A4
// every paragraph is one line, and every word stands where it stands on the
// other sheet.
TEST_F(Paper, DocumentPrintoutsKeepTheirLayoutOnLetterAndA4)
{
    forms::PrintHeader h;
    h.number = QStringLiteral("I-27");
    h.date = QStringLiteral("01/15/06");
    h.customerName = QStringLiteral("Northwestern Office Supply Co");
    h.shipName = QStringLiteral("Receiving Dock Number Four");
    h.poNumber = QStringLiteral("PO-2006-0001-ABCDEFGHIJK");
    h.address = QStringLiteral("1200 Industrial Park Road");
    h.city = QStringLiteral("Helena");
    h.state = QStringLiteral("MT");
    h.subTotal = h.totalAmnt = QStringLiteral("123,456.78");
    QList<forms::PrintItem> items;
    for (int i = 1; i <= 70; ++i)
        items << forms::PrintItem{QStringLiteral("WIDGET-%1").arg(i), QStringLiteral("NO-%1").arg(i, 6, 10, QLatin1Char('0')),
                                  QStringLiteral("Blue widget, size %1").arg(i), QStringLiteral("%1").arg(i * 10),
                                  QStringLiteral("1,234.5678"), QStringLiteral("123,456.78")};
    forms::PrintCompany company;
    company.name = QStringLiteral("Acme Widgets");
    company.email = QStringLiteral("office@acme.example");
    const QString rtf = forms::invoicePrintout(h, items, company,
                                               {QStringLiteral("Thank you for your business!"), QString(), QString()});
    frmRTF& w = frmRTF::showRtf(QStringLiteral("Invoice # I-27"), rtf);

    QList<QList<qreal>> columnsOnLetter;
    for (const QPageSize& paper : {kLetter, kA4}) {
        SCOPED_TRACE(paper.key().toStdString());
        const PrintedPdf printed = print(w, paper);
        ASSERT_GE(printed.pages.size(), 2);
        EXPECT_EQ(qm::test::documentPagesFollow(printed.pages, qm::test::shownLines(w)), "");
        EXPECT_EQ(wordsOutsideTheSheet(printed.pages), "");
        // Where each word starts, from the page's left-most word.
        QList<QList<qreal>> columns;
        for (const PrintedPage& page : printed.pages) {
            qreal left = page.size.width();
            for (const auto& line : page.lines)
                left = std::min(left, line.words.first().left);
            for (const auto& line : page.lines) {
                QList<qreal> starts;
                for (const auto& word : line.words)
                    starts << std::round((word.left - left) * 2) / 2;
                columns << starts;
            }
        }
        if (columnsOnLetter.isEmpty())
            columnsOnLetter = columns;
        else
            EXPECT_EQ(columns, columnsOnLetter);
    }
}
