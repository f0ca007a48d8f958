#include "ledger/journalbuilder.h"

#include "app/scramble.h"
#include "platform/data.h"
#include "platform/textfile.h"
#include "setup/taxtable.h"

#include <QByteArray>
#include <QCoreApplication>

#include <sqlite3.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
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

    // Into the row's own buffer: plain ASCII (nearly every stored text) is
    // widened in place, so a row costs no new strings once its buffers have
    // grown.
    void textInto(int column, QString& out) const
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, column));
        if (!p) {
            out.clear();
            return;
        }
        const int n = sqlite3_column_bytes(st_, column);
        out.resize(n);
        QChar* d = out.data();
        for (int i = 0; i < n; ++i) {
            if (static_cast<unsigned char>(p[i]) >= 0x80) {
                out = QString::fromUtf8(p, n);
                return;
            }
            d[i] = QChar(char16_t(p[i]));
        }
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
            reader.textInto(i++, row.*(f.second));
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

// A journal line as the file holds it, written straight into the file's
// bytes: texts escaped (a "|" or line break inside a name must not split the
// line), apostrophes as backquotes, ASCII through the scrambler's
// substitution, the rest as Windows-1252; blanks at both ends dropped; CR LF.
class LineWriter {
public:
    explicit LineWriter(QByteArray& out) : out_(out)
    {
        for (int c = 0; c < 128; ++c)
            forward_[c] = char(c);
        const std::size_t n = std::strlen(app::kScrambleDomain);
        for (std::size_t i = 0; i < n; ++i)
            forward_[static_cast<unsigned char>(app::kScrambleDomain[i])] = app::kScramblePartners[i];
        forward_['\''] = '`';
        forward_['|'] = '\x1F';
        forward_['\r'] = '\x1C';
        forward_['\n'] = '\x1D';
    }

    void line(const JournalLine& l)
    {
        const qsizetype start = out_.size();
        field(l.dateSort);
        for (const QString* f : {&l.dateTrans, &l.docRef, &l.description, &l.explanation, &l.amount}) {
            out_.append('|');
            field(*f);
        }
        qsizetype end = out_.size();
        while (end > start && out_.at(end - 1) == ' ')
            --end;
        out_.truncate(end);
        qsizetype lead = start;
        while (lead < end && out_.at(lead) == ' ')
            ++lead;
        if (lead > start)
            out_.remove(start, lead - start);
        out_.append("\r\n", 2);
    }

private:
    void field(const QString& text)
    {
        const qsizetype start = out_.size();
        out_.resize(start + text.size());
        char* p = out_.data() + start;
        const QChar* c = text.constData();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t u = c[i].unicode();
            if (u < 0x80 && (u < 0x1C || u > 0x1F)) {
                *p++ = forward_[u];
                continue;
            }
            // Rare: finish this field the long way.
            out_.truncate(p - out_.data());
            for (qsizetype k = i; k < text.size(); ++k)
                slow(c[k]);
            return;
        }
    }

    void slow(QChar c)
    {
        const char16_t u = c.unicode();
        if (u < 0x80 && (u < 0x1C || u > 0x1F)) {
            out_.append(forward_[u]);
            return;
        }
        const int b = u < 0x80 ? -1 : files::cp1252Byte(c);
        if (b >= 0) {
            out_.append(char(b));
            return;
        }
        out_.append('\x1E');
        static const char hex[] = "0123456789ABCDEF";
        for (int shift = 12; shift >= 0; shift -= 4)
            out_.append(forward_[static_cast<unsigned char>(hex[(u >> shift) & 0xF])]);
    }

    QByteArray& out_;
    std::array<char, 128> forward_{};
};

QString stampPath(const QString& journalPath)
{
    return journalPath + QStringLiteral(".stamp");
}

RebuildResult failed(const QString& outputPath, const QString& why)
{
    files::remove(stampPath(outputPath));
    files::remove(outputPath);
    RebuildResult r;
    r.error = why;
    return r;
}

// Every table is read inside one read transaction (unless the caller holds
// one), so a save made on another workstation meanwhile is either wholly in
// the journal or wholly out of it.
class ReadSnapshot {
public:
    explicit ReadSnapshot(sqlite3* db) : db_(db), own_(sqlite3_get_autocommit(db) != 0)
    {
        if (own_ && sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("The company file cannot be read: ") + sqlite3_errmsg(db_));
    }
    ~ReadSnapshot()
    {
        if (own_)
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

private:
    sqlite3* db_;
    bool own_;
};

// Size and modification time; empty when the file is missing.
QString fileStamp(const QString& path)
{
    std::error_code ec;
    const std::filesystem::path p(path.toStdU16String());
    const auto size = std::filesystem::file_size(p, ec);
    if (ec)
        return {};
    const auto time = std::filesystem::last_write_time(p, ec);
    if (ec)
        return {};
    return QStringLiteral("%1:%2").arg(size).arg(qint64(time.time_since_epoch().count()));
}

// What the journal is made of, read inside the snapshot: the company file
// (its path, size and time, schema version and the change counter SQLite
// raises with every committed write, whoever wrote), the program that posts
// and the tax table. Empty when the file cannot say (a database in memory):
// such a journal is always rebuilt.
QString dataFingerprint(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    qint64 schema = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        schema = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);

    // Through SQLite's own handle: opening the file a second time would
    // drop the snapshot's lock when closed.
    sqlite3_file* file = nullptr;
    unsigned char header[4] = {};
    if (schema < 0 || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK
        || !file || !file->pMethods || file->pMethods->xRead(file, header, 4, 24) != SQLITE_OK)
        return {};
    const quint32 counter = (quint32(header[0]) << 24) | (quint32(header[1]) << 16)
                            | (quint32(header[2]) << 8) | quint32(header[3]);
    const char* name = sqlite3_db_filename(db, "main");
    if (!name || !*name)
        return {};
    const QString dbPath = QString::fromUtf8(name);
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    return QStringLiteral("1|%1|%2|%3|%4|%5|%6")
        .arg(dbPath, fileStamp(dbPath))
        .arg(schema)
        .arg(counter)
        .arg(fileStamp(program), fileStamp(files::inProgramFolder(QStringLiteral("TaxTable.txt"))));
}

RebuildResult run(const data::Connection& connection, const QString& outputPath, const Progress& progress,
                  bool reuse)
{
    sqlite3* db = connection.handle();
    // The whole file is built in memory and written in one piece through a
    // temporary file, so no reader ever sees a partial journal.
    QByteArray file;
    qint64 count = 0;
    QString fingerprint;
    QStringList unnamed;
    try {
        const ReadSnapshot snapshot(db);
        fingerprint = dataFingerprint(db);
        if (reuse && !fingerprint.isEmpty()) {
            const QStringList stored =
                files::readAll(stampPath(outputPath)).value_or(QString()).split(QStringLiteral("\r\n"));
            const QString journal = fileStamp(outputPath);
            if (stored.size() == 2 && !journal.isEmpty() && stored[0] == fingerprint + u'|' + journal) {
                if (progress)
                    progress(100);
                RebuildResult r;
                r.ok = true;
                r.reused = true;
                r.lineCount = stored[1].toLongLong();
                return r;
            }
        }
        LineWriter writer(file);
        auto sink = [&](const JournalLine& l) {
            writer.line(l);
            ++count;
        };
        RunContext context = startRun(db);
        runSources(db, sink, progress, context);
        unnamed = std::move(context.unnamed);
    } catch (const data::DataError& e) {
        return failed(outputPath, e.message());
    } catch (const std::exception& e) {
        return failed(outputPath, QString::fromUtf8(e.what()));
    }
    // No stamp may vouch for a journal while it is replaced.
    files::remove(stampPath(outputPath));
    QString error;
    if (!files::writeBytes(outputPath, file, &error))
        return failed(outputPath, error);
    if (!fingerprint.isEmpty()) {
        files::writeText(stampPath(outputPath),
                         fingerprint + u'|' + fileStamp(outputPath) + QStringLiteral("\r\n")
                             + QString::number(count));
    }
    if (progress)
        progress(100);
    RebuildResult r;
    r.ok = true;
    r.lineCount = count;
    r.unnamedAccounts = std::move(unnamed);
    return r;
}

RebuildResult runByConnectString(const QString& connectString, const QString& outputPath,
                                 const Progress& progress, bool reuse)
{
    data::Connection connection;
    try {
        connection = data::Connection::open(connectString);
    } catch (const data::DataError& e) {
        return failed(outputPath, e.message());
    }
    RebuildResult r = run(connection, outputPath, progress, reuse);
    connection.close();
    return r;
}

} // namespace

JournalLines readJournal(const data::Connection& connection, const Progress& progress)
{
    JournalLines lines;
    auto sink = [&](const JournalLine& l) { lines.append(l); };
    const ReadSnapshot snapshot(connection.handle());
    RunContext context = startRun(connection.handle());
    runSources(connection.handle(), sink, progress, context);
    return lines;
}

RebuildResult rebuildJournal(const data::Connection& connection, const QString& outputPath,
                             const Progress& progress)
{
    return run(connection, outputPath, progress, false);
}

RebuildResult rebuildJournal(const QString& connectString, const QString& outputPath,
                             const Progress& progress)
{
    return runByConnectString(connectString, outputPath, progress, false);
}

RebuildResult refreshJournal(const data::Connection& connection, const QString& outputPath,
                             const Progress& progress)
{
    return run(connection, outputPath, progress, true);
}

RebuildResult refreshJournal(const QString& connectString, const QString& outputPath,
                             const Progress& progress)
{
    return runByConnectString(connectString, outputPath, progress, true);
}

} // namespace qm::ledger
