/*
 * Turns values of the banking windows into text: fixed-width listing and picker lines, an SQL
 * search condition with its parameters, and field contents checked and normalized. Each function
 * works from its arguments alone and the only shared state is constants; a refusal comes back in a
 * result struct for the caller to show. The line builders pad through leftField and rightField,
 * and receiptOfLine reads a line back by position, so a changed width has to change on both sides.
 */
#include "banking/banktext.h"

#include <cmath>
#include <limits>

#include "app/currencyentry.h"
#include "app/filters.h"
#include "platform/money.h"
#include "platform/likepattern.h"
#include "platform/usformat.h"

namespace qm::banking {

namespace {

const QString CrLf = QStringLiteral("\r\n");
// Characters BankDeposits.Amount and BankTrans.Payment hold.
constexpr int DepositItemAmountWidth = 16;
constexpr int PaymentAmountWidth = 16;

// An unset column becomes an empty text, which the field helpers pad to full width, so the columns
// after it keep their place.
QString cell(const std::optional<QString>& value)
{
    return value.value_or(QString());
}

// The cut must not exceed the width, because leftJustified as called here pads but never shortens.
// A cut one below the width, such as 8 of 9, guarantees a blank before the next field.
QString leftField(const QString& text, int cut, int width)
{
    return text.left(cut).leftJustified(width, u' ');
}

QString rightField(const QString& text, int cut, int width)
{
    return text.left(cut).rightJustified(width, u' ');
}

} // namespace

// ---- Register listing ---------------------------------------------------------

int centringBlanks(int nameLength)
{
    // Without this limit a name over 70 would give a negative count. Five letters give 35 - 2 =
    // 33, as 2.5 rounds to the even 2; seven give 35 - 4 = 31.
    const int length = std::min(nameLength, 70);
    return 35 - int(us::roundHalfEven(length / 2.0));
}

QString listingLine(const ListingRow& row)
{
    const QString payee = cell(row.payee).trimmed();
    QString amount;
    // The payee is compared untrimmed, and only an exact match prints the Deposit column as
    // stored. Other rows print the payment as a negative whatever its stored sign, so 25.00 and
    // -25.00 look alike; a payment that is no number leaves the field blank.
    if (row.payee.has_value() && *row.payee == QLatin1String("Deposit")) {
        amount = cell(row.deposit).trimmed();
    } else if (row.payment.has_value()) {
        if (const std::optional<Money> paid = us::ccur(*row.payment)) {
            const Money a = *paid < Money{} ? -*paid : *paid;
            amount = (-a).toMoneyText();
        }
    }
    return leftField(cell(row.dateTrans).trimmed(), 8, 9) + leftField(payee, 25, 26)
        + rightField(amount, 16, 17) + rightField(cell(row.balance).trimmed(), 16, 17);
}

QString registerListing(const ListingHeader& header, const QVector<ListingRow>& rows)
{
    QString text;
    // A row is 9 + 26 + 17 + 17 = 69 columns plus CR LF, hence 71.
    text.reserve(700 + rows.size() * 71);
    const QString name = header.companyName.left(70);
    text += QString(centringBlanks(int(name.size())), u' ') + name + CrLf;
    text += header.account + CrLf;
    text += (header.from ? us::shortDate(*header.from) : QString()) + QStringLiteral(" to ")
        + (header.to ? us::shortDate(*header.to) : QString()) + CrLf;
    text += QStringLiteral("Sort by ") + header.sortChoice + CrLf;
    text += QString(69, u'_') + CrLf;
    text += CrLf;
    // The captions end where listingLine ends its right-aligned fields: column 52 for the amount
    // (45 + 7 here, 9 + 36 + 7 on the next line) and column 69 for the balance.
    text += QString(45, u' ') + QStringLiteral("Deposit") + QString(10, u' ') + QStringLiteral("Balance")
        + CrLf;
    text += QStringLiteral("Date").leftJustified(9, u' ') + QStringLiteral("Payee").leftJustified(36, u' ')
        + QStringLiteral("Payment") + QStringLiteral("Amount").rightJustified(17, u' ') + CrLf;
    text += CrLf;
    for (const ListingRow& row : rows)
        text += listingLine(row) + CrLf;
    return text;
}

QString listingCaption(const ListingHeader& header)
{
    return header.account + QStringLiteral(" - ") + (header.from ? us::shortDate(*header.from) : QString())
        + QStringLiteral(" to ") + (header.to ? us::shortDate(*header.to) : QString());
}

// ---- Picker lines ---------------------------------------------------------------

QString undepositedLine(const UndepositedReceipt& r)
{
    QString author = r.authorNumber;
    const QString total = r.totalAmnt;
    // The total stays whole and the author number gives way. With a total of 8 characters, an
    // author number of 15 is cut to 12, which leaves one blank between them in the 21-column tail.
    if (author.size() + total.size() > 20)
        author = author.left(std::max<qsizetype>(0, 20 - total.size()));
    const QString tail = author + QString(std::max<qsizetype>(0, 21 - author.size() - total.size()), u' ')
        + total;
    return leftField(r.dateCreated, 8, 9) + leftField(r.receipt, 14, 15) + leftField(r.customerName, 16, 17)
        + leftField(r.paymentMethod, 8, 9) + tail;
}

QString receiptOfLine(const QString& line)
{
    // Offset 9 and length 14 are the date field's width and the receipt's cut in undepositedLine.
    return line.mid(9, 14).trimmed();
}

QString vendorInvoiceLine(const QString& date, const QString& invoice, const QString& amount,
                          const QString& due)
{
    return leftField(date, 8, 9) + leftField(invoice, 14, 15) + rightField(amount, 16, 17)
        + rightField(due, 16, 17);
}

QString vendorInvoiceHeaderLine()
{
    return vendorInvoiceLine(QStringLiteral("Date"), QStringLiteral("Vendor Invoice"), QStringLiteral("Amount"),
                             QStringLiteral("Amt Due"));
}

QString secondWord(const QString& line)
{
    // Runs of padding blanks count as one separator, so they yield no empty words.
    const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    return words.size() > 1 ? words.at(1) : QString();
}

// ---- Search ---------------------------------------------------------------------

SearchCondition searchCondition(const SearchTerms& t)
{
    // Column names from this fixed list go into the SQL text, while typed text travels only as a
    // parameter. Condition and parameter are added together, so the placeholders and values stay
    // in the same order.
    const QList<QPair<QString, QString>> boxes = {
        {QStringLiteral("BankAccount"), t.bankAccount},  {QStringLiteral("NumberTrans"), t.numberTrans},
        {QStringLiteral("Payee"), t.payee},              {QStringLiteral("Address1"), t.address1},
        {QStringLiteral("Address2"), t.address2},        {QStringLiteral("City"), t.city},
        {QStringLiteral("StateProvince"), t.stateProvince}, {QStringLiteral("PostalCode"), t.postalCode},
        {QStringLiteral("Account"), t.account},          {QStringLiteral("Notes"), t.notes},
    };
    SearchCondition c;
    for (const auto& [column, text] : boxes) {
        const QString value = app::cleanText(text);
        if (value.isEmpty())
            continue;
        if (!c.where.isEmpty())
            c.where += QStringLiteral(" AND ");
        // Found as typed: a "%" or "_" is that character.
        c.where += data::likeCondition(column);
        c.params << QVariant(data::likeContaining(value));
    }
    // With no box filled the condition has no placeholder, matching the empty parameter list.
    if (c.where.isEmpty())
        c.where = QStringLiteral("Not (strNumber = '')");
    return c;
}

// ---- Placement ------------------------------------------------------------------

int editorTop(int y)
{
    // The switch comes at y = 1860: that row still opens its editor below, at 3860, while 1861
    // opens it above, at 1551.
    return y + 2010 > 3870 ? y - 310 : y + 2000;
}

// ---- Field rules ----------------------------------------------------------------

FieldCheck checkNumberRule(const QString& typed)
{
    QString text = typed;
    app::FilterText(text);
    text = text.left(24);
    if (text == QLatin1String(" "))
        return {true, text};
    const std::optional<double> v = us::toDouble(text);
    // The finite test is needed beside the limit because a NaN compares false with any number and
    // would pass it.
    if (!v || !std::isfinite(*v) || std::fabs(*v) > double(std::numeric_limits<qint32>::max()))
        return {false, typed};
    // The sign is dropped before rounding: "12.5" becomes "12" and "-13.5" becomes "14".
    return {true, QString::number(us::roundHalfEven(std::fabs(*v)))};
}

AmountCheck amountRule(const QString& typed)
{
    // The payment's column holds sixteen characters: a larger amount is
    // refused here, never by every save after it.
    const app::CurrencyEntry e = app::checkCurrencyEntry(typed, {.maxLength = PaymentAmountWidth});
    return {!e.refused, e.text, e.tooLarge ? e.message : QString()};
}

ItemAmountCheck depositItemAmountRule(const QString& typed)
{
    // The same rules serve the check and the too-large question below, so both judge by one width.
    const app::CurrencyEntryRules rules{.maxLength = DepositItemAmountWidth};
    const app::CurrencyEntry e = app::checkCurrencyEntry(typed, rules);
    if (!e.refused)
        return {true, e.text, {}, {}};
    if (app::tooLargeForBox(typed, rules))
        return {false, e.text, app::amountLimitMessage(QStringLiteral("Amount"), DepositItemAmountWidth),
                QStringLiteral("Amount")};
    return {false, e.text, e.message, app::kCurrencyEntryTitle};
}

FieldCheck dateRule(const QString& typed)
{
    QString text = typed;
    app::FilterText(text);
    // A transaction always has a date: emptied is no date either.
    if (!us::isBoxDate(text))
        return {false, text};
    // Reached only by a text that is a date; a refused one goes back cleaned but not reformatted.
    app::FilterDate(text);
    return {true, text};
}

bool occursIn(const QString& list, const QString& text)
{
    return list.contains(text, Qt::CaseSensitive);
}

QString bankRecordNumber(qint64 number)
{
    // Zero padding makes text order agree with number order up to ten digits; a longer number is
    // not cut.
    return QString::number(number).rightJustified(10, u'0');
}

QString bankDisplayNumber(qint64 number)
{
    return QStringLiteral("Bt-") + QString::number(number);
}

} // namespace qm::banking
