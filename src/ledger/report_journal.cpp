#include "ledger/report_journal.h"

#include "ledger/report_layout.h"
#include "platform/largepages.h"
#include "platform/usformat.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace qm::ledger {

using namespace layout;

namespace {

// What the report needs of one account text, worked out once per text.
struct AccountText {
    double number = 0;
    QString debitBody;  // name and post reference of a debit line
    QString creditBody; // the same of a credit line
};

AccountText accountText(const QString& desc)
{
    const int blank = int(desc.indexOf(QLatin1Char(' ')));
    const QString numberText = (blank < 0 ? desc : desc.left(blank)).trimmed();
    const QString name = blank < 0 ? QString() : desc.mid(blank).trimmed();
    const QString post = numberText.left(7).leftJustified(8, QLatin1Char(' '));
    return {qm::us::toDouble(numberText).value_or(0.0), name.left(25).leftJustified(26, QLatin1Char(' ')) + post,
            name.left(22).leftJustified(23, QLatin1Char(' ')) + post};
}

// Characters written straight into the report's string, which grows ahead
// of them an entry at a time: a report of millions of lines is mostly
// small appends, each of which would check and grow the string.
class Chars {
public:
    explicit Chars(QString& out) : out_(out), at_(out.size()), p_(out.data()) {}
    // Room for at least n more characters.
    void room(qsizetype n)
    {
        if (at_ + n <= out_.size()) return;
        out_.resize(std::max(at_ + n, out_.size() * 2));
        p_ = out_.data();
        platform::adviseLargePages(p_ + at_, std::size_t(out_.size() - at_) * sizeof(QChar));
    }
    void put(QStringView s)
    {
        std::copy(s.begin(), s.end(), p_ + at_);
        at_ += s.size();
    }
    void put(char16_t c) { p_[at_++] = c; }
    void blanks(qsizetype n)
    {
        for (; n > 0; --n) p_[at_++] = u' ';
    }
    // What appendRightCell writes of a text without blanks around.
    void rightCell(const char* b, const char* e, int limit, int width)
    {
        const qsizetype n = std::min<qsizetype>(e - b, limit);
        blanks(width - n);
        for (const char* c = b; c < b + n; ++c) p_[at_++] = char16_t(static_cast<unsigned char>(*c));
    }
    void finish() { out_.truncate(at_); }

private:
    QString& out_;
    qsizetype at_;
    QChar* p_;
};

// The distinct texts of one column in UTF-16 order, as each one's rank.
std::vector<quint32> ranks(const QVector<QString>& texts)
{
    std::vector<quint32> byText(std::size_t(texts.size()));
    for (std::size_t i = 0; i < byText.size(); ++i) byText[i] = quint32(i);
    std::sort(byText.begin(), byText.end(), [&](quint32 a, quint32 b) {
        return QString::compare(texts[a], texts[b], Qt::CaseSensitive) < 0;
    });
    std::vector<quint32> rank(byText.size());
    for (std::size_t r = 0; r < byText.size(); ++r) rank[byText[r]] = quint32(r);
    return rank;
}

// `order` stably sorted by a rank of each of its lines: counted, then dealt out.
template <class RankOf>
std::vector<quint32> stableByRank(const std::vector<quint32>& order, std::size_t rankCount, RankOf rankOf)
{
    std::vector<std::size_t> at(rankCount + 1, 0);
    for (const quint32 i : order) ++at[rankOf(i) + 1];
    for (std::size_t r = 0; r < rankCount; ++r) at[r + 1] += at[r];
    std::vector<quint32> out(order.size());
    for (const quint32 i : order) out[at[rankOf(i)]++] = i;
    return out;
}

QString report(const JournalColumns& journal, const QString& company, const QDate& from, const QDate& to)
{
    const auto& lines = journal.lines;
    // Lines without an account text are no posting.
    std::vector<quint32> set;
    set.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!journal.accounts[lines[i].account].isEmpty()) set.push_back(quint32(i));
    }
    if (set.empty()) return kNoRecords;
    const std::vector<quint32> dateRank = ranks(journal.dates);
    const std::vector<quint32> byDate =
        stableByRank(set, dateRank.size(), [&](quint32 i) { return dateRank[lines[i].date]; });

    // Entries in the order of each DocRef's first line by date.
    std::vector<int> entryOfRef(journal.docRefCount, -1);
    int entryCount = 0;
    for (const quint32 i : byDate) {
        const quint32 ref = lines[i].docRef;
        if (ref != 0 && entryOfRef[ref] < 0) entryOfRef[ref] = entryCount++;
    }

    // Within an entry the lines come in Description order (date order, then
    // file order, among equal ones): each entry's lines dealt out in turn.
    const std::vector<quint32> accountRank = ranks(journal.accounts);
    const std::vector<quint32> byDescription =
        stableByRank(byDate, accountRank.size(), [&](quint32 i) { return accountRank[lines[i].account]; });
    std::vector<std::size_t> start(std::size_t(entryCount) + 1, 0);
    for (const quint32 i : byDescription) {
        const int e = entryOfRef[lines[i].docRef];
        if (e >= 0) ++start[std::size_t(e) + 1];
    }
    for (int e = 0; e < entryCount; ++e) start[e + 1] += start[e];
    std::vector<quint32> grouped(start[entryCount]);
    {
        std::vector<std::size_t> next(start.begin(), start.end() - 1);
        for (const quint32 i : byDescription) {
            const int e = entryOfRef[lines[i].docRef];
            if (e >= 0) grouped[next[e]++] = i;
        }
    }

    QString out = header(company, QStringLiteral("General Journal"),
                         dateText(from) + QStringLiteral("  Through  ") + dateText(to), 70, 35);
    out += kCrLf + QStringLiteral("Date     Description               Post Ref        Debit       Credit") + kCrLf
           + kCrLf;
    Chars chars(out);
    chars.room(grouped.size() * 72 + qsizetype(entryCount) * 90);

    // What each account shows, worked out once per account.
    std::vector<std::optional<AccountText>> accounts(std::size_t(journal.accounts.size()));
    struct Posted {
        quint32 account;
        qm::Money amount;
        bool debit;
    };
    std::vector<Posted> posted;
    // Entries share their few dates; each text is checked once.
    std::vector<signed char> dates(std::size_t(journal.dateTrans.size()), -1);
    const auto isDate = [&](quint32 text) {
        if (dates[text] < 0) dates[text] = qm::us::isDate(journal.dateTrans[text]) ? 1 : 0;
        return dates[text] == 1;
    };
    qm::Money totalDebits, totalCredits;
    const qm::Money zero;
    char money[kMoneyChars];
    for (int e = 0; e < entryCount; ++e) {
        const QString* date = nullptr;
        const QString* explanation = nullptr;
        posted.clear();
        for (std::size_t k = start[e]; k < start[e + 1]; ++k) {
            const JournalColumns::Line& l = lines[grouped[k]];
            if (!date && isDate(l.dateTrans)) date = &journal.dateTrans[l.dateTrans];
            if (!explanation && !journal.explanations[l.explanation].isEmpty())
                explanation = &journal.explanations[l.explanation];

            const qm::Money a = l.hasAmount ? l.amount : qm::Money{};
            if (a.isZero()) continue;
            std::optional<AccountText>& account = accounts[l.account];
            if (!account) account = accountText(journal.accounts[l.account]);
            const double n = account->number;
            if (n < 100) continue;
            const bool debit = n < 200 ? a > zero : a < zero;
            posted.push_back({l.account, a < zero ? -a : a, debit});
        }

        // A line is at most 12 blanks, a 34-character body, a 26-character
        // amount cell and CR LF; the entry ends in at most 73 more.
        chars.room((date ? date->size() : 0) + 1 + qsizetype(posted.size()) * 74 + 73);
        if (date) chars.put(*date);
        chars.put(u' ');
        // The entry's first line starts right after the date.
        bool first = true;
        for (const bool debits : {true, false}) {
            for (const Posted& p : posted) {
                if (p.debit != debits) continue;
                if (debits) {
                    if (!first) chars.blanks(9);
                    chars.put(accounts[p.account]->debitBody);
                    totalDebits += p.amount;
                } else {
                    chars.blanks(first ? 3 : 12);
                    chars.put(accounts[p.account]->creditBody);
                    totalCredits += p.amount;
                }
                first = false;
                char* const end = money + kMoneyChars;
                chars.rightCell(moneyChars(p.amount, end), end, 12, debits ? 13 : 26);
                chars.put(u'\r');
                chars.put(u'\n');
            }
        }
        chars.blanks(15);
        if (explanation) chars.put(QStringView(*explanation).left(54));
        chars.put(u'\r');
        chars.put(u'\n');
        chars.put(u'\r');
        chars.put(u'\n');
    }
    chars.finish();

    const QString d = (QStringLiteral("Total Debits   ") + moneyText(totalDebits)).trimmed().left(55);
    const QString c = (QStringLiteral("Total Credits   ") + moneyText(totalCredits)).trimmed().left(68);
    const QString dLead(56 - d.size(), QLatin1Char(' ')), cLead(69 - c.size(), QLatin1Char(' '));
    out += dLead + QString(d.size(), QLatin1Char('_')) + kCrLf + dLead + d + kCrLf;
    out += cLead + QString(c.size(), QLatin1Char('_')) + kCrLf + cLead + c + kCrLf;
    return out;
}

} // namespace

QString generalJournalReport(const QVector<JournalEntryLine>& journal, const QString& company,
                             const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid()) return dateCheckMessage(true);
    const QString fromKey = dateSortKey(from), toKey = dateSortKey(to);
    return report(journalColumns(journal, [&](const QString& d) { return inPeriod(d, fromKey, toKey); }), company,
                  from, to);
}

std::optional<QString> generalJournalReportOf(const QString& journalPath, const QString& company,
                                              const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid()) return dateCheckMessage(true);
    const QString fromKey = dateSortKey(from), toKey = dateSortKey(to);
    const auto journal =
        readJournalColumns(journalPath, [&](const QString& d) { return inPeriod(d, fromKey, toKey); });
    if (!journal) return std::nullopt;
    return report(*journal, company, from, to);
}

} // namespace qm::ledger
