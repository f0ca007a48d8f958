#pragma once
// Three invoices of three customers, listed this month; the first, I-1, is
// stored without its totals and a receipt pays it far past them, so that
// the totals its window works out again cannot be stored.
#include "forms/invoiceamounts.h"
#include "forms/transactionform.h"
#include "platform/combobox.h"
#include "platform/datagrid.h"
#include "platform/ui_helpers.h"
#include "platform/data.h"
#include "support/whole_books.h"

#include <gtest/gtest.h>

namespace qm::app::test {

inline void addOverpaidInvoice(const QString& dbPath)
{
    qm::test::skipBooksCheck(qm::test::BooksFault::Totals, "I-1 is stored without its totals, as another program left it");
    qm::test::skipBooksCheck(qm::test::BooksFault::PaidDue, "the receipt pays far more than I-1");
    data::Connection c = data::Connection::openFile(dbPath);
    const char* customers[] = {"Acme Supply", "Bell Foods", "Cole Sons"};
    for (int i = 1; i <= 3; ++i) {
        const QString n = QString::number(i).rightJustified(10, u'0');
        const QString total = i == 1 ? QStringLiteral(" ") : QStringLiteral("10.00");
        c.execute(QStringLiteral("INSERT INTO Customers (strNumber, CustomerName) VALUES (?, ?)"),
                  {n, QLatin1String(customers[i - 1])});
        c.execute(QStringLiteral("INSERT INTO Invoices (strNumber, Invoice, DateSort, DateCreated, CustomerName, "
                                 "SubTotal, TotalAmnt, TotalPaid, TotalDue) VALUES (?, ?, '20260701', '07/01/26', ?, ?, "
                                 "?, '0.00', ?)"),
                  {n, QStringLiteral("I-%1").arg(i), QLatin1String(customers[i - 1]), total, total, total});
        c.execute(QStringLiteral("INSERT INTO InvoiceItems (InvoiceNumber, strNumber, DateSort, DateItem, Quantity, "
                                 "UnitPrice, Amount) VALUES (?, '0001', '20260701', '07/01/26', '1', '10.00', '10.00')"),
                  {n});
    }
    c.execute(QStringLiteral("INSERT INTO Receipts (strNumber, Receipt, DateSort, DateCreated, CustomerName, ReceiptType, "
                             "Invoice, SubTotal, TotalAmnt, Undeposited) VALUES ('0000000001', 'R-1', '20260701', "
                             "'07/01/26', 'Acme Supply', 'Payment Receipt', 'I-1', '9,999,999,999.00', "
                             "'9,999,999,999.00', 'yes')"));
    c.execute(QStringLiteral("INSERT INTO ReceiptItems (ReceiptNumber, strNumber, DateSort, DateItem, Quantity, UnitPrice, "
                             "Amount) VALUES ('0000000001', '0001', '20260701', '07/01/26', '1', '9,999,999,999.00', "
                             "'9,999,999,999.00')"));
    c.close();
}

// What the file holds of the three invoices: each one's customer, totals,
// paid and due.
inline QString invoicesStored(const QString& dbPath)
{
    data::Connection c = data::Connection::openFile(dbPath);
    const data::QueryResult r = c.query(QStringLiteral(
        "SELECT group_concat(Invoice || ' ' || CustomerName || ' ' || TotalAmnt || ' ' || TotalPaid || ' ' || TotalDue, "
        "'; ') FROM (SELECT * FROM Invoices ORDER BY strNumber)"));
    c.close();
    return r.rows.first().first().toString();
}

// What leaving I-1 says: its worked-out totals cannot be stored.
inline QString overpaidRefusal()
{
    return forms::kWorkedOutTotalsNotSaved
           + forms::settledBeyondRoomText(QStringLiteral("9,999,999,999.00"), QStringLiteral("(9,999,999,989.00)"));
}

// Invoice I-`n` double-clicked in the invoice window's list: on File/Edit.
inline void openListedInvoice(forms::TransactionForm& w, int n)
{
    const data::Recordset& rs = w.headerRecordset();
    const int display = rs.fieldIndex(QStringLiteral("Invoice"));
    for (int r = 0; r < rs.recordCount(); ++r)
        if (rs.valueAt(r, display).toString() == QStringLiteral("I-%1").arg(n))
            qm::test::doubleClickCell(w.DataGrid1, r, display);
}

// The window shows invoice I-`n` whole: its number, its customer (the
// box and the row behind it), its row's amount.
inline void expectShowsInvoice(forms::TransactionForm& w, int n)
{
    const char* customers[] = {"Acme Supply", "Bell Foods", "Cole Sons"};
    const QString number = QString::number(n).rightJustified(10, u'0');
    EXPECT_EQ(w.frontPage(), w.FrameFile);
    EXPECT_EQ(w.LabelstrNumber->caption(), number);
    EXPECT_EQ(w.headerRecordset().field(QStringLiteral("strNumber")), number);
    EXPECT_EQ(w.findChild<ui::ComboBox*>(QStringLiteral("ComboCustomerName"))->text(),
              QLatin1String(customers[n - 1]));
    EXPECT_EQ(w.headerRecordset().field(QStringLiteral("CustomerName")), QLatin1String(customers[n - 1]));
    EXPECT_EQ(w.TextSubTotal->text(), QStringLiteral("10.00"));
}

} // namespace qm::app::test
