/*
 * Turns bookkeeping rows into six-field journal lines. The sales, bank and paycheck functions
 * build one Entry from a row's dates, reference and explanation, then add lines that go straight
 * to a PostingSink as views; the overloads that return lines run the same code into a Collector.
 * Vendor documents come as headers and items, merged by record number. Accounts numbered from 100
 * to below 200 rise with a debit and the others with a credit, so an entry balances when its 1xx
 * lines add up to the same as its other lines.
 */
#include "ledger/postings.h"

#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

namespace qm::ledger {

namespace {

using i128 = __int128;

// Stored amounts are capped far below the 64-bit range, but a damaged row
// must not overflow a sum: saturate instead.
Money saturated(i128 raw)
{
    // Compared in 128 bits before narrowing: cast first, a total past the range would wrap round
    // to the other sign.
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    return Money::fromRaw(raw > max ? max : raw < min ? min : static_cast<std::int64_t>(raw));
}

// Clamps once, at the end, so parts that cancel do so before the limit counts: the highest value +
// 1 - 1 gives the highest value, where clamping at each step would end one lower.
Money sum(std::initializer_list<Money> parts)
{
    i128 total = 0;
    for (Money m : parts)
        total += m.raw();
    return saturated(total);
}

// Widened before the minus, as the lowest 64-bit value has no positive counterpart; here it
// becomes the highest one.
Money negated(Money m) { return saturated(-i128(m.raw())); }

// Looks at the text as stored, so a column holding only blanks still counts as set.
bool has(QStringView column) { return !column.isEmpty(); }

// Blanks only, as the stored texts are padded with blanks and nothing else.
QStringView trimBlanks(QStringView s)
{
    // A text of blanks alone moves b up to e, the second loop stops at once and the view is empty.
    // The view points into the caller's text.
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b) == u' ')
        ++b;
    while (e > b && s.at(e - 1) == u' ')
        --e;
    return s.sliced(b, e - b);
}

// The rebuild parses and formats every amount on file at each log-in. Stored
// money texts nearly always take the plain shapes below (1,234.56, (12.50),
// -3, 0000000012), which are read here without allocating; anything else goes
// to Money::parse, which gives the same value for these shapes.
std::optional<Money> parseAmount(QStringView text)
{
    // One pass from left to right. Whatever the plain shapes do not cover sends the whole text,
    // sign and brackets included, to Money::parse, so nothing read up to then has to be undone.
    const QChar* p = text.constData();
    const QChar* end = p + text.size();
    bool negative = false;
    bool paren = false;
    // One sign form only: in "(-5)" the minus is met as a character that is no digit, and the
    // general reader takes over.
    if (p < end && *p == u'(') {
        paren = negative = true;
        ++p;
    } else if (p < end && *p == u'-') {
        negative = true;
        ++p;
    }
    if (paren) {
        // With the closing bracket taken off the end, the loops below see the number alone. "()"
        // leaves nothing and is caught by the test for no digits.
        if (end - p < 1 || end[-1] != u')')
            return Money::parse(text.toString());
        --end;
    }
    // ASCII digits only, because a digit's value is taken as its distance from u'0'.
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    std::int64_t whole = 0;
    int digits = 0;
    int group = 0;  // digits since the last comma
    bool commas = false;
    for (; p < end && *p != u'.'; ++p) {
        if (*p == u',') {
            // Grouping only as 1,234,567: else the general reader decides.
            if (digits == 0 || (commas ? group != 3 : group > 3))
                return Money::parse(text.toString());
            // One to three digits may stand before the first comma and exactly three between
            // commas: "12,345" gets here with group 2, while "1234,567" has left above with group
            // 4.
            commas = true;
            group = 0;
            continue;
        }
        // Leading zeros count towards the 14 digits. With four decimal places the raw value then
        // stays below 10^18, within 64 bits, so neither this loop nor the scaling below can
        // overflow.
        if (!digit(*p) || digits >= 14)
            return Money::parse(text.toString());
        whole = whole * 10 + (p->unicode() - u'0');
        ++digits;
        ++group;
    }
    // The last group is checked here, as no comma follows it: "1,23" ends with group 2. The empty
    // text and ".5" have no digits before the point and go to the general reader too.
    if (digits == 0 || (commas && group != 3))
        return Money::parse(text.toString());
    std::int64_t frac = 0;
    if (p < end) { // the point
        ++p;
        int places = 0;
        for (; p < end; ++p, ++places) {
            // A fifth decimal place goes to the general reader; it is not dropped here.
            if (!digit(*p) || places == 4)
                return Money::parse(text.toString());
            frac = frac * 10 + (p->unicode() - u'0');
        }
        if (places == 0)
            return Money::parse(text.toString());
        // Pads to four places, so that "12.5" gives frac 5000 and not 5.
        for (; places < 4; ++places)
            frac *= 10;
    }
    // The sign goes on last, over whole and fraction together: "(12.50)" has whole 12 and frac
    // 5000, raw 125000, and gives -125000.
    const std::int64_t raw = whole * Money::Scale + frac;
    return Money::fromRaw(negative ? -raw : raw);
}

// Plain numeric text (-1234.5, 12, 0.0001; never "-0") in a buffer of its
// own: one per line posted, so no line allocates its amount.
class AmountText {
public:
    // Writes from the back of the buffer to the front, so the length need not be known first. Raw
    // -12345000 splits into whole 1234 and frac 5000, and is put down as 5, the point, 4, 3, 2, 1
    // and the minus: "-1234.5".
    explicit AmountText(Money m)
    {
        const std::int64_t raw = m.raw();
        // The one value whose magnitude does not fit in 64 bits, so the negation below would
        // overflow.
        if (raw == std::numeric_limits<std::int64_t>::min()) {
            fallback_ = m.toPlainText();
            begin_ = end();
            return;
        }
        char16_t* p = end();
        const bool negative = raw < 0;
        std::uint64_t a = negative ? std::uint64_t(-raw) : std::uint64_t(raw);
        std::uint64_t frac = a % Money::Scale;
        std::uint64_t whole = a / Money::Scale;
        if (frac != 0) {
            // Trailing zeros go first, then the count of places, not the value left, ends the
            // writing. That keeps the zeros after the point: 0.05 has frac 500, is cut to 5 with
            // two places, and is written as "05".
            int places = 4;
            while (frac % 10 == 0) {
                frac /= 10;
                --places;
            }
            for (; places > 0; --places, frac /= 10)
                *--p = char16_t(u'0' + frac % 10);
            *--p = u'.';
        }
        // Runs at least once, so zero gives "0" and 0.5 gets its digit before the point.
        do {
            *--p = char16_t(u'0' + whole % 10);
            whole /= 10;
        } while (whole != 0);
        if (negative)
            *--p = u'-';
        begin_ = p;
    }
    // begin_ points into this object's own buffer; a copy would go on pointing into the other
    // object's.
    AmountText(const AmountText&) = delete;
    AmountText& operator=(const AmountText&) = delete;

    QStringView view() const
    {
        // A null fallback_ means that the buffer holds the text. Either way the view lasts only as
        // long as this object.
        return fallback_.isNull() ? QStringView(begin_, end_ - begin_) : QStringView(fallback_);
    }

private:
    char16_t* end() { return buf_ + sizeof buf_ / sizeof buf_[0]; }

    // The longest text is a minus, 15 digits, the point and four places, 21 characters in all.
    char16_t buf_[32];
    const char16_t* begin_ = nullptr;
    const char16_t* end_ = buf_ + sizeof buf_ / sizeof buf_[0];
    QString fallback_;
};

// A text put together on the stack: a document's explanation or numbered
// reference, made once per document and shared by its lines.
class Text {
public:
    Text() = default;
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    Text& operator<<(QStringView s)
    {
        buf_.append(s.data(), s.size());
        return *this;
    }
    Text& operator<<(QChar c)
    {
        buf_.append(c);
        return *this;
    }
    // Take the view once the text is complete: a later append may move the characters and leave it
    // pointing at the old ones.
    QStringView view() const { return QStringView(buf_.constData(), buf_.size()); }

private:
    // Room for 160 characters inside the object; a longer text moves to the heap and is not cut.
    QVarLengthArray<QChar, 160> buf_;
};

// The value of a money text with its sign; zero for the blank, the empty
// text and anything not numeric. Entries post stored amounts signed, so a
// negative subtotal or a paycheck whose deductions pass its pay still gives
// debits equal to credits.
Money signedAmount(QStringView moneyText)
{
    // Keeps the sign, unlike columnAmount below, which gives the magnitude.
    if (moneyText.isEmpty())
        return {};
    return parseAmount(moneyText).value_or(Money{});
}

// Record numbers lose their leading zeros; a text that is no number gives
// the prefix alone.
void appendNumbered(Text& out, QStringView prefix, QStringView recordNumber)
{
    // Read as an amount and written back as plain text: prefix "Bt-" with "00000012" gives
    // "Bt-12".
    out << prefix;
    if (const auto n = parseAmount(recordNumber)) {
        const AmountText a(*n);
        out << a.view();
    }
}

// Reads what stands before the first blank: "202.1 Discount on Accounts Payable" gives 202.1. A
// text without a blank, or one that begins with a blank, has no number here, even if it is all
// digits.
std::optional<Money> accountNumberOf(QStringView accountText)
{
    const qsizetype blank = accountText.indexOf(u' ');
    if (blank < 1)
        return std::nullopt;
    return parseAmount(accountText.left(blank));
}

// The upper end is open: 199.99 counts, 200 does not. A text without an account number gives
// false, the same as a liability or income account.
bool isDebitPositive(QStringView accountText)
{
    const auto n = accountNumberOf(accountText);
    return n && *n >= Money::fromUnits(100) && *n < Money::fromUnits(200);
}

// The three outcomes of posting an amount to a named account: debit,
// credit, or zero when the account text has no number.
enum class Side { Debit, Credit };

// A debit of 50 gives 50 on account 122 and -50 on account 511; a credit gives the reverse. An
// account text without a number is treated like those outside 100 to 200.
Money signedFor(QStringView account, Side side, Money a)
{
    const bool debitPositive = isDebitPositive(account);
    const bool positive = (side == Side::Debit) == debitPositive;
    return positive ? a : negated(a);
}

// The lines of one document: the fields every line carries, and the sink.
struct Entry {
    // All views: the row and the texts built for its explanation and reference must outlive the
    // Entry.
    QStringView dateSort, dateTrans, docRef, explanation;
    PostingSink& out;

    void add(QStringView description, Money amount) const
    {
        // This text ends with the call, so a sink has to copy what it wants to keep, as Collector
        // does.
        const AmountText a(amount);
        out.line({dateSort, dateTrans, docRef, description, explanation, a.view()});
    }
};

// " Acme Tool Co" appended when the column is set.
void appendPart(Text& text, QStringView separator, QStringView column)
{
    // Separator and column come together, so an unset column leaves no stray separator behind.
    if (has(column))
        text << separator << column;
}

// The blank after the number is added only with a number. The customer is added untested, so an
// empty name leaves the text ending in a blank.
void appendSalesExplanation(Text& e, QStringView prefix, QStringView number, QStringView customer)
{
    e << prefix;
    if (has(number))
        e << number << u' ';
    e << customer;
}

// Invoices and cash sales share their last three lines.
void addSaleLines(const Entry& e, QStringView subTotal, QStringView discount, QStringView shipping,
                  QStringView salesTax)
{
    // These lines equal the total posted by the caller when total = subtotal + shipping + tax -
    // discount. With 100, 10, 8 and 5 they are 8, 110 and -5, together 113. The discount is
    // negated because it lowers income.
    e.add(u"231 Sales Tax Payable", signedAmount(salesTax));
    e.add(u"401 Sales Income", sum({signedAmount(subTotal), signedAmount(shipping)}));
    e.add(u"401.2 Sales Discounts", negated(signedAmount(discount)));
}

// Gathers the lines of the functions that return them.
class Collector final : public PostingSink {
public:
    // Copies the six views into strings of its own, since they need not outlive the call.
    void line(const JournalLineRef& l) override { lines.append(l.toLine()); }
    JournalLines lines;
};

// --- Vendor sources ----------------------------------------------------------

constexpr int kDateSortWidth = 10;
// The widths are those of JournalEntryLine's fields. In this file only the vendor postings cut to
// them; the other sources pass their texts on at full length.
constexpr int kDateTransWidth = 8;
constexpr int kDocRefWidth = 24;
constexpr int kTextWidth = 72;

// A stored text trimmed, cut to its journal width and trimmed again.
QStringView cut(QStringView text, int width) { return trimBlanks(trimBlanks(text).left(width)); }

// Item appears in no field. It ties a header type to its item type, so that passing the rows of
// the other kind of document does not compile.
template <class Header, class Item>
struct VendorSource {
    // The number shown in the explanation. Grouping and the DocRef go by the row source's key
    // instead.
    const QString Header::*display;
    QStringView explanationPrefix; // "Vendor Invoice "
    QStringView docRefPrefix;      // "VI-"
    int sign;                      // +1 invoice, -1 return
};

// Posts the document's side of the entry; the item rows bring the other. An invoice with total
// 113, discount 5, shipping 10 and tax 8 gives 113 + 5 - 10 - 8 = 100, which balances items of
// 100.
template <class Header, class Item>
void postVendorHeader(const VendorSource<Header, Item>& src, const Header& h, QStringView docRef,
                      PostingSink& out)
{
    Text explanation;
    explanation << src.explanationPrefix;
    if (has(h.*src.display))
        explanation << trimBlanks(h.*src.display) << u' ';
    if (has(h.VendorName))
        explanation << u' ' << h.VendorName;
    // Cut before trimming, so a cut that falls just after a blank leaves none at the end.
    const Entry e{cut(h.DateSort, kDateSortWidth), cut(h.DateCreated, kDateTransWidth), docRef,
                  trimBlanks(explanation.view().left(kTextWidth)), out};
    // A return posts the same four lines with their signs turned: shipping of 10 is -10 on an
    // invoice and 10 on a return.
    const auto signed_ = [&](Money a) { return src.sign > 0 ? a : negated(a); };
    e.add(u"202 Accounts Payable", signed_(signedAmount(h.TotalAmnt)));
    e.add(u"202.1 Discount on Accounts Payable", signed_(signedAmount(h.Discount)));
    e.add(u"202.2 Shipping on Accounts Payable", signed_(negated(signedAmount(h.Shipping))));
    e.add(u"202.3 Sales Tax on Accounts Payable", signed_(negated(signedAmount(h.SalesTax))));
}

template <class Header, class Item>
void postVendorItem(const VendorSource<Header, Item>& src, const Item& item, QStringView docRef,
                    PostingSink& out)
{
    // Items are debited on an invoice and credited on a return; signedFor then turns that into a
    // sign by the item's own account.
    const Side side = src.sign > 0 ? Side::Debit : Side::Credit;
    const AmountText amount(signedFor(item.Account, side, signedAmount(item.Amount)));
    // An item line carries its own row's dates and an empty explanation, but shares the DocRef
    // with its header, which is what holds the entry together.
    out.line({cut(item.DateSort, kDateSortWidth), cut(item.DateItem, kDateTransWidth), docRef,
              cut(item.Account, kTextWidth), QStringView(), amount.view()});
}

// Row positions in ascending record-number text, read order kept within
// one number.
template <class Row>
std::vector<qsizetype> inNumberOrder(const RowSource<Row>& rows)
{
    // Sorts positions only; rows are fetched later, one by one. Keys compare as text, so "10"
    // comes before "9" unless the numbers are padded to one length.
    std::vector<qsizetype> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    const auto before = [&](qsizetype a, qsizetype b) { return rows.key(a) < rows.key(b); };
    // Rows are mostly read in number order already.
    if (!std::is_sorted(order.begin(), order.end(), before))
        std::stable_sort(order.begin(), order.end(), before);
    return order;
}

// Documents in ascending record-number text; within one number the headers
// (in their stable order) come before the item rows (in read order).
template <class Header, class Item>
void vendorPostings(const VendorSource<Header, Item>& src, const RowSource<Header>& headers,
                    RowCursor<Item>& items, PostingSink& out)
{
    // A merge of two ordered lists: each turn takes the lower of the two next keys and posts all
    // that carries it. Headers 1 and 3 with items 1, 1 and 2 give header 1 and its two items, then
    // item 2 alone, then header 3 alone. The cursor must come in ascending key order, since
    // nothing here sorts it.
    const std::vector<qsizetype> ho = inNumberOrder(headers);
    std::size_t h = 0;
    while (h < ho.size() || !items.atEnd()) {
        // A copy: the item's key goes with its row.
        Text key;
        // atEnd() is asked before key(), which needs a current row. On equal keys the header's is
        // taken, which is the same text.
        if (h < ho.size() && (items.atEnd() || !(items.key() < headers.key(ho[h]))))
            key << headers.key(ho[h]);
        else
            key << items.key();
        Text docRef;
        // The cut applies to the key before the prefix goes on, so the prefix does not count
        // towards the width.
        appendNumbered(docRef, src.docRefPrefix, key.view().left(kDocRefWidth));
        // The key came from one of the two next rows, so at least one of these loops moves on and
        // the outer loop ends.
        for (; h < ho.size() && headers.key(ho[h]) == key.view(); ++h)
            postVendorHeader(src, headers.at(ho[h]), docRef.view(), out);
        for (; !items.atEnd() && items.key() == key.view(); items.next())
            postVendorItem(src, items.row(), docRef.view(), out);
    }
}

// Kept rows in number order, one at a time.
template <class Item>
class InNumberOrder final : public RowCursor<Item> {
public:
    explicit InNumberOrder(const RowSource<Item>& rows) : rows_(rows), order_(inNumberOrder(rows)) { load(); }
    // next_ stands one past the current row. With no rows the constructor's load() makes it 1,
    // above the size 0, so the cursor starts at its end; with one row it is 1 and the row is
    // current until next() makes it 2.
    bool atEnd() const override { return next_ > order_.size(); }
    QStringView key() const override { return rows_.key(order_[next_ - 1]); }
    const Item& row() const override { return row_; }
    void next() override { load(); }

private:
    // Counts on even when no row is left, as atEnd() depends on that step. Past the end, row_
    // still holds the last row.
    void load()
    {
        if (next_ < order_.size())
            row_ = rows_.at(order_[next_]);
        ++next_;
    }

    // Held by reference, so the source must outlive the cursor.
    const RowSource<Item>& rows_;
    std::vector<qsizetype> order_;
    std::size_t next_ = 0;
    Item row_;
};

// For item rows in any order: the cursor puts them in number order before the merge.
template <class Header, class Item>
void vendorPostings(const VendorSource<Header, Item>& src, const RowSource<Header>& headers,
                    const RowSource<Item>& items, PostingSink& out)
{
    InNumberOrder<Item> cursor(items);
    vendorPostings(src, headers, cursor, out);
}

// The rows of the functions that take them in containers.
template <class Header>
class HeaderVector final : public RowSource<Header> {
public:
    // Keeps a reference, not a copy; the vector must stay in place while this is in use.
    explicit HeaderVector(const QVector<Header>& rows) : rows_(rows) {}
    qsizetype size() const override { return rows_.size(); }
    QStringView key(qsizetype i) const override { return rows_[i].strNumber; }
    Header at(qsizetype i) const override { return rows_[i]; }

private:
    const QVector<Header>& rows_;
};

template <class Item>
class ItemHash final : public RowSource<Item> {
public:
    // The hash gives its keys in no fixed order, which inNumberOrder puts right afterwards. The
    // rows of one key are added together in list order, and the stable sort keeps them so. The
    // pointers hold while the hash is unchanged.
    explicit ItemHash(const QHash<QString, QVector<Item>>& items)
    {
        for (auto it = items.cbegin(); it != items.cend(); ++it) {
            for (const Item& item : it.value())
                rows_.push_back({&it.key(), &item});
        }
    }
    qsizetype size() const override { return qsizetype(rows_.size()); }
    QStringView key(qsizetype i) const override { return *rows_[i].first; }
    Item at(qsizetype i) const override { return *rows_[i].second; }

private:
    std::vector<std::pair<const QString*, const Item*>> rows_;
};

// The second text goes into the DocRef: number 00000012 becomes "VI-12" for an invoice and "VR -
// 12" for a return, so the two never share a reference.
const VendorSource<VendorInvoiceRow, VendorInvoiceItemRow> kVendorInvoices{
    &VendorInvoiceRow::Invoice, u"Vendor Invoice ", u"VI-", +1};
const VendorSource<VendorReturnRow, VendorReturnItemRow> kVendorReturns{
    &VendorReturnRow::VendorReturn, u"Vendor Return ", u"VR - ", -1};

} // namespace

QString JournalLine::text() const
{
    QString s;
    appendText(s);
    return s;
}

void JournalLine::appendText(QString& out) const
{
    // The order in which parseJournalLine reads the fields back.
    const QString* fields[] = {&dateSort, &dateTrans, &docRef, &description, &explanation, &amount};
    // Five separators for six fields. The string grows once to its exact length and is then filled
    // in place, so another field here needs its separator counted too.
    qsizetype length = 5;
    for (const QString* f : fields)
        length += f->size();
    const qsizetype start = out.size();
    out.resize(start + length);
    QChar* p = out.data() + start;
    for (const QString* f : fields) {
        if (f != fields[0])
            *p++ = u'|';
        std::copy_n(f->constData(), f->size(), p);
        p += f->size();
    }
}

Money columnAmount(const QString& moneyText)
{
    // Gives the magnitude: "-3" comes back as 3 and "(12.50)" as 12.5. An empty text or one that
    // is not numeric gives zero.
    if (moneyText.isEmpty())
        return {};
    const auto v = parseAmount(moneyText);
    if (!v)
        return {};
    return v->raw() < 0 ? negated(*v) : *v;
}

std::optional<Money> accountNumber(const QString& accountText)
{
    return accountNumberOf(accountText);
}

bool isDebitPositive(const QString& accountText)
{
    // The conversion picks the overload for views above; without it this function would call
    // itself.
    return isDebitPositive(QStringView(accountText));
}

AccountChart::AccountChart(const QStringList& accountTexts)
    : chart_(accountTexts)
{
}

std::optional<QString> AccountChart::named(const QString& stored) const
{
    return chart_.named(stored);
}

std::optional<QString> AccountChart::postedAccount(const QString& stored) const
{
    // An empty chart names nothing, so any stored text is then accepted as it stands.
    if (chart_.isEmpty())
        return stored;
    const std::optional<QString> account = chart_.named(stored);
    if (!account)
        return std::nullopt;
    // Read by its number as it stands, the text is its account's already.
    if (accountNumberOf(stored))
        return stored;
    // A stored text without a leading number is replaced by the chart's text for it.
    return account;
}

QString AccountChart::posted(const QString& stored, const QString& amount, const QString& docRef,
                             QStringList& unnamed) const
{
    // A text the chart does not know is still returned, so its line is posted all the same. It is
    // reported only when the amount is not zero, and an amount that is not numeric counts as zero.
    // Entries are added to the caller's list, which is not cleared first.
    if (const auto account = postedAccount(stored))
        return *account;
    if (!signedAmount(amount).isZero())
        unnamed.append(QStringLiteral("%1: \"%2\" %3").arg(docRef, stored, amount.trimmed()));
    return stored;
}

const QList<PostingRuleAccount>& postingRuleAccounts()
{
    // Must agree with the account texts written into the postings functions of this file: adding,
    // renaming or dropping one there means changing its entry here. Accounts that come from a
    // row's own columns, such as bank accounts, are not listed.
    const QString invoices = QStringLiteral("Invoices"), receipts = QStringLiteral("Receipts"),
                  memos = QStringLiteral("Credit Memos"), vendorInvoices = QStringLiteral("Vendor Invoices"),
                  vendorReturns = QStringLiteral("Vendor Returns"), paychecks = QStringLiteral("Paychecks");
    // Built at the first call and kept, so the returned reference stays good.
    static const QList<PostingRuleAccount> accounts = {
        {QStringLiteral("103 Undeposited Funds"), {receipts}},
        {QStringLiteral("122 Accounts Receivable"), {invoices, receipts, memos}},
        {QStringLiteral("202 Accounts Payable"), {vendorInvoices, vendorReturns}},
        {QStringLiteral("202.1 Discount on Accounts Payable"), {vendorInvoices, vendorReturns}},
        {QStringLiteral("202.2 Shipping on Accounts Payable"), {vendorInvoices, vendorReturns}},
        {QStringLiteral("202.3 Sales Tax on Accounts Payable"), {vendorInvoices, vendorReturns}},
        {QStringLiteral("211 Employee Income Tax Payable"), {paychecks}},
        {QStringLiteral("212 Social Security Tax Payable"), {paychecks}},
        {QStringLiteral("213 Medicare Tax Payable"), {paychecks}},
        {QStringLiteral("216 Health Ins Premiums Payable"), {paychecks}},
        {QStringLiteral("218 401K Deductions Payable"), {paychecks}},
        {QStringLiteral("221 FUTA Tax Payable"), {paychecks}},
        {QStringLiteral("227 Employee Benefits Payable"), {paychecks}},
        {QStringLiteral("231 Sales Tax Payable"), {invoices, receipts, memos}},
        {QStringLiteral("401 Sales Income"), {invoices, receipts}},
        {QStringLiteral("401.1 Sales Returns and Allowances"), {memos}},
        {QStringLiteral("401.2 Sales Discounts"), {invoices, receipts, memos}},
        {QStringLiteral("511 Wages and Salaries Expense"), {paychecks}},
    };
    return accounts;
}

JournalLine JournalLineRef::toLine() const
{
    return {dateSort.toString(), dateTrans.toString(), docRef.toString(), description.toString(),
            explanation.toString(), amount.toString()};
}

// Passes the row on as stored: the amount is neither parsed nor given another sign.
JournalLine generalJournalPosting(const GeneralJournalRow& row)
{
    return {row.DateSort, row.DateTrans, row.DocRef, row.Description, row.Explanation, row.Amount};
}

void generalJournalPosting(const GeneralJournalRow& row, PostingSink& out)
{
    out.line({row.DateSort, row.DateTrans, row.DocRef, row.Description, row.Explanation, row.Amount});
}

void bankDepositPostings(const BankDepositRow& row, PostingSink& out)
{
    Text explanation;
    // This text ends in a blank and the first part brings its own, so two blanks stand before the
    // payee.
    explanation << u"Deposit from ";
    appendPart(explanation, u" ", row.Payee);
    appendPart(explanation, u" ", row.BankAccount);
    appendPart(explanation, u" ", row.DocRef);
    Text docRef;
    appendNumbered(docRef, u"Bt-", row.BankTrans);
    const Entry e{row.DateSort, row.DateTrans, docRef.view(), explanation.view(), out};
    const Money a = signedAmount(row.Amount);
    // The bank account takes the amount as it is, whatever its number. Of a deposit of 50, account
    // 401 then gets 50 and account 122 gets -50.
    e.add(row.BankAccount, a);
    e.add(row.Account, signedFor(row.Account, Side::Credit, a));
}

JournalLines bankDepositPostings(const BankDepositRow& row)
{
    Collector c;
    bankDepositPostings(row, c);
    // A member is not moved on return by itself; without std::move the list would be copied.
    return std::move(c.lines);
}

void bankPaymentPostings(const BankTransRow& row, PostingSink& out)
{
    if (row.Type != u"P")
        return;
    // Only a numeric payment above zero is posted; zero, negative or unreadable ones give no lines
    // at all.
    const auto payment = parseAmount(row.Payment);
    if (!payment || *payment <= Money{})
        return;
    Text explanation;
    explanation << u"Payment to ";
    appendPart(explanation, u" ", row.Payee);
    appendPart(explanation, u" ", row.BankAccount);
    appendPart(explanation, u" # ", row.NumberTrans);
    // The reference is the transaction number as stored, without the prefix and the stripped zeros
    // that a deposit gets.
    const Entry e{row.DateSort, row.DateTrans, row.BankTrans, explanation.view(), out};
    const Money a = *payment;
    e.add(row.BankAccount, negated(a));
    e.add(row.Account, signedFor(row.Account, Side::Debit, a));
}

JournalLines bankPaymentPostings(const BankTransRow& row)
{
    Collector c;
    bankPaymentPostings(row, c);
    return std::move(c.lines);
}

FicaShares splitFica(Money fica, const FicaRates& rates)
{
    // Only the proportion of the two rates matters, so rates stored as negative numbers split the
    // same way.
    const auto magnitude = [](Money m) { return m < Money{} ? negated(m) : m; };
    const i128 ss = magnitude(rates.socialSecurity).raw();
    const i128 med = magnitude(rates.medicare).raw();
    // Without rates the whole amount goes to social security, and the division below never meets a
    // zero.
    if (ss + med == 0)
        return {fica, Money{}};
    // Medicare's share to the cent, half away from zero; the rest, rounding
    // included, stays with social security so the two add up to the stored
    // amount.
    const i128 n = i128(fica.raw()) * med;
    // A cent is 100 raw units, hence the 100. For 100.00 at rates 6.2 and 1.45, n / d is
    // 14,500,000,000 / 7,650,000, or 1895 cents and a rest below half: medicare gets 18.95 and
    // social security 81.05.
    const i128 d = (ss + med) * 100;
    const bool neg = n < 0;
    i128 cents = (neg ? -n : n) / d;
    // Done on the magnitude, so -0.5 cent rounds to -1 just as 0.5 rounds to 1.
    if (((neg ? -n : n) % d) * 2 >= d)
        ++cents;
    const Money medicare = saturated((neg ? -cents : cents) * 100);
    return {sum({fica, negated(medicare)}), medicare};
}

void paycheckPostings(const PaycheckRow& row, const FicaRates& rates, PostingSink& out)
{
    Text explanation;
    explanation << u"Paycheck for ";
    // Tested as stored, added trimmed: a blank name still adds its blank.
    for (const QString* column : {&row.Employee, &row.BankAccount}) {
        if (has(*column))
            explanation << u' ' << trimBlanks(*column);
    }
    appendNumbered(explanation, u" Bt-", row.BankNumber);
    Text docRef;
    appendNumbered(docRef, u"Pc-", row.strNumber);
    const Entry e{trimBlanks(row.DateSort), trimBlanks(row.DatePaycheck), docRef.view(), explanation.view(),
                  out};

    // Earnings are stored positive and deductions negative; net = gross +
    // the deductions. Each amount is posted with its stored sign, so the
    // entry balances even when the deductions pass the pay.
    const Money gross = signedAmount(row.GrossWages);
    // Gross 1000 with an advance of 10, deductions of -200 and net 800 posts -990 to 511, -10 to
    // 221, 200 across the withholding accounts and -800 to the bank: both sides come to -800.
    const Money eic = signedAmount(row.EICAdvance);
    // Subtracts the stored values, so deductions of -30 and -12 become a liability of 42. A
    // positive value in such a column lowers it.
    const auto withheld = [](std::initializer_list<const QString*> columns) {
        i128 total = 0;
        for (const QString* c : columns)
            total -= signedAmount(*c).raw();
        return saturated(total);
    };
    // Split after the sign is turned, so both shares are already amounts owed.
    const FicaShares fica = splitFica(withheld({&row.FICA}), rates);
    // The gross wages hold the advance; it is debited on its own line.
    e.add(u"511 Wages and Salaries Expense", negated(sum({gross, negated(eic)})));
    e.add(u"221 FUTA Tax Payable", negated(eic));
    e.add(u"211 Employee Income Tax Payable",
          withheld({&row.FedIncomeTax, &row.StateIncomeTax, &row.LocalIncomeTax}));
    e.add(u"212 Social Security Tax Payable", fica.socialSecurity);
    e.add(u"213 Medicare Tax Payable", fica.medicare);
    e.add(u"216 Health Ins Premiums Payable", withheld({&row.Dental, &row.Medical}));
    e.add(u"218 401K Deductions Payable", withheld({&row.K401plan}));
    e.add(u"227 Employee Benefits Payable",
          withheld({&row.MedicalReimb, &row.ChildCare, &row.OtherDeductions, &row.OtherContrib}));
    e.add(trimBlanks(row.BankAccount), negated(signedAmount(row.NetWages)));
}

JournalLines paycheckPostings(const PaycheckRow& row, const FicaRates& rates)
{
    Collector c;
    paycheckPostings(row, rates, c);
    return std::move(c.lines);
}

void invoicePostings(const InvoiceRow& row, PostingSink& out)
{
    Text explanation;
    appendSalesExplanation(explanation, u"Sales Invoice ", row.Invoice, row.CustomerName);
    // The reference is the invoice number as stored, with no prefix.
    const Entry e{row.DateSort, row.DateCreated, row.Invoice, explanation.view(), out};
    e.add(u"122 Accounts Receivable", signedAmount(row.TotalAmnt));
    addSaleLines(e, row.SubTotal, row.Discount, row.Shipping, row.SalesTax);
}

JournalLines invoicePostings(const InvoiceRow& row)
{
    Collector c;
    invoicePostings(row, c);
    return std::move(c.lines);
}

void receiptPostings(const ReceiptRow& row, PostingSink& out)
{
    // Any other receipt type posts nothing.
    const bool payment = row.ReceiptType == u"Payment Receipt";
    if (!payment && row.ReceiptType != u"Cash Sales Receipt")
        return;
    Text explanation;
    appendSalesExplanation(explanation, payment ? u"Payment Receipt " : u"Cash Sales Receipt ", row.Receipt,
                           row.CustomerName);
    const Entry e{row.DateSort, row.DateCreated, row.Receipt, explanation.view(), out};
    const Money total = signedAmount(row.TotalAmnt);
    e.add(u"103 Undeposited Funds", total);
    // A payment only settles a receivable that its invoice already posted with the income. A cash
    // sale has no invoice, so it posts income, tax and discount itself.
    if (payment)
        e.add(u"122 Accounts Receivable", negated(total));
    else
        addSaleLines(e, row.SubTotal, row.Discount, row.Shipping, row.SalesTax);
}

JournalLines receiptPostings(const ReceiptRow& row)
{
    Collector c;
    receiptPostings(row, c);
    return std::move(c.lines);
}

void creditMemoPostings(const CreditMemoRow& row, PostingSink& out)
{
    Text explanation;
    appendSalesExplanation(explanation, u"Credit Memo ", row.CreditMemo, row.CustomerName);
    const Entry e{row.DateSort, row.DateCreated, row.CreditMemo, explanation.view(), out};
    // A memo settles its invoice as a payment does: the receivable goes down.
    e.add(u"122 Accounts Receivable", negated(signedAmount(row.TotalAmnt)));
    // An invoice's signs reversed, with the income part going to 401.1 in place of 401. For 100 +
    // 10 shipping + 8 tax - 5 discount, the receivable takes -113 and these lines -8, -110 and 5.
    e.add(u"231 Sales Tax Payable", negated(signedAmount(row.SalesTax)));
    e.add(u"401.1 Sales Returns and Allowances",
          negated(sum({signedAmount(row.SubTotal), signedAmount(row.Shipping)})));
    e.add(u"401.2 Sales Discounts", signedAmount(row.Discount));
}

JournalLines creditMemoPostings(const CreditMemoRow& row)
{
    Collector c;
    creditMemoPostings(row, c);
    return std::move(c.lines);
}

void vendorInvoicePostings(const QVector<VendorInvoiceRow>& headers, const VendorInvoiceItems& items,
                           PostingSink& out)
{
    // Both wrappers are temporaries that live until the call returns, which is as long as the
    // references to them are used.
    vendorPostings(kVendorInvoices, HeaderVector(headers), ItemHash(items), out);
}

void vendorInvoicePostings(const RowSource<VendorInvoiceRow>& headers,
                           const RowSource<VendorInvoiceItemRow>& items, PostingSink& out)
{
    vendorPostings(kVendorInvoices, headers, items, out);
}

void vendorInvoicePostings(const RowSource<VendorInvoiceRow>& headers, RowCursor<VendorInvoiceItemRow>& items, PostingSink& out)
{
    // The cursor is used as it comes and must already run in ascending key order; only the headers
    // are sorted. It is left at its end.
    vendorPostings(kVendorInvoices, headers, items, out);
}

JournalLines vendorInvoicePostings(const QVector<VendorInvoiceRow>& headers,
                                   const VendorInvoiceItems& items)
{
    Collector c;
    vendorInvoicePostings(headers, items, c);
    return std::move(c.lines);
}

void vendorReturnPostings(const QVector<VendorReturnRow>& headers, const VendorReturnItems& items,
                          PostingSink& out)
{
    // The same merge as for invoices; the sign -1 in kVendorReturns turns the amounts.
    vendorPostings(kVendorReturns, HeaderVector(headers), ItemHash(items), out);
}

void vendorReturnPostings(const RowSource<VendorReturnRow>& headers, const RowSource<VendorReturnItemRow>& items,
                          PostingSink& out)
{
    // Headers and items may come in any order, as both are put in number order on the way.
    vendorPostings(kVendorReturns, headers, items, out);
}

void vendorReturnPostings(const RowSource<VendorReturnRow>& headers, RowCursor<VendorReturnItemRow>& items, PostingSink& out)
{
    // As for invoices, the items must arrive in ascending key order.
    vendorPostings(kVendorReturns, headers, items, out);
}

JournalLines vendorReturnPostings(const QVector<VendorReturnRow>& headers,
                                  const VendorReturnItems& items)
{
    // Holds all lines in memory at once; the sink overloads pass them on one at a time.
    Collector c;
    vendorReturnPostings(headers, items, c);
    return std::move(c.lines);
}

} // namespace qm::ledger
