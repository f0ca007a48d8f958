#include "ledger/journalbuilder.h"

#include "app/scramble.h"
#include "database/defaultrows.h"
#include "ledger/journalfile.h"
#include "platform/data.h"
#include "platform/sqlitestatement.h"
#include "platform/storedtext.h"
#include "platform/sealedfile.h"
#include "platform/textfile.h"
#include "setup/taxtable.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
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

    // Back to before the first row, for a second pass.
    void rewind() { sqlite3_reset(st_); }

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
        const auto* p = reinterpret_cast<const unsigned char*>(sqlite3_column_text(st_, column));
        const int n = p ? sqlite3_column_bytes(st_, column) : 0;
        // Checked whole first, then widened: both loops run without a branch
        // per character.
        unsigned char high = 0;
        for (int i = 0; i < n; ++i)
            high |= p[i];
        if (high >= 0x80) {
            out = data::textFromUtf8(reinterpret_cast<const char*>(p), n);
            return;
        }
        out.resize(n); // an unset column too: its buffer stays for the next row
        if (n == 0)
            return;
        char16_t* d = reinterpret_cast<char16_t*>(out.data());
        for (int i = 0; i < n; ++i)
            d[i] = p[i];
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
        throw data::DataError(data::detail::kindOf(rc), message);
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
    // One row whose buffers every row is read into: a visitor may change a
    // field (an account the chart names otherwise), which costs a new
    // buffer for that field on the next row only.
    Row row;
    while (reader.next()) {
        int i = 0;
        for (const auto& f : fields)
            reader.textInto(i++, row.*(f.second));
        visit(row);
    }
}

// Rows kept for a later pass (vendor documents are posted in record number
// order, not in read order) without a string per field: every text in one
// buffer, each row handed out with fields that point into it.
template <class Row>
class KeptRows final : public RowSource<Row> {
public:
    template <class Visit>
    KeptRows(sqlite3* db, const char* table, const char* keyColumn, QString Row::*key, Fields<Row> fields,
             Visit&& visit)
    {
        for (const auto& f : fields) {
            if (f.second == key)
                key_ = members_.size();
            members_.push_back(f.second);
        }
        forEachRow<Row>(db, table, keyColumn, fields, [&](Row& r) {
            visit(r);
            for (const auto member : members_) {
                text_ += r.*member;
                ends_.push_back(text_.size());
            }
        });
    }

    qsizetype size() const override { return qsizetype(ends_.size() / members_.size()); }

    QStringView key(qsizetype i) const override { return field(std::size_t(i) * members_.size() + key_); }

    Row at(qsizetype i) const override
    {
        Row r;
        const std::size_t first = std::size_t(i) * members_.size();
        for (std::size_t k = 0; k < members_.size(); ++k) {
            const QStringView f = field(first + k);
            r.*members_[k] = QString::fromRawData(f.data(), f.size());
        }
        return r;
    }

private:
    QStringView field(std::size_t n) const
    {
        const qsizetype begin = n == 0 ? 0 : ends_[n - 1];
        return QStringView(text_).sliced(begin, ends_[n] - begin);
    }

    std::vector<QString Row::*> members_;
    std::size_t key_ = 0;
    QString text_;
    std::vector<qsizetype> ends_;
};

// Item rows posted in a second pass over the same statement when a first
// pass, reading their links only, finds them already in ascending link
// order (as the link's index gives them): nothing is kept.
template <class Row, class Visit>
class OrderedRows final : public RowCursor<Row> {
public:
    OrderedRows(sqlite3* db, const char* table, const char* keyColumn, QString Row::*key, Fields<Row> fields,
                Visit visit)
        : reader_(db, table, keyColumn, names(fields)), visit_(std::move(visit)), key_(key)
    {
        for (const auto& f : fields)
            members_.push_back(f.second);
        const auto at = std::find(members_.begin(), members_.end(), key);
        const int keyIndex = int(at - members_.begin());
        QString previous, current;
        bool first = true;
        while (reader_.next()) {
            reader_.textInto(keyIndex, current);
            if (!first && current < previous) {
                ordered_ = false;
                break;
            }
            first = false;
            previous.swap(current);
        }
        reader_.rewind();
        if (ordered_)
            next();
    }

    bool ordered() const { return ordered_; }
    bool atEnd() const override { return end_; }
    QStringView key() const override { return row_.*key_; }
    const Row& row() const override { return row_; }
    void next() override
    {
        end_ = !reader_.next();
        if (end_)
            return;
        for (std::size_t i = 0; i < members_.size(); ++i)
            reader_.textInto(int(i), row_.*members_[i]);
        visit_(row_);
    }

private:
    static std::vector<const char*> names(Fields<Row> fields)
    {
        std::vector<const char*> out;
        for (const auto& f : fields)
            out.push_back(f.first);
        return out;
    }

    TableReader reader_;
    Visit visit_;
    QString Row::*key_;
    std::vector<QString Row::*> members_;
    Row row_;
    bool ordered_ = true;
    bool end_ = true;
};

// What the sources need besides the tables: the FICA rates of the tax table
// and the chart, which names the account of a fragment stored by older
// windows; texts it cannot name are noted for the run's result.
struct RunContext {
    FicaRates rates;
    AccountChart chart;
    QStringList unnamed;
    // The posting rules' accounts whose number no account of the chart has.
    QStringList missingRuleAccounts;
    // The rules post by number: a rule's account under the chart's text of
    // that number when its description was changed.
    QList<QPair<QString, QString>> ruleTexts;

    // The account a stored text is posted to, into `account`. Each distinct
    // text is looked up in the chart once per run; docRef() makes the note
    // of a text naming no account, only when there is one to make.
    template <class DocRef>
    void postTo(QString& account, const QString& amount, DocRef docRef)
    {
        if (chart.isEmpty())
            return;
        auto it = accounts.constFind(account);
        if (it == accounts.cend())
            it = accounts.insert(account, chart.postedAccount(account));
        if (!*it)
            chart.posted(account, amount, docRef(), unnamed); // notes the text
        else if (**it != account)
            account = **it;
    }

private:
    QHash<QString, std::optional<QString>> accounts;
};

// The FICA rates of the tax table in the program folder; both zero without one.
FicaRates readRates()
{
    const setup::FicaRates r = setup::readFicaRates(setup::readTaxTableLines(setup::taxTablePath()));
    return {r.ssTax, r.medTax};
}

RunContext startRun(sqlite3* db, const FicaRates& rates)
{
    RunContext c;
    c.rates = rates;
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
    if (!c.chart.isEmpty()) {
        QList<Money> numbers;
        QStringList numbered; // the text of each of numbers
        for (const QString& text : std::as_const(accounts))
            if (const std::optional<Money> n = accountNumber(text)) {
                numbers.append(*n);
                numbered.append(text);
            }
        // A rule account a new company's chart never had (202.1) is the
        // rules' own, posted under its text as it always was; one the chart
        // had and lost is noted.
        static const QList<Money> chartOfANewCompany = [] {
            QList<Money> out;
            for (const database::DefaultAccount& a : database::defaultChart())
                if (const std::optional<Money> n = accountNumber(a.number + QStringLiteral(" x")))
                    out.append(*n);
            return out;
        }();
        // The rule texts every new company's chart words as the rules do.
        static const QStringList ruleTextsOfANewCompany = [] {
            QStringList out;
            for (const PostingRuleAccount& rule : postingRuleAccounts()) {
                bool everyChart = true;
                for (const database::ChartVariant variant :
                     {database::ChartVariant::SetupSingle, database::ChartVariant::Setup}) {
                    bool has = false;
                    for (const database::DefaultAccount& a : database::defaultChart(variant))
                        has = has || a.number + u' ' + a.description == rule.account;
                    everyChart = everyChart && has;
                }
                if (everyChart)
                    out << rule.account;
            }
            return out;
        }();
        for (const PostingRuleAccount& rule : postingRuleAccounts()) {
            const std::optional<Money> n = accountNumber(rule.account);
            if (n && !numbers.contains(*n) && chartOfANewCompany.contains(*n))
                c.missingRuleAccounts.append(rule.account);
            // Only where the account began with the rule's own text: the
            // rule texts a new chart words otherwise (401 Sales) stay as posted.
            if (n && numbers.count(*n) == 1 && ruleTextsOfANewCompany.contains(rule.account)) {
                const QString& text = numbered.at(numbers.indexOf(*n));
                if (text != rule.account)
                    c.ruleTexts.append({rule.account, text});
            }
        }
    }
    return c;
}

// Passes the lines on, noting those the posting rules make to an account
// the chart no longer has, as postTo notes a stored text naming none.
class RuleNoting final : public PostingSink {
public:
    RuleNoting(PostingSink& out, RunContext& run) : out_(out), run_(run) {}
    // The sink the rule sources write to: this one only when a rule's
    // account is missing or under another text.
    PostingSink& sink() { return run_.missingRuleAccounts.isEmpty() && run_.ruleTexts.isEmpty() ? out_ : *this; }
    void line(const JournalLineRef& l) override
    {
        for (const auto& [rule, chart] : run_.ruleTexts)
            if (l.description == rule) {
                JournalLineRef renamed = l;
                renamed.description = chart;
                return out_.line(renamed);
            }
        if (!run_.missingRuleAccounts.contains(l.description))
            return out_.line(l);
        // The rules' lines carry plain numbers: noted as money, as stored texts are.
        if (const std::optional<Money> amount = Money::parse(l.amount.toString()); amount && !amount->isZero()) {
            const QString note = QStringLiteral("%1: \"%2\" %3")
                                     .arg(l.docRef.toString(), l.description.toString(), amount->toMoneyText());
            if (run_.unnamed.isEmpty() || run_.unnamed.last() != note)
                run_.unnamed.append(note);
        }
        out_.line(l);
    }

private:
    PostingSink& out_;
    RunContext& run_;
};

// The sources in file order: the first part (general journal, deposits,
// payments, paychecks, invoices), then the later one (receipts, credit
// memos, vendor invoices and returns), which a rebuild can read beside it.
using Step = std::function<void(int percent)>;

void runFirstSources(sqlite3* db, PostingSink& sink, const Step& step, RunContext& run)
{
    RuleNoting noting(sink, run);
    PostingSink& ruled = noting.sink();
    using GJ = GeneralJournalRow;
    forEachRow<GJ>(db, "GeneralJournal", "strNumber",
                   {{"DateSort", &GJ::DateSort}, {"DateTrans", &GJ::DateTrans},
                    {"DocRef", &GJ::DocRef}, {"Description", &GJ::Description},
                    {"Explanation", &GJ::Explanation}, {"Amount", &GJ::Amount}},
                   [&](GJ& r) {
                       run.postTo(r.Description, r.Amount, [&] { return r.DocRef; });
                       generalJournalPosting(r, sink);
                   });
    step(10);

    using BD = BankDepositRow;
    forEachRow<BD>(db, "BankDeposits", "strNumber",
                   {{"BankTrans", &BD::BankTrans}, {"BankAccount", &BD::BankAccount},
                    {"DateSort", &BD::DateSort}, {"DateTrans", &BD::DateTrans},
                    {"DocRef", &BD::DocRef}, {"Payee", &BD::Payee}, {"Account", &BD::Account},
                    {"Amount", &BD::Amount}},
                   [&](BD& r) {
                       const auto docRef = [&] {
                           return QStringLiteral("Bt-") + QString::number(r.BankTrans.toLongLong());
                       };
                       run.postTo(r.BankAccount, r.Amount, docRef);
                       run.postTo(r.Account, r.Amount, docRef);
                       bankDepositPostings(r, sink);
                   });
    step(20);

    using BT = BankTransRow;
    forEachRow<BT>(db, "BankTrans", "strNumber",
                   {{"Type", &BT::Type}, {"Payment", &BT::Payment}, {"BankTrans", &BT::BankTrans},
                    {"BankAccount", &BT::BankAccount}, {"DateSort", &BT::DateSort},
                    {"DateTrans", &BT::DateTrans}, {"Payee", &BT::Payee},
                    {"NumberTrans", &BT::NumberTrans}, {"Account", &BT::Account}},
                   [&](BT& r) {
                       if (r.Type == u"P") {
                           run.postTo(r.BankAccount, r.Payment, [&] { return r.BankTrans; });
                           run.postTo(r.Account, r.Payment, [&] { return r.BankTrans; });
                       }
                       bankPaymentPostings(r, sink);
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
                   [&](PC& r) {
                       run.postTo(r.BankAccount, r.NetWages, [&] {
                           return QStringLiteral("Pc-") + QString::number(r.strNumber.toLongLong());
                       });
                       paycheckPostings(r, run.rates, ruled);
                   });
    step(50);

    using IV = InvoiceRow;
    forEachRow<IV>(db, "Invoices", "strNumber",
                   {{"Invoice", &IV::Invoice}, {"DateSort", &IV::DateSort},
                    {"DateCreated", &IV::DateCreated}, {"CustomerName", &IV::CustomerName},
                    {"SubTotal", &IV::SubTotal}, {"Discount", &IV::Discount},
                    {"Shipping", &IV::Shipping}, {"SalesTax", &IV::SalesTax},
                    {"TotalAmnt", &IV::TotalAmnt}},
                   [&](const IV& r) { invoicePostings(r, ruled); });
    step(70);
}

void runLaterSources(sqlite3* db, PostingSink& sink, const Step& step, RunContext& run)
{
    RuleNoting noting(sink, run);
    PostingSink& ruled = noting.sink();
    using RC = ReceiptRow;
    forEachRow<RC>(db, "Receipts", "strNumber",
                   {{"Receipt", &RC::Receipt}, {"DateSort", &RC::DateSort},
                    {"DateCreated", &RC::DateCreated}, {"CustomerName", &RC::CustomerName},
                    {"ReceiptType", &RC::ReceiptType}, {"SubTotal", &RC::SubTotal},
                    {"Discount", &RC::Discount}, {"Shipping", &RC::Shipping},
                    {"SalesTax", &RC::SalesTax}, {"TotalAmnt", &RC::TotalAmnt}},
                   [&](const RC& r) { receiptPostings(r, ruled); });
    step(80);

    using CM = CreditMemoRow;
    forEachRow<CM>(db, "CreditMemos", "strNumber",
                   {{"CreditMemo", &CM::CreditMemo}, {"DateSort", &CM::DateSort},
                    {"DateCreated", &CM::DateCreated}, {"CustomerName", &CM::CustomerName},
                    {"SubTotal", &CM::SubTotal}, {"Discount", &CM::Discount},
                    {"Shipping", &CM::Shipping}, {"SalesTax", &CM::SalesTax},
                    {"TotalAmnt", &CM::TotalAmnt}},
                   [&](const CM& r) { creditMemoPostings(r, ruled); });
    step(85);

    {
        using VH = VendorInvoiceRow;
        using VI = VendorInvoiceItemRow;
        const KeptRows<VH> headers(
            db, "VendorInvoices", "strNumber", &VH::strNumber,
            {{"strNumber", &VH::strNumber}, {"Invoice", &VH::Invoice}, {"DateSort", &VH::DateSort},
             {"DateCreated", &VH::DateCreated}, {"VendorName", &VH::VendorName},
             {"Discount", &VH::Discount}, {"Shipping", &VH::Shipping}, {"SalesTax", &VH::SalesTax},
             {"TotalAmnt", &VH::TotalAmnt}},
            [](VH&) {});
        const Fields<VI> fields{{"InvoiceNumber", &VI::InvoiceNumber}, {"DateSort", &VI::DateSort},
                                {"DateItem", &VI::DateItem}, {"Account", &VI::Account}, {"Amount", &VI::Amount}};
        const auto account = [&](VI& r) {
            run.postTo(r.Account, r.Amount, [&] {
                return QStringLiteral("VI-") + QString::number(r.InvoiceNumber.toLongLong());
            });
        };
        OrderedRows<VI, decltype(account)> ordered(db, "VendorInvoiceItems", "InvoiceNumber", &VI::InvoiceNumber, fields, account);
        if (ordered.ordered()) {
            vendorInvoicePostings(headers, ordered, ruled);
        } else {
            const KeptRows<VI> items(db, "VendorInvoiceItems", "InvoiceNumber", &VI::InvoiceNumber, fields, account);
            vendorInvoicePostings(headers, items, ruled);
        }
    }
    step(90);

    {
        using VH = VendorReturnRow;
        using VI = VendorReturnItemRow;
        const KeptRows<VH> headers(
            db, "VendorReturns", "strNumber", &VH::strNumber,
            {{"strNumber", &VH::strNumber}, {"VendorReturn", &VH::VendorReturn}, {"DateSort", &VH::DateSort},
             {"DateCreated", &VH::DateCreated}, {"VendorName", &VH::VendorName},
             {"Discount", &VH::Discount}, {"Shipping", &VH::Shipping}, {"SalesTax", &VH::SalesTax},
             {"TotalAmnt", &VH::TotalAmnt}},
            [](VH&) {});
        const Fields<VI> fields{{"VendorReturn", &VI::VendorReturn}, {"DateSort", &VI::DateSort},
                                {"DateItem", &VI::DateItem}, {"Account", &VI::Account}, {"Amount", &VI::Amount}};
        const auto account = [&](VI& r) {
            run.postTo(r.Account, r.Amount, [&] {
                return QStringLiteral("VR-") + QString::number(r.VendorReturn.toLongLong());
            });
        };
        OrderedRows<VI, decltype(account)> ordered(db, "VendorReturnItems", "VendorReturn", &VI::VendorReturn, fields, account);
        if (ordered.ordered()) {
            vendorReturnPostings(headers, ordered, ruled);
        } else {
            const KeptRows<VI> items(db, "VendorReturnItems", "VendorReturn", &VI::VendorReturn, fields, account);
            vendorReturnPostings(headers, items, ruled);
        }
    }
}

void runSources(sqlite3* db, PostingSink& sink, const Progress& progress, RunContext& run)
{
    const Step step = [&](int percent) {
        if (progress)
            progress(percent);
    };
    step(5);
    runFirstSources(db, sink, step, run);
    runLaterSources(db, sink, step, run);
}

// A journal line as the file holds it, written straight into the file's
// bytes: texts escaped (a "|" or line break inside a name must not split the
// line), apostrophes as backquotes, ASCII through the scrambler's
// substitution, the rest as Windows-1252; blanks at both ends dropped; CR LF.
class LineWriter final : public PostingSink {
public:
    // `out` takes each block (false: it failed); `written`, when given,
    // sees every block as it goes out.
    using Out = std::function<bool(QByteArrayView)>;
    using Written = std::function<void(QByteArrayView)>;
    LineWriter(Out out, Written written) : out_(std::move(out)), written_(std::move(written)), buf_(kBlock + kSlack)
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

    qint64 count() const { return count_; }

    void line(const JournalLineRef& l) override
    {
        const QStringView fields[] = {l.dateSort, l.dateTrans, l.docRef, l.description, l.explanation, l.amount};
        // Room for the worst case, every character escaped in five bytes.
        std::size_t most = 5 + 2;
        for (const QStringView f : fields)
            most += std::size_t(f.size()) * 5;
        if (used_ + most > buf_.size()) {
            flush();
            if (most > buf_.size())
                buf_.resize(most);
        }
        char* const begin = buf_.data() + used_;
        char* p = begin;
        for (const QStringView f : fields) {
            p = field(f, p);
            *p++ = '|';
        }
        --p; // no bar after the last field
        char* b = begin;
        while (b < p && *b == ' ')
            ++b;
        while (p > b && p[-1] == ' ')
            --p;
        if (b > begin) {
            std::memmove(begin, b, p - b);
            p -= b - begin;
        }
        *p++ = '\r';
        *p++ = '\n';
        used_ = p - buf_.data();
        ++count_;
        if (used_ >= kBlock)
            flush();
    }

    // Writes what is left; false when any write failed.
    bool finish()
    {
        flush();
        return ok_;
    }

private:
    // The file is written in blocks of this size from one buffer that
    // stays in the cache, never as a whole in memory.
    static constexpr std::size_t kBlock = std::size_t(1) << 20;
    static constexpr std::size_t kSlack = std::size_t(64) << 10;

    void flush()
    {
        if (used_ == 0)
            return;
        ok_ = out_(QByteArrayView(buf_.data(), qsizetype(used_))) && ok_;
        if (written_)
            written_(QByteArrayView(buf_.data(), qsizetype(used_)));
        used_ = 0;
    }

    char* field(QStringView text, char* p) const
    {
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u < 0x80 && (u < 0x1C || u > 0x1F)) [[likely]] {
                *p++ = forward_[u];
                continue;
            }
            const int b = u < 0x80 ? -1 : files::cp1252Byte(c);
            if (b >= 0) {
                *p++ = char(b);
                continue;
            }
            *p++ = '\x1E';
            static const char hex[] = "0123456789ABCDEF";
            for (int shift = 12; shift >= 0; shift -= 4)
                *p++ = forward_[static_cast<unsigned char>(hex[(u >> shift) & 0xF])];
        }
        return p;
    }

    Out out_;
    Written written_;
    std::vector<char> buf_;
    std::size_t used_ = 0;
    bool ok_ = true;
    std::array<char, 128> forward_{};
    qint64 count_ = 0;
};

// Keeps every line as text (the postings without the file).
class LineList final : public PostingSink {
public:
    void line(const JournalLineRef& l) override { lines.append(l.toLine()); }
    JournalLines lines;
};

// Sums the journal per day and account on another thread while the rebuild
// goes on, from the very bytes written: the statements after a log-in then
// need not read the new file again. The blocks are copied into a few
// buffers used in turn, so no new memory is touched per block.
class SummerThread {
public:
    SummerThread() : thread_([this] { work(); }) {}
    ~SummerThread() { stop(); }
    SummerThread(const SummerThread&) = delete;
    SummerThread& operator=(const SummerThread&) = delete;

    void add(QByteArrayView block)
    {
        std::string buffer;
        {
            std::unique_lock lock(mutex_);
            // The writer waits for a buffer rather than piling blocks up.
            changed_.wait(lock, [this] { return !free_.empty() || made_ < kBuffers; });
            if (!free_.empty()) {
                buffer = std::move(free_.back());
                free_.pop_back();
            } else {
                ++made_;
            }
        }
        buffer.assign(block.data(), std::size_t(block.size()));
        {
            const std::lock_guard lock(mutex_);
            blocks_.push_back(std::move(buffer));
        }
        changed_.notify_all();
    }
    JournalSummary finish()
    {
        stop();
        return summer_.result();
    }

private:
    static constexpr int kBuffers = 3;

    void stop()
    {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }
    void work()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return done_ || !blocks_.empty(); });
            if (blocks_.empty())
                return;
            std::string block = std::move(blocks_.front());
            blocks_.pop_front();
            lock.unlock();
            summer_.add(QByteArrayView(block.data(), qsizetype(block.size())));
            lock.lock();
            free_.push_back(std::move(block));
            changed_.notify_all();
        }
    }

    JournalSummer summer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> blocks_;
    std::vector<std::string> free_;
    int made_ = 0;
    bool done_ = false;
    std::thread thread_; // last: started once the rest is in place
};

// What follows a rebuild once its file is in place: the file's way to the
// disk, then the stamp and the kept sums that vouch for it. The log-in does
// not wait for it; a crash meanwhile leaves no stamp, and the next log-in
// rebuilds. One at a time: each run waits for the one before.
class Sealer {
public:
    static Sealer& instance()
    {
        static Sealer sealer;
        return sealer;
    }
    ~Sealer() { wait(); }
    void start(std::function<void()> work)
    {
        const std::lock_guard lock(mutex_);
        if (thread_.joinable())
            thread_.join();
        thread_ = std::thread(std::move(work));
    }
    void wait()
    {
        const std::lock_guard lock(mutex_);
        if (thread_.joinable())
            thread_.join();
    }

private:
    // Joined as the application object goes, before the program's statics
    // that its work uses are destroyed.
    Sealer()
    {
        if (QCoreApplication::instance())
            qAddPostRoutine([] { Sealer::instance().wait(); });
    }
    std::mutex mutex_;
    std::thread thread_;
};

QString stampPath(const QString& journalPath)
{
    return journalPath + QStringLiteral(".stamp");
}

RebuildResult failed(const QString& outputPath, const QString& why, bool locked = false)
{
    files::remove(stampPath(outputPath));
    files::remove(outputPath);
    RebuildResult r;
    r.error = why;
    r.locked = locked;
    return r;
}

RebuildResult failed(const QString& outputPath, const data::DataError& e)
{
    return failed(outputPath, e.message(), e.kind() == data::ErrorKind::Locked);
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
    // False when the caller's transaction holds the snapshot.
    bool own() const { return own_; }

private:
    sqlite3* db_;
    bool own_;
};

// Which file it is (device and inode, size, write and change times); empty
// when the file is missing.
QString stampOf(const JournalFileId& id)
{
    if (!id.known)
        return {};
    return QStringLiteral("%1:%2:%3:%4:%5")
        .arg(id.size)
        .arg(id.modified)
        .arg(id.changed)
        .arg(id.device)
        .arg(id.inode);
}

QString fileStamp(const QString& path)
{
    return stampOf(journalFileId(path));
}

// The change counter SQLite raises with every committed write, as the
// connection's snapshot sees it. Read through SQLite's own handle: opening
// the file a second time would drop the snapshot's lock when closed.
std::optional<quint32> changeCounter(sqlite3* db)
{
    sqlite3_file* file = nullptr;
    unsigned char header[4] = {};
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods || file->pMethods->xRead(file, header, 4, 24) != SQLITE_OK)
        return std::nullopt;
    return (quint32(header[0]) << 24) | (quint32(header[1]) << 16) | (quint32(header[2]) << 8) | quint32(header[3]);
}

// What the journal is made of, read inside the snapshot: the company file
// (its path, size and time, schema version and the change counter SQLite
// raises with every committed write, whoever wrote), the program that posts
// and the FICA rates the paychecks are split by. Empty when the file cannot say (a database in memory):
// such a journal is always rebuilt.
QString dataFingerprint(sqlite3* db, const FicaRates& rates)
{
    sqlite3_stmt* st = nullptr;
    qint64 schema = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        schema = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);

    const std::optional<quint32> counter = changeCounter(db);
    if (schema < 0 || !counter)
        return {};
    const char* name = sqlite3_db_filename(db, "main");
    if (!name || !*name)
        return {};
    const QString dbPath = QString::fromUtf8(name);
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    return QStringLiteral("3|%1|%2|%3|%4|%5|%6:%7")
        .arg(dbPath, fileStamp(dbPath))
        .arg(schema)
        .arg(*counter)
        .arg(fileStamp(program))
        .arg(rates.socialSecurity.raw())
        .arg(rates.medicare.raw());
}

// What the stamp of a journal keeps of the run that wrote it.
struct Vouched {
    qint64 lines = 0;
    QStringList unnamed; // the run's notes of accounts named by no account
};

// The stamp's text: the fingerprint and the journal's own stamp, the line
// count, then each note on a line of its own.
QByteArray stampText(const QString& vouchedFor, qint64 count, const QStringList& unnamed)
{
    QString text = vouchedFor + QStringLiteral("\r\n") + QString::number(count);
    for (QString note : unnamed)
        text += QStringLiteral("\r\n") + note.replace(u'\r', u' ').replace(u'\n', u' ');
    return text.toUtf8();
}

// The line count of the journal at outputPath, and the notes of the run,
// when its stamp vouches that it holds these books (the fingerprint read
// inside the snapshot); nullopt when it may not.
std::optional<Vouched> vouchedLineCount(const QString& outputPath, const QString& fingerprint)
{
    if (fingerprint.isEmpty())
        return std::nullopt;
    // Sealed: a damaged stamp vouches for nothing.
    const QStringList stored = QString::fromUtf8(files::readSealed(stampPath(outputPath)).value_or(QByteArray()))
                                   .split(QStringLiteral("\r\n"));
    const QString journal = fileStamp(outputPath);
    if (stored.size() < 2 || journal.isEmpty() || stored[0] != fingerprint + u'|' + journal)
        return std::nullopt;
    bool number = false;
    const qint64 lines = stored[1].toLongLong(&number);
    if (!number || lines < 0)
        return std::nullopt;
    return Vouched{lines, stored.mid(2)};
}

// The later sources, read beside the first ones on a connection of their
// own and written to a scratch file beside the journal. It reads the same
// snapshot as the run: the run holds its read lock from before this starts,
// so no write can be committed in between, and the change counters agree.
class SecondPart {
public:
    // Null when the snapshot cannot be shared (a database in memory, a write
    // waiting for the lock, another counter): the run reads every source.
    static std::unique_ptr<SecondPart> start(sqlite3* db, const QString& outputPath, const RunContext& context)
    {
        const char* name = sqlite3_db_filename(db, "main");
        const std::optional<quint32> counter = changeCounter(db);
        if (!name || !*name || !counter)
            return nullptr;
        std::unique_ptr<SecondPart> part(new SecondPart(context, outputPath));
        if (sqlite3_open_v2(name, &part->db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK
            || !part->scratch_.open())
            return nullptr;
        // No waiting: a writer queued for the lock would wait for the run,
        // and the run for this part.
        sqlite3_busy_timeout(part->db_, 0);
        if (sqlite3_exec(part->db_, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr)
                != SQLITE_OK
            || changeCounter(part->db_) != counter)
            return nullptr;
        part->thread_ = std::thread([p = part.get()] { p->work(); });
        return part;
    }
    ~SecondPart()
    {
        if (thread_.joinable())
            thread_.join();
        if (db_)
            sqlite3_close(db_);
    }
    SecondPart(const SecondPart&) = delete;
    SecondPart& operator=(const SecondPart&) = delete;

    // Whether its error was another workstation's lock.
    bool locked() const { return locked_; }
    // Waits for the part; its error, empty when it was read whole.
    QString finish()
    {
        if (thread_.joinable())
            thread_.join();
        return error_;
    }
    // Its lines, in the blocks they were written in.
    bool copyTo(const std::function<bool(QByteArrayView)>& out)
    {
        if (!scratch_.seek(0))
            return false;
        QByteArray block;
        for (const qsizetype size : blocks_) {
            block = scratch_.read(size);
            if (block.size() != size || !out(QByteArrayView(block)))
                return false;
        }
        return true;
    }
    qint64 count() const { return count_; }
    const QStringList& unnamed() const { return context_.unnamed; }
    JournalSummary sums() { return summer_.finish(); }

private:
    SecondPart(const RunContext& context, const QString& outputPath)
        : context_(context), scratch_(outputPath + QStringLiteral(".XXXXXX"))
    {
        context_.unnamed.clear();
    }
    void work()
    {
        try {
            LineWriter writer(
                [this](QByteArrayView b) { return scratch_.write(b.data(), b.size()) == b.size(); },
                [this](QByteArrayView b) {
                    blocks_.push_back(b.size());
                    summer_.add(b);
                });
            runLaterSources(db_, writer, [](int) {}, context_);
            if (!writer.finish() || !scratch_.flush())
                error_ = scratch_.errorString().isEmpty() ? QStringLiteral("The journal could not be written.")
                                                          : scratch_.errorString();
            count_ = writer.count();
        } catch (const data::DataError& e) {
            error_ = e.message();
            locked_ = e.kind() == data::ErrorKind::Locked;
        } catch (const std::exception& e) {
            error_ = QString::fromUtf8(e.what());
        }
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }

    RunContext context_;
    QTemporaryFile scratch_;
    sqlite3* db_ = nullptr;
    std::vector<qsizetype> blocks_;
    SummerThread summer_;
    qint64 count_ = 0;
    QString error_;
    bool locked_ = false;
    std::thread thread_;
};

RebuildResult run(const data::Connection& connection, const QString& outputPath, const Progress& progress,
                  bool reuse)
{
    sqlite3* db = connection.handle();
    // The stamp of an earlier run is written before this one reads it.
    Sealer::instance().wait();
    // Written under a temporary name and renamed into place whole, so no
    // reader ever sees a partial journal; it reaches the disk afterwards.
    files::FileWriter file(outputPath, files::FileWriter::Sync::Later);
    qint64 count = 0;
    QString fingerprint;
    QStringList unnamed;
    std::unique_ptr<SummerThread> summer;
    JournalSummary laterSums; // of the sources read on a second connection
    try {
        const ReadSnapshot snapshot(db);
        const FicaRates rates = readRates();
        fingerprint = dataFingerprint(db, rates);
        if (reuse) {
            if (const std::optional<Vouched> vouched = vouchedLineCount(outputPath, fingerprint)) {
                if (progress)
                    progress(100);
                RebuildResult r;
                r.ok = true;
                r.reused = true;
                r.lineCount = vouched->lines;
                // What the run that wrote it noted is said again, until mended.
                r.unnamedAccounts = vouched->unnamed;
                return r;
            }
        }
        if (!file.open())
            return failed(outputPath, file.errorString());
        summer = std::make_unique<SummerThread>();
        const auto toFile = [&](QByteArrayView block) {
            return file.write(QByteArray::fromRawData(block.data(), block.size()));
        };
        LineWriter writer(toFile, [&](QByteArrayView block) { summer->add(block); });
        RunContext context = startRun(db, rates);
        // The later sources are read meanwhile on a second connection, when
        // it can share this snapshot.
        std::unique_ptr<SecondPart> second = snapshot.own() ? SecondPart::start(db, outputPath, context) : nullptr;
        const Step step = [&](int percent) {
            if (progress)
                progress(percent);
        };
        step(5);
        runFirstSources(db, writer, step, context);
        if (!second)
            runLaterSources(db, writer, step, context);
        if (!writer.finish()) {
            const QString error = file.errorString();
            file.cancel();
            return failed(outputPath, error);
        }
        count = writer.count();
        unnamed = std::move(context.unnamed);
        if (second) {
            if (const QString error = second->finish(); !error.isEmpty()) {
                file.cancel();
                return failed(outputPath, error, second->locked());
            }
            for (const int percent : {80, 85, 90})
                step(percent);
            if (!second->copyTo(toFile)) {
                const QString error = file.errorString();
                file.cancel();
                return failed(outputPath, error.isEmpty() ? QStringLiteral("The journal could not be written.") : error);
            }
            count += second->count();
            unnamed += second->unnamed();
            laterSums = second->sums();
        }
    } catch (const data::DataError& e) {
        file.cancel();
        return failed(outputPath, e);
    } catch (const std::exception& e) {
        file.cancel();
        return failed(outputPath, QString::fromUtf8(e.what()));
    }
    // No stamp may vouch for a journal while it is replaced.
    files::remove(stampPath(outputPath));
    if (!file.commit())
        return failed(outputPath, file.errorString());
    // The file just renamed into place: what the stamp and the sums vouch for.
    const JournalFileId written = journalFileId(outputPath);
    JournalSummary sums = summer->finish();
    appendJournalSummary(sums, laterSums);
    rememberJournalSummary(outputPath, sums, written);
    Sealer::instance().start([outputPath, fingerprint, count, sums, written, unnamed] {
        // Nothing vouches for a file that is not on the disk, or that another
        // program has replaced meanwhile.
        if (!files::syncToDisk(outputPath) || journalFileId(outputPath) != written)
            return;
        if (!fingerprint.isEmpty())
            files::writeSealed(stampPath(outputPath), stampText(fingerprint + u'|' + stampOf(written), count, unnamed));
        keepJournalSummary(outputPath, sums, written);
    });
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
        return failed(outputPath, e);
    }
    RebuildResult r = run(connection, outputPath, progress, reuse);
    connection.close();
    return r;
}

} // namespace

void waitForJournalOnDisk()
{
    Sealer::instance().wait();
}

JournalState journalState(const QString& connectString, const QString& outputPath)
{
    // The stamp of the last run is written before it is looked at.
    Sealer::instance().wait();
    try {
        data::Connection connection = data::Connection::open(connectString);
        bool current = false;
        {
            const ReadSnapshot snapshot(connection.handle());
            current = vouchedLineCount(outputPath, dataFingerprint(connection.handle(), readRates())).has_value();
        }
        connection.close();
        return current ? JournalState::Current : JournalState::Stale;
    } catch (const data::DataError& error) {
        return error.kind() == data::ErrorKind::Locked ? JournalState::Locked : JournalState::Unreadable;
    } catch (const std::exception&) {
        return JournalState::Unreadable;
    }
}

JournalLines readJournal(const data::Connection& connection, const Progress& progress)
{
    LineList sink;
    const ReadSnapshot snapshot(connection.handle());
    RunContext context = startRun(connection.handle(), readRates());
    runSources(connection.handle(), sink, progress, context);
    return std::move(sink.lines);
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
