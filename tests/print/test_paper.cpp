/*
 * Prints windows to PDF files through the print dialog and checks where the words land on Letter
 * and A4 sheets. A fixture gives each test its own temporary directory, company and main window,
 * and its print() turns an open frmRTF window into a PrintedPdf. The layout tests fill a window
 * with plain text, RTF or typed keys, print it and compare the pages with the text in the window.
 * Positions are in points, 72 to the inch, so Letter is 612 wide. TearDown resets the dialog hook
 * and the edited marks before it closes the windows.
 */
#include "forms/invoiceprint.h"
#include "banking/banktext.h"
#include "payroll/paystub.h"
#include "purchasing/purchaseorderrules.h"
#include "purchasing/vendorinvoiceprint.h"
#include "purchasing/vendorreturnprint.h"
#include "sales/billing.h"
#include "sales/creditmemorules.h"
#include "sales/receiptprint.h"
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

// GoogleTest makes a new fixture object for each test, so the directory and the company of one
// test are not seen by the next. The open windows and the static dialog hook outlive the object
// and have to be undone in TearDown.
class Paper : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, so print() is not reached without a directory
        // to write to. TearDown still runs.
        ASSERT_TRUE(dir.isValid());
        // The caption holds a company name, then a dash with two blanks on either side, the form
        // that companyNameFromCaption takes apart.
        pt::setMainWindow(QStringLiteral("Acme Widgets  -  System Administration"), company.connectString);
    }
    void TearDown() override
    {
        // The hook belongs to the class and not to a window, so a value left in it would carry
        // over into the next test.
        frmRTF::printDialog = nullptr;
        // Forms of other types give a null cast and are passed over. The marks are cleared before
        // closeAll, so no frmRTF window still counts as edited while it is being closed.
        for (ui::Form* f : ui::loadedForms())
            if (auto* w = qobject_cast<frmRTF*>(f))
                w->rtfData->setEdited(false);
        // Windows are closed here because the members are destroyed after TearDown: the company's
        // database is still there while they go.
        ui::closeAll();
        pt::flushDeletes();
    }
    // Prints the window on the given paper and reads the result back. The file is named after the
    // paper, such as A4.pdf, so a second print on the same paper in one test goes to the same
    // path; the tests work on the returned PrintedPdf and not on the file.
    PrintedPdf print(frmRTF& w, const QPageSize& paper)
    {
        return qm::test::printToPdfByKeys(w, paper, dir.filePath(paper.key() + QStringLiteral(".pdf")));
    }
    // Members are destroyed in reverse order, so the company goes before the directory.
    // QTemporaryDir then removes itself with the PDFs in it.
    QTemporaryDir dir;
    pt::Company company;
};

// Every word on the sheet, at least half an inch from its left and right
// edges: nothing is cut off at the side.
std::string wordsOutsideTheSheet(const QList<PrintedPage>& pages)
{
    // Returns the first word found too far out, or an empty string when there is none, so callers
    // compare with "". With half a point of tolerance, a word on Letter has to lie between 35.5
    // and 576.5.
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
    // Padding on the left to columns / 2 + 8 centres the 15-character title: for 69 columns it is
    // padded to 42, which leaves 27 blanks before it and 27 after.
    QStringList lines{QStringLiteral("General Journal").rightJustified(columns / 2 + 8), QString()};
    for (int i = 1; i <= rows; ++i) {
        // The fixed widths make this part 39 characters long in every row. The modulo keeps the
        // day between 1 and 28, and the running number makes each row different, so a lost or
        // repeated line can be told from its neighbours.
        const QString left = QStringLiteral("%1 01/%2/06 GJ-%3  Office supplies")
                                 .arg(i, 5)
                                 .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                                 .arg(i, 4, 10, QLatin1Char('0'));
        // Row 1 gives 18 characters, "37.56", two blanks and "11.00" padded to 11. With 69 columns
        // they are right-justified in the remaining 30, so the last digit stands in column 69.
        const QString amounts = QStringLiteral("%1.56  %2.00").arg(i * 37).arg(i * 11, 8);
        lines << left + amounts.rightJustified(columns - int(left.size()));
        // A blank line after every 20 rows puts gaps into the text as well: 130 rows get six of
        // them.
        if (i % 20 == 0)
            lines << QString();
    }
    return lines.join(QStringLiteral("\r\n"));
}

// The bank register's listing of 150 rows (69 columns at 10 points: wider
// than A4 between the window's margins).
QString registerListing()
{
    banking::ListingHeader h{QStringLiteral("Main Street Bakery"), QStringLiteral("101 Cash"), QDate(2026, 1, 1),
                             QDate(2026, 3, 31), QStringLiteral("Sort by Date")};
    // Odd rows fill the first amount column and even rows the second, so both are tested. 100 + i
    // runs from 101 to 250 and stays at three digits, which keeps the group after the comma well
    // formed.
    QVector<banking::ListingRow> rows;
    for (int i = 1; i <= 150; ++i)
        rows.push_back({QStringLiteral("03/%1/26").arg(i % 28 + 1, 2, 10, QLatin1Char('0')),
                        QStringLiteral("Payee number %1 of the month").arg(i),
                        i % 2 ? QStringLiteral("(1,%1.25)").arg(100 + i) : QString(),
                        i % 2 ? QString() : QStringLiteral("12,%1.50").arg(100 + i),
                        QStringLiteral("123,%1.75").arg(100 + i)});
    return banking::registerListing(h, rows);
}

} // namespace

TEST_F(Paper, ThePrintDialogOffersUsLetterWhereNoPrinterNamesAPaper)
{
    // A default printer may bring its own paper, and then Letter need not be what the dialog
    // offers.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a printer with a paper of its own";
    frmRTF& w = frmRTF::showPlainText(QStringLiteral("Trial Balance"), QStringLiteral("Trial Balance"));
    // The test picks A4 on purpose: the Letter expected below can then only be the dialog's own
    // proposal, not an echo of the paper chosen here.
    const PrintedPdf printed = print(w, kA4);
    EXPECT_EQ(printed.dialogs, 1);
    EXPECT_EQ(printed.offered.id(), QPageSize::Letter);
}

// A ledger report and the register listing (69 columns at 10 points), an
// aged report at 8 points, and a report wider than any sheet at 10 points:
// page after page, every line is printed once and whole, in the columns it
// has on screen.
TEST_F(Paper, PlainPrintoutsKeepEveryLineAndColumnOnLetterAndA4)
{
    // Courier New advances 0.6 of its size per character. A 69-column line at 10 points takes 414
    // points, 110 columns at 8 points take 528, and 120 columns at 10 points take 720, more than
    // Letter's 612.
    const struct {
        const char* name;
        QString text;
        double points;
    } cases[] = {
        {"ledger report", columnReport(69, 130), 10},
        {"register listing", registerListing(), 10},
        {"aged report", columnReport(110, 150), 8},
        {"wide report", columnReport(120, 90), 10},
    };
    for (const auto& c : cases) {
        // One window serves both papers, so the A4 print also shows that printing on Letter has
        // not changed the text.
        frmRTF& w = frmRTF::showPlainText(QString::fromLatin1(c.name), c.text, QStringLiteral("Courier New"),
                                          c.points, true);
        for (const QPageSize& paper : {kLetter, kA4}) {
            SCOPED_TRACE(std::string(c.name) + " on " + paper.key().toStdString());
            const PrintedPdf printed = print(w, paper);
            // One page would not test how lines carry on from sheet to sheet, so the case stops
            // here if there are fewer than two.
            ASSERT_GE(printed.pages.size(), 2);
            // The expected lines are read from the window and not from c.text, because the
            // printout has to match what is on screen.
            EXPECT_EQ(qm::test::plainPagesFollow(printed.pages, qm::test::shownLines(w)), "");
            EXPECT_EQ(wordsOutsideTheSheet(printed.pages), "");
        }
    }
}

// The customer list: an address of two full 72-character lines makes a line
// wider than the sheet; it prints whole, smaller, with the rest.
TEST_F(Paper, AListPrintoutWiderThanTheSheetPrintsWhole)
{
    // The fill characters bring both address fields to exactly 72, so the two together are at
    // least 144 characters. Each customer has a different number in its name and addresses.
    for (int i = 1; i <= 40; ++i)
        company.insert(QStringLiteral("Customers"),
                       {{"strNumber", QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0'))},
                        {"CustomerName", QStringLiteral("Customer %1").arg(i)},
                        {"Address1", QStringLiteral("%1 Industrial Park Road").arg(i).leftJustified(72, 'x')},
                        {"Address2", QStringLiteral("Building %1").arg(i).leftJustified(72, 'y')},
                        {"City", "Helena"},
                        {"PhoneMain", "(406) 555-0100"}});
    // The customers have to be inserted before this call, which takes no data and returns the
    // filled window.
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

// Every document printout, its fields at their widest and 70 item rows: on
// Letter and A4 every paragraph is one line, and every word stands where it
// stands on the other sheet.
TEST_F(Paper, DocumentPrintoutsKeepTheirLayoutOnLetterAndA4)
{
    // The texts are long on purpose: a field that wrapped would turn one paragraph into two
    // printed lines.
    forms::PrintHeader h;
    h.number = QStringLiteral("I-27");
    h.date = QStringLiteral("01/15/06");
    h.customerName = QStringLiteral("Northwestern Office Supply Co");
    h.shipName = QStringLiteral("Receiving Dock Number Four");
    h.poNumber = QStringLiteral("PO-2006-0001-ABCDEFGHIJK");
    h.address = h.shipAddress = QStringLiteral("1200 Industrial Park Road");
    h.city = h.shipCity = QStringLiteral("Helena");
    h.state = h.shipState = QStringLiteral("MT");
    h.purchaseTerms = QStringLiteral("Net 30 days from delivery");
    h.shippingMethod = QStringLiteral("Freight, two-day delivery");
    h.subTotal = h.totalAmnt = h.totalPaid = h.totalDue = QStringLiteral("123,456.78");
    h.discount = h.shipping = h.salesTax = QStringLiteral("1,234.56");
    QList<forms::PrintItem> items;
    // Numbers are padded to six digits, so that column keeps one width, while the item name,
    // description and quantity grow with i, the quantity from 10 to 700.
    for (int i = 1; i <= 70; ++i)
        items << forms::PrintItem{QStringLiteral("WIDGET-%1").arg(i), QStringLiteral("NO-%1").arg(i, 6, 10, QLatin1Char('0')),
                                  QStringLiteral("Blue widget, size %1").arg(i), QStringLiteral("%1").arg(i * 10),
                                  QStringLiteral("1,234.5678"), QStringLiteral("123,456.78")};
    forms::PrintCompany firm;
    firm.name = QStringLiteral("Acme Widgets");
    firm.name2 = QStringLiteral("of Montana");
    firm.address1 = QStringLiteral("12 Main Street");
    firm.city = QStringLiteral("Helena");
    firm.phoneMain = QStringLiteral("(406) 555-0100");
    firm.phoneFax = QStringLiteral("(406) 555-0101");
    firm.email = QStringLiteral("office@acme.example");
    firm.webSite = QStringLiteral("www.acme.example");
    const QStringList footer{QStringLiteral("Thank you for your business!"), QStringLiteral("Terms: net 30"),
                             QStringLiteral("Questions? Call (406) 555-0100")};

    // The vendor and receipt headers are types of their own. They take their long texts from h, so
    // these documents meet the same widths as the invoice.
    purchasing::VendorInvoicePrintHeader vi;
    vi.invoice = QStringLiteral("VI-12");
    vi.date = h.date;
    vi.vendorName = h.customerName;
    vi.address = vi.shipAddress = h.address;
    vi.shipName = h.shipName;
    vi.purchaseTerms = h.purchaseTerms;
    vi.shippingMethod = h.shippingMethod;
    purchasing::VendorReturnPrint vr;
    vr.number = QStringLiteral("VR-3");
    vr.date = h.date;
    vr.vendorName = h.customerName;
    vr.address = h.address;
    vr.subTotal = vr.totalAmnt = h.subTotal;
    sales::ReceiptPrintHeader rc;
    rc.receipt = QStringLiteral("R-12");
    rc.date = h.date;
    rc.customerName = h.customerName;
    rc.address = h.address;
    rc.subTotal = rc.totalAmnt = h.subTotal;
    payroll::PaycheckValues paycheck{{"Employee", "Bartholomew Q. Longname-Smithson"},
                                     {"Address1", "1200 Industrial Park Road"},
                                     {"City", "Helena"},
                                     {"StateProvince", "MT"},
                                     {"NumberTrans", "10234"},
                                     {"DatePaycheck", "01/15/06"},
                                     {"HourlyHours", "80.00"},
                                     {"HourlyRate", "12.50"},
                                     {"HourlyAmount", "1,000.00"},
                                     {"GrossWages", "1,000.00"},
                                     {"NetWages", "812.34"}};

    // The RTF of all eight documents is built before the first window opens; the loop below then
    // treats them alike.
    const struct {
        const char* name;
        QString rtf;
    } cases[] = {
        {"invoice", forms::invoicePrintout(h, items, firm, footer)},
        {"billing statement", sales::billingStatement(h, items, firm, footer)},
        {"credit memo", sales::creditMemoPrintout(h, items, firm, footer)},
        {"receipt", sales::receiptPrintout(rc, items, firm, sales::ReceiptFooter{footer, false})},
        {"purchase order", purchasing::purchaseOrderPrintout(h, items, firm, footer)},
        {"vendor invoice", purchasing::vendorInvoicePrintout(vi, items, firm, footer)},
        {"vendor return", purchasing::vendorReturnPrintout(vr, items, firm, footer)},
        {"paystub", payroll::paystubRtf(paycheck, {"Acme Widgets", " of Montana", "12 Main Street", "Suite 400",
                                                   "Helena", "MT", "59601"},
                                        payroll::ToDateSums{{"GrossWages", Money::fromText("12,345.67")}})},
    };
    for (const auto& c : cases) {
        frmRTF& w = frmRTF::showRtf(QString::fromLatin1(c.name), c.rtf);
        // Declared inside the case loop, so each document starts with an empty list and is
        // compared with its own Letter print.
        QList<QList<qreal>> columnsOnLetter;
        for (const QPageSize& paper : {kLetter, kA4}) {
            SCOPED_TRACE(std::string(c.name) + " on " + paper.key().toStdString());
            const PrintedPdf printed = print(w, paper);
            // Without pages the loops below would have nothing to measure.
            ASSERT_FALSE(printed.pages.isEmpty());
            EXPECT_EQ(qm::test::documentPagesFollow(printed.pages, qm::test::shownLines(w)), "");
            EXPECT_EQ(wordsOutsideTheSheet(printed.pages), "");
            // Where each word starts, from the page's left-most word.
            QList<QList<qreal>> columns;
            for (const PrintedPage& page : printed.pages) {
                // Starts at the sheet's width, which lies to the right of the words, so the first
                // line already lowers it. Taking each line's first word relies on the words being
                // in order from left to right.
                qreal left = page.size.width();
                for (const auto& line : page.lines)
                    left = std::min(left, line.words.first().left);
                for (const auto& line : page.lines) {
                    // Offsets are rounded to half a point: 100.2 becomes 100.0 and 100.3 becomes
                    // 100.5. Tiny differences between two PDFs are thus mostly evened out before
                    // the exact comparison.
                    QList<qreal> starts;
                    for (const auto& word : line.words)
                        starts << std::round((word.left - left) * 2) / 2;
                    // Lines of all pages go into one list without page marks, so A4, being taller,
                    // may break pages at other rows and still match.
                    columns << starts;
                }
            }
            // Letter comes first in the paper list and fills the reference; A4 finds it filled and
            // is compared with it.
            if (columnsOnLetter.isEmpty())
                columnsOnLetter = columns;
            else
                EXPECT_EQ(columns, columnsOnLetter);
        }
    }
}

// A letter the user types into an empty window is no printout: its
// paragraph wraps at the right margin, in the type it was typed in.
TEST_F(Paper, ADocumentTheUserWritesWrapsAtTheMargin)
{
    // The text goes in as key strokes, so the window is first shown, made active and clicked into,
    // as a user would do.
    frmRTF& w = ui::createNew<frmRTF>();
    w.showForm();
    qm::test::showActive(*w.window());
    qm::test::fitMainWindow(w);
    qm::test::clickThroughWindow(w.rtfData->viewport());
    const QString typed = QStringLiteral(
        "Dear customer, thank you for your order of last week. The widgets you asked for are on their way "
        "and should reach you before the end of the month.");
    qm::test::typeKeys(w.rtfData, typed);
    // Fatal, so that a lost key stroke is reported here and not as a fault of the printout.
    ASSERT_EQ(w.text(), typed);

    const PrintedPdf printed = print(w, kLetter);
    ASSERT_EQ(printed.pages.size(), 1);
    const PrintedPage& page = printed.pages.first();
    // A second line proves that the paragraph wrapped. Joining the lines with single blanks must
    // then give back the typed text, since a wrap replaces one blank.
    EXPECT_GE(page.lines.size(), 2);
    EXPECT_EQ(page.wordLines().join(QLatin1Char(' ')), typed);
    // Between the window's margins: 1.25 inches left, 1.375 inches right.
    for (const auto& line : page.lines) {
        // In points the margins are 90 and 99, so words may reach 612 - 99 + 0.5 = 513.5. The left
        // edge is checked both ways because each line starts at the margin; the right is just a
        // limit, as a line ends with the last word that fits.
        EXPECT_NEAR(line.words.first().left, 90, 1);
        EXPECT_LE(line.words.last().right, 612 - 99 + 0.5);
    }
}
