/*
 * Builds the paystub as one RTF string, written from the top of the page down. paystubRtf takes
 * the sums that toDateSums makes and looks up both these and the paycheck's own texts by column
 * name. Its table is driven by rowDefs: rowShown decides whether a row prints, rowText picks its
 * texts by kind, and paystubRowLine pads them into place. Columns line up by counted blanks, so
 * the rows depend on the fixed-pitch font switched on before them.
 */
#include "payroll/paystub.h"

#include "payroll/paycheckcalc.h"
#include "platform/rtftext.h"
#include "platform/usformat.h"

namespace qm::payroll {

namespace {

enum class RowKind { Hours, OvertimeHours, Amount };

// The column name is the key into both the paycheck and the sums. The kind defaults to Amount, so
// a plain money row gives just its label and column.
struct RowDef {
    QString label{};
    QString column{};
    RowKind kind = RowKind::Amount;
    QString rateColumn{}; // its value stands in the label
};

// The order is part of the contract: paystubRtf picks rows by position, 1-10 for earnings, 11-15
// for taxes, 16-21 for contributions and the 22nd for net wages. A row added or moved here needs
// those ranges changed too.
const QList<RowDef>& rowDefs()
{
    static const QList<RowDef> rows = {
        {QStringLiteral("Hours"), QStringLiteral("HourlyHours"), RowKind::Hours, {}},
        {QStringLiteral("Hourly Pay @ "), QStringLiteral("HourlyAmount"), RowKind::Amount, QStringLiteral("HourlyRate")},
        {QStringLiteral("Overtime Hours"), QStringLiteral("OvertimeHours"), RowKind::OvertimeHours, {}},
        {QStringLiteral("Overtime Pay @ "), QStringLiteral("OvertimeAmount"), RowKind::Amount, QStringLiteral("OvertimeRate")},
        {QStringLiteral("Base Pay"), QStringLiteral("BasePay")},
        {QStringLiteral("Commission"), QStringLiteral("Commission")},
        {QStringLiteral("Bonus"), QStringLiteral("Bonus")},
        {QStringLiteral("Earned Income Credit Advance"), QStringLiteral("EICAdvance")},
        {QStringLiteral("Gross Wages"), QStringLiteral("GrossWages")},
        {QStringLiteral("Advance Earned Income Credit"), QStringLiteral("EICAdvance")},
        {QStringLiteral("FICA"), QStringLiteral("FICA")},
        {QStringLiteral("Federal Income Tax"), QStringLiteral("FedIncomeTax")},
        {QStringLiteral("State - Withholding"), QStringLiteral("StateIncomeTax")},
        {QStringLiteral("Local - Withholding"), QStringLiteral("LocalIncomeTax")},
        {QStringLiteral("Other Decuctions"), QStringLiteral("OtherDeductions")},
        {QStringLiteral("K401 Plan"), QStringLiteral("K401plan")},
        {QStringLiteral("Child Care"), QStringLiteral("ChildCare")},
        {QStringLiteral("Dental Insurance"), QStringLiteral("Dental")},
        {QStringLiteral("Medical Insurance"), QStringLiteral("Medical")},
        {QStringLiteral("Medical Reimbursment"), QStringLiteral("MedicalReimb")},
        {QStringLiteral("Other Contributions"), QStringLiteral("OtherContrib")},
        {QStringLiteral("Net Wages"), QStringLiteral("NetWages")},
    };
    return rows;
}

// A negative count gives no blanks: a 38-character label with a 9-character current text at width
// 38 asks for -9, and the line simply runs longer.
QString blanks(int n)
{
    return QString(std::max(n, 0), u' ');
}

// Either figure is enough: a bonus of 0 on this paycheck still prints when earlier ones add up to
// 500. Current text that does not read as a number counts as zero.
bool rowShown(const RowDef& row, const PaycheckValues& paycheck, const ToDateSums& sums)
{
    const auto current = boxValue(paycheck.value(row.column));
    return (current && !current->isZero()) || !sums.value(row.column).isZero();
}

// The current text goes out as stored, while the to-date figure is formatted here from the sum. A
// rate of 12.50 makes the label "Hourly Pay @ 12.50/hr", which then counts towards the label's
// width.
QString rowText(const RowDef& row, const PaycheckValues& paycheck, const ToDateSums& sums)
{
    const QString stored = paycheck.value(row.column);
    const Money sum = sums.value(row.column);
    QString label = row.label;
    QString current = stored;
    QString toDate;
    int width = 38;
    switch (row.kind) {
    case RowKind::Hours:
        current += QStringLiteral(" hrs");
        toDate = sum.toPlainText() + QStringLiteral(" hrs");
        width = 28;
        break;
    case RowKind::OvertimeHours:
        current += QStringLiteral(" hrs");
        toDate = sum.toPlainText() + QStringLiteral("  hrs");
        width = 28;
        break;
    case RowKind::Amount:
        if (!row.rateColumn.isEmpty())
            label += paycheck.value(row.rateColumn) + QStringLiteral("/hr");
        toDate = moneyText(sum);
        break;
    }
    // The paragraph mark leads the row, so whatever was written before need not end its own line.
    return QStringLiteral("\\par ") + paystubRowLine(label, current, toDate, width);
}

} // namespace

// Each column named in rowDefs has to be listed here too, or its row would have no real sum to
// show. The two rate columns are left out, as they only feed labels.
const QStringList& toDateColumns()
{
    static const QStringList columns = {
        QStringLiteral("HourlyHours"),    QStringLiteral("HourlyAmount"),   QStringLiteral("OvertimeHours"),
        QStringLiteral("OvertimeAmount"), QStringLiteral("BasePay"),        QStringLiteral("Commission"),
        QStringLiteral("Bonus"),          QStringLiteral("GrossWages"),     QStringLiteral("EICAdvance"),
        QStringLiteral("FICA"),           QStringLiteral("FedIncomeTax"),   QStringLiteral("StateIncomeTax"),
        QStringLiteral("LocalIncomeTax"), QStringLiteral("OtherDeductions"), QStringLiteral("TaxContrib"),
        QStringLiteral("K401plan"),       QStringLiteral("ChildCare"),      QStringLiteral("Dental"),
        QStringLiteral("Medical"),        QStringLiteral("MedicalReimb"),   QStringLiteral("OtherContrib"),
        QStringLiteral("NetWages"),
    };
    return columns;
}

ToDateSums toDateSums(const QList<PaycheckValues>& rows)
{
    ToDateSums sums;
    // Seeding first gives each column an entry even when there are no paychecks.
    for (const QString& column : toDateColumns())
        sums.insert(column, Money{});
    // Values that do not read as numbers are skipped. No date is looked at, so the rows passed in
    // set the span of the sums.
    for (const PaycheckValues& row : rows)
        for (const QString& column : toDateColumns())
            if (const auto v = boxValue(row.value(column)))
                sums[column] += *v;
    return sums;
}

QString paystubRowLine(const QString& label, const QString& current, const QString& toDate, int width)
{
    // Texts are cut and measured before escaping, so a cut cannot split an escape and the padding
    // counts characters as they appear on the page.
    const QString shownLabel = label.left(38);
    QString line = rtfEscape(shownLabel);
    // With "FICA" and "76.50" at width 38 this gives 4 + 1 + 29 + 1 + 5, so the current text ends
    // at character 40; at width 28 it ends at 30. The to-date part adds 29 more.
    line += u' ';
    // The count takes the whole current text, the column only its first 9.
    line += blanks(width - int(shownLabel.size()) - int(current.size()));
    line += u' ';
    line += rtfEscape(current.left(9));
    line += blanks(28 - int(toDate.size()));
    line += u' ';
    line += rtfEscape(toDate.left(28));
    return line;
}

QString paystubRtf(const PaycheckValues& paycheck, const PaystubCompany& company, const ToDateSums& sums)
{
    // A column the paycheck lacks comes out as empty text.
    auto v = [&paycheck](const char* column) { return rtfEscape(paycheck.value(QLatin1String(column))); };
    const QString par = QStringLiteral("\\par ");
    QString out;
    // The group opened here is closed by the last brace of the function. Later text refers to
    // these fonts by number: f3 is the fixed-pitch one for the table, f4 the one for headings and
    // addresses.
    out += QStringLiteral("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
                          "{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fswiss MS Sans Serif;}"
                          "{\\f3\\fswiss Courier New;}{\\f4\\fswiss Arial;}}");
    out += QStringLiteral("{\\colortbl\\red0\\green0\\blue0;}");
    out += QStringLiteral("\\deflang1033\\pard\\plain\\f4\\fs20\\b ")
           + rtfEscape((company.name1 + company.name2).toUpper()) + QStringLiteral("   \\plain\\f4\\fs20");
    out += QStringLiteral("\\par  ") + rtfEscape(company.address1) + QStringLiteral("   ")
           + rtfEscape(company.address2);
    out += QStringLiteral("\\par  ") + rtfEscape(company.city) + QStringLiteral(", ") + rtfEscape(company.state)
           + QStringLiteral("   ") + rtfEscape(company.postal);
    out += par.repeated(5);
    out += par + v("Employee");
    out += par + v("Address1") + QStringLiteral("   ") + v("Address2");
    out += par + v("City") + QStringLiteral(", ") + v("StateProvince");
    out += par + v("PostalCode");
    out += par.repeated(5);
    out += QStringLiteral("\\par \\plain\\f4\\fs20\\b Employee Paystub");
    out += QStringLiteral("\\par \\plain\\f3\\fs20");
    out += QStringLiteral("\\par Check Number  ") + v("NumberTrans");
    out += QStringLiteral("\\par Pay Period    ") + v("DateFrom") + QStringLiteral(" - ") + v("DateTo");
    out += QStringLiteral("\\par Pay Date      ") + v("DatePaycheck");
    out += par;
    out += QStringLiteral("\\par \\plain\\f4\\fs20\\b Employee");
    out += QStringLiteral("\\par \\plain\\f4\\fs20");
    out += par + v("Employee");
    // Trimmed because a blank column is stored as " ", which would otherwise leave an empty line
    // in the block.
    if (!paycheck.value(QStringLiteral("Address1")).trimmed().isEmpty())
        out += par + v("Address1");
    if (!paycheck.value(QStringLiteral("Address2")).trimmed().isEmpty())
        out += par + v("Address2");
    out += par + v("City") + QStringLiteral(", ") + v("StateProvince") + QStringLiteral("  ") + v("PostalCode");
    out += par;
    out += QStringLiteral("\\par \\plain\\f4\\fs20\\b Earnings and Hours\\plain\\f3\\fs20") + blanks(19)
           + QStringLiteral("Current") + blanks(25) + QStringLiteral("YTD");
    out += par;

    const QList<RowDef>& rows = rowDefs();
    // Positions are counted from 1 and both ends are included, hence the i - 1.
    auto addRows = [&](int first, int last) {
        for (int i = first; i <= last; ++i)
            if (rowShown(rows.at(i - 1), paycheck, sums))
                out += rowText(rows.at(i - 1), paycheck, sums);
    };
    addRows(1, 10);
    out += par;
    out += QStringLiteral("\\par \\plain\\f4\\fs20\\b Taxes and Withholdings");
    out += QStringLiteral("\\par \\plain\\f3\\fs20 ");
    addRows(11, 15);
    // Uses the same test as addRows, so the contributions heading appears exactly when at least
    // one row will follow it.
    bool contributions = false;
    for (int i = 16; i <= 21; ++i)
        contributions = contributions || rowShown(rows.at(i - 1), paycheck, sums);
    if (contributions) {
        out += par;
        out += QStringLiteral("\\par \\plain\\f4\\fs20\\b Employee Contributions");
        out += QStringLiteral("\\par \\plain\\f3\\fs20 ");
    }
    addRows(16, 21);
    out += QStringLiteral("\\par \\plain\\f3\\fs20\\b");
    // Net wages skips the rowShown test and prints even at zero.
    out += rowText(rows.at(21), paycheck, sums);
    out += par;
    out += QStringLiteral("\\par }");
    return out;
}

QString paystubCaption(const QString& datePaycheck, const QString& employee)
{
    QString caption = QStringLiteral("Paycheck");
    // A date that does not parse is left out, leaving "Paycheck", one blank and the employee.
    if (const auto d = us::parseDate(datePaycheck))
        caption += QStringLiteral(" %1-%2-%3").arg(d->month()).arg(d->day()).arg(d->year());
    return caption + u' ' + employee;
}

} // namespace qm::payroll
