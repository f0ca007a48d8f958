// Journal rebuild benchmark.
//
//   cmake -S . -B build-bench -DQM_BUILD_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target bench_journal -j3
//   ./build-bench/bench_journal [runs] [folder]
//
//   runs: timed repetitions, default 3; folder: keep company.db and GJ.txt
//   there instead of a temporary folder (an existing company.db is reused).
//
// Builds the company of a busy small business over five years in a
// temporary SQLite file, then times the full journal rebuild beside a bare
// SQLite read of the same rows and columns, and prints both (medians of the
// runs) and their ratio. The aim is a rebuild within twice the bare read.
// Then it times each ledger report over the whole five years, with the
// journal load it needs, beside a bare read of the journal file's bytes; the
// general journal and the general ledger shown in their report window
// (offscreen), beside making their text alone, in this process and in a
// fresh one with its peak memory; and the log-in's journal work (rebuild, or
// the check that skips it) plus a balance sheet, in a fresh process with its
// peak memory, on the five-year company and on companies of 1,000, 10,000 and
// 50,000 sales (an invoice with item rows and a payment receipt each). Every
// figure is a median of the runs, and every ratio the median of the runs' own
// ratios, each run timing a figure beside its bare counterpart.
#include "benchcommon.h"

#include "app/every_window.h"

#include "app/credentials.h"
#include "app/frmloaddefaults.h"
#include "app/frmlogin.h"
#include "app/mdimain.h"
#include "app/scramble.h"
#include "banking/bankrules.h"
#include "database/dsnfile.h"
#include "database/schema.h"
#include "ledger/frmgeneralledger.h"
#include "ledger/frmloadgjtxt.h"
#include "ledger/journalreportform.h"
#include "ledger/ledgerwindows.h"
#include "ledger/journalbuilder.h"
#include "ledger/journalfile.h"
#include "ledger/report_journal.h"
#include "ledger/report_ledger.h"
#include "ledger/reportwindows_data.h"
#include "ledger/statements.h"
#include "platform/application.h"
#include "platform/data.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/money.h"
#include "platform/textfile.h"
#include "platform/usformat.h"
#include "print/frmrtf.h"

#include <QAbstractItemView>
#include <QAction>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QApplication>
#include <QDate>
#include <QMap>
#include <QMenu>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QHash>
#include <QStringList>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <cstdio>
#include <random>
#include <vector>

namespace {

struct Volumes {
    int invoices = 50000;
    int invoiceItems = 200000;
    int unpaidInvoices = 800; // the newest, with their whole total due
    int receipts = 40000;
    int creditMemos = 2000;
    int payments = 12000;     // bank transactions of type P
    int deposits = 6000;      // bank transactions of type D
    int depositItems = 30000;
    int paychecks = 2000;     // each also a bank transaction of type E
    int vendorInvoices = 10000;
    int vendorInvoiceItems = 40000;
    int vendorReturns = 500;
    int vendorReturnItems = 2000;
    int journalRows = 5000;
};

// A prepared INSERT of text values, bound by position.
class Inserter {
public:
    Inserter(sqlite3* db, const char* table, const QStringList& columns) : db_(db)
    {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        const QByteArray sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                   .arg(QString::fromLatin1(table), columns.join(u','), marks.join(u','))
                                   .toUtf8();
        if (sqlite3_prepare_v2(db_, sql.constData(), -1, &st_, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "prepare failed: %s\n", sqlite3_errmsg(db_));
            std::exit(2);
        }
    }
    ~Inserter() { sqlite3_finalize(st_); }

    void row(const QStringList& values)
    {
        std::vector<QByteArray> keep;
        keep.reserve(values.size());
        for (int i = 0; i < values.size(); ++i) {
            keep.push_back(values[i].toUtf8());
            sqlite3_bind_text(st_, i + 1, keep.back().constData(), int(keep.back().size()),
                              SQLITE_TRANSIENT);
        }
        if (sqlite3_step(st_) != SQLITE_DONE) {
            std::fprintf(stderr, "insert failed: %s\n", sqlite3_errmsg(db_));
            std::exit(2);
        }
        sqlite3_reset(st_);
    }

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

class Maker {
public:
    QString number(int n) const { return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0')); }
    QString item(int n) const { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }
    // Stored money text: 1,234.56
    QString money(qint64 cents) const { return qm::Money::fromRaw(cents * 100).toMoneyText(); }
    qint64 cents(int lo, int hi) { return std::uniform_int_distribution<qint64>(lo, hi)(rng_); }
    QDate day() { return start_.addDays(std::uniform_int_distribution<int>(0, 5 * 365 - 1)(rng_)); }
    QString sortText(const QDate& d) const { return d.toString(QStringLiteral("yyyyMMdd")); }
    QString shortText(const QDate& d) const { return d.toString(QStringLiteral("MM/dd/yy")); }
    QString customer() { return pick(customers_); }
    QString vendor() { return pick(vendors_); }
    QString expense() { return pick(expenses_); }
    const QStringList& customers() const { return customers_; }
    const QStringList& vendors() const { return vendors_; }

private:
    QString pick(const QStringList& l)
    {
        return l[std::uniform_int_distribution<int>(0, int(l.size()) - 1)(rng_)];
    }
    std::mt19937 rng_{20240601};
    QDate start_{2019, 1, 1};
    QStringList customers_{"Acme Tool Co", "Bay Cafe", "Harbor Marine Supply", "Kessler & Daughters Bakery",
                           "North Ridge Veterinary Clinic", "Pine Street Dental Group", "Riverside Auto Body",
                           "Summit Landscaping and Snow Removal", "Westgate Property Management LLC",
                           "O`Connor Family Farms"};
    QStringList vendors_{"Acme Supply", "Bay Paper Products", "Central Electric Wholesale",
                         "Delta Freight Lines", "Evergreen Office Furniture", "Fulton Packaging Inc"};
    QStringList expenses_{"514 Store Supplies Expense", "520 Rent Expense", "131 Merchandise Inventory",
                          "530 Utilities Expense", "150 Equipment", "540 Repairs and Maintenance"};
};

void generate(sqlite3* db, const Volumes& v)
{
    Maker m;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);

    {
        Inserter ins(db, "Invoices", {"strNumber", "Invoice", "DateSort", "DateCreated", "CustomerName",
                                      "Address", "City", "SubTotal", "Discount", "Shipping", "SalesTax",
                                      "TotalAmnt", "TotalPaid", "TotalDue", "Notes"});
        Inserter items(db, "InvoiceItems", {"InvoiceNumber", "strNumber", "DateSort", "DateItem",
                                            "ItemName", "Description", "Quantity", "UnitPrice", "Amount"});
        const int perInvoice = v.invoiceItems / v.invoices;
        for (int i = 1; i <= v.invoices; ++i) {
            const QDate d = m.day();
            qint64 sub = 0;
            for (int k = 1; k <= perInvoice; ++k) {
                const qint64 amount = m.cents(500, 50000);
                sub += amount;
                items.row({m.number(i), m.item(k), m.sortText(d), m.shortText(d), "Widget", "Blue widget",
                           "1", m.money(amount), m.money(amount)});
            }
            const qint64 disc = sub / 20, ship = m.cents(0, 2500), tax = sub * 7 / 100;
            const qint64 total = sub - disc + ship + tax;
            // About a month of the newest invoices is not paid yet.
            const bool unpaid = i > v.invoices - v.unpaidInvoices;
            ins.row({m.number(i), QStringLiteral("I-%1").arg(i), m.sortText(d), m.shortText(d),
                              m.customer(), "12 Main Street", "Springfield", m.money(sub), m.money(disc),
                              m.money(ship), m.money(tax), m.money(total), unpaid ? QStringLiteral("0.00") : m.money(total),
                              unpaid ? m.money(total) : QStringLiteral("0.00"), " "});
        }
    }
    {
        Inserter ins(db, "Receipts", {"strNumber", "Receipt", "DateSort", "DateCreated", "CustomerName",
                                      "ReceiptType", "Invoice", "SubTotal", "Discount", "Shipping",
                                      "SalesTax", "TotalAmnt", "Undeposited"});
        for (int i = 1; i <= v.receipts; ++i) {
            const QDate d = m.day();
            const qint64 sub = m.cents(1000, 200000), tax = sub * 7 / 100;
            const bool cash = i % 4 == 0;
            ins.row({m.number(i), QStringLiteral("R-%1").arg(i), m.sortText(d), m.shortText(d), m.customer(),
                     cash ? "Cash Sales Receipt" : "Payment Receipt",
                     cash ? QStringLiteral(" ") : QStringLiteral("I-%1").arg(i), m.money(sub), " ", " ",
                     m.money(tax), m.money(sub + tax), "No"});
        }
    }
    {
        Inserter ins(db, "CreditMemos", {"strNumber", "CreditMemo", "DateSort", "DateCreated",
                                         "CustomerName", "Invoice", "SubTotal", "Discount", "Shipping",
                                         "SalesTax", "TotalAmnt"});
        for (int i = 1; i <= v.creditMemos; ++i) {
            const QDate d = m.day();
            const qint64 sub = m.cents(500, 20000), tax = sub * 7 / 100;
            ins.row({m.number(i), QStringLiteral("C-%1").arg(i), m.sortText(d), m.shortText(d), m.customer(),
                     QStringLiteral("I-%1").arg(i), m.money(sub), " ", " ", m.money(tax), m.money(sub + tax)});
        }
    }
    {
        Inserter bank(db, "BankTrans", {"strNumber", "BankTrans", "BankAccount", "Type", "DateSort",
                                        "DateTrans", "NumberTrans", "Payee", "Account", "Payment", "Deposit"});
        Inserter items(db, "BankDeposits", {"BankTrans", "strNumber", "BankAccount", "DateSort", "DateTrans",
                                            "DocRef", "Payee", "Account", "Amount"});
        Inserter pay(db, "Paychecks", {"strNumber", "BankNumber", "BankAccount", "DateSort", "DatePaycheck",
                                       "Employee", "GrossWages", "EICAdvance", "FICA", "FedIncomeTax",
                                       "StateIncomeTax", "Dental", "K401plan", "NetWages"});
        int n = 0;
        for (int i = 1; i <= v.payments; ++i) {
            const QDate d = m.day();
            ++n;
            bank.row({m.number(n), QStringLiteral("Bt-%1").arg(n), "101 Checking", "P",
                                   m.sortText(d), m.shortText(d), QString::number(1000 + i), m.vendor(),
                                   m.expense(), m.money(m.cents(1000, 300000)), " "});
        }
        const int perDeposit = v.depositItems / v.deposits;
        for (int i = 1; i <= v.deposits; ++i) {
            const QDate d = m.day();
            ++n;
            qint64 total = 0;
            for (int k = 1; k <= perDeposit; ++k) {
                const qint64 amount = m.cents(1000, 100000);
                total += amount;
                items.row({m.number(n), m.item(k), "101 Checking", m.sortText(d), m.shortText(d),
                           QStringLiteral("R-%1").arg(i * perDeposit + k), m.customer(),
                           "103 Undeposited Funds", m.money(amount)});
            }
            bank.row({m.number(n), QStringLiteral("Bt-%1").arg(n), "101 Checking", "D", m.sortText(d),
                      m.shortText(d), " ", " ", " ", " ", m.money(total)});
        }
        for (int i = 1; i <= v.paychecks; ++i) {
            const QDate d = m.day();
            ++n;
            const qint64 gross = m.cents(80000, 400000);
            const qint64 fica = gross * 765 / 10000, fed = gross / 10, state = gross / 25, dental = 1500,
                         k401 = gross / 20;
            const qint64 net = gross - fica - fed - state - dental - k401;
            bank.row({m.number(n), QStringLiteral("Bt-%1").arg(n), "101 Checking", "E", m.sortText(d),
                      m.shortText(d), QString::number(5000 + i), "Employee", " ", m.money(net), " "});
            pay.row({m.number(i), m.number(n), "101 Checking", m.sortText(d), m.shortText(d),
                     QStringLiteral("Employee%1, Pat").arg(i % 12), m.money(gross), " ",
                     "(" + m.money(fica) + ")", "(" + m.money(fed) + ")", "(" + m.money(state) + ")",
                     "(" + m.money(dental) + ")", "(" + m.money(k401) + ")", m.money(net)});
        }
    }
    const auto vendorDocs = [&](const char* headerTable, const char* displayColumn, const char* prefix,
                                const char* itemTable, const char* linkColumn, int docs, int itemRows) {
        Inserter ins(db, headerTable, {"strNumber", displayColumn, "DateSort", "DateCreated", "VendorName",
                                       "SubTotal", "Discount", "Shipping", "SalesTax", "TotalAmnt"});
        Inserter items(db, itemTable, {linkColumn, "strNumber", "DateSort", "DateItem", "ItemName",
                                       "Quantity", "UnitPrice", "Amount", "Account"});
        const int per = itemRows / docs;
        for (int i = 1; i <= docs; ++i) {
            const QDate d = m.day();
            qint64 sub = 0;
            for (int k = 1; k <= per; ++k) {
                const qint64 amount = m.cents(500, 80000);
                sub += amount;
                items.row({m.number(i), m.item(k), m.sortText(d), m.shortText(d), "Carton", "1",
                           m.money(amount), m.money(amount), m.expense()});
            }
            const qint64 ship = m.cents(0, 3000), tax = sub * 7 / 100;
            ins.row({m.number(i), QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i), m.sortText(d),
                     m.shortText(d), m.vendor(), m.money(sub), " ", m.money(ship), m.money(tax),
                     m.money(sub + ship + tax)});
        }
    };
    vendorDocs("VendorInvoices", "Invoice", "VI-", "VendorInvoiceItems", "InvoiceNumber", v.vendorInvoices,
               v.vendorInvoiceItems);
    vendorDocs("VendorReturns", "VendorReturn", "VR-", "VendorReturnItems", "VendorReturn", v.vendorReturns,
               v.vendorReturnItems);
    {
        Inserter ins(db, "GeneralJournal", {"strNumber", "DateSort", "DateTrans", "DocRef", "Description",
                                            "Explanation", "AmountSort", "Amount"});
        for (int i = 1; i <= v.journalRows; i += 2) {
            const QDate d = m.day();
            const qint64 c = m.cents(1000, 500000);
            const QString ref = QStringLiteral("GJ-%1").arg((i + 1) / 2);
            ins.row({m.number(i), m.sortText(d), m.shortText(d), ref, "301 Owner Draw", "Monthly draw",
                     " ", "(" + m.money(c) + ")"});
            ins.row({m.number(i + 1), m.sortText(d), m.shortText(d), ref, "101 Checking", "Monthly draw",
                     " ", "(" + m.money(c) + ")"});
        }
    }
    {
        // The card files of the parties the documents name.
        Inserter customers(db, "Customers", {"strNumber", "CustomerName", "Address1", "City"});
        for (int i = 0; i < m.customers().size(); ++i)
            customers.row({m.number(i + 1), m.customers().at(i), "12 Main Street", "Springfield"});
        Inserter vendors(db, "Vendors", {"strNumber", "CompanyName", "Address1", "City"});
        for (int i = 0; i < m.vendors().size(); ++i)
            vendors.row({m.number(i + 1), m.vendors().at(i), "4 Mill Road", "Shelbyville"});
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// The rows and columns the rebuild reads, read and touched and nothing more.
qint64 bareRead(sqlite3* db)
{
    static const char* const sources[] = {
        "SELECT DateSort,DateTrans,DocRef,Description,Explanation,Amount FROM GeneralJournal "
         "WHERE NOT (strNumber = ?)",
        "SELECT BankTrans,BankAccount,DateSort,DateTrans,DocRef,Payee,Account,Amount FROM BankDeposits "
         "WHERE NOT (strNumber = ?)",
        "SELECT Type,Payment,BankTrans,BankAccount,DateSort,DateTrans,Payee,NumberTrans,Account "
         "FROM BankTrans WHERE NOT (strNumber = ?)",
        "SELECT strNumber,DateSort,DatePaycheck,Employee,BankAccount,BankNumber,GrossWages,EICAdvance,"
         "FICA,FedIncomeTax,StateIncomeTax,LocalIncomeTax,Dental,Medical,K401plan,MedicalReimb,ChildCare,"
         "OtherDeductions,OtherContrib,NetWages FROM Paychecks WHERE NOT (strNumber = ?)",
        "SELECT Invoice,DateSort,DateCreated,CustomerName,SubTotal,Discount,Shipping,SalesTax,TotalAmnt "
         "FROM Invoices WHERE NOT (strNumber = ?)",
        "SELECT Receipt,DateSort,DateCreated,CustomerName,ReceiptType,SubTotal,Discount,Shipping,SalesTax,"
         "TotalAmnt FROM Receipts WHERE NOT (strNumber = ?)",
        "SELECT CreditMemo,DateSort,DateCreated,CustomerName,SubTotal,Discount,Shipping,SalesTax,TotalAmnt "
         "FROM CreditMemos WHERE NOT (strNumber = ?)",
        "SELECT strNumber,Invoice,DateSort,DateCreated,VendorName,Discount,Shipping,SalesTax,TotalAmnt "
         "FROM VendorInvoices WHERE NOT (strNumber = ?)",
        "SELECT InvoiceNumber,DateSort,DateItem,Account,Amount FROM VendorInvoiceItems "
         "WHERE NOT (InvoiceNumber = ?)",
        "SELECT strNumber,VendorReturn,DateSort,DateCreated,VendorName,Discount,Shipping,SalesTax,TotalAmnt "
         "FROM VendorReturns WHERE NOT (strNumber = ?)",
        "SELECT VendorReturn,DateSort,DateItem,Account,Amount FROM VendorReturnItems "
         "WHERE NOT (VendorReturn = ?)",
    };
    qint64 bytes = 0;
    for (const char* sql : sources) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        sqlite3_bind_text(st, 1, "", 0, SQLITE_STATIC);
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < n; ++c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                const int len = sqlite3_column_bytes(st, c);
                bytes += len + (t ? t[0] : 0);
            }
        }
        sqlite3_finalize(st);
    }
    return bytes;
}

// N sales: each an invoice with four item rows and a payment receipt.
void generateSales(sqlite3* db, int sales)
{
    Maker m;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    Inserter ins(db, "Invoices", {"strNumber", "Invoice", "DateSort", "DateCreated", "CustomerName", "SubTotal",
                                  "Discount", "Shipping", "SalesTax", "TotalAmnt", "TotalPaid", "TotalDue"});
    Inserter items(db, "InvoiceItems", {"InvoiceNumber", "strNumber", "DateSort", "DateItem", "ItemName",
                                        "Description", "Quantity", "UnitPrice", "Amount"});
    Inserter rec(db, "Receipts", {"strNumber", "Receipt", "DateSort", "DateCreated", "CustomerName",
                                  "ReceiptType", "Invoice", "SubTotal", "SalesTax", "TotalAmnt", "Undeposited"});
    for (int i = 1; i <= sales; ++i) {
        const QDate d = m.day();
        qint64 sub = 0;
        for (int k = 1; k <= 4; ++k) {
            const qint64 amount = m.cents(500, 50000);
            sub += amount;
            items.row({m.number(i), m.item(k), m.sortText(d), m.shortText(d), "Widget", "Blue widget", "1",
                       m.money(amount), m.money(amount)});
        }
        const qint64 tax = sub * 7 / 100, total = sub + tax;
        const QString customer = m.customer();
        ins.row({m.number(i), QStringLiteral("I-%1").arg(i), m.sortText(d), m.shortText(d), customer,
                 m.money(sub), " ", " ", m.money(tax), m.money(total), m.money(total), "0.00"});
        rec.row({m.number(i), QStringLiteral("R-%1").arg(i), m.sortText(d), m.shortText(d), customer,
                 "Payment Receipt", QStringLiteral("I-%1").arg(i), m.money(sub), m.money(tax), m.money(total),
                 "Yes"});
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

using bench::median;

// Median nanoseconds of `runs` calls.
// `prepare`, when given, runs before each run and outside its time.
qint64 timed(int runs, const std::function<void()>& f, const std::function<void()>& prepare = {})
{
    std::vector<qint64> ns;
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        t.restart();
        f();
        ns.push_back(t.nsecsElapsed());
    }
    return median(ns);
}

// `f` timed beside `bare` in each of `runs` turns (prepare, bare, f): f's
// median and the median of the turns' own ratios f / bare.
struct Beside {
    qint64 ns = 0;
    double ratio = 0;
};

Beside timedBeside(int runs, const std::function<void()>& f, const std::function<void()>& bare,
                   const std::function<void()>& prepare = {})
{
    std::vector<qint64> ns;
    bench::PairedRatio ratio;
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        t.restart();
        bare();
        const qint64 bareNs = t.nsecsElapsed();
        t.restart();
        f();
        ns.push_back(t.nsecsElapsed());
        ratio.add(double(ns.back()), double(bareNs));
    }
    return {median(ns), ratio.median()};
}

// The bare read of the journal file: its bytes copied out of the page cache
// into a buffer kept from run to run. The bytes alone, without the first
// touches of new memory, which on some machines cost many times the copy and
// vary with the memory's layout.
qint64 rawFileRead(const QString& path)
{
    static QByteArray buffer;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    buffer.resize(qsizetype(file.size()));
    return file.read(buffer.data(), buffer.size());
}

// The report windows keep the journal's sums while the file stays as it
// was; a new session starts without them.
void forgetLoadedJournal()
{
    qm::ledger::forgetJournalSummary();
}

// The peak memory of this process alone, in kB (getrusage keeps the
// parent's across exec).
long peakKb()
{
    long kb = 0;
    const QStringList status = QString::fromLatin1(qm::files::readBytes(QStringLiteral("/proc/self/status"))
                                                       .value_or(QByteArray()))
                                   .split(u'\n');
    for (const QString& l : status) {
        if (l.startsWith(QStringLiteral("VmHWM:")))
            kb = l.mid(6).trimmed().split(u' ').value(0).toLong();
    }
    return kb;
}

// A report window of the program (the frame every ledger report shares,
// offscreen), whose own showReport puts a text into its report box.
class BenchReportWindow : public qm::ledger::JournalReportForm {
public:
    BenchReportWindow()
        : JournalReportForm({QStringLiteral("General Journal - Report"), Dates::Period, {}, AtLoad::Hint, QString(), true})
    {
    }
    void show(const QString& text)
    {
        showReport(text);
        // What the user waits for ends with the lines in sight painted.
        TextReport->viewport()->repaint();
    }

protected:
    void journalReady() override {}
};

// The two long reports over the five years, as their windows make them.
const QDate kFrom(2019, 1, 1), kTo(2023, 12, 31);
const QString kLedgerAccount = QStringLiteral("122 Accounts Receivable");

QString makeReport(const QString& gjPath, bool ledger)
{
    using namespace qm::ledger;
    const QString company = QStringLiteral("Bench Company");
    if (!ledger)
        return generalJournalReportOf(gjPath, company, kFrom, kTo).value_or(QString());
    const auto own = readJournalLinesOf(gjPath, ledgerLineFilter(kLedgerAccount));
    return generalLedgerReport(own.value_or(QVector<JournalEntryLine>{}), kLedgerAccount, company, kFrom, kTo);
}

struct LogIn {
    double ms = 0;
    double peakMb = 0;
    bool reused = false;
};

// Log-in (the journal rebuild or the check that skips it) plus the balance
// sheet, in a fresh process of this program: time and peak memory.
LogIn measureLogIn(const QString& folder, bool full)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--login"), folder, full ? QStringLiteral("full") : QStringLiteral("refresh")});
    p.waitForFinished(-1);
    const QStringList f = QString::fromLatin1(p.readAllStandardOutput()).trimmed().split(u' ');
    LogIn r;
    if (f.size() == 3) {
        r.ms = f[0].toDouble();
        r.peakMb = f[1].toDouble() / 1024.0;
        r.reused = f[2] == u"1";
    }
    return r;
}

// The child's side of measureLogIn: the administrator's password checked
// against the hash the program folder keeps, as a log-in does first.
int logInChild(const QString& folder, bool full)
{
    qm::files::setProgramFolder(folder);
    qm::app::ensureAdminCredentialsFile();
    const qm::app::AdminCredentials admin = qm::app::LoadAdminCredentials();
    QElapsedTimer t;
    t.start();
    if (!qm::app::CheckLogIn(QStringLiteral("admin"), QStringLiteral("vuzt"), admin, QString()).success)
        return 1;
    const QString gjPath = folder + QStringLiteral("/GJ.txt");
    qm::data::Connection db = qm::data::Connection::openFile(folder + QStringLiteral("/company.db"));
    const qm::ledger::RebuildResult r =
        full ? qm::ledger::rebuildJournal(db, gjPath) : qm::ledger::refreshJournal(db, gjPath);
    db.close();
    const auto summary = qm::ledger::readJournalSummary(gjPath);
    if (!r.ok || !summary)
        return 1;
    const QString sheet =
        qm::ledger::balanceSheetReport(*summary, QStringLiteral("Bench Company"), QDate(2023, 12, 31));
    const double ms = t.nsecsElapsed() / 1e6;
    std::printf("%.1f %ld %d\n", ms + 0 * sheet.size(), peakKb(), r.reused ? 1 : 0);
    return 0;
}

// A report made, and shown in its window or not, in a fresh process: time,
// peak memory and the text's characters.
struct FreshReport {
    double ms = 0;
    double peakMb = 0;
    qint64 chars = 0;
};

FreshReport measureFreshReport(const QString& folder, bool ledger, bool window)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--report"), folder, QLatin1String(ledger ? "gl" : "gj"),
             QLatin1String(window ? "window" : "text")});
    p.waitForFinished(-1);
    const QStringList f = QString::fromLatin1(p.readAllStandardOutput()).trimmed().split(u' ');
    FreshReport r;
    if (f.size() == 3) {
        r.ms = f[0].toDouble();
        r.peakMb = f[1].toDouble() / 1024.0;
        r.chars = f[2].toLongLong();
    }
    return r;
}

// The child's side of measureFreshReport. The window is up before the clock
// starts, as it is when the user clicks Calculate, whether the text goes into
// it or not: the peaks differ by what showing the text costs.
int reportChild(const QString& folder, bool ledger, bool window)
{
    const QString gjPath = folder + QStringLiteral("/GJ.txt");
    BenchReportWindow w;
    w.QWidget::show();
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    const QString text = makeReport(gjPath, ledger);
    if (window)
        w.show(text);
    const double ms = t.nsecsElapsed() / 1e6;
    std::printf("%.1f %ld %lld\n", ms, peakKb(), static_cast<long long>(text.size()));
    return text.isEmpty() ? 1 : 0;
}

// The general journal and the general ledger shown in their window beside
// their text made alone: in this process (medians of the runs, each report
// new to its box) and in a fresh process with its peak memory.
void timeReportWindows(const QString& gjPath, const QString& folder, int runs)
{
    BenchReportWindow window;
    window.QWidget::show();
    QApplication::processEvents();
    std::printf("\n%-34s %8s %8s\n", "report in its window", "ms", "x text");
    for (const bool ledger : {false, true}) {
        const char* name = ledger ? "general ledger (122)" : "general journal";
        const auto forget = [&] {
            forgetLoadedJournal();
            window.show(QString());
        };
        // The text alone and the window's path by turns, so that both meet
        // the same load of the machine.
        std::vector<qint64> textNs, windowNs, showNs;
        bench::PairedRatio ratio;
        QElapsedTimer t;
        for (int i = 0; i < runs; ++i) {
            forget();
            t.restart();
            makeReport(gjPath, ledger);
            textNs.push_back(t.nsecsElapsed());
            forget();
            t.restart();
            const QString text = makeReport(gjPath, ledger);
            const qint64 made = t.nsecsElapsed();
            window.show(text);
            windowNs.push_back(t.nsecsElapsed());
            showNs.push_back(windowNs.back() - made);
            ratio.add(double(windowNs.back()), double(textNs.back()));
        }
        std::printf("%s in its window: %.0f ms  %.2f x the text alone (text alone %.0f ms, put in the box "
                    "and painted %.1f ms)\n",
                    name, median(windowNs) / 1e6, ratio.median(),
                    median(textNs) / 1e6, median(showNs) / 1e6);
    }
    std::printf("\nin a fresh process with the window up (time, peak memory; the text's size at two bytes a "
                "character):\n");
    for (const bool ledger : {false, true}) {
        std::vector<qint64> textMs, textKb, windowMs, windowKb;
        qint64 chars = 0;
        for (int i = 0; i < runs; ++i) {
            const FreshReport a = measureFreshReport(folder, ledger, false);
            const FreshReport b = measureFreshReport(folder, ledger, true);
            textMs.push_back(qint64(a.ms * 1000));
            textKb.push_back(qint64(a.peakMb * 1024));
            windowMs.push_back(qint64(b.ms * 1000));
            windowKb.push_back(qint64(b.peakMb * 1024));
            chars = b.chars;
        }
        const double textMb = chars * 2 / 1048576.0;
        const double tMb = median(textKb) / 1024.0, wMb = median(windowKb) / 1024.0;
        std::printf("%-22s text alone %6.0f ms %6.1f MB peak; in its window %6.0f ms %6.1f MB peak "
                    "(+%.1f MB, %.2f x the text's %.1f MB)\n",
                    ledger ? "general ledger (122)" : "general journal", median(textMs) / 1000.0, tMb,
                    median(windowMs) / 1000.0, wMb, wMb - tMb, textMb > 0 ? (wMb - tMb) / textMb : 0.0, textMb);
    }
}

// The longest stretch in which the interface thread's event loop did not
// turn (so no input could be answered): the longest gap between the ticks
// of a 2 ms timer.
class LoopWatch {
public:
    LoopWatch()
    {
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, since_.nsecsElapsed());
            since_.restart();
        });
        since_.start();
        timer_.start();
    }
    double longestMs()
    {
        longest_ = std::max(longest_, since_.nsecsElapsed());
        return longest_ / 1e6;
    }

private:
    QTimer timer_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
};

// Committed writes that leave the books as they were but move the company
// file's change counter, as any save elsewhere does: the next log-in
// rebuilds. (SQLite writes nothing for a row set to its own value.)
void touchCompany(const QString& dbPath)
{
    qm::data::Connection c = qm::data::Connection::openFile(dbPath);
    const QString row = QStringLiteral(" WHERE rowid = (SELECT min(rowid) FROM GeneralJournal)");
    c.execute(QStringLiteral("UPDATE GeneralJournal SET Explanation = Explanation || 'x'") + row);
    c.execute(QStringLiteral("UPDATE GeneralJournal SET Explanation = substr(Explanation, 1, length(Explanation) - 1)")
              + row);
    c.close();
}

// The child's side of measureInWindow: the program's windows on the company
// in `folder` (offscreen), after a change to the books. "login": the
// defaults window and the journal builder's window it opens, as the log-in
// shows them, until both closed;
// "ledger": Calculate in the general ledger window of a busy account, until
// its report is on show. Prints the time and the longest stretch without
// answering input. The log-in starts at Enter in its window: the password
// check, then the defaults and journal builder windows.
int windowChild(const QString& folder, bool ledger)
{
    using namespace qm;
    files::setProgramFolder(folder);
    const QString dbPath = folder + QStringLiteral("/company.db");
    const database::DsnWriteResult dsn = database::writeDsnFile(dbPath, folder);
    app::MDIMain& main = app::MDIMain::instance();
    main.ConnectString = database::connectStringFor(dsn.dsnPath);
    ledger::registerLedgerWindows();
    main.show();
    QApplication::processEvents();
    ledger::frmGeneralLedger* gl = nullptr;
    if (ledger) {
        gl = &ui::instance<ledger::frmGeneralLedger>();
        gl->showForm();
        // The bench's company has no chart; the window's list gets the account.
        gl->strAccountList = kLedgerAccount + u'|';
        gl->ComboChartofAccounts->setText(kLedgerAccount);
        gl->DTPicker1->setValue(kFrom);
        gl->DTPicker2->setValue(kTo);
        QApplication::processEvents();
    }
    touchCompany(dbPath);
    // The log-in starts at its window's Enter, with the password's hash as
    // an installation keeps it.
    app::frmLogIn* logIn = nullptr;
    if (!ledger) {
        app::ensureAdminCredentialsFile();
        logIn = &ui::instance<app::frmLogIn>();
        logIn->showForm();
        logIn->TextUserName->setText(QStringLiteral("admin"));
        logIn->TextPassword->setText(QStringLiteral("vuzt"));
        QApplication::processEvents();
    }
    QElapsedTimer t;
    t.start();
    LoopWatch watch;
    bool ok = false;
    if (ledger) {
        gl->CommandCalculate_Click();
        gl->TextReport->viewport()->repaint();
        ok = gl->TextReport->text().contains(kLedgerAccount);
    } else {
        // The defaults window opens the journal builder's as it closes.
        app::frmLoadDefaults& defaults = ui::instance<app::frmLoadDefaults>();
        QObject::connect(&defaults, &ui::Form::unloaded, [&] {
            if (!ui::hasInstance<ledger::frmLoadGJtxt>()) {
                ok = true;
                return;
            }
            QObject::connect(&ui::instance<ledger::frmLoadGJtxt>(), &ui::Form::unloaded, [&] { ok = true; });
        });
        logIn->CommandEnter_Click();
        while (!ok && t.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const double ms = t.nsecsElapsed() / 1e6;
    std::printf("%.1f %.1f\n", ms, watch.longestMs());
    return ok ? 0 : 1;
}


// Answers every box with the button that closes it, so that no window of
// the menus waits for a click.
class NoBoxes : public qm::ui::Dialogs {
protected:
    qm::ui::MsgBoxResult showMessage(const QString&, int style, const QString&) override
    {
        return qm::ui::msgBoxEscapeResult(style);
    }
    std::optional<QString> showInput(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<qm::ui::FileChoice> showOpen(const qm::ui::FileRequest&) override { return {}; }
    std::optional<qm::ui::FileChoice> showSave(const qm::ui::FileRequest&) override { return {}; }
};

QList<const QWidget*> formsOnShow()
{
    QList<const QWidget*> shown;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* form = qobject_cast<qm::ui::Form*>(w); form && form->isVisible())
            shown << form;
    return shown;
}

// A grid or list holds its first screen of rows when its rows reach past
// the bottom of what it shows.
bool holdsAScreen(const QAbstractItemView* view)
{
    if (view->verticalScrollBar()->maximum() > 0)
        return true;
    if (const auto* table = qobject_cast<const QTableView*>(view))
        return table->verticalHeader()->length() >= view->viewport()->height();
    const int rows = view->model() ? view->model()->rowCount(view->rootIndex()) : 0;
    return rows > 0 && qint64(rows) * std::max(1, view->sizeHintForRow(0)) >= view->viewport()->height();
}

// Each paint of a grid's or list's rows, with what it painted: its row
// count and whether they filled it.
class RowPaints : public QObject {
public:
    struct Paint {
        qint64 ns;
        int rows;
        bool screen;
    };
    explicit RowPaints(const QElapsedTimer& clock) : clock_(clock) { qApp->installEventFilter(this); }
    ~RowPaints() override { qApp->removeEventFilter(this); }
    const QList<Paint> of(const QAbstractItemView* view) const { return paints_.value(view); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            if (auto* view = qobject_cast<QAbstractItemView*>(o->parent()); view && view->viewport() == o)
                paints_[view].append({clock_.nsecsElapsed(), rowsOf(view), holdsAScreen(view)});
        return false;
    }

private:
    static int rowsOf(const QAbstractItemView* view)
    {
        return view->model() ? view->model()->rowCount(view->rootIndex()) : 0;
    }
    const QElapsedTimer& clock_;
    QHash<const QAbstractItemView*, QList<Paint>> paints_;
};

// The grids and lists a window shows.
QList<const QAbstractItemView*> viewsOnShow(const QWidget* form)
{
    QList<const QAbstractItemView*> views;
    for (const QAbstractItemView* v : form->findChildren<QAbstractItemView*>())
        if (v->isVisible() && v->window() == form->window() && !qobject_cast<const QHeaderView*>(v))
            views << v;
    return views;
}

// Turns the event loop for a while.
void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// What opening one window from its menu item gave: the time until it was
// on show and painted, until its grids and lists held their first screen
// of rows (or all their rows, when fewer) and had painted them, and the
// longest stretch in which the interface answered no input from the command
// until the rows stopped coming.
struct Opening {
    bool opened = false;
    double shownMs = 0;
    double rowsMs = 0;
    double longestMs = 0;
    bool painted = true;
};

Opening measureOpening(QAction* item)
{
    // Rows that stopped coming this long ago are all the rows there are.
    constexpr qint64 kRowsSettledNs = 500'000'000;
    Opening r;
    const QList<const QWidget*> before = formsOnShow();
    QElapsedTimer t;
    t.start();
    RowPaints paints(t);
    LoopWatch watch;
    item->trigger();
    const QWidget* opened = nullptr;
    while (!opened && t.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        for (const QWidget* w : formsOnShow())
            if (!before.contains(w))
                opened = w;
    }
    if (!opened)
        return r;
    r.opened = true;
    const_cast<QWidget*>(opened)->repaint();
    const qint64 shownNs = t.nsecsElapsed();
    // Until the rows stop coming: every grid and list holds a screen of
    // them (or the same rows for a while), and the background reading
    // of a long list has ended. A window may close itself meanwhile.
    const QPointer<const QWidget> window(opened);
    QMap<const QAbstractItemView*, int> counts;
    qint64 changedNs = shownNs;
    QList<QPointer<const QAbstractItemView>> views;
    qint64 foundNs = -1;
    while (t.elapsed() < 15000 && window) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!window)
            break;
        // Looked for now and then: the search costs more than the counts.
        if (foundNs < 0 || t.nsecsElapsed() - foundNs > 50'000'000) {
            views.clear();
            for (const QAbstractItemView* v : viewsOnShow(window))
                views << v;
            foundNs = t.nsecsElapsed();
        }
        QMap<const QAbstractItemView*, int> now;
        for (const QPointer<const QAbstractItemView>& v : views)
            if (v)
                now[v] = v->model() ? v->model()->rowCount(v->rootIndex()) : 0;
        if (now != counts) {
            counts = now;
            changedNs = t.nsecsElapsed();
        }
        if (t.nsecsElapsed() - changedNs > kRowsSettledNs)
            break;
    }
    r.longestMs = watch.longestMs();
    // The first paint that showed each grid's first screen of rows, or
    // its rows as they stayed.
    qint64 rowsNs = shownNs;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        const QList<RowPaints::Paint> seen = paints.of(it.key());
        int last = -1; // the last paint of another row count
        for (int i = 0; i < seen.size(); ++i)
            if (seen[i].rows != it.value())
                last = i;
        std::optional<qint64> at;
        for (int i = 0; i < seen.size() && !at; ++i)
            if (seen[i].screen || i > last)
                at = seen[i].ns;
        if (at)
            rowsNs = std::max(rowsNs, *at);
        else
            r.painted = false;
    }
    r.shownMs = shownNs / 1e6;
    r.rowsMs = rowsNs / 1e6;
    return r;
}

// Logged in as the administrator on the company in `folder` (offscreen),
// with every window registered as the program has them and no window open.
qm::app::MDIMain& logInForWindows(const QString& folder)
{
    using namespace qm;
    files::setProgramFolder(folder);
    const QString dbPath = folder + QStringLiteral("/company.db");
    const database::DsnWriteResult dsn = database::writeDsnFile(dbPath, folder);
    // The day is the books' last, so that the lists of "this month" hold
    // a month of documents, and the register shows the bank account the
    // documents use, as chosen there before.
    us::setNow(QDateTime(kTo, QTime(12, 0)));
    files::writeText(files::inProgramFolder(QStringLiteral("LXZ2WDNI.dat")),
                     app::scrambled(QStringLiteral("101 Checking")));
    app::MDIMain& main = app::MDIMain::instance();
    main.ConnectString = database::connectStringFor(dsn.dsnPath);
    main.show();
    app::LogInResult admin;
    admin.success = admin.builtInAdministrator = admin.administration = admin.accounting = true;
    admin.fullName = QStringLiteral("System Administration");
    main.beginSession(admin);
    settle(300);
    main.closeChildWindows();
    settle(100);
    return main;
}

// The child's side of printMenuWindows: logged in as the administrator on
// the company in `folder`, every item of the main window's menus that opens
// a window, one after the other (measureOpening). One line a window:
// "item shown rows longest".
int menuChild(const QString& folder)
{
    using namespace qm;
    test::EveryWindowRegistered windows;
    NoBoxes boxes;
    ui::setDialogs(&boxes);
    app::MDIMain& main = logInForWindows(folder);
    // Not windows, or the end of the session.
    static const QStringList skipped{QStringLiteral("mnuLogIn"), QStringLiteral("mnuLogOut"),
                                     QStringLiteral("mnuExit")};
    // For a profile of a few windows: QM_BENCH_MENUS=mnuA,mnuB opens only
    // those, QM_BENCH_REPEAT times each.
    const QStringList only = qEnvironmentVariable("QM_BENCH_MENUS").split(u',', Qt::SkipEmptyParts);
    QList<QAction*> items;
    for (QAction* item : main.findChildren<QAction*>())
        if (only.isEmpty() || only.contains(item->objectName()))
            for (int k = std::max(1, qEnvironmentVariableIntValue("QM_BENCH_REPEAT")); k > 0; --k)
                items << item;
    for (QAction* item : items) {
        const QString name = item->objectName();
        if (!name.startsWith(QLatin1String("mnu")) || item->menu() || item->isSeparator() || skipped.contains(name)
            || name.startsWith(QLatin1String("mnuWindow")))
            continue;
        const Opening o = measureOpening(item);
        if (o.opened)
            std::printf("%s %.1f %.1f %.1f%s\n", qPrintable(name), o.shownMs, o.rowsMs, o.longestMs,
                        o.painted ? "" : " unpainted");
        main.closeChildWindows();
        settle(50);
    }
    return 0;
}

// The child's side of measureBlankRegister: the register opened on 101
// Checking once to warm the process, then with every running balance of
// the account blank (the opening stores all of them), then again with them
// stored; the time to its rows and the longest stretch without answering
// input of each, the time storeBalances alone takes on such an account, and
// how many balances the opening stored. "blankRows blankHeld storedRows
// storedHeld storeMs stored".
int registerChild(const QString& folder)
{
    using namespace qm;
    test::EveryWindowRegistered windows;
    NoBoxes boxes;
    ui::setDialogs(&boxes);
    app::MDIMain& main = logInForWindows(folder);
    QAction* item = main.menuItem(QStringLiteral("mnuRegisterReconcile"));
    const QString dbPath = folder + QStringLiteral("/company.db");
    const QString account = QStringLiteral("101 Checking");
    const auto blank = [&] {
        data::Connection c = data::Connection::openFile(dbPath);
        const int n = c.execute(QStringLiteral("UPDATE BankTrans SET Balance = ' ' WHERE BankAccount = ?"), {account});
        c.close();
        return n;
    };
    const auto stillBlank = [&] {
        data::Connection c = data::Connection::openFile(dbPath);
        const int n = c.query(QStringLiteral("SELECT count(*) FROM BankTrans WHERE BankAccount = ? AND Balance = ' '"),
                              {account})
                          .rows.value(0)
                          .value(0)
                          .toInt();
        c.close();
        return n;
    };
    const auto open = [&] {
        const Opening o = measureOpening(item);
        main.closeChildWindows();
        settle(100);
        return o;
    };
    open(); // the process's first window
    const int blanked = blank();
    const Opening blankOpening = open();
    const int stored = blanked - stillBlank();
    const Opening storedOpening = open();
    // The store alone, on its own connection.
    blank();
    data::Connection c = data::Connection::openFile(dbPath);
    if (qEnvironmentVariableIsSet("QM_BENCH_PARTS")) {
        QElapsedTimer p;
        p.start();
        QVector<banking::BalanceRow> rows = banking::readBalanceRows(c, account);
        const double readMs = p.nsecsElapsed() / 1e6;
        p.restart();
        const banking::BalanceResult r = banking::runningBalance(rows);
        std::fprintf(stderr, "read %.1f compute %.1f (%d changes)\n", readMs, p.nsecsElapsed() / 1e6, int(r.changes.size()));
    }
    QElapsedTimer t;
    t.start();
    banking::storeBalances(c, account);
    const double storeMs = t.nsecsElapsed() / 1e6;
    c.close();
    std::printf("%.1f %.1f %.1f %.1f %.1f %d\n", blankOpening.rowsMs, blankOpening.longestMs, storedOpening.rowsMs,
                storedOpening.longestMs, storeMs, stored);
    return blankOpening.opened && storedOpening.opened ? 0 : 1;
}

// Every window of the main window's menus opened on the five-year company
// in a fresh process: the time to show it, to show its rows, and the
// longest stretch without answering input, medians of the runs.
void printMenuWindows(const QString& folder, int runs)
{
    bench::printLoad("before the windows");
    QMap<QString, std::vector<qint64>> ms, rowsMs, still;
    QStringList unpainted;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--menus"), folder});
        p.waitForFinished(-1);
        for (const QString& line : QString::fromLatin1(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList f = line.trimmed().split(u' ');
            if (f.size() < 4)
                continue;
            ms[f[0]].push_back(qint64(f[1].toDouble() * 1000));
            rowsMs[f[0]].push_back(qint64(f[2].toDouble() * 1000));
            still[f[0]].push_back(qint64(f[3].toDouble() * 1000));
            if (f.size() > 4 && !unpainted.contains(f[0]))
                unpainted << f[0];
        }
    }
    std::printf("\nevery window of the menus on the five-year company (fresh process, logged in; medians of %d "
                "runs; aim: rows shown within 500 ms, never more than 200 ms without answering input until "
                "every row is read):\n",
                runs);
    std::printf("  %-28s %8s %8s %8s\n", "", "shown", "rows", "held");
    double worstMs = 0, worstStill = 0;
    QString slowest, stillest;
    for (auto it = ms.begin(); it != ms.end(); ++it) {
        const double m = median(it.value()) / 1000.0, r = median(rowsMs[it.key()]) / 1000.0,
                     s = median(still[it.key()]) / 1000.0;
        std::printf("  %-28s %5.0f ms %5.0f ms %5.0f ms%s\n", qPrintable(it.key()), m, r, s,
                    unpainted.contains(it.key()) ? "  (rows never painted)" : "");
        if (r > worstMs) {
            worstMs = r;
            slowest = it.key();
        }
        if (s > worstStill) {
            worstStill = s;
            stillest = it.key();
        }
    }
    std::printf("  %d windows; slowest to its rows %s %.0f ms; longest without answering input %s %.0f ms\n",
                int(ms.size()), qPrintable(slowest), worstMs, qPrintable(stillest), worstStill);
    bench::printLoad("after the windows");
}

struct InWindow {
    double ms = 0;
    double stillMs = 0; // the longest stretch without answering input
};

InWindow measureInWindow(const QString& folder, bool ledger)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--window"), folder, QLatin1String(ledger ? "ledger" : "login")});
    p.waitForFinished(-1);
    const QStringList f = QString::fromLatin1(p.readAllStandardOutput()).trimmed().split(u' ');
    InWindow r;
    if (p.exitCode() == 0 && f.size() == 2) {
        r.ms = f[0].toDouble();
        r.stillMs = f[1].toDouble();
    }
    return r;
}

// The register opened on 101 Checking with every running balance blank, as
// on an account whose balances were never stored, beside the same opening
// with them stored, in a fresh process (registerChild).
struct RegisterOpening {
    double blankRowsMs = 0, blankStillMs = 0;
    double storedRowsMs = 0, storedStillMs = 0;
    double storeMs = 0; // storeBalances alone
    int stored = 0;     // balances the opening wrote
};

RegisterOpening measureBlankRegister(const QString& folder)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--register"), folder});
    p.waitForFinished(-1);
    RegisterOpening r;
    const QStringList f = QString::fromLatin1(p.readAllStandardOutput()).trimmed().split(u' ');
    if (p.exitCode() == 0 && f.size() == 6) {
        r.blankRowsMs = f[0].toDouble();
        r.blankStillMs = f[1].toDouble();
        r.storedRowsMs = f[2].toDouble();
        r.storedStillMs = f[3].toDouble();
        r.storeMs = f[4].toDouble();
        r.stored = f[5].toInt();
    }
    return r;
}

// After a change to the books, in a fresh process with the windows up.
void printInWindows(const QString& folder, int runs)
{
    std::printf("\nafter a change, in the program's windows (fresh process; the longest stretch in which the "
                "interface answered no input; aim: under 200 ms):\n");
    for (const bool ledger : {false, true}) {
        std::vector<qint64> ms, still;
        for (int i = 0; i < runs; ++i) {
            const InWindow w = measureInWindow(folder, ledger);
            ms.push_back(qint64(w.ms * 1000));
            still.push_back(qint64(w.stillMs * 1000));
        }
        std::printf("%-48s %6.0f ms, longest without answering input %5.0f ms (runs %.0f-%.0f)\n",
                    ledger ? "general ledger (122), Calculate, journal rebuilt"
                           : "log-in: Enter, password check, defaults and journal builder windows",
                    median(ms) / 1000.0, median(still) / 1000.0,
                    *std::min_element(still.begin(), still.end()) / 1000.0,
                    *std::max_element(still.begin(), still.end()) / 1000.0);
    }
    std::vector<qint64> blankMs, blankStill, storedMs, storedStill, storeMs;
    int stored = 0;
    for (int i = 0; i < runs; ++i) {
        const RegisterOpening r = measureBlankRegister(folder);
        blankMs.push_back(qint64(r.blankRowsMs * 1000));
        blankStill.push_back(qint64(r.blankStillMs * 1000));
        storedMs.push_back(qint64(r.storedRowsMs * 1000));
        storedStill.push_back(qint64(r.storedStillMs * 1000));
        storeMs.push_back(qint64(r.storeMs * 1000));
        stored = r.stored;
    }
    const auto row = [](const char* what, const std::vector<qint64>& ms, const std::vector<qint64>& still) {
        std::printf("%-48s %6.0f ms, longest without answering input %5.0f ms (runs %.0f-%.0f)\n", what,
                    median(ms) / 1000.0, median(still) / 1000.0, *std::min_element(still.begin(), still.end()) / 1000.0,
                    *std::max_element(still.begin(), still.end()) / 1000.0);
    };
    row("register of 101 Checking, its balances blank", blankMs, blankStill);
    row("register of 101 Checking, balances stored", storedMs, storedStill);
    std::printf("  the opening stored %d balances; storing them alone takes %.0f ms (runs %.0f-%.0f)\n", stored,
                median(storeMs) / 1000.0, *std::min_element(storeMs.begin(), storeMs.end()) / 1000.0,
                *std::max_element(storeMs.begin(), storeMs.end()) / 1000.0);
}

// `bare`: SQLite's rows and GJ.txt's bytes read in this process, timed in
// each turn beside the fresh process.
void printLogIns(const QString& what, const QString& folder, int runs, const std::function<void()>& bare)
{
    for (const bool full : {true, false}) {
        std::vector<qint64> ms, kb;
        bench::PairedRatio ratio;
        bool reused = false;
        QElapsedTimer t;
        for (int i = 0; i < runs; ++i) {
            t.restart();
            bare();
            const double bareMs = t.nsecsElapsed() / 1e6;
            const LogIn l = measureLogIn(folder, full);
            ms.push_back(qint64(l.ms * 1000));
            kb.push_back(qint64(l.peakMb * 1024));
            ratio.add(l.ms, bareMs);
            reused = l.reused;
        }
        std::printf("%-34s %-30s %8.0f ms %6.1f MB peak  %5.1f x bare read%s\n", qPrintable(what),
                    full ? "journal rebuilt + balance sheet" : "journal checked + balance sheet",
                    median(ms) / 1000.0, median(kb) / 1024.0, ratio.median(), full || reused ? "" : " (rebuilt)");
    }
}

} // namespace

// The five-year company in `dbPath`, made there first when missing.
qm::data::Connection fiveYearCompany(const QString& dbPath)
{
    QElapsedTimer t;
    t.start();
    const bool reuse = qm::files::exists(dbPath);
    qm::data::Connection db = qm::data::Connection::createFile(dbPath);
    if (!reuse) {
        for (const QString& sql : qm::database::schemaStatements())
            db.execute(sql);
        generate(db.handle(), Volumes{});
        std::printf("generated company in %.1f s (%.1f MB)\n", t.elapsed() / 1000.0,
                    qm::files::size(dbPath) / 1048576.0);
    }
    return db;
}

// Each report over the five years with the journal load it needs, beside
// reading the journal file's bytes alone.
void timeReports(qm::data::Connection& db, const QString& gjPath, int runs, const QString& dumpFolder)
{
    using namespace qm::ledger;
    const QString company = QStringLiteral("Bench Company");
    const QDate from = kFrom, to = kTo;
    const QVector<ReportChartRow> chart = readReportChart(db);
    const QVector<ReportDrawRow> draws = readOwnerDraws(db);

    const qint64 fileNs = timed(runs, [&] { rawFileRead(gjPath); });
    // What the general journal report loads: every line as numbers of its
    // distinct texts.
    // Every load below as in a new session: what was kept is forgotten
    // first, outside the time.
    const auto forget = [] { forgetLoadedJournal(); };
    const auto bare = [&] { rawFileRead(gjPath); };
    const Beside load =
        timedBeside(runs, [&] { readJournalColumns(gjPath, [](const QString&) { return true; }); }, bare, forget);
    // Right after a rebuild the sums are made from the text; later sessions
    // take the ones kept beside the journal.
    const Beside textSums = timedBeside(runs, [&] { readJournalSummary(gjPath); }, bare, [&] {
        forget();
        QFile::remove(journalSumsPath(gjPath));
    });
    const Beside sums0 = timedBeside(runs, [&] { readJournalSummary(gjPath); }, bare, forget);
    std::printf("\nbare read of GJ.txt (bytes): %.0f ms; read as numbers of its texts: %.0f ms (%.1f x); "
                "summed per day and account from the text: %.0f ms (%.1f x); sums kept beside it: %.0f ms "
                "(%.1f x)\n",
                fileNs / 1e6, load.ns / 1e6, load.ratio, textSums.ns / 1e6, textSums.ratio, sums0.ns / 1e6,
                sums0.ratio);

    const QString account = QStringLiteral("122 Accounts Receivable");
    const auto sums = [&] { return readJournalSummary(gjPath).value_or(JournalSummary{}); };
    // `fresh`: timed as the first of a session, with its load.
    const struct {
        const char* name;
        bool fresh;
        std::function<QString()> run;
    } reports[] = {
        {"general journal", true,
         [&] { return generalJournalReportOf(gjPath, company, from, to).value_or(QString()); }},
        {"general ledger (122)", true,
         [&] {
             const auto own = readJournalLinesOf(gjPath, ledgerLineFilter(account));
             return generalLedgerReport(own.value_or(QVector<JournalEntryLine>{}), account, company, from, to);
         }},
        {"trial balance", true, [&] { return trialBalanceReport(sums(), company, to); }},
        {"income statement", true, [&] { return incomeStatementReport(sums(), company, from, to); }},
        {"owner's equity", true, [&] { return ownersEquityReport(sums(), draws, company, from, to); }},
        {"balance sheet", true, [&] { return balanceSheetReport(sums(), company, to); }},
        {"cash flows", true, [&] { return cashFlowReport(sums(), chart, company, from, to); }},
        {"balance sheet, sums kept", false, [&] { return balanceSheetReport(sums(), company, to); }},
        {"trial balance, sums kept", false, [&] { return trialBalanceReport(sums(), company, to); }},
    };
    if (!dumpFolder.isEmpty()) {
        // Every report's text, to prove a change leaves the outputs as they were.
        forget();
        const QVector<JournalEntryLine> journal = readJournalFile(gjPath).value_or(QVector<JournalEntryLine>{});
        const JournalSummary summary = sums();
        int k = 0;
        for (const auto& r : reports) {
            if (k < 7)
                qm::files::writeText(dumpFolder + QStringLiteral("/report%1.txt").arg(++k), r.run());
        }
        const QDate cuts[] = {QDate(2019, 6, 30), QDate(2021, 12, 31), QDate()};
        for (const QDate& d : cuts) {
            qm::files::writeText(dumpFolder + QStringLiteral("/report%1.txt").arg(++k),
                                 balanceSheetReport(summary, company, d));
            qm::files::writeText(dumpFolder + QStringLiteral("/report%1.txt").arg(++k),
                                 trialBalanceReport(summary, company, d));
            qm::files::writeText(dumpFolder + QStringLiteral("/report%1.txt").arg(++k),
                                 incomeStatementReport(summary, company, QDate(2019, 3, 1), d));
            qm::files::writeText(dumpFolder + QStringLiteral("/report%1.txt").arg(++k),
                                 ownersEquityReport(summary, draws, company, QDate(2019, 3, 1), d));
        }
        // The same reports from the lines, through the older entry points.
        qm::files::writeText(dumpFolder + QStringLiteral("/lines-balance.txt"),
                             balanceSheetReport(journal, company, to));
        qm::files::writeText(dumpFolder + QStringLiteral("/lines-trial.txt"),
                             trialBalanceReport(journal, company, to));
        qm::files::writeText(dumpFolder + QStringLiteral("/lines-journal.txt"),
                             generalJournalReport(journal, company, from, to));
    }
    std::printf("%-30s %8s %8s\n", "report, with its load", "ms", "x bare");
    for (const auto& r : reports) {
        qsizetype size = 0;
        const Beside b =
            timedBeside(runs, [&] { size = r.run().size(); }, bare, r.fresh ? forget : std::function<void()>());
        std::printf("%-30s %8.0f %8.2f  (%lld characters)\n", r.name, b.ns / 1e6, b.ratio,
                    static_cast<long long>(size));
    }
}

int main(int argc, char** argv)
{
    // The report windows are shown offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && QByteArray(argv[1]) == "--login") {
        QCoreApplication app(argc, argv);
        return logInChild(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]) == "full");
    }
    if (argc == 3 && QByteArray(argv[1]) == "--register") {
        qm::ui::Application app(argc, argv);
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
        return registerChild(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 3 && QByteArray(argv[1]) == "--menus") {
        qm::ui::Application app(argc, argv);
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
        return menuChild(QString::fromLocal8Bit(argv[2]));
    }
    // Only the rows of the log-in and the register that held the interface,
    // on a company a run before left in `folder`.
    if (argc == 4 && QByteArray(argv[1]) == "--holds-only") {
        QApplication app(argc, argv);
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
        const QString folder = QString::fromLocal8Bit(argv[3]);
        const int runs = std::max(1, QString::fromLocal8Bit(argv[2]).toInt());
        fiveYearCompany(folder + QStringLiteral("/company.db")).close();
        bench::printLoad("at the start");
        const QString gjPath = folder + QStringLiteral("/GJ.txt");
        measureLogIn(folder, true); // the journal for the bare read
        std::printf("\nthe log-in's password check and journal work in a fresh process:\n");
        qm::data::Connection again = qm::data::Connection::openFile(folder + QStringLiteral("/company.db"));
        printLogIns(QStringLiteral("five-year company"), folder, runs, [&] {
            bareRead(again.handle());
            rawFileRead(gjPath);
        });
        again.close();
        printInWindows(folder, runs);
        bench::printLoad("at the end");
        return 0;
    }
    // Only the menus' windows, on a company a run before left in `folder`.
    if (argc == 4 && QByteArray(argv[1]) == "--menus-only") {
        QApplication app(argc, argv);
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
        const QString folder = QString::fromLocal8Bit(argv[3]);
        fiveYearCompany(folder + QStringLiteral("/company.db")).close();
        printMenuWindows(folder, std::max(1, QString::fromLocal8Bit(argv[2]).toInt()));
        return 0;
    }
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc == 4 && QByteArray(argv[1]) == "--window")
        return windowChild(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]) == "ledger");
    if (argc == 5 && QByteArray(argv[1]) == "--report")
        return reportChild(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]) == "gl",
                           QByteArray(argv[4]) == "window");
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;

    QTemporaryDir temp;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temp.path();
    if (folder.isEmpty() || !qm::files::folderExists(folder)) {
        std::fprintf(stderr, "no folder to work in\n");
        return 2;
    }
    const QString dbPath = folder + QStringLiteral("/company.db");
    const QString gjPath = folder + QStringLiteral("/GJ.txt");

    qm::data::Connection db = fiveYearCompany(dbPath);

    bareRead(db.handle()); // warm the page cache for both
    qint64 lines = 0;
    const qint64 readNs = timed(runs, [&] { bareRead(db.handle()); });
    const auto bare = [&] { bareRead(db.handle()); };
    const Beside postings = timedBeside(runs, [&] { qm::ledger::readJournal(db); }, bare);
    const auto rebuild = [&] {
        const qm::ledger::RebuildResult r = qm::ledger::rebuildJournal(db, gjPath);
        if (!r.ok) {
            std::fprintf(stderr, "rebuild failed: %s\n", qPrintable(r.error));
            std::exit(1);
        }
        lines = r.lineCount;
    };
    // The rebuild returns with the journal in place; its way to the disk, the
    // stamp and the kept sums follow on another thread, timed apart.
    const auto onDisk = [] { qm::ledger::waitForJournalOnDisk(); };
    const Beside rebuilt = timedBeside(runs, rebuild, bare, onDisk);
    const qint64 sealNs = timed(runs, onDisk, rebuild);
    const Beside refreshed = timedBeside(runs, [&] { qm::ledger::refreshJournal(db, gjPath); }, bare, onDisk);
    // What a report checks before it reads the journal: the same stamp, on a
    // connection of its own through the company's definition.
    const qm::database::DsnWriteResult dsn = qm::database::writeDsnFile(dbPath, folder);
    const QString connectString = qm::database::connectStringFor(dsn.dsnPath);
    const Beside check = timedBeside(runs, [&] { qm::ledger::journalState(connectString, gjPath); }, bare);
    std::printf("journal: %lld lines, %.1f MB (medians of %d runs)\n", static_cast<long long>(lines),
                qm::files::size(gjPath) / 1048576.0, runs);
    std::printf("bare SQLite read of the rows:      %6.0f ms\n"
                "postings in memory:                %6.0f ms  %5.2f x bare read\n"
                "journal rebuild (GJ.txt in place): %6.0f ms  %5.2f x bare read (aim: 2)\n"
                "  then on another thread, to the disk with its stamp and sums: %.0f ms\n"
                "log-in, books unchanged:           %6.0f ms  %5.2f x bare read (rebuild skipped)\n"
                "report's check, books unchanged:   %6.2f ms  %5.2f x bare read%s\n",
                readNs / 1e6, postings.ns / 1e6, postings.ratio, rebuilt.ns / 1e6, rebuilt.ratio, sealNs / 1e6,
                refreshed.ns / 1e6, refreshed.ratio, check.ns / 1e6, check.ratio,
                qm::ledger::journalState(connectString, gjPath) == qm::ledger::JournalState::Current
                    ? ""
                    : " (found the books changed)");

    bench::printLoad("at the start");
    timeReports(db, gjPath, runs, qEnvironmentVariable("QM_BENCH_DUMP"));
    db.close();
    timeReportWindows(gjPath, folder, runs);

    std::printf("\nthe log-in's password check and journal work in a fresh process (time, peak memory; the bare "
                "read is SQLite's rows plus GJ.txt's bytes). Left out: the default-data cache, which a log-in "
                "also runs:\n");
    {
        qm::data::Connection again = qm::data::Connection::openFile(dbPath);
        printLogIns(QStringLiteral("five-year company"), folder, runs, [&] {
            bareRead(again.handle());
            rawFileRead(gjPath);
        });
        again.close();
    }
    printInWindows(folder, runs);
    printMenuWindows(folder, runs);

    for (const int sales : {1000, 10000, 50000}) {
        const QString sub = folder + QStringLiteral("/sales%1").arg(sales);
        QDir().mkpath(sub);
        const QString subDb = sub + QStringLiteral("/company.db");
        const bool have = qm::files::exists(subDb);
        qm::data::Connection c = qm::data::Connection::createFile(subDb);
        if (!have) {
            for (const QString& sql : qm::database::schemaStatements())
                c.execute(sql);
            generateSales(c.handle(), sales);
        }
        bareRead(c.handle());
        measureLogIn(sub, true); // writes the journal for the raw read
        printLogIns(QStringLiteral("%1 sales").arg(sales), sub, runs, [&] {
            bareRead(c.handle());
            rawFileRead(sub + QStringLiteral("/GJ.txt"));
        });
        c.close();
    }
    bench::printLoad("at the end");
    return 0;
}
