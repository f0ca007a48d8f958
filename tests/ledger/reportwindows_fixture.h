#pragma once
// A small company for the journal builder and report window tests: its
// database and definition in a temporary program folder, the main window
// pointed at it, a fixed today, and a stand-in for the defaults window.
#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/mdimain.h"
#include "app/openers.h"
#include "database/createdb.h"
#include "database/dsnfile.h"
#include "platform/data.h"
#include "platform/forms.h"
#include "platform/textfile.h"
#include "platform/ui_helpers.h"
#include "platform/usformat.h"

namespace qm::test {

inline const QString kReportCaption = QStringLiteral("Sample Company  -  System Administrator");

struct LedgerCompany {
    QTemporaryDir dir;
    QString dbPath;
    QString connectString;

    LedgerCompany()
    {
        dbPath = dir.filePath(QStringLiteral("DB.mdb"));
        const auto created = database::createCompanyDatabase(dbPath);
        EXPECT_TRUE(created.ok()) << created.error.toStdString();
        const auto dsn = database::writeDsnFile(dbPath, dir.path());
        EXPECT_TRUE(dsn.ok) << dsn.error.toStdString();
        connectString = database::connectStringFor(dsn.dsnPath);
        files::setProgramFolder(dir.path());
        app::MDIMain& main = app::MDIMain::instance();
        main.ConnectString = connectString;
        main.setCaption(kReportCaption);
    }

    data::Connection open() const { return data::Connection::open(connectString); }
    QString journalPath() const { return dir.filePath(QStringLiteral("GJ.txt")); }

    void addJournalRow(const QString& strNumber, const QString& dateSort, const QString& docRef,
                       const QString& description, const QString& explanation, const QString& amount)
    {
        const QString dateTrans = dateSort.mid(4, 2) + '/' + dateSort.mid(6, 2) + '/' + dateSort.mid(2, 2);
        open().execute(QStringLiteral("INSERT INTO GeneralJournal (strNumber,DateSort,DateTrans,DocRef,"
                                      "Description,Explanation,AmountSort,Amount) VALUES (?,?,?,?,?,?,?,?)"),
                       {strNumber, dateSort, dateTrans, docRef, description, explanation, QStringLiteral(" "),
                        amount});
    }

    void addInvoice(const QString& strNumber, const QString& invoice, const QString& dateSort,
                    const QString& customer, const QString& subTotal, const QString& salesTax,
                    const QString& total)
    {
        const QString created = dateSort.mid(4, 2) + '/' + dateSort.mid(6, 2) + '/' + dateSort.mid(2, 2);
        open().execute(QStringLiteral("INSERT INTO Invoices (strNumber,Invoice,DateSort,DateCreated,CustomerName,"
                                      "SubTotal,Discount,Shipping,SalesTax,TotalAmnt,TotalPaid,TotalDue) "
                                      "VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
                       {strNumber, invoice, dateSort, created, customer, subTotal, QStringLiteral("0.00"),
                        QStringLiteral("0.00"), salesTax, total, QStringLiteral("0.00"), total});
        // One row of the subtotal, as the invoice window stores it.
        open().execute(QStringLiteral("INSERT INTO InvoiceItems (InvoiceNumber,strNumber,DateSort,DateItem,"
                                      "Description,Quantity,UnitPrice,Amount) VALUES (?,?,?,?,?,?,?,?)"),
                       {strNumber, QStringLiteral("0001"), dateSort, created, QStringLiteral("Goods"),
                        QStringLiteral("1"), subTotal, subTotal});
    }

    // January and February 2006: the owner's investment, a draw, rent paid
    // and one invoice.
    void addSample()
    {
        addJournalRow("0000000001", "20060102", "GJ-1", "101 Cash", "Owner investment", "5,000.00");
        addJournalRow("0000000002", "20060102", "GJ-1", "311 Owner`s, Capital", "Owner investment", "5,000.00");
        addJournalRow("0000000003", "20060131", "GJ-2", "312 Owner`s, Drawing", "Owner draw", "(400.00)");
        addJournalRow("0000000004", "20060131", "GJ-2", "101 Cash", "Owner draw", "(400.00)");
        addJournalRow("0000000005", "20060210", "GJ-3", "521 Rent Expense", "Rent February", "(600.00)");
        addJournalRow("0000000006", "20060210", "GJ-3", "101 Cash", "Rent February", "(600.00)");
        addInvoice("0000000001", "I-1", "20060205", "Acme Supply", "1,000.00", "80.00", "1,080.00");
    }
};

// Today is fixed for the presets and as-of dates.
struct FixedToday {
    explicit FixedToday(const QDate& today) { us::setNow(QDateTime(today, QTime(10, 0))); }
    ~FixedToday() { us::clearNow(); }
};

// Counts the requests to show the defaults window, which would rebuild the
// cache and the journal file.
struct DefaultsWindowSpy {
    int shown = 0;
    DefaultsWindowSpy()
    {
        app::registerWindow(QStringLiteral("frmLoadDefaults"), [this] { ++shown; });
    }
    ~DefaultsWindowSpy() { app::unregisterWindow(QStringLiteral("frmLoadDefaults")); }
};

} // namespace qm::test
