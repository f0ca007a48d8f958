#pragma once
// Monthly billing: the list of invoices with an amount due and the billing
// statement of one invoice. Plain functions; the window frmMonthlyBilling
// (billingwindow.h) asks the questions and opens the documents.
#include "forms/invoiceprint.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qm::data {
class Connection;
}

namespace qm::sales {

inline constexpr const char* kBillingFooterFile = "ZS5KLP39.dat";

// ---- The list ----------------------------------------------------------------

// One listed invoice as stored.
struct BillingListEntry {
    QString strNumber;
    QString dateCreated;
    QString invoice;
    QString customerName;
    QString totalAmnt;
    QString totalDue;
};

// The 83-character list row: date (9), display number (15), customer (25),
// total (17, right) and amount due (17, right).
QString billingListRow(const BillingListEntry& entry);
// Invoices with a non-empty strNumber whose TotalDue is above zero, in
// ascending strNumber text order.
QList<BillingListEntry> selectBillable(const QList<BillingListEntry>& invoices);
// Reads the billable invoices, in the order selectBillable gives.
QList<BillingListEntry> readBillable(data::Connection& connection);
QStringList billingListRows(data::Connection& connection);

// Characters 10-24 of a list row, trimmed: the display number.
QString displayNumberOfRow(const QString& row);
// Characters 10-49 of a list row, trimmed: number field and customer name.
QString labelOfRow(const QString& row);

// Texts of the window's boxes.
QString printCountQuestion(int count); // "3 monthly bills will be printed." CR LF "Do you want to Start Printing?"
QString printBillingQuestion(const QString& label); // "Do you want to print billing for" CR LF label "?"
QString noSelectionMessage();          // "No Invoices were selected." CR LF "Please select invoices to be billed."
QString exitQuestion();                // "Do you want to exit Monthly Billing?"
QString billingTitle();                // "Monthly Billing"
QString printBillingTitle();           // "Print Billing"

// ---- The statement -----------------------------------------------------------

// An invoice row as stored, ready for its statement.
struct BillingInvoice {
    QString strNumber;
    forms::PrintHeader header; // totalPaid and totalDue filled
};

// Every invoice whose Invoice column equals the display number, in the
// order the database returns them.
QList<BillingInvoice> invoicesNamed(data::Connection& connection, const QString& displayNumber);
// The item rows of an invoice (InvoiceNumber = strNumber), in read order.
QList<forms::PrintItem> invoiceItems(data::Connection& connection, const QString& strNumber);

// The statement: the invoice printout titled BILLING with the paid and due
// lines, filler to 25 lines, and the footer given.
QString billingStatement(const forms::PrintHeader& header, const QList<forms::PrintItem>& items,
                         const forms::PrintCompany& company, const QStringList& footer);

// Caption, RTF and the statement of one stored invoice read through the
// connection; the footer is read from the billing footer file afresh.
struct BillingDocument {
    QString caption; // "Invoice # " + display number
    QString rtf;
};
BillingDocument billingDocument(data::Connection& itemConnection, const BillingInvoice& invoice,
                                const forms::PrintCompany& company, const QString& companyName);

} // namespace qm::sales
