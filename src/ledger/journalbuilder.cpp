#include "ledger/journalbuilder.h"

#include "app/scramble.h"
#include "platform/data.h"
#include "platform/textfile.h"
#include "setup/taxtable.h"

#include <QByteArray>

#include <sqlite3.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace qm::ledger {

namespace {

template <class Row>
using Fields = std::initializer_list<std::pair<const char*, QString Row::*>>;

// One forward pass over the selected rows of a table, straight from SQLite:
// the journal is rebuilt at every log-in and reads every row on file, so no
// row is copied into variants on the way.
class TableReader {
public:
    TableReader(sqlite3* db, const char* table, const char* keyColumn,
                const std::vector<const char*>& columns)
        : db_(db), table_(table)
    {
        QString sql = QStringLiteral("SELECT ");
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0)
                sql += u',';
            sql += quoted(columns[i]);
        }
        // Rows whose key is empty or unset are no documents.
        sql += QStringLiteral(" FROM %1 WHERE NOT (%2 = ?)").arg(quoted(table), quoted(keyColumn));
        const QByteArray utf8 = sql.toUtf8();
        check(sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &st_, nullptr));
        check(sqlite3_bind_text(st_, 1, "", 0, SQLITE_STATIC));
    }
    ~TableReader() { sqlite3_finalize(st_); }
    TableReader(const TableReader&) = delete;
    TableReader& operator=(const TableReader&) = delete;

    bool next()
    {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            check(rc);
        return false;
    }

    QString text(int column) const
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, column));
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(st_, column)) : QString();
    }

private:
    static QString quoted(const char* identifier)
    {
        return u'"' + QString::fromLatin1(identifier) + u'"';
    }

    // Also called from the constructor, where no destructor would run.
    void check(int rc)
    {
        if (rc == SQLITE_OK)
            return;
        const QString message = QStringLiteral("The table %1 cannot be read: %2")
                                    .arg(QString::fromLatin1(table_),
                                         QString::fromUtf8(sqlite3_errmsg(db_)));
        sqlite3_finalize(st_);
        st_ = nullptr;
        throw std::runtime_error(message.toStdString());
    }

    sqlite3* db_;
    const char* table_;
    sqlite3_stmt* st_ = nullptr;
};

template <class Row, class Visit>
void forEachRow(sqlite3* db, const char* table, const char* keyColumn, Fields<Row> fields,
                Visit&& visit)
{
    std::vector<const char*> names;
    names.reserve(fields.size());
    for (const auto& f : fields)
        names.push_back(f.first);
    TableReader reader(db, table, keyColumn, names);
    Row row;
    while (reader.next()) {
        int i = 0;
        for (const auto& f : fields)
            row.*(f.second) = reader.text(i++);
        visit(std::as_const(row));
    }
}

template <class Emit>
void emitAll(const JournalLines& lines, Emit& sink)
{
    for (const JournalLine& l : lines)
        sink(l);
}

// What the sources need besides the tables: the FICA rates of the tax table
// and the chart, which names the account of a fragment stored by older
// windows; texts it cannot name are noted for the run's result.
struct RunContext {
    FicaRates rates;
    AccountChart chart;
    QStringList unnamed;
};

RunContext startRun(sqlite3* db)
{
    RunContext c;
    const setup::FicaRates r = setup::readFicaRates(setup::readTaxTableLines(setup::taxTablePath()));
    c.rates = {r.ssTax, r.medTax};
    struct ChartRow {
        QString AccountNumber, AccountDescription;
    };
    QStringList accounts;
    forEachRow<ChartRow>(db, "ChartofAccounts", "AccountNumber",
                         {{"AccountNumber", &ChartRow::AccountNumber},
                          {"AccountDescription", &ChartRow::AccountDescription}},
                         [&](const ChartRow& a) {
                             accounts.append(a.AccountNumber.trimmed() + u' '
                                             + a.AccountDescription.trimmed());
                         });
    c.chart = AccountChart(accounts);
    return c;
}

template <class Emit>
void runSources(sqlite3* db, Emit& sink, const Progress& progress, RunContext& run)
{
    const auto account = [&](const QString& stored, const QString& amount, const QString& docRef) {
        return run.chart.posted(stored, amount, docRef, run.unnamed);
    };
    const auto step = [&](int percent) {
        if (progress)
            progress(percent);
    };
    step(5);

    using GJ = GeneralJournalRow;
    forEachRow<GJ>(db, "GeneralJournal", "strNumber",
                   {{"DateSort", &GJ::DateSort}, {"DateTrans", &GJ::DateTrans},
                    {"DocRef", &GJ::DocRef}, {"Description", &GJ::Description},
                    {"Explanation", &GJ::Explanation}, {"Amount", &GJ::Amount}},
                   [&](GJ r) {
                       r.Description = account(r.Description, r.Amount, r.DocRef);
                       sink(generalJournalPosting(r));
                   });
    step(10);

    using BD = BankDepositRow;
    forEachRow<BD>(db, "BankDeposits", "strNumber",
                   {{"BankTrans", &BD::BankTrans}, {"BankAccount", &BD::BankAccount},
                    {"DateSort", &BD::DateSort}, {"DateTrans", &BD::DateTrans},
                    {"DocRef", &BD::DocRef}, {"Payee", &BD::Payee}, {"Account", &BD::Account},
                    {"Amount", &BD::Amount}},
                   [&](BD r) {
                       r.Account = account(r.Account, r.Amount, QStringLiteral("Bt-") + QString::number(r.BankTrans.toLongLong()));
                       emitAll(bankDepositPostings(r), sink);
                   });
    step(20);

    using BT = BankTransRow;
    forEachRow<BT>(db, "BankTrans", "strNumber",
                   {{"Type", &BT::Type}, {"Payment", &BT::Payment}, {"BankTrans", &BT::BankTrans},
                    {"BankAccount", &BT::BankAccount}, {"DateSort", &BT::DateSort},
                    {"DateTrans", &BT::DateTrans}, {"Payee", &BT::Payee},
                    {"NumberTrans", &BT::NumberTrans}, {"Account", &BT::Account}},
                   [&](BT r) {
                       if (r.Type == u"P")
                           r.Account = account(r.Account, r.Payment, r.BankTrans);
                       emitAll(bankPaymentPostings(r), sink);
                   });
    step(40);

    using PC = PaycheckRow;
    forEachRow<PC>(db, "Paychecks", "strNumber",
                   {{"strNumber", &PC::strNumber}, {"DateSort", &PC::DateSort},
                    {"DatePaycheck", &PC::DatePaycheck}, {"Employee", &PC::Employee},
                    {"BankAccount", &PC::BankAccount}, {"BankNumber", &PC::BankNumber},
                    {"GrossWages", &PC::GrossWages}, {"EICAdvance", &PC::EICAdvance},
                    {"FICA", &PC::FICA}, {"FedIncomeTax", &PC::FedIncomeTax},
                    {"StateIncomeTax", &PC::StateIncomeTax},
                    {"LocalIncomeTax", &PC::LocalIncomeTax}, {"Dental", &PC::Dental},
                    {"Medical", &PC::Medical}, {"K401plan", &PC::K401plan},
                    {"MedicalReimb", &PC::MedicalReimb}, {"ChildCare", &PC::ChildCare},
                    {"OtherDeductions", &PC::OtherDeductions},
                    {"OtherContrib", &PC::OtherContrib}, {"NetWages", &PC::NetWages}},
                   [&](const PC& r) { emitAll(paycheckPostings(r, run.rates), sink); });
    step(50);

    using IV = InvoiceRow;
    forEachRow<IV>(db, "Invoices", "strNumber",
                   {{"Invoice", &IV::Invoice}, {"DateSort", &IV::DateSort},
                    {"DateCreated", &IV::DateCreated}, {"CustomerName", &IV::CustomerName},
                    {"SubTotal", &IV::SubTotal}, {"Discount", &IV::Discount},
                    {"Shipping", &IV::Shipping}, {"SalesTax", &IV::SalesTax},
                    {"TotalAmnt", &IV::TotalAmnt}},
                   [&](const IV& r) { emitAll(invoicePostings(r), sink); });
    step(70);

    using RC = ReceiptRow;
    forEachRow<RC>(db, "Receipts", "strNumber",
                   {{"Receipt", &RC::Receipt}, {"DateSort", &RC::DateSort},
                    {"DateCreated", &RC::DateCreated}, {"CustomerName", &RC::CustomerName},
                    {"ReceiptType", &RC::ReceiptType}, {"SubTotal", &RC::SubTotal},
                    {"Discount", &RC::Discount}, {"Shipping", &RC::Shipping},
                    {"SalesTax", &RC::SalesTax}, {"TotalAmnt", &RC::TotalAmnt}},
                   [&](const RC& r) { emitAll(receiptPostings(r), sink); });
    step(80);

    using CM = CreditMemoRow;
    forEachRow<CM>(db, "CreditMemos", "strNumber",
                   {{"CreditMemo", &CM::CreditMemo}, {"DateSort", &CM::DateSort},
                    {"DateCreated", &CM::DateCreated}, {"CustomerName", &CM::CustomerName},
                    {"SubTotal", &CM::SubTotal}, {"Discount", &CM::Discount},
                    {"Shipping", &CM::Shipping}, {"SalesTax", &CM::SalesTax},
                    {"TotalAmnt", &CM::TotalAmnt}},
                   [&](const CM& r) { emitAll(creditMemoPostings(r), sink); });
    step(85);

    {
        using VH = VendorInvoiceRow;
        using VI = VendorInvoiceItemRow;
        QVector<VH> headers;
        VendorInvoiceItems items;
        forEachRow<VH>(db, "VendorInvoices", "strNumber",
                       {{"strNumber", &VH::strNumber}, {"Invoice", &VH::Invoice},
                        {"DateSort", &VH::DateSort}, {"DateCreated", &VH::DateCreated},
                        {"VendorName", &VH::VendorName}, {"Discount", &VH::Discount},
                        {"Shipping", &VH::Shipping}, {"SalesTax", &VH::SalesTax},
                        {"TotalAmnt", &VH::TotalAmnt}},
                       [&](const VH& r) { headers.append(r); });
        forEachRow<VI>(db, "VendorInvoiceItems", "InvoiceNumber",
                       {{"InvoiceNumber", &VI::InvoiceNumber}, {"DateSort", &VI::DateSort},
                        {"DateItem", &VI::DateItem}, {"Account", &VI::Account},
                        {"Amount", &VI::Amount}},
                       [&](VI r) {
                           r.Account = account(r.Account, r.Amount,
                                               QStringLiteral("VI-") + QString::number(r.InvoiceNumber.toLongLong()));
                           items[r.InvoiceNumber].append(r);
                       });
        emitAll(vendorInvoicePostings(headers, items), sink);
    }
    step(90);

    {
        using VH = VendorReturnRow;
        using VI = VendorReturnItemRow;
        QVector<VH> headers;
        VendorReturnItems items;
        forEachRow<VH>(db, "VendorReturns", "strNumber",
                       {{"strNumber", &VH::strNumber}, {"VendorReturn", &VH::VendorReturn},
                        {"DateSort", &VH::DateSort}, {"DateCreated", &VH::DateCreated},
                        {"VendorName", &VH::VendorName}, {"Discount", &VH::Discount},
                        {"Shipping", &VH::Shipping}, {"SalesTax", &VH::SalesTax},
                        {"TotalAmnt", &VH::TotalAmnt}},
                       [&](const VH& r) { headers.append(r); });
        forEachRow<VI>(db, "VendorReturnItems", "VendorReturn",
                       {{"VendorReturn", &VI::VendorReturn}, {"DateSort", &VI::DateSort},
                        {"DateItem", &VI::DateItem}, {"Account", &VI::Account},
                        {"Amount", &VI::Amount}},
                       [&](VI r) {
                           r.Account = account(r.Account, r.Amount,
                                               QStringLiteral("VR-") + QString::number(r.VendorReturn.toLongLong()));
                           items[r.VendorReturn].append(r);
                       });
        emitAll(vendorReturnPostings(headers, items), sink);
    }
}

// Windows-1252 of a scrambled line plus CR LF. Scrambled lines are nearly
// always plain ASCII, taken byte for byte; any other line goes through the
// file layer's encoder.
void appendFileLine(QByteArray& out, const QString& line)
{
    const qsizetype start = out.size();
    out.resize(start + line.size());
    char* p = out.data() + start;
    for (const QChar c : line) {
        if (c.unicode() >= 0x80) {
            out.truncate(start);
            out += files::toCp1252(line);
            break;
        }
        *p++ = char(c.unicode());
    }
    out.append("\r\n", 2);
}

RebuildResult failed(const QString& outputPath, const QString& why)
{
    files::remove(outputPath);
    RebuildResult r;
    r.error = why;
    return r;
}

} // namespace

JournalLines readJournal(const data::Connection& connection, const Progress& progress)
{
    JournalLines lines;
    auto sink = [&](const JournalLine& l) { lines.append(l); };
    RunContext run = startRun(connection.handle());
    runSources(connection.handle(), sink, progress, run);
    return lines;
}

RebuildResult rebuildJournal(const data::Connection& connection, const QString& outputPath,
                             const Progress& progress)
{
    // The whole file is built in memory and written in one piece through a
    // temporary file, so no reader ever sees a partial journal.
    QByteArray file;
    qint64 count = 0;
    QStringList unnamed;
    try {
        QString text;
        auto sink = [&](const JournalLine& l) {
            text.resize(0); // keeps the buffer
            l.appendText(text);
            app::ScrambleText(text);
            appendFileLine(file, text);
            ++count;
        };
        RunContext run = startRun(connection.handle());
        runSources(connection.handle(), sink, progress, run);
        unnamed = std::move(run.unnamed);
    } catch (const data::DataError& e) {
        return failed(outputPath, e.message());
    } catch (const std::exception& e) {
        return failed(outputPath, QString::fromUtf8(e.what()));
    }
    QString error;
    if (!files::writeBytes(outputPath, file, &error))
        return failed(outputPath, error);
    if (progress)
        progress(100);
    RebuildResult r;
    r.ok = true;
    r.lineCount = count;
    r.unnamedAccounts = std::move(unnamed);
    return r;
}

RebuildResult rebuildJournal(const QString& connectString, const QString& outputPath,
                             const Progress& progress)
{
    data::Connection connection;
    try {
        connection = data::Connection::open(connectString);
    } catch (const data::DataError& e) {
        return failed(outputPath, e.message());
    }
    RebuildResult r = rebuildJournal(connection, outputPath, progress);
    connection.close();
    return r;
}

} // namespace qm::ledger
