/*
 * Creates an empty company database in a temporary folder, points the program's global settings at
 * it, and offers one helper per kind of record. The helpers take dates as yyyymmdd and amounts as
 * ready text, derive the shown date and short document number, and pass everything to insert(),
 * which runs a single statement. They calculate no totals, so the caller must supply figures that
 * agree. FixedToday pins the clock while a report is made, and the two text functions at the end
 * convert between lists of lines and CR LF text.
 */
#pragma once
#include <QDate>
// A small company for the sales and purchase reports: its database and
// definition in a temporary program folder, the main window pointed at it,
// and rows inserted table by table.
#include "support/qstring_print.h"
#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

#include "app/mdimain.h"
#include "database/createdb.h"
#include "database/dsnfile.h"
#include "platform/data.h"
#include "platform/textfile.h"
#include "platform/usformat.h"
#include "reports/reportframe.h"


namespace qm::test {

// The day the sample company's reports are made.
inline const QDate kToday(2006, 4, 20);

// Set as the main window's caption by the constructor; the double spaces around the hyphen are
// part of the text.
inline const QString kCompanyCaption = QStringLiteral("Sample Company  -  System Administrator");

// Must stay alive as long as a test uses the database, because its folder is deleted along with
// it.
struct ReportsCompany {
    // Declared first, so it is destroyed last; its destructor removes the folder with the database
    // and DSN file inside.
    QTemporaryDir dir;
    QString dbPath;
    QString connectString;

    ReportsCompany()
    {
        // The steps build on each other: the DSN file needs the database path, and the connect
        // string needs the DSN path.
        dbPath = dir.filePath(QStringLiteral("DB.mdb"));
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return from the function and
        // cannot be used in a constructor. After a failure the remaining steps still run.
        const auto created = database::createCompanyDatabase(dbPath);
        EXPECT_TRUE(created.ok()) << created.error.toStdString();
        const auto dsn = database::writeDsnFile(dbPath, dir.path());
        EXPECT_TRUE(dsn.ok) << dsn.error.toStdString();
        connectString = database::connectStringFor(dsn.dsnPath);
        // The program folder and the main window are shared by the whole process, so the company
        // constructed last is the one in force.
        files::setProgramFolder(dir.path());
        app::MDIMain& main = app::MDIMain::instance();
        main.ConnectString = connectString;
        main.setCaption(kCompanyCaption);
    }

    // Opens by connect string on each call, so the helpers keep no connection in the struct.
    data::Connection open() const { return data::Connection::open(connectString); }

    // One row; a null QVariant leaves the column unset.
    void insert(const QString& table, const QStringList& columns, const QVariantList& values)
    {
        // One placeholder per column: three columns give "?,?,?". Values are bound by position, so
        // both lists must have the same length and order.
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        // Table and column names become part of the SQL text, as they cannot be bound; only the
        // values go through placeholders.
        open().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                       values);
    }

    // Turns the sort date into the displayed one: "20060405" becomes "04/05/06". Text that is not
    // eight characters long after trimming gives a single blank.
    static QString shown(const QString& dateSort)
    {
        return dateSort.trimmed().size() == 8
                   ? dateSort.mid(4, 2) + '/' + dateSort.mid(6, 2) + '/' + dateSort.mid(2, 2)
                   : QStringLiteral(" ");
    }

    // Due comes before paid because paid has a default; vendorInvoice() takes them the other way
    // round.
    void invoice(const QString& number, const QString& dateSort, const QString& customer,
                 const QString& receivedBy, const QString& subTotal, const QString& discount,
                 const QString& salesTax, const QString& total, const QString& due,
                 const QString& paid = QStringLiteral(" "))
    {
        // toInt() drops the leading zeros, so "0000000001" is stored as I-1, the form a payment
        // receipt must use to name it. Shipping is fixed at 0.00, so the total is subtotal less
        // discount plus tax.
        insert(QStringLiteral("Invoices"),
               {"strNumber", "Invoice", "DateSort", "DateCreated", "CustomerName", "ReceivedBy", "SubTotal",
                "Discount", "Shipping", "SalesTax", "TotalAmnt", "TotalPaid", "TotalDue"},
               {number, "I-" + QString::number(number.toInt()), dateSort, shown(dateSort), customer, receivedBy,
                subTotal, discount, "0.00", salesTax, total, paid, due});
    }

    // A receipt; a payment receipt names the invoice it pays.
    void receipt(const QString& number, const QString& dateSort, const QString& customer, const QString& type,
                 const QString& receivedBy, const QString& subTotal, const QString& salesTax,
                 const QString& total, const QString& invoice = QStringLiteral(" "))
    {
        // Discount and shipping are fixed at 0.00, so the total passed in should be subtotal plus
        // tax, as in 100.00 + 8.00 = 108.00.
        insert(QStringLiteral("Receipts"),
               {"strNumber", "Receipt", "DateSort", "DateCreated", "CustomerName", "ReceiptType", "ReceivedBy",
                "Invoice", "SubTotal", "Discount", "Shipping", "SalesTax", "TotalAmnt"},
               {number, "R-" + QString::number(number.toInt()), dateSort, shown(dateSort), customer, type,
                receivedBy, invoice, subTotal, "0.00", "0.00", salesTax, total});
    }

    // The discount comes last, after the total, so that most callers can omit it.
    void creditMemo(const QString& number, const QString& dateSort, const QString& customer,
                    const QString& receivedBy, const QString& subTotal, const QString& salesTax,
                    const QString& total, const QString& discount = QStringLiteral("0.00"))
    {
        insert(QStringLiteral("CreditMemos"),
               {"strNumber", "CreditMemo", "DateSort", "DateCreated", "CustomerName", "ReceivedBy", "SubTotal",
                "Discount", "Shipping", "SalesTax", "TotalAmnt"},
               {number, "C-" + QString::number(number.toInt()), dateSort, shown(dateSort), customer, receivedBy,
                subTotal, discount, "0.00", salesTax, total});
    }

    // An item row of InvoiceItems, ReceiptItems, CreditMemoItems,
    // VendorInvoiceItems or VendorReturnItems under its header's number;
    // a vendor document's row posts to purchases.
    void itemRow(const QString& table, const QString& header, const QString& line, const QString& dateSort,
                 const QString& item, const QString& quantity, const QString& amount,
                 const QString& unitPrice = QStringLiteral(" "))
    {
        // The column holding the header's number differs by table. A table not listed here yields
        // an empty column name, and the INSERT is then malformed.
        static const QHash<QString, QString> links = {{"InvoiceItems", "InvoiceNumber"},
                                                       {"ReceiptItems", "ReceiptNumber"},
                                                       {"CreditMemoItems", "CreditMemo"},
                                                       {"VendorInvoiceItems", "InvoiceNumber"},
                                                       {"VendorReturnItems", "VendorReturn"}};
        QStringList columns{links.value(table), "strNumber", "DateSort", "DateItem", "ItemName", "Quantity",
                            "UnitPrice", "Amount"};
        // Must follow the column order above: unit price goes before amount here, although the
        // parameters come the other way round.
        QVariantList values{header, line, dateSort, shown(dateSort), item, quantity, unitPrice, amount};
        // Columns and values grow together to stay paired; the sales item tables are inserted
        // without an Account.
        if (table.startsWith(QLatin1String("Vendor"))) {
            columns << QStringLiteral("Account");
            values << QStringLiteral("501 Purchases");
        }
        insert(table, columns, values);
    }

    // Items or VendorItems.
    void item(const QString& table, const QString& number, const QString& name, const QString& category)
    {
        // Names are not checked for duplicates here; the sales sample adds Widget twice on
        // purpose.
        insert(table, {"strNumber", "ItemName", "Category"}, {number, name, category});
    }

    // Total fills both SubTotal and TotalAmnt, so these invoices carry no tax, discount or
    // shipping.
    void vendorInvoice(const QString& number, const QString& dateSort, const QString& vendor,
                       const QString& total, const QString& paid, const QString& due)
    {
        insert(QStringLiteral("VendorInvoices"),
               {"strNumber", "Invoice", "DateSort", "DateCreated", "VendorName", "SubTotal", "TotalAmnt",
                "TotalPaid", "TotalDue"},
               {number, "VI-" + QString::number(number.toInt()), dateSort, shown(dateSort), vendor, total, total,
                paid, due});
    }

    void vendorReturn(const QString& number, const QString& dateSort, const QString& vendor,
                      const QString& total)
    {
        // The Invoice column is not set, so the return is linked to no vendor invoice.
        insert(QStringLiteral("VendorReturns"),
               {"strNumber", "VendorReturn", "DateSort", "DateCreated", "VendorName", "SubTotal", "TotalAmnt"},
               {number, "VR-" + QString::number(number.toInt()), dateSort, shown(dateSort), vendor, total, total});
    }

    // A payment of a vendor invoice out of cash, with the running balance
    // of cash after it.
    void bankPayment(const QString& number, const QString& dateSort, const QString& vendorInvoice,
                     const QString& payment, const QString& balance = QStringLiteral(" "))
    {
        // The balance is stored as given, not worked out from earlier rows, and the invoice is
        // named by its short form, such as VI-1. Deposit is a blank, since money only leaves the
        // account.
        insert(QStringLiteral("BankTrans"),
               {"strNumber", "BankTrans", "BankAccount", "DateSort", "DateTrans", "Type", "VendorInvoice", "Account",
                "Payment", "Deposit", "Balance"},
               {number, "Bt-" + QString::number(number.toInt()), "101 Cash", dateSort, shown(dateSort), "P",
                vendorInvoice, "202 Accounts Payable", payment, " ", balance});
    }
};

// Today fixed for ages and the presets.
struct FixedToday {
    // Keep the object in scope until the report is made: the clock stands at ten in the morning of
    // the given day until the destructor releases it.
    explicit FixedToday(const QDate& today) { us::setNow(QDateTime(today, QTime(10, 0))); }
    ~FixedToday() { us::clearNow(); }
};

// The text of lines each ended by CR LF.
inline QString crlfText(const QStringList& lines)
{
    // The last line gets its CR LF as well: A and B give "A\r\nB\r\n", and an empty list gives
    // empty text.
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// Lines of a report text, for readable failures.
inline QStringList linesOf(const QString& text)
{
    // Text ending in CR LF splits into one extra empty piece at the end, which is dropped below.
    // Only one is removed, so "A\r\n\r\n" still gives A and a blank line, and empty text gives no
    // lines.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace qm::test
