/*
 * Fills a ReportsCompany with a fixed set of documents whose figures agree with one another, sales
 * in one function and purchases in the other. Headers go in before their item rows, which point
 * back by the header's ten-digit number, while receipts and bank payments name what they pay by
 * its short form, such as I-1 or VI-1. The two functions write to different tables, so a test can
 * call one alone or both in either order. Amounts are plain text and nothing adds them up, so
 * changing one figure means changing its rows, header and payments together.
 */
#pragma once
// The sample company of the report tests: sales documents and their item
// rows, vendor documents and theirs, spread over December 2005 to April 2006.
// Every document is whole: its rows make its totals, its paid amount is its
// receipts' or payments'.
#include "reports_fixture.h"

namespace qm::test {

// Mixes ordinary sales with awkward ones: a blank customer, salesperson and tax, a customer name
// differing only in case, a negative total and an overpaid invoice.
inline void addSalesSample(ReportsCompany& c)
{
    //          number        date        customer        salesperson   subtotal  disc     tax      total       due
    c.invoice("0000000001", "20060405", "Acme Supply", "Jane Smith", "1,000.00", "0.00", "80.00", "1,080.00", "580.00",
              "500.00");
    // 220.00 less the 30.00 discount plus 15.20 tax makes 205.20. The paid argument is left out,
    // so TotalPaid is stored as a blank and the whole total is due.
    c.invoice("0000000002", "20060315", "Beta Books", "Jane Smith", "220.00", "30.00", "15.20", "205.20", "205.20");
    // Dated exactly 90 days before kToday, and the next invoice 91 days, so the pair straddles an
    // age of 90 days.
    c.invoice("0000000003", "20060120", "acme supply", "Bob Jones", "50.00", "0.00", "0.00", "50.00", "50.00");
    c.invoice("0000000004", "20060119", "Acme Supply", " ", "300.00", "0.00", "24.00", "324.00", "24.00", "300.00");
    // Dated on kToday itself. The blank tax adds nothing: the total stays at the 100.00 subtotal.
    c.invoice("0000000005", "20060420", " ", "Bob Jones", "100.00", "0.00", " ", "100.00", "100.00");
    c.invoice("0000000006", "20051215", "Zeta Zone", "Bob Jones", "12.00", "0.00", "0.00", "12.00", "(12.00)",
              "24.00");
    // Dated five days after kToday, so it lies in the same month but in the future on the report
    // day.
    c.invoice("0000000007", "20060425", "Beta Books", "Jane Smith", "40.00", "0.00", "0.00", "40.00", "40.00");
    // Parentheses mark a negative amount; the invoice's single item row carries the same (30.00).
    c.invoice("0000000008", "20060410", "Omega", "Bob Jones", "(30.00)", "0.00", "0.00", "(30.00)", "(30.00)");

    // Pays 500.00 of invoice 1, which leaves 580.00 of its 1,080.00 due.
    c.receipt("0000000001", "20060410", "Acme Supply", "Payment Receipt", "Jane Smith", "500.00", "0.00", "500.00",
              "I-1");
    c.receipt("0000000002", "20060405", "Cash Buyer Incorporated Ltd", "Cash Sales Receipt", "Jane Smith",
              "100.00", "8.00", "108.00");
    c.receipt("0000000003", "20060316", " ", "Cash Sales Receipt", " ", "40.00", "0.00", "40.00");
    c.receipt("0000000004", "20060406", "Cash Buyer Incorporated Ltd", "cash sales receipt", "Jane Smith",
              "10.00", "0.00", "10.00");
    c.receipt("0000000005", "20060215", "Acme Supply", "Payment Receipt", "Jane Smith", "300.00", "0.00", "300.00",
              "I-4");
    // Zeta Zone paid 24.00 on its 12.00 invoice, before the period.
    c.receipt("0000000006", "20051220", "Zeta Zone", "Payment Receipt", "Bob Jones", "24.00", "0.00", "24.00",
              "I-6");

    // The last argument is the discount: 70.00 less 20.00 plus 4.00 tax makes 54.00.
    c.creditMemo("0000000001", "20060405", "Beta Books", "Jane Smith", "70.00", "4.00", "54.00", "20.00");
    c.creditMemo("0000000002", "20060201", "Zeta Zone", "Bob Jones", "25.00", "0.00", "25.00");

    c.item("Items", "0000000001", "Widget", "Hardware");
    c.item("Items", "0000000002", "Gadget", "Hardware");
    c.item("Items", "0000000003", "Manual", "Books");
    c.item("Items", "0000000004", "Widget", "Other"); // the first Widget wins
    // An item with a blank category, sold once on invoice 5.
    c.item("Items", "0000000005", "Freebie", " ");

    //                                                                 item        qty   amount      price
    c.itemRow("InvoiceItems", "0000000001", "0001", "20060405", "Widget", "10", "1,000.00", "100.00");
    // An empty line with no item, quantity or amount; invoice 1 still adds up to 1,000.00 from its
    // first row.
    c.itemRow("InvoiceItems", "0000000001", "0002", "20060405", " ", " ", " ");
    c.itemRow("InvoiceItems", "0000000002", "0001", "20060315", "Manual", "4", "200.00", "50.00");
    // Gizmo is missing from Items, so it has no category to find there. Its 20.00 and the manuals'
    // 200.00 make the 220.00 subtotal.
    c.itemRow("InvoiceItems", "0000000002", "0002", "20060315", "Gizmo", "1", "20.00", "20.00");
    c.itemRow("InvoiceItems", "0000000003", "0001", "20060120", "widget", "1", "50.00", "50.00");
    c.itemRow("InvoiceItems", "0000000004", "0001", "20060119", "Gadget", "3", "300.00", "100.00");
    c.itemRow("InvoiceItems", "0000000005", "0001", "20060420", "Freebie", "1", "100.00", "100.00");
    c.itemRow("InvoiceItems", "0000000006", "0001", "20051215", "Widget", "1", "12.00", "12.00");
    // Rows without an item name sell no item.
    c.itemRow("InvoiceItems", "0000000007", "0001", "20060425", " ", "1", "40.00", "40.00");
    c.itemRow("InvoiceItems", "0000000008", "0001", "20060410", " ", "1", "(30.00)", "(30.00)");
    c.itemRow("ReceiptItems", "0000000001", "0001", "20060410", " ", "1", "500.00", "500.00");
    // The spaces around the name are deliberate: the text differs from the Widget in Items until
    // it is trimmed.
    c.itemRow("ReceiptItems", "0000000002", "0001", "20060405", " Widget ", "1", "100.00", "100.00");
    c.itemRow("ReceiptItems", "0000000003", "0001", "20060316", "Mystery", "2", "40.00", "20.00");
    // Not a cash sales receipt in those very letters: its widget is no sale.
    c.itemRow("ReceiptItems", "0000000004", "0001", "20060406", "Widget", "1", "10.00", "10.00");
    c.itemRow("ReceiptItems", "0000000005", "0001", "20060215", " ", "1", "300.00", "300.00");
    c.itemRow("ReceiptItems", "0000000006", "0001", "20051220", " ", "1", "24.00", "24.00");
    // Credit memo rows hold positive amounts; 50.00 and 20.00 make the 70.00 subtotal before the
    // discount.
    c.itemRow("CreditMemoItems", "0000000001", "0001", "20060405", "Manual", "1", "50.00", "50.00");
    c.itemRow("CreditMemoItems", "0000000001", "0002", "20060405", "Gizmo", "1", "20.00", "20.00");
    c.itemRow("CreditMemoItems", "0000000002", "0001", "20060201", "Gadget", "1", "25.00", "25.00");
}

// The purchase side, again with awkward cases: a blank vendor, a total that is no number, an item
// missing from VendorItems and one without a category.
inline void addPurchaseSample(ReportsCompany& c)
{
    //                 number        date        vendor                          total       paid        due
    c.vendorInvoice("0000000001", "20060402", "Northwind Traders Wholesale", "2,000.00", "1,500.00", "500.00");
    // Nothing paid is stored here as a blank and on the next invoice as 0.00, so both spellings
    // occur.
    c.vendorInvoice("0000000002", "20060220", "Acme Supply", "300.00", " ", "300.00");
    c.vendorInvoice("0000000003", "20060120", "Acme Supply", "120.00", "0.00", "120.00");
    c.vendorInvoice("0000000004", "20060110", " ", "80.00", "80.00", "0.00");
    // A total that is not an amount. No item rows or payment belong to this invoice, as none could
    // add up to it.
    c.vendorInvoice("0000000005", "20060310", "Zed Parts", "abc", " ", "abc");
    c.vendorReturn("0000000001", "20060405", "Acme Supply", "50.00");
    // Beta Metals has no vendor invoice in the sample, so a return is its only document.
    c.vendorReturn("0000000002", "20060301", "Beta Metals", "75.00");
    // The paid amounts are these payments'; the reports never read the register.
    c.bankPayment("0000000001", "20060410", "VI-1", "1,500.00", "(1,580.00)");
    // Numbered second but dated first: cash falls to (80.00) here, and payment 1 of 1,500.00 then
    // takes it to (1,580.00).
    c.bankPayment("0000000002", "20060115", "VI-4", "80.00", "(80.00)");

    c.item("VendorItems", "0000000001", "Bolt", "Fasteners");
    c.item("VendorItems", "0000000002", "Nut", "Fasteners");
    c.item("VendorItems", "0000000003", "Pipe", "Plumbing");
    c.item("VendorItems", "0000000004", "Tape", " ");

    c.itemRow("VendorInvoiceItems", "0000000001", "0001", "20060402", "Bolt", "100", "1,000.00", "10.00");
    c.itemRow("VendorInvoiceItems", "0000000001", "0002", "20060402", "Pipe", "10", "1,000.00", "100.00");
    c.itemRow("VendorInvoiceItems", "0000000002", "0001", "20060220", "Nut", "50", "300.00", "6.00");
    c.itemRow("VendorInvoiceItems", "0000000003", "0001", "20060120", "Glue", "4", "120.00", "30.00");
    c.itemRow("VendorInvoiceItems", "0000000004", "0001", "20060110", "Tape", "1", "80.00", "80.00");
    // Return rows are positive too: 5 at 10.00 make the 50.00 of return 1.
    c.itemRow("VendorReturnItems", "0000000001", "0001", "20060405", "Bolt", "5", "50.00", "10.00");
    c.itemRow("VendorReturnItems", "0000000002", "0001", "20060301", "Pipe", "1", "75.00", "75.00");
}

} // namespace qm::test
