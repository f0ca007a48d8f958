#include "ledger/postings.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <numeric>

namespace qm::ledger {

namespace {

using i128 = __int128;

// Stored amounts are capped far below the 64-bit range, but a damaged row
// must not overflow a sum: saturate instead.
Money saturated(i128 raw)
{
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    return Money::fromRaw(raw > max ? max : raw < min ? min : static_cast<std::int64_t>(raw));
}

Money sum(std::initializer_list<Money> parts)
{
    i128 total = 0;
    for (Money m : parts)
        total += m.raw();
    return saturated(total);
}

Money negated(Money m) { return saturated(-i128(m.raw())); }

bool has(const QString& column) { return !column.isEmpty(); }

// Blanks only, as the stored texts are padded with blanks and nothing else.
QString trimBlanks(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b) == u' ')
        ++b;
    while (e > b && s.at(e - 1) == u' ')
        --e;
    return (b == 0 && e == s.size()) ? s : s.mid(b, e - b);
}

// The rebuild parses and formats every amount on file at each log-in. Stored
// money texts nearly always take the plain shapes below (1,234.56, (12.50),
// -3, 0000000012), which are read here without allocating; anything else goes
// to Money::parse, which gives the same value for these shapes.
std::optional<Money> parseAmount(const QString& text)
{
    const QChar* p = text.constData();
    const QChar* end = p + text.size();
    bool negative = false;
    bool paren = false;
    if (p < end && *p == u'(') {
        paren = negative = true;
        ++p;
    } else if (p < end && *p == u'-') {
        negative = true;
        ++p;
    }
    if (paren) {
        if (end - p < 1 || end[-1] != u')')
            return Money::parse(text);
        --end;
    }
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    std::int64_t whole = 0;
    int digits = 0;
    int group = 0;  // digits since the last comma
    bool commas = false;
    for (; p < end && *p != u'.'; ++p) {
        if (*p == u',') {
            // Grouping only as 1,234,567: else the general reader decides.
            if (digits == 0 || (commas ? group != 3 : group > 3))
                return Money::parse(text);
            commas = true;
            group = 0;
            continue;
        }
        if (!digit(*p) || digits >= 14)
            return Money::parse(text);
        whole = whole * 10 + (p->unicode() - u'0');
        ++digits;
        ++group;
    }
    if (digits == 0 || (commas && group != 3))
        return Money::parse(text);
    std::int64_t frac = 0;
    if (p < end) { // the point
        ++p;
        int places = 0;
        for (; p < end; ++p, ++places) {
            if (!digit(*p) || places == 4)
                return Money::parse(text);
            frac = frac * 10 + (p->unicode() - u'0');
        }
        if (places == 0)
            return Money::parse(text);
        for (; places < 4; ++places)
            frac *= 10;
    }
    const std::int64_t raw = whole * Money::Scale + frac;
    return Money::fromRaw(negative ? -raw : raw);
}

// Plain numeric text: -1234.5, 12, 0.0001; never "-0".
QString amountText(Money m)
{
    char16_t buf[32];
    char16_t* end = buf + 32;
    char16_t* p = end;
    const std::int64_t raw = m.raw();
    if (raw == std::numeric_limits<std::int64_t>::min())
        return m.toPlainText();
    const bool negative = raw < 0;
    std::uint64_t a = negative ? std::uint64_t(-raw) : std::uint64_t(raw);
    std::uint64_t frac = a % Money::Scale;
    std::uint64_t whole = a / Money::Scale;
    if (frac != 0) {
        int places = 4;
        while (frac % 10 == 0) {
            frac /= 10;
            --places;
        }
        for (; places > 0; --places, frac /= 10)
            *--p = char16_t(u'0' + frac % 10);
        *--p = u'.';
    }
    do {
        *--p = char16_t(u'0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (negative)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), end - p);
}

// The value of a money text with its sign; zero for the blank, the empty
// text and anything not numeric. Entries post stored amounts signed, so a
// negative subtotal or a paycheck whose deductions pass its pay still gives
// debits equal to credits.
Money signedAmount(const QString& moneyText)
{
    if (moneyText.isEmpty())
        return {};
    return parseAmount(moneyText).value_or(Money{});
}

// Record numbers lose their leading zeros; a text that is no number gives
// the prefix alone.
QString numbered(const QString& prefix, const QString& recordNumber)
{
    const auto n = parseAmount(recordNumber);
    return n ? prefix + amountText(*n) : prefix;
}

// The three outcomes of posting an amount to a named account: debit,
// credit, or zero when the account text has no number.
enum class Side { Debit, Credit };

Money signedFor(const QString& account, Side side, Money a)
{
    const bool debitPositive = isDebitPositive(account);
    const bool positive = (side == Side::Debit) == debitPositive;
    return positive ? a : negated(a);
}

struct Shared { // the fields every line of one document carries
    QString dateSort, dateTrans, docRef, explanation;
};

JournalLine line(const Shared& s, const QString& description, Money amount)
{
    return {s.dateSort, s.dateTrans, s.docRef, description, s.explanation, amountText(amount)};
}

// The lines of one document, built in place (no copies of the shared texts
// beyond one per line).
struct Entry {
    Shared s;
    JournalLines lines;
    Entry(Shared shared, int count) : s(std::move(shared)) { lines.reserve(count); }
    void add(const QString& description, Money amount) { lines.append(line(s, description, amount)); }
};

// " Acme Tool Co" appended when the column is set.
void appendPart(QString& text, QStringView separator, const QString& column)
{
    if (!has(column))
        return;
    text += separator;
    text += column;
}

QString salesExplanation(const QString& prefix, const QString& number, const QString& customer)
{
    QString e = prefix;
    if (has(number)) {
        e += number;
        e += u' ';
    }
    e += customer;
    return e;
}

// Invoices and cash sales share their last three lines.
void addSaleLines(Entry& e, const QString& subTotal, const QString& discount, const QString& shipping,
                  const QString& salesTax)
{
    e.add(QStringLiteral("231 Sales Tax Payable"), signedAmount(salesTax));
    e.add(QStringLiteral("401 Sales Income"), sum({signedAmount(subTotal), signedAmount(shipping)}));
    e.add(QStringLiteral("401.2 Sales Discounts"), negated(signedAmount(discount)));
}

// --- Vendor sources ----------------------------------------------------------

constexpr int kDateSortWidth = 10;
constexpr int kDateTransWidth = 8;
constexpr int kDocRefWidth = 24;
constexpr int kTextWidth = 72;

template <class Header, class Item>
struct VendorSource {
    const QString Header::*display;
    QString explanationPrefix; // "Vendor Invoice "
    QString docRefPrefix;      // "VI-"
    int sign;                  // +1 invoice, -1 return
};

template <class Header, class Item>
void appendVendorHeader(JournalLines& out, const VendorSource<Header, Item>& src, const Header& h,
                        const QString& docRef)
{
    QString explanation = src.explanationPrefix;
    if (has(h.*src.display))
        explanation += trimBlanks(h.*src.display) + u' ';
    if (has(h.VendorName))
        explanation += u' ' + h.VendorName;
    const Shared s{trimBlanks(trimBlanks(h.DateSort).left(kDateSortWidth)),
                   trimBlanks(trimBlanks(h.DateCreated).left(kDateTransWidth)), docRef,
                   trimBlanks(explanation.left(kTextWidth))};
    const auto signed_ = [&](Money a) { return src.sign > 0 ? a : negated(a); };
    out.append(line(s, QStringLiteral("202 Accounts Payable"), signed_(signedAmount(h.TotalAmnt))));
    out.append(line(s, QStringLiteral("202.1 Discount on Accounts Payable"),
                    signed_(signedAmount(h.Discount))));
    out.append(line(s, QStringLiteral("202.2 Shipping on Accounts Payable"),
                    signed_(negated(signedAmount(h.Shipping)))));
    out.append(line(s, QStringLiteral("202.3 Sales Tax on Accounts Payable"),
                    signed_(negated(signedAmount(h.SalesTax)))));
}

template <class Header, class Item>
void appendVendorItem(JournalLines& out, const VendorSource<Header, Item>& src, const Item& item,
                      const QString& docRef)
{
    const Side side = src.sign > 0 ? Side::Debit : Side::Credit;
    out.append({trimBlanks(trimBlanks(item.DateSort).left(kDateSortWidth)),
                trimBlanks(trimBlanks(item.DateItem).left(kDateTransWidth)), docRef,
                trimBlanks(trimBlanks(item.Account).left(kTextWidth)), QString(),
                amountText(signedFor(item.Account, side, signedAmount(item.Amount)))});
}

// Documents in ascending record-number text; within one number the headers
// (in their stable order) come before the item rows (in read order).
template <class Header, class Item>
JournalLines vendorPostings(const VendorSource<Header, Item>& src, const QVector<Header>& headers,
                            const QHash<QString, QVector<Item>>& items)
{
    QVector<int> order(headers.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return headers[a].strNumber < headers[b].strNumber; });
    QStringList itemKeys = items.keys();
    std::sort(itemKeys.begin(), itemKeys.end());

    qsizetype itemCount = 0;
    for (const auto& group : items)
        itemCount += group.size();
    JournalLines out;
    out.reserve(headers.size() * 4 + itemCount);

    qsizetype h = 0;
    qsizetype k = 0;
    while (h < order.size() || k < itemKeys.size()) {
        QString key;
        if (h < order.size())
            key = headers[order[h]].strNumber;
        if (k < itemKeys.size() && (h >= order.size() || itemKeys[k] < key))
            key = itemKeys[k];
        const QString docRef = numbered(src.docRefPrefix, key.left(kDocRefWidth));
        for (; h < order.size() && headers[order[h]].strNumber == key; ++h)
            appendVendorHeader(out, src, headers[order[h]], docRef);
        if (k < itemKeys.size() && itemKeys[k] == key) {
            for (const Item& item : *items.constFind(key))
                appendVendorItem(out, src, item, docRef);
            ++k;
        }
    }
    return out;
}

} // namespace

QString JournalLine::text() const
{
    QString s;
    appendText(s);
    return s;
}

void JournalLine::appendText(QString& out) const
{
    const QString* fields[] = {&dateSort, &dateTrans, &docRef, &description, &explanation, &amount};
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
    if (moneyText.isEmpty())
        return {};
    const auto v = parseAmount(moneyText);
    if (!v)
        return {};
    return v->raw() < 0 ? negated(*v) : *v;
}

std::optional<Money> accountNumber(const QString& accountText)
{
    const qsizetype blank = accountText.indexOf(u' ');
    if (blank < 1)
        return std::nullopt;
    return parseAmount(accountText.left(blank));
}

bool isDebitPositive(const QString& accountText)
{
    const auto n = accountNumber(accountText);
    return n && *n >= Money::fromUnits(100) && *n < Money::fromUnits(200);
}

AccountChart::AccountChart(const QStringList& accountTexts)
{
    for (const QString& text : accountTexts) {
        const QString whole = text.trimmed();
        if (whole.isEmpty())
            continue;
        whole_.insert(whole.toCaseFolded(), whole);
        const qsizetype blank = whole.indexOf(u' ');
        if (blank < 1)
            continue;
        // A number or a name that two accounts share names neither.
        for (const QString part : {whole.left(blank), whole.mid(blank + 1).trimmed()}) {
            const QString key = part.toCaseFolded();
            if (key.isEmpty())
                continue;
            auto it = parts_.find(key);
            if (it == parts_.end())
                parts_.insert(key, whole);
            else if (*it != whole)
                *it = QString();
        }
    }
}

std::optional<QString> AccountChart::named(const QString& stored) const
{
    const QString key = stored.trimmed().toCaseFolded();
    if (key.isEmpty())
        return std::nullopt;
    if (const auto it = whole_.constFind(key); it != whole_.cend())
        return *it;
    if (const auto it = parts_.constFind(key); it != parts_.cend() && !it->isEmpty())
        return *it;
    return std::nullopt;
}

QString AccountChart::posted(const QString& stored, const QString& amount, const QString& docRef,
                             QStringList& unnamed) const
{
    if (whole_.isEmpty())
        return stored;
    if (whole_.contains(stored.toCaseFolded()))
        return stored; // the usual case: a whole account as the windows store it
    if (const auto account = named(stored))
        return *account;
    if (!signedAmount(amount).isZero())
        unnamed.append(QStringLiteral("%1: \"%2\" %3").arg(docRef, stored, amount.trimmed()));
    return stored;
}

JournalLine generalJournalPosting(const GeneralJournalRow& row)
{
    return {row.DateSort, row.DateTrans, row.DocRef, row.Description, row.Explanation, row.Amount};
}

JournalLines bankDepositPostings(const BankDepositRow& row)
{
    QString explanation = QStringLiteral("Deposit from ");
    appendPart(explanation, u" ", row.Payee);
    appendPart(explanation, u" ", row.BankAccount);
    appendPart(explanation, u" ", row.DocRef);
    Entry e({row.DateSort, row.DateTrans, numbered(QStringLiteral("Bt-"), row.BankTrans), explanation},
            2);
    const Money a = signedAmount(row.Amount);
    e.add(row.BankAccount, a);
    e.add(row.Account, signedFor(row.Account, Side::Credit, a));
    return std::move(e.lines);
}

JournalLines bankPaymentPostings(const BankTransRow& row)
{
    if (row.Type != u"P")
        return {};
    const auto payment = parseAmount(row.Payment);
    if (!payment || *payment <= Money{})
        return {};
    QString explanation = QStringLiteral("Payment to ");
    appendPart(explanation, u" ", row.Payee);
    appendPart(explanation, u" ", row.BankAccount);
    appendPart(explanation, u" # ", row.NumberTrans);
    Entry e({row.DateSort, row.DateTrans, row.BankTrans, explanation}, 2);
    const Money a = *payment;
    e.add(row.BankAccount, negated(a));
    e.add(row.Account, signedFor(row.Account, Side::Debit, a));
    return std::move(e.lines);
}

FicaShares splitFica(Money fica, const FicaRates& rates)
{
    const auto magnitude = [](Money m) { return m < Money{} ? negated(m) : m; };
    const i128 ss = magnitude(rates.socialSecurity).raw();
    const i128 med = magnitude(rates.medicare).raw();
    if (ss + med == 0)
        return {fica, Money{}};
    // Medicare's share to the cent, half away from zero; the rest, rounding
    // included, stays with social security so the two add up to the stored
    // amount.
    const i128 n = i128(fica.raw()) * med;
    const i128 d = (ss + med) * 100;
    const bool neg = n < 0;
    i128 cents = (neg ? -n : n) / d;
    if (((neg ? -n : n) % d) * 2 >= d)
        ++cents;
    const Money medicare = saturated((neg ? -cents : cents) * 100);
    return {sum({fica, negated(medicare)}), medicare};
}

JournalLines paycheckPostings(const PaycheckRow& row, const FicaRates& rates)
{
    QString explanation = QStringLiteral("Paycheck for ");
    // Tested as stored, added trimmed: a blank name still adds its blank.
    for (const QString* column : {&row.Employee, &row.BankAccount}) {
        if (has(*column)) {
            explanation += u' ';
            explanation += trimBlanks(*column);
        }
    }
    explanation += numbered(QStringLiteral(" Bt-"), row.BankNumber);
    Entry e({trimBlanks(row.DateSort), trimBlanks(row.DatePaycheck),
             numbered(QStringLiteral("Pc-"), row.strNumber), explanation},
            9);

    // Earnings are stored positive and deductions negative; net = gross +
    // the deductions. Each amount is posted with its stored sign, so the
    // entry balances even when the deductions pass the pay.
    const Money gross = signedAmount(row.GrossWages);
    const Money eic = signedAmount(row.EICAdvance);
    const auto withheld = [](std::initializer_list<const QString*> columns) {
        i128 total = 0;
        for (const QString* c : columns)
            total -= signedAmount(*c).raw();
        return saturated(total);
    };
    const FicaShares fica = splitFica(withheld({&row.FICA}), rates);
    // The gross wages hold the advance; it is debited on its own line.
    e.add(QStringLiteral("511 Wages and Salaries Expense"), negated(sum({gross, negated(eic)})));
    e.add(QStringLiteral("221 FUTA Tax Payable"), negated(eic));
    e.add(QStringLiteral("211 Employee Income Tax Payable"),
          withheld({&row.FedIncomeTax, &row.StateIncomeTax, &row.LocalIncomeTax}));
    e.add(QStringLiteral("212 Social Security Tax Payable"), fica.socialSecurity);
    e.add(QStringLiteral("213 Medicare Tax Payable"), fica.medicare);
    e.add(QStringLiteral("216 Health Ins Premiums Payable"), withheld({&row.Dental, &row.Medical}));
    e.add(QStringLiteral("218 401K Deductions Payable"), withheld({&row.K401plan}));
    e.add(QStringLiteral("227 Employee Benefits Payable"),
          withheld({&row.MedicalReimb, &row.ChildCare, &row.OtherDeductions, &row.OtherContrib}));
    e.add(trimBlanks(row.BankAccount), negated(signedAmount(row.NetWages)));
    return std::move(e.lines);
}

JournalLines invoicePostings(const InvoiceRow& row)
{
    Entry e({row.DateSort, row.DateCreated, row.Invoice,
             salesExplanation(QStringLiteral("Sales Invoice "), row.Invoice, row.CustomerName)},
            4);
    e.add(QStringLiteral("122 Accounts Receivable"), signedAmount(row.TotalAmnt));
    addSaleLines(e, row.SubTotal, row.Discount, row.Shipping, row.SalesTax);
    return std::move(e.lines);
}

JournalLines receiptPostings(const ReceiptRow& row)
{
    const bool payment = row.ReceiptType == u"Payment Receipt";
    if (!payment && row.ReceiptType != u"Cash Sales Receipt")
        return {};
    Entry e({row.DateSort, row.DateCreated, row.Receipt,
             salesExplanation(payment ? QStringLiteral("Payment Receipt ")
                                      : QStringLiteral("Cash Sales Receipt "),
                              row.Receipt, row.CustomerName)},
            payment ? 2 : 4);
    const Money total = signedAmount(row.TotalAmnt);
    e.add(QStringLiteral("103 Undeposited Funds"), total);
    if (payment)
        e.add(QStringLiteral("122 Accounts Receivable"), negated(total));
    else
        addSaleLines(e, row.SubTotal, row.Discount, row.Shipping, row.SalesTax);
    return std::move(e.lines);
}

JournalLines creditMemoPostings(const CreditMemoRow& row)
{
    Entry e({row.DateSort, row.DateCreated, row.CreditMemo,
             salesExplanation(QStringLiteral("Credit Memo "), row.CreditMemo, row.CustomerName)},
            4);
    e.add(QStringLiteral("202 Accounts Payable"), signedAmount(row.TotalAmnt));
    e.add(QStringLiteral("231 Sales Tax Payable"), negated(signedAmount(row.SalesTax)));
    e.add(QStringLiteral("401.1 Sales Returns and Allowances"),
          negated(sum({signedAmount(row.SubTotal), signedAmount(row.Shipping)})));
    e.add(QStringLiteral("401.2 Sales Discounts"), signedAmount(row.Discount));
    return std::move(e.lines);
}

JournalLines vendorInvoicePostings(const QVector<VendorInvoiceRow>& headers,
                                   const VendorInvoiceItems& items)
{
    const VendorSource<VendorInvoiceRow, VendorInvoiceItemRow> src{
        &VendorInvoiceRow::Invoice,
        QStringLiteral("Vendor Invoice "), QStringLiteral("VI-"), +1};
    return vendorPostings(src, headers, items);
}

JournalLines vendorReturnPostings(const QVector<VendorReturnRow>& headers,
                                  const VendorReturnItems& items)
{
    const VendorSource<VendorReturnRow, VendorReturnItemRow> src{
        &VendorReturnRow::VendorReturn,
        QStringLiteral("Vendor Return "), QStringLiteral("VR - "), -1};
    return vendorPostings(src, headers, items);
}

} // namespace qm::ledger
