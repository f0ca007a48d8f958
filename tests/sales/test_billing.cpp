// Monthly billing: the list of invoices with an amount due, the texts of its
// questions, and the billing statements of stored invoices.
#include "app/scramble.h"
#include "billing_company.h"
#include "sales/billing.h"

#include <gtest/gtest.h>

using namespace qm;
using namespace qm::sales;
using namespace qm::forms;

namespace {

// Writes the runs of blanks in the expected fixed-width texts as a number, so that column widths
// can be checked by adding up.
QString sp(int n) { return QString(n, QLatin1Char(' ')); }

TEST(BillingList, RowLayout)
{
    const BillingListEntry e{"0000000005", "02/01/26", "I-1005", "Acme Supply", "1,500.00", "1,234.56"};
    const QString row = billingListRow(e);
    EXPECT_EQ(row, "02/01/26 I-1005" + sp(9) + "Acme Supply" + sp(14) + sp(9) + "1,500.00" + sp(9)
                       + "1,234.56");
    // The fields add up to 83: date 8 and a blank, number 14 and a blank, name 25, and two amounts
    // of 17 each, aligned to the right. For the first amount that is 9 blanks and the 8 characters
    // of "1,500.00".
    EXPECT_EQ(row.size(), 83);
    // Number and label are read back out of the finished row by position, so changing a field's
    // width means changing these functions together with billingListRow. Blanks at the end are
    // dropped, those between number and name stay.
    EXPECT_EQ(displayNumberOfRow(row), "I-1005");
    EXPECT_EQ(labelOfRow(row), "I-1005" + sp(9) + "Acme Supply");

    // Long texts are cut to their fields; the label ends with 24 characters
    // of the name.
    const BillingListEntry longer{"1", "02/01/2026", "I-123456789012345", QString(30, 'N'),
                                  "12,345,678,901.00", "9,999,999,999.99"};
    // Each field is cut instead of pushing the next one to the right, so the row keeps its 83
    // characters.
    const QString cut = billingListRow(longer);
    EXPECT_EQ(cut.size(), 83);
    EXPECT_EQ(cut.left(9), "02/01/20 ");
    EXPECT_EQ(displayNumberOfRow(cut), "I-123456789012");
    EXPECT_EQ(labelOfRow(cut), "I-123456789012 " + QString(24, 'N'));
    // An amount has room for 16 characters after its leading blank. "12,345,678,901.00" has 17 and
    // loses its last digit, while "9,999,999,999.99" has exactly 16 and fits.
    EXPECT_EQ(cut.mid(49, 17), " 12,345,678,901.0");
    EXPECT_EQ(cut.right(17), " 9,999,999,999.99");
}

TEST(BillingList, OnlyAmountsDueAboveZeroInRecordNumberOrder)
{
    // Texts that are no number, blank, zero, negative or in parentheses are all dropped, and so is
    // an entry without a record number even though 5.00 is due on it. A dollar sign and thousands
    // commas do not keep an amount from being read.
    const QList<BillingListEntry> all = {
        {"0000000010", "", "I-10", "", "", "0.01"},
        {"0000000002", "", "I-2", "", "", "0.00"},
        {"0000000003", "", "I-3", "", "", "(12.50)"},
        {"0000000004", "", "I-4", "", "", " "},
        {"0000000005", "", "I-5", "", "", "abc"},
        {"0000000006", "", "I-6", "", "", "1,234.56"},
        {"", "", "I-7", "", "", "5.00"},
        {"0000000001", "", "I-1", "", "", "-3"},
        {"0000000009", "", "I-9", "", "", "$7.00"},
    };
    QStringList kept;
    for (const BillingListEntry& e : selectBillable(all))
        kept << e.invoice;
    // The order follows the record numbers 6, 9 and 10. Sorting the invoice texts would put "I-10"
    // first.
    EXPECT_EQ(kept, (QStringList{"I-6", "I-9", "I-10"}));
}

TEST(BillingList, QuestionTexts)
{
    const struct {
        int count;
        const char* text;
    } cases[] = {
        {1, "1 monthly bill will be printed.\r\nDo you want to Start Printing?"},
        {3, "3 monthly bills will be printed.\r\nDo you want to Start Printing?"},
        {12, "12 monthly bills will be printed.\r\nDo you want to Start Printing?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printCountQuestion(c.count), QString::fromLatin1(c.text));
    // The question takes the label as labelOfRow() returns it, with the blanks between number and
    // name kept.
    EXPECT_EQ(printBillingQuestion("I-1005         Acme Supply"),
              "Do you want to print billing for\r\nI-1005         Acme Supply?");
    EXPECT_EQ(noSelectionMessage(), "No Invoices were selected.\r\nPlease select invoices to be billed.");
    EXPECT_EQ(exitQuestion(), "Do you want to exit Monthly Billing?");
}

// ---- The list read from the company file --------------------------------------

class StoredDues : public billingtest::BillingCompany {};

// The company file picks the candidates; each stored due is still read as
// money, so the texts that are near misses either way land on the right side.
TEST_F(StoredDues, ListedAsTheirAmountDueReadsInRecordNumberOrder)
{
    // The rows are deliberately not in record number order, so returning them as inserted would
    // fail. The amounts sit close to the limit on both sides: "1e-3" is a tenth of a cent and
    // still listed, "1e2" reads as 100, and "0e5" is zero despite its other digit.
    const struct {
        const char* strNumber;
        const char* due;
        bool listed;
    } cases[] = {
        {"0000000016", "\t9.00", true},         // a tab before it is a blank
        {"0000000001", "0.00", false},           // paid exactly
        {"0000000002", "(12.50)", false},        // overpaid
        {"0000000003", "  (0.01)", false},       // overpaid, blanks before
        {"0000000013", "$7.00", true},
        {"0000000004", "0.01", true},
        {"0000000005", " ", false},
        {"0000000006", "<unset>", false},
        {"0000000007", "  1,234.56 ", true},
        {"0000000008", "-3.00", false},
        {"0000000009", "3.00-", false},          // a sign after it
        {"0000000010", "1e2", true},
        {"0000000011", "0e5", false},            // a digit in the exponent only
        {"0000000012", "$0.00", false},
        {"0000000014", "0.00001", false},        // under a hundredth of a cent
        {"0000000015", "abc5", false},
        {"0000000017", "1e-3", true},            // a minus in the exponent
        {"", "5.00", false},
        {"<unset>", "5.00", false},
    };
    QStringList expected;
    // Nineteen cases count down from 28 to 10, so the day always has two digits and both date
    // columns are well formed without padding.
    int day = 28;
    for (const auto& c : cases) {
        // The later the record number, the earlier the date: the list
        // follows record numbers, not dates.
        const QString dd = QString::number(day--);
        // Each invoice of a record number has the row that makes its total.
        const QString strNumber = QString::fromLatin1(c.strNumber);
        // An item row points to its invoice by record number. The two invoices without one can
        // have no items, so their totals stay blank as well.
        const bool numbered = !strNumber.isEmpty() && strNumber != "<unset>";
        const QString total = numbered ? QStringLiteral("10.00") : QStringLiteral(" ");
        insert("Invoices", {{"strNumber", c.strNumber}, {"Invoice", QStringLiteral("I-%1").arg(c.strNumber)},
                            {"DateCreated", "02/" + dd + "/26"}, {"DateSort", "202602" + dd},
                            {"SubTotal", total}, {"TotalAmnt", total}, {"TotalDue", c.due}});
        if (numbered)
            insert("InvoiceItems", {{"InvoiceNumber", strNumber}, {"strNumber", "0001"}, {"Quantity", "1"},
                                    {"UnitPrice", total}, {"Amount", total}});
        if (c.listed)
            expected << c.strNumber;
    }
    // Record numbers are padded to ten digits, so sorting them as text gives the same order as
    // sorting them as numbers.
    expected.sort();
    QStringList listed;
    for (const BillingListEntry& e : readBillable(db))
        listed << e.strNumber;
    EXPECT_EQ(listed, expected);
}

// ---- Statements of stored invoices ---------------------------------------------

class Statements : public billingtest::BillingCompany {
protected:
    // The amounts agree with each other, so a test can follow them. I-1005 has 4 x 25.00 + 40 x
    // 0.50 = 120.00. I-1006 has 2,000.00 - 100.00 + 25.00 + 130.00 = 2,055.00, and less the 820.44
    // paid that leaves 1,234.56 due. The base SetUp must run first because it makes the company
    // that the rows go into.
    void SetUp() override
    {
        BillingCompany::SetUp();
        insert("Invoices", {{"strNumber", "0000000005"}, {"Invoice", "I-1005"}, {"DateSort", "20260201"},
                            {"DateCreated", "02/01/26"}, {"CustomerName", "Acme Supply"},
                            {"Address", "1 Ore Rd"}, {"City", "Butte"}, {"StateProvince", "MT"},
                            {"PostalCode", "59701"}, {"Country", "USA"}, {"PurchaseTerms", "Net 30"},
                            {"SubTotal", "120.00"}, {"TotalAmnt", "120.00"}, {"TotalPaid", "0.00"},
                            {"TotalDue", "120.00"}});
        insert("Invoices", {{"strNumber", "0000000006"}, {"Invoice", "I-1006"}, {"DateSort", "20260203"},
                            {"DateCreated", "02/03/26"}, {"CustomerName", "Birch & Sons"},
                            {"Address", "7 Elm St"}, {"City", "Missoula"}, {"StateProvince", "MT"},
                            {"PostalCode", "59801"}, {"Country", "USA"}, {"ShipName", "Birch Yard"},
                            {"ShipAddress", "2 Mill Rd"}, {"ShipCity", "Lolo"}, {"ShipStateProvince", "MT"},
                            {"ShipPostalCode", "59847"}, {"ShipCountry", "USA"}, {"PONumber", "77"},
                            {"SubTotal", "2,000.00"}, {"Discount", "100.00"}, {"Shipping", "25.00"},
                            {"SalesTax", "130.00"}, {"TotalAmnt", "2,055.00"}, {"TotalPaid", "820.44"},
                            {"TotalDue", "1,234.56"}});
        insert("InvoiceItems", {{"InvoiceNumber", "0000000005"}, {"strNumber", "0001"}, {"ItemName", "Widget"},
                                {"ItemNumber", "W-100"}, {"Description", "Blue widget"}, {"Quantity", "4"},
                                {"UnitPrice", "25.00"}, {"Amount", "100.00"}});
        insert("InvoiceItems", {{"InvoiceNumber", "0000000006"}, {"strNumber", "0001"}, {"ItemName", "Lumber"},
                                {"ItemNumber", "L-2x4"}, {"Description", "Pine 2x4"}, {"Quantity", "400"},
                                {"UnitPrice", "5.00"}, {"Amount", "2,000.00"}});
        // Stored after the item of the other invoice, so the two items of I-1005 are not
        // neighbours in the table and must be picked by invoice number. The braces in the
        // description have a meaning in RTF and must come out escaped.
        insert("InvoiceItems", {{"InvoiceNumber", "0000000005"}, {"strNumber", "0002"}, {"ItemName", "Bolt"},
                                {"ItemNumber", "B-1"}, {"Description", "Hex {M8}"}, {"Quantity", "40"},
                                {"UnitPrice", "0.50"}, {"Amount", "20.00"}});
        // Paid in full, so it must be missing from the list of amounts due.
        insert("Invoices", {{"strNumber", "0000000007"}, {"Invoice", "I-1007"}, {"DateSort", "20260204"},
                            {"DateCreated", "02/04/26"}, {"CustomerName", "Paid Up"},
                            {"SubTotal", "10.00"}, {"TotalAmnt", "10.00"}, {"TotalPaid", "10.00"},
                            {"TotalDue", "0.00"}});
        insert("InvoiceItems", {{"InvoiceNumber", "0000000007"}, {"strNumber", "0001"}, {"ItemName", "Bolt"},
                                {"Quantity", "20"}, {"UnitPrice", "0.50"}, {"Amount", "10.00"}});
        // The receipts that make the paid amounts.
        payment("0000000001", "I-1006", "820.44");
        payment("0000000002", "I-1007", "10.00");
    }

    // Stores a receipt with a single item of quantity 1, so that the item's amount is the
    // receipt's total. The receipt refers to the invoice by its display number, such as "I-1006",
    // and not by its record number. Its own display number drops the leading zeros: "0000000001"
    // becomes "R-1".
    void payment(const QString& strNumber, const QString& invoice, const QString& amount)
    {
        insert("Receipts", {{"strNumber", strNumber}, {"Receipt", "R-" + QString::number(strNumber.toInt())},
                            {"DateSort", "20260205"}, {"DateCreated", "02/05/26"}, {"ReceiptType", "Payment Receipt"},
                            {"Invoice", invoice}, {"SubTotal", amount},
                            {"TotalAmnt", amount}});
        insert("ReceiptItems", {{"ReceiptNumber", strNumber}, {"strNumber", "0001"},
                                {"Description", "Payment on " + invoice}, {"Quantity", "1"},
                                {"UnitPrice", amount}, {"Amount", amount}});
    }

    // Unused fields hold one blank, the way the windows store an empty entry. The statement prints
    // the phone number without its parentheses and the name in capitals, so these values are not
    // found letter for letter in the expected text.
    static forms::PrintCompany company()
    {
        forms::PrintCompany c;
        c.name = "Quill Co";
        c.name2 = " ";
        c.address1 = "12 Main St";
        c.address2 = " ";
        c.city = "Helena";
        c.state = "MT";
        c.postalCode = "59601";
        c.country = "USA";
        c.phoneMain = "(406) 555-1212";
        c.phoneFax = " ";
        c.email = " ";
        c.webSite = " ";
        return c;
    }

    // Takes the display number, which must belong to exactly one invoice. EXPECT_EQ lets the test
    // go on, so an empty document is returned when nothing was found; first() on an empty list
    // would not be allowed.
    BillingDocument statementOf(const QString& number)
    {
        const QList<BillingInvoice> found = invoicesNamed(db, number);
        EXPECT_EQ(found.size(), 1);
        return found.isEmpty() ? BillingDocument{} : billingDocument(db, found.first(), company(), "Quill Co");
    }

    // Footer lines are stored scrambled, so they must be written that way for the statement to
    // show the plain words. The file goes into the program folder, which is the test's temporary
    // company folder.
    void writeFooter(const char* file, const QStringList& plain)
    {
        QStringList lines;
        for (const QString& l : plain)
            lines << app::scrambled(l);
        ASSERT_TRUE(files::writeLines(files::inProgramFolder(file), lines));
    }
};

TEST_F(Statements, ListOfAmountsDue)
{
    // Both amounts fill 17 characters, 11 blanks before "120.00" and 9 before "2,055.00", so the
    // columns line up between rows. I-1007 is left out because nothing is due on it.
    EXPECT_EQ(billingListRows(db),
              (QStringList{"02/01/26 I-1005" + sp(9) + "Acme Supply" + sp(14) + sp(11) + "120.00" + sp(11)
                               + "120.00",
                           "02/03/26 I-1006" + sp(9) + "Birch & Sons" + sp(13) + sp(9) + "2,055.00" + sp(9)
                               + "1,234.56"}));
}

TEST_F(Statements, WholeStatementOfTheFirstCustomer)
{
    const QString tab7 = QString(R"(\tab )").repeated(7);
    // The pieces are joined with nothing in between, so each one brings its own paragraph mark.
    // Three lines pad to fixed widths: the customer side to 30 characters and the shipping side to
    // 24, as in "Acme Supply" with 19 blanks. The item's padding counts printed characters, so
    // "Hex {M8}" counts as 8 although its escaped form has 10. With no footer file written, the
    // three built-in closing lines are expected, the first with the company's name.
    const QString expected = QStringList{
        R"({\rtf1\ansi\deff0\deftab720{\fonttbl{\f0\fswiss MS Sans Serif;}{\f1\froman\fcharset2 Symbol;})"
        R"({\f2\fswiss MS Sans Serif;}{\f3\fswiss Fixedsys;}{\f4\fswiss Courier New;}})"
        R"({\colortbl\red0\green0\blue0;})",
        R"(\deflang1033\pard\plain\f2\fs20\cf0\b )",
        "QUILL CO   ",
        R"( \tab \tab \tab \tab \tab BILLING\plain\f2\fs20\cf0)",
        R"(\par 12 Main St   )",
        R"(\par Helena MT, 59601 USA )",
        R"(\par Phone ~ 406 555-1212   )",
        R"(\par )" + tab7 + "Invoice # I-1005",
        R"(\par )" + tab7 + "Date: 02/01/26",
        R"(\par)",
        R"(\par \plain\f2\fs20\cf0\b CUSTOMER: \plain\f2\fs20\cf0 \tab \tab \tab \tab )"
        R"(\plain\f2\fs20\cf0\b SHIP TO:\plain\f4\fs20\cf0)",
        R"(\par Acme Supply)" + sp(19) + sp(24) + "PO#  ",
        R"(\par 1 Ore Rd)" + sp(22) + sp(24) + "Net 30",
        R"(\par Butte, MT)" + sp(21) + sp(24) + " ",
        R"(\par 59701  USA)" + sp(20) + sp(24),
        R"(\par )",
        R"(\par )" + QString(69, '_'),
        R"(\par \plain\f4\fs20\cf0 ITEM        NUMBER      DESCRIPTION         QTY      PRICE     AMOUNT)",
        R"(\par )",
        R"(\par Widget    W-100     Blue widget               4      25.00     100.00)",
        R"(\par Bolt      B-1       Hex \{M8\})" + sp(13) + "    40       0.50      20.00",
        R"(\par)",
        R"(\par )" + sp(49) + "Sub Total     120.00",
        R"(\par )" + sp(49) + "Discount  " + sp(10),
        R"(\par )" + sp(49) + "Shipping  " + sp(10),
        R"(\par )" + sp(49) + "Sales Tax " + sp(10),
        R"(\par )" + sp(53) + "TOTAL     120.00",
        R"(\par )" + sp(48) + "TOTAL PAID       0.00",
        R"(\par )",
        R"(\par )" + sp(48) + "TOTAL DUE      120.00",
        QString(R"(\par )").repeated(23),
        R"(\par \plain\f2\fs20\cf0 )" + QString(79, '_'),
        R"(\par \plain\f3\fs20\cf0)",
        R"(\par \pard\qc\plain\f2\fs20\cf0 Please make checks payable to Quill Co)",
        R"(\par Premium is due upon delivery)",
        R"(\par THANK YOU FOR YOUR BUSINESS)",
        R"(\par \pard\plain\f2\fs20)",
        R"(\par })",
    }.join(QString());

    const BillingDocument doc = statementOf("I-1005");
    EXPECT_EQ(doc.caption, "Invoice # I-1005");
    EXPECT_EQ(doc.rtf, expected);
    // The full comparison above prints two very long strings, so this looks for the first
    // paragraph that differs. It compares only as many paragraphs as both texts have; if one
    // merely ends earlier, just the comparison above reports it.
    if (doc.rtf != expected) {
        const QStringList a = doc.rtf.split("\\par "), e = expected.split("\\par ");
        for (int i = 0; i < qMin(a.size(), e.size()); ++i)
            if (a[i] != e[i]) {
                ADD_FAILURE() << "first difference in paragraph " << i << ":\n  got      [" << a[i].toStdString()
                              << "]\n  expected [" << e[i].toStdString() << "]";
                break;
            }
    }
}

TEST_F(Statements, SecondCustomerHasOnlyItsOwnItemsAndStoredAmounts)
{
    const BillingDocument doc = statementOf("I-1006");
    EXPECT_EQ(doc.caption, "Invoice # I-1006");
    // The same column widths as in the first statement: description and quantity take 27
    // characters together, here 8 + 16 + 3, and price and amount take 11 each.
    EXPECT_TRUE(doc.rtf.contains(R"(\par Lumber    L-2x4     Pine 2x4)" + sp(16) + "400" + sp(7) + "5.00"
                                 + sp(3) + R"(2,000.00\par\par )"));
    EXPECT_FALSE(doc.rtf.contains("Widget"));
    EXPECT_TRUE(doc.rtf.contains(R"(\par Birch & Sons)" + sp(18) + "Birch Yard" + sp(14) + "PO# 77"));
    EXPECT_TRUE(doc.rtf.contains(R"(\par Missoula, MT)" + sp(18) + "Lolo, MT" + sp(16) + " "));
    // One item is followed by 24 filler lines, where the statement with two items has 23. Items
    // and filler always come to 25 in these tests, which keeps the footer at the same height on
    // the page.
    EXPECT_TRUE(doc.rtf.contains(R"(\par )" + sp(48) + "TOTAL PAID     820.44" + R"(\par \par )" + sp(48)
                                 + "TOTAL DUE    1,234.56" + QString(R"(\par )").repeated(24)
                                 + R"(\par \plain\f2\fs20\cf0 _)"));
    // The label is padded to 10 characters and the amount takes 10 more, so "Discount" and
    // "100.00" are 6 blanks apart.
    EXPECT_TRUE(doc.rtf.contains(sp(49) + "Discount" + sp(6) + "100.00"));
}

TEST_F(Statements, BillingFooterFileAndNotTheInvoiceOne)
{
    writeFooter(forms::kInvoiceFooterFile, {"Invoice line 1", "Invoice line 2", "Invoice line 3"});
    // With only the invoice footer present, the statement must still use its built-in lines.
    EXPECT_TRUE(statementOf("I-1005").rtf.contains("Premium is due upon delivery"));

    // The first line has braces to show that text from the file is escaped like the item
    // descriptions. The check of the ending then finds all three lines in order, centered, with
    // the formatting reset after them.
    writeFooter(kBillingFooterFile, {"Pay {now} please", "Premium is due upon delivery or date of policy",
                                     "THANK YOU"});
    const QString rtf = statementOf("I-1005").rtf;
    EXPECT_TRUE(rtf.endsWith(R"(\par \pard\qc\plain\f2\fs20\cf0 Pay \{now\} please)"
                             R"(\par Premium is due upon delivery or date of policy\par THANK YOU)"
                             R"(\par \pard\plain\f2\fs20\par })"));
    EXPECT_FALSE(rtf.contains("Invoice line"));
}

TEST_F(Statements, InvoiceWithoutItemsGets25FillerLines)
{
    // Shipping alone makes its total.
    insert("Invoices", {{"strNumber", "0000000008"}, {"Invoice", "I-1008"}, {"DateSort", "20260206"},
                        {"DateCreated", "02/06/26"}, {"Shipping", "5.00"},
                        {"TotalAmnt", "5.00"}, {"TotalPaid", "<unset>"}, {"TotalDue", "5.00"}});
    const BillingDocument doc = statementOf("I-1008");
    // An unset column prints like the blank value.
    EXPECT_TRUE(doc.rtf.contains(R"(AMOUNT\par \par\par )"));
    // An amount that is not set takes the same 10 characters as a printed one, filled with blanks
    // and not with 0.00. With no items, all 25 lines are filler.
    EXPECT_TRUE(doc.rtf.contains(sp(48) + "TOTAL PAID " + sp(10) + R"(\par \par )" + sp(48) + "TOTAL DUE  "
                                 + sp(6) + "5.00" + QString(R"(\par )").repeated(25)
                                 + R"(\par \plain\f2\fs20\cf0 _)"));
}

TEST_F(Statements, DisplayNumberIsABoundValue)
{
    // The quote and the condition after it belong to the value that is looked for, and no invoice
    // has such a number. Put into the SQL text itself, they would make the condition true for
    // every row.
    EXPECT_TRUE(invoicesNamed(db, "I-1005') OR ('1'='1").isEmpty());
    EXPECT_TRUE(invoiceItems(db, "0000000005' OR '1'='1").isEmpty());
    // The plain number finds its two items, so the empty results above are not due to a query that
    // never finds anything.
    EXPECT_EQ(invoiceItems(db, "0000000005").size(), 2);
}

} // namespace
