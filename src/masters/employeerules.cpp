/*
 * Holds the rules the employee window works by: its check boxes, the choices in its payroll
 * combos, the checks made when a box is left, and the queries for user names and passwords. The
 * leave checks share one pattern: a blank passes, other text is cleaned first, and the result
 * carries the cleaned text and whether it is refused. For a password, passwordToStore makes the
 * hash and savePasswordHash writes it, comparing with the value read before if one is given.
 */
#include "masters/employeerules.h"

#include "app/credentials.h"
#include "app/currencyentry.h"
#include "app/filters.h"
#include "platform/data.h"
#include "platform/money.h"
#include "platform/usformat.h"

namespace qm::masters {

// The list is built on the first call and then shared, so the returned reference stays valid until
// the program ends.
const QList<EmployeeFlag>& employeeFlags()
{
    static const QList<EmployeeFlag> flags = [] {
        QList<EmployeeFlag> out;
        // right("Active", ...) gives the control "CheckActive" on column "Active", stored as
        // "Yes".
        auto right = [&out](const char* column, const char* caption) {
            const QString c = QLatin1String(column);
            out.append({QStringLiteral("Check") + c, c, QStringLiteral("Yes"), FlagPage::File, QLatin1String(caption)});
        };
        // Pay items are stored as "Y", not "Yes", so the marker has to travel with each flag.
        auto payItem = [&out](const char* column, const char* caption) {
            const QString c = QLatin1String(column);
            out.append({QStringLiteral("Check") + c, c, QStringLiteral("Y"), FlagPage::Payroll, QLatin1String(caption)});
        };
        right("Active", "&Active Employee");
        right("Administration", "&Administration Access");
        right("Accounting", "&Accounting Access");
        payItem("BasePayChk", " Base Pay");
        payItem("CommissionChk", " Commission");
        payItem("BonusChk", " Bonus");
        payItem("EICAdvanceChk", " Advanced EIC ");
        payItem("FICAChk", " FICA Tax Withheld");
        payItem("FedIncomeTaxChk", " Federal Income Tax Withheld");
        payItem("StateIncomeTaxChk", " State Income Tax Withheld");
        payItem("LocalIncomeTaxChk", " Local Income Tax Withheld");
        payItem("OtherDeductionsChk", " Other Deductions Withheld");
        payItem("K401planChk", " 401(k) Plan");
        payItem("ChildCareChk", " Child Care Reimbursement");
        payItem("DentalChk", " Dental Insurance");
        payItem("MedicalChk", " Medical Insurance");
        payItem("MedicalReimbChk", " Medical Reimbursement");
        payItem("OtherContribChk", " Other Employee Contribution");
        return out;
    }();
    return flags;
}

// An exact comparison: "Y" or "yes" in a column whose marker is "Yes" reads as unchecked.
bool flagChecked(const QString& stored, const QString& marker)
{
    return stored == marker;
}

// The reverse of flagChecked. An unchecked box is stored as the blank value, not as an empty
// string.
QString flagText(bool checked, const QString& marker)
{
    return checked ? marker : forms::kBlank;
}

QStringList employeeTypes()
{
    return {QStringLiteral("Employee"), QStringLiteral("Independent Contractor")};
}

QStringList marriageStatuses()
{
    return {QStringLiteral("Single"), QStringLiteral("Married")};
}

QStringList allowanceEntries()
{
    // An employee may claim none; a blank stored by older versions still
    // counts as one when a paycheck is computed.
    QStringList out;
    // Gives the ten one-character entries "0" to "9"; allowancesLeave accepts nothing else but a
    // blank.
    for (char c = '0'; c <= '9'; ++c)
        out << QString(QLatin1Char(c));
    return out;
}

// payPeriodLeave compares with these spellings case by case, so "Biweekly" is refused where
// "BiWeekly" passes.
QStringList payPeriods()
{
    return {QStringLiteral("Weekly"), QStringLiteral("BiWeekly"), QStringLiteral("SemiMonthly"),
            QStringLiteral("Monthly"), QStringLiteral("Daily")};
}

namespace {

// app::FilterText changes its argument in place, so it is given a copy.
QString filterText(const QString& text)
{
    QString t = text;
    app::FilterText(t);
    return t;
}

} // namespace

// Blank is tested twice, because text such as stray spaces may become blank only through cleaning.
forms::LeaveResult employeeDateLeave(const QString& text)
{
    if (text == forms::kBlank)
        return {text, false};
    QString t = filterText(text);
    if (t == forms::kBlank)
        return {t, false};
    // Tested before FilterDate, so a refused entry goes back cleaned but otherwise as typed, with
    // the reason.
    if (!us::isBoxDate(t))
        return {t, true, us::dateRefusal(t)};
    app::FilterDate(t);
    return {t, false};
}

forms::LeaveResult allowancesLeave(const QString& text)
{
    if (text == forms::kBlank)
        return {text, false};
    // Cleaned first, so that an emptied box is the blank value and " 3 " is 3.
    const QString t = filterText(text);
    // "3" passes, while "12" is refused because the entries are single digits.
    return {t, t != forms::kBlank && !allowanceEntries().contains(t)};
}

forms::LeaveResult payPeriodLeave(const QString& text)
{
    if (text == forms::kBlank)
        return {text, false};
    const QString t = filterText(text);
    return {t, t != forms::kBlank && !payPeriods().contains(t, Qt::CaseSensitive)};
}

forms::LeaveResult payAmountLeave(const QString& text, int width)
{
    // An amount its column cannot hold would be stored cut; refuse it here.
    const app::CurrencyEntry e = app::checkCurrencyEntry(text, {.maxLength = width});
    return {e.text, e.refused};
}

// Chooses the message for a refused amount. The width must be the one given to payAmountLeave, or
// the message could name the wrong reason.
QString payAmountMessage(const QString& column, const QString& text, int width)
{
    if (!app::tooLargeForBox(text, {.maxLength = width}))
        return forms::kCurrencyMessage;
    // Any column but the two rates, BasePay for one, is called "Amount".
    const QString what = column == QLatin1String("HourlyRate")     ? QStringLiteral("Hourly Rate")
                         : column == QLatin1String("OvertimeRate") ? QStringLiteral("Overtime Hourly Rate")
                                                                   : QStringLiteral("Amount");
    return app::amountLimitMessage(what, width);
}

// Both separators are added even when the middle name is empty, so two then stand side by side.
QString payrollEmployeeName(const QString& first, const QString& middle, const QString& last)
{
    return first + forms::kBlank + middle + forms::kBlank + last;
}

bool userNameInUse(data::Connection& connection, const QString& userName, qint64 ownRowid)
{
    // A blank name never counts as taken, so several employees may go without one.
    if (userName.trimmed().isEmpty())
        return false;
    // Every other row by its identity, never by a number a card shows: a new
    // card's number may be another's stored card by now. The database folds
    // only ASCII letters; every name is compared here.
    const data::QueryResult r = connection.query(
        QStringLiteral("SELECT UserName FROM Employees WHERE rowid <> ?"), {ownRowid});
    for (int row = 0; row < r.rows.size(); ++row)
        if (app::sameUserName(r.text(row, QStringLiteral("UserName")), userName))
            return true;
    return false;
}

// A missing row gives a null string, which also tests as empty.
QString storedUserName(data::Connection& connection, qint64 rowid)
{
    const data::QueryResult r =
        connection.query(QStringLiteral("SELECT UserName FROM Employees WHERE rowid = ?"), {rowid});
    return r.rows.isEmpty() ? QString() : r.text(0, QStringLiteral("UserName"));
}

// No value means there is no such row. A row whose password is NULL still returns a value, and
// savePasswordHash depends on that difference.
std::optional<QVariant> storedPasswordHash(data::Connection& connection, const QString& number)
{
    const data::QueryResult r =
        connection.query(QStringLiteral("SELECT Password FROM Employees WHERE strNumber = ?"), {number});
    if (r.rows.isEmpty())
        return std::nullopt;
    return r.rows.first().value(0);
}

// Updates the row only if the password is still the one read; a changed password or a deleted row
// matches nothing and raises the conflict. The comparison uses IS because = never matches NULL, so
// a first password would otherwise be reported as a conflict.
void savePasswordHash(data::Connection& connection, const QString& number, const QString& hash,
                      const std::optional<QVariant>& read)
{
    // Nothing was read, so there is nothing to compare and the write is unconditional.
    if (!read) {
        connection.execute(QStringLiteral("UPDATE Employees SET Password = ? WHERE strNumber = ?"), {hash, number});
        return;
    }
    // Compared in the write itself, under its lock.
    if (connection.execute(QStringLiteral("UPDATE Employees SET Password = ? WHERE strNumber = ? AND Password IS ?"),
                           {hash, number, *read})
        == 0)
        throw data::DataError(data::ErrorKind::Conflict,
                              QStringLiteral("1 record(s) were changed or deleted at another workstation after "
                                             "they were read."));
}

// The hash is made from the cleaned text, not the raw typing. No value is returned both for a
// blank entry and for a failed hash, so the caller cannot tell these apart.
std::optional<QString> passwordToStore(const QString& typed)
{
    const QString t = filterText(typed);
    if (t == forms::kBlank)
        return std::nullopt;
    const QString hash = app::hashPassword(t);
    // An empty hash is held back here, so it is not returned as a password to store.
    if (hash.isEmpty())
        return std::nullopt;
    return hash;
}

} // namespace qm::masters
