/*
 * Turns what is typed in the paycheck boxes into the text the database holds, and builds the
 * column values of a new Paychecks row and of the BankTrans row that pays it. The check functions
 * serve a box being left and can refuse a text; the saved functions clean in a similar way but
 * have no means to refuse. A single blank stands for no value, so the checks let it through before
 * any cleaning. No state is kept between calls: cache rows and figures come in as arguments,
 * widths and column lists come from the schema, and the last used bank account lives in a small
 * scrambled file.
 */
#include "payroll/paycheckrules.h"

#include "platform/storedtext.h"

#include <cmath>

#include "app/accountentry.h"
#include "app/currencyentry.h"
#include "app/defaultcache.h"
#include "app/filters.h"
#include "app/scramble.h"
#include "banking/bankrules.h"
#include "database/schema.h"
#include "payroll/paycheckcalc.h"
#include "platform/textfile.h"
#include "platform/usformat.h"

namespace qm::payroll {

namespace {

// One space, not an empty string, is what marks a field without a value. The comparisons with it
// are exact, so a text of two spaces does not match and goes through the cleaning first.
const QString kBlank = QStringLiteral(" ");

// The cleaners edit their argument in place. Taking the text by value gives them a copy, so a
// caller still has the typed text to hand back when it refuses.
QString filtered(void (*cleaner)(QString&), QString text)
{
    cleaner(text);
    return text;
}

// Earnings are zero or more, deductions zero or less, whatever the sign typed.
app::AmountSign amountSign(bool deduction)
{
    return deduction ? app::AmountSign::Negative : app::AmountSign::Positive;
}

} // namespace

// ---- Field checks --------------------------------------------------------------

FieldCheck checkAmount(const QString& text, bool deduction, int width)
{
    // A blank box is accepted before the cleaning, and with rewrite false the box is not touched.
    if (text == kBlank)
        return {text, false, false};
    // A text longer than its column cannot be stored: refused here, where the
    // user can still correct it.
    const app::CurrencyEntry e = app::checkCurrencyEntry(text, {.sign = amountSign(deduction), .maxLength = width});
    // The box is rewritten even on a refusal, so the user goes on correcting the cleaned text, not
    // the one first typed.
    return {e.text, e.refused, true};
}

QString amountRefusal(const QString& text, bool deduction, int width, const QString& what,
                      const QString& message)
{
    // Sign and width have to be the ones checkAmount was given; otherwise the limit named here may
    // not be the one that caused the refusal.
    const app::AmountSign sign = amountSign(deduction);
    if (app::tooLargeForBox(text, {.sign = sign, .maxLength = width}))
        return app::amountLimitMessage(what, width, sign);
    return message;
}

FieldCheck checkDate(const QString& text)
{
    if (text == kBlank)
        return {text, false, false};
    QString cleaned = filtered(app::FilterText, text);
    // A text that cleans down to a blank counts as no date. Unlike a typed blank it has to be
    // written back, since the box still shows the uncleaned text.
    if (cleaned == kBlank)
        return {cleaned, false, true};
    // The test comes before FilterDate, so that only a text already recognised as a date is
    // reformatted. A refused text goes back cleaned but otherwise unchanged.
    if (!us::isBoxDate(cleaned))
        return {cleaned, true, true};
    app::FilterDate(cleaned);
    return {cleaned, false, true};
}

FieldCheck checkCheckNumber(const QString& text)
{
    if (text == kBlank)
        return {text, false, false};
    // The cut follows the cleaning, so characters the filter removes do not use up any of the 24
    // places.
    const QString cleaned = filtered(app::FilterText, text).left(24);
    if (cleaned == kBlank)
        return {text, false, false};
    const auto value = us::toDouble(cleaned);
    // Infinity and NaN can come out of a parse but have no whole number, so they are refused
    // before the rounding. The typed text is returned with rewrite false, which leaves the box
    // alone.
    if (!value || !std::isfinite(*value))
        return {text, true, false};
    // The sign is dropped before the rounding: -12.5 becomes 12.5 and then 12, while 13.5 becomes
    // 14.
    const std::int64_t whole = us::roundHalfEven(std::abs(*value));
    return {QString::number(whole), false, true};
}

QString bankAccountText(const QString& text)
{
    if (text == kBlank)
        return text;
    // Cutting last keeps the result within the column whatever the filter did to the length.
    return data::cutToStoredLength(filtered(app::FilterName, text), kBankAccountWidth);
}

std::optional<QString> chosenBankAccount(const QString& text, const QStringList& accounts)
{
    // The shared reader decides which account is meant. The loop below only finds the matching
    // list entry again, comparing it trimmed but returning it with its own spacing; the first
    // match wins, and without one the reader's text is returned.
    const std::optional<QString> account = app::accountNamedBy(text, accounts);
    if (!account)
        return std::nullopt;
    // The list's own entry, as the box shows it.
    for (const QString& entry : accounts)
        if (entry.trimmed() == *account)
            return entry;
    return account;
}

// Uses the cleaning and sign of checkAmount but passes no maxLength and drops the refused flag, so
// the width is not tested at this point.
QString savedAmount(const QString& text, bool deduction)
{
    // Stored as cleaned when it is no amount.
    return app::checkCurrencyEntry(text, {.sign = amountSign(deduction)}).text;
}

QString savedDate(const QString& text)
{
    QString cleaned = filtered(app::FilterText, text);
    // The same order as in checkDate, but a text that is no date is kept as cleaned because a save
    // has no box to send the user back to.
    if (cleaned != kBlank && us::isBoxDate(cleaned))
        app::FilterDate(cleaned);
    return cleaned;
}

std::optional<QString> figureBeyondColumn(const PaycheckFigures& figures)
{
    // The text is held by pointer into the caller's figures, which outlive this call; the array
    // itself must not be kept beyond it.
    struct Figure {
        const QString* text;
        const char* column;
        const char* caption;
        bool deduction;
    };
    // The gross before what is worked out from it; the net is the check's
    // Amount too, of the same width.
    const Figure all[] = {
        {&figures.hourlyAmount, "HourlyAmount", "Hourly Amount", false},
        {&figures.overtimeAmount, "OvertimeAmount", "Overtime Hourly Amount", false},
        {&figures.grossWages, "GrossWages", "Gross Wages", false},
        {&figures.fica, "FICA", "FICA Tax Withheld", true},
        {&figures.fedIncomeTax, "FedIncomeTax", "Federal Income Tax Withheld", true},
        {&figures.taxContrib, "TaxContrib", "Taxes & Contributions", true},
        {&figures.netWages, "NetWages", "Net Wages", false},
    };
    // The order of the table decides the message: when an hourly amount and the gross are both too
    // long, the hourly amount is named, as the cause to correct.
    for (const Figure& f : all) {
        // The limit is taken from the schema, so a changed column width changes both the test and
        // the message.
        const int width = database::columnWidth(u"Paychecks", QLatin1String(f.column));
        if (data::storedLength(*f.text) <= width)
            continue;
        const QString caption = QLatin1String(f.caption);
        // A deduction is said by how much is withheld; a net below nothing
        // by how far below it may go.
        if (!f.deduction && boxValue(*f.text).value_or(Money{}) < Money{})
            return caption
                + QStringLiteral(" cannot be less than (%1).").arg(app::largestAmountText(width, app::AmountSign::Negative));
        // Deductions of either sign end here, as do figures of zero or more. A text that boxValue
        // cannot read counted as zero above and gets this message too.
        return app::amountLimitMessage(caption, width, f.deduction ? app::AmountSign::Negative : app::AmountSign::Positive);
    }
    return std::nullopt;
}

// ---- The default-data cache ----------------------------------------------------------

QStringList bankAccountsFromCache(const QStringList& cache, qint32 count)
{
    QStringList accounts;
    // Entry 0 is passed over and count is the last index wanted, not one past it. With 4 entries
    // and a count of 5, last is 3 and entries 1 to 3 are read; an empty cache gives -1 and the
    // loop does not run.
    const qint32 last = std::min<qint32>(count, qint32(cache.size()) - 1);
    for (qint32 i = 1; i <= last; ++i) {
        const app::DefaultRowParts parts = app::splitDefaultRow(cache.at(i));
        if (parts.tag != QLatin1String("ChrtAccnts|") || parts.rest.isEmpty())
            continue;
        // The account number is the text before the first space; a row without a space has no
        // number to test and is left out.
        const int blank = parts.rest.indexOf(u' ');
        if (blank < 0)
            continue;
        // The number is compared as money, so decimals count: 109.99 is taken and 110 is not. The
        // whole text is added, number and name, because that is what names the account elsewhere.
        const auto number = us::ccur(parts.rest.left(blank).trimmed());
        if (number && *number >= Money::fromUnits(100) && *number < Money::fromUnits(110))
            accounts << parts.rest;
    }
    return accounts;
}

QStringList employeesFromCache(const QStringList& cache, qint32 count)
{
    QStringList names;
    // Taken from the entries, so that a position in this list is the same employee in
    // employeeEntriesFromCache.
    for (const auto& entry : employeeEntriesFromCache(cache, count))
        names << entry.second;
    return names;
}

QList<QPair<QString, QString>> employeeEntriesFromCache(const QStringList& cache, qint32 count)
{
    QList<QPair<QString, QString>> entries;
    const qint32 last = std::min<qint32>(count, qint32(cache.size()) - 1);
    for (qint32 i = 1; i <= last; ++i) {
        const app::DefaultRowParts parts = app::splitDefaultRow(cache.at(i));
        if (parts.tag != QLatin1String("Employee|") || parts.rest.isEmpty())
            continue;
        QString name = parts.rest;
        QString number;
        // A rest of "12|Name|City" gives number 12 and name "Name". Without any bar the whole rest
        // is the name and the number stays empty.
        if (const int bar = name.indexOf(u'|'); bar >= 0) {
            number = name.left(bar).trimmed();
            name = name.mid(bar + 1);
            if (const int next = name.indexOf(u'|'); next >= 0)
                name = name.left(next).trimmed();
        }
        entries.append({number, name});
    }
    return entries;
}

// ---- A new paycheck ---------------------------------------------------------------

ColumnValues newPaycheckValues(const QString& strNumber, const QString& bankNumber,
                               const QString& bankAccount, const QString& employeeRow,
                               const QDate& today)
{
    // Cache fields by number and the columns they fill.
    static const QList<QPair<int, QString>> fromRow = {
        {2, QStringLiteral("EmployeeNumber")}, {3, QStringLiteral("Employee")},
        {4, QStringLiteral("Address1")},       {5, QStringLiteral("Address2")},
        {6, QStringLiteral("City")},           {7, QStringLiteral("StateProvince")},
        {8, QStringLiteral("PostalCode")},     {13, QStringLiteral("HourlyRate")},
        {14, QStringLiteral("OvertimeRate")},  {16, QStringLiteral("BasePay")},
    };
    const QStringList fields = barFields(employeeRow);
    ColumnValues values;
    const data::TableDef* table = database::findTable(u"Paychecks");
    // The columns come from the schema, so a column added there is given a blank here without
    // further change. If the table is not found the result is empty.
    for (const QString& column : table ? database::columnNames(*table) : QStringList()) {
        QString value = kBlank;
        if (column == QLatin1String("strNumber"))
            value = strNumber;
        else if (column == QLatin1String("BankNumber"))
            value = bankNumber;
        else if (column == QLatin1String("BankAccount"))
            value = bankAccount;
        else if (column == QLatin1String("DateSort"))
            value = us::dateSort(today);
        else if (column == QLatin1String("DatePaycheck"))
            value = us::displayDate(today);
        else
            for (const auto& [number, name] : fromRow)
                if (name == column && number <= fields.size())
                    value = fields.at(number - 1);
        // Every column is appended, filled or not. A cache row with too few fields leaves the
        // blank set at the top; field numbers count from 1, hence the index one lower.
        values.append({column, value});
    }
    return values;
}

// ---- The paycheck's bank transaction --------------------------------------------------

ColumnValues bankTransValues(const std::function<QString(const QString&)>& column)
{
    // The bank column comes first, its paycheck source second. The bank row's strNumber, BankTrans
    // and Type are absent on purpose: an update from these values leaves them as they were
    // inserted.
    static const QList<QPair<QString, QString>> copied = {
        {QStringLiteral("BankAccount"), QStringLiteral("BankAccount")},
        {QStringLiteral("DateSort"), QStringLiteral("DateSort")},
        {QStringLiteral("DateTrans"), QStringLiteral("DatePaycheck")},
        {QStringLiteral("NumberTrans"), QStringLiteral("NumberTrans")},
        {QStringLiteral("Payee"), QStringLiteral("Employee")},
        {QStringLiteral("Address1"), QStringLiteral("Address1")},
        {QStringLiteral("Address2"), QStringLiteral("Address2")},
        {QStringLiteral("City"), QStringLiteral("City")},
        {QStringLiteral("StateProvince"), QStringLiteral("StateProvince")},
        {QStringLiteral("PostalCode"), QStringLiteral("PostalCode")},
        {QStringLiteral("Notes"), QStringLiteral("Notes")},
        {QStringLiteral("Payment"), QStringLiteral("Amount")},
    };
    ColumnValues values;
    for (const auto& [bankColumn, paycheckColumn] : copied) {
        QString v = column(paycheckColumn).trimmed();
        values.append({bankColumn, v.isEmpty() ? kBlank : v});
    }
    // An amount that cannot be read sorts as zero, so AmountSort gets a value in each case.
    const Money amount = boxValue(column(QStringLiteral("Amount"))).value_or(Money{});
    values.append({QStringLiteral("AmountSort"), banking::amountSortText(amount)});
    return values;
}

// ---- P8X2WDMI.dat ------------------------------------------------------------------

QString paycheckAccountFilePath()
{
    return files::inProgramFolder(QStringLiteral("P8X2WDMI.dat"));
}

QString readPaycheckAccount()
{
    const QString path = paycheckAccountFilePath();
    if (!files::exists(path))
        return kBlank;
    // A file that cannot be read gives an empty list, and value(0) then yields an empty string
    // where at(0) would be out of range.
    const QStringList lines = files::readLines(path).value_or(QStringList());
    // The bank transaction holds no more than this.
    return data::cutToStoredLength(app::unscrambled(lines.value(0)), kBankAccountWidth);
}

bool writePaycheckAccount(const QString& accountText)
{
    const QString path = paycheckAccountFilePath();
    // Done before the write because a file marked read-only would refuse it.
    if (files::exists(path))
        files::setNormalAttributes(path);
    // Must stay the counterpart of the unscrambling in readPaycheckAccount; changing one alone
    // makes existing files unreadable.
    const bool written = files::writeText(path, app::scrambled(accountText));
    if (written)
        files::setNormalAttributes(path);
    return written;
}

} // namespace qm::payroll
