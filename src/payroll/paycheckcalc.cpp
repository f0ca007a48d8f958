#include "payroll/paycheckcalc.h"

#include <cstdlib>
#include <limits>

#include "app/filters.h"
#include "platform/usformat.h"

namespace qm::payroll {

namespace {

// a x b held to four decimals, halves to even (a currency product).
Money product(Money a, Money b)
{
    const __int128 p = static_cast<__int128>(a.raw()) * b.raw();
    const __int128 scale = Money::Scale;
    __int128 q = p / scale;
    const __int128 r = p % scale;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    if (twice > scale || (twice == scale && (q % 2) != 0))
        q += p < 0 ? -1 : 1;
    return Money::fromRaw(static_cast<std::int64_t>(q));
}

Money absolute(Money m)
{
    return m < Money{} ? -m : m;
}

} // namespace

// ---- TaxTable.txt -----------------------------------------------------------

QStringList readTaxTableLines()
{
    return setup::readTaxTableLines(taxTablePath());
}

TaxScan scanTaxTable(const QStringList& lines, const QString& status, const QString& period,
                     Money gross, int allowances)
{
    TaxScan s;
    static_cast<setup::PaycheckScan&>(s) = setup::scanForPaycheck(lines, status, period, gross, allowances);
    s.held = s.stopped;
    // The pass reads every bracket line up to where it stops, so the first
    // line of the key is one it read.
    const QString key = bracketKey(status, period);
    for (const QString& line : lines) {
        if (!setup::lineHasKey(line, key))
            continue;
        TaxBracket first;
        readBracketLine(line, first);
        s.anyBracket = true;
        s.firstOver = first.over;
        break;
    }
    return s;
}

// ---- Pay period and employee ------------------------------------------------

QString payPeriod(const QString& dateFrom, const QString& dateTo)
{
    const auto from = us::parseDate(dateFrom);
    const auto to = us::parseDate(dateTo);
    if (!from || !to)
        return QStringLiteral("Daily");
    const qint64 span = from->daysTo(*to);
    QString period;
    if (span < 6)
        period = QStringLiteral("Daily");
    else if (span == 6)
        period = QStringLiteral("Weekly");
    else if (span <= 13)
        period = QStringLiteral("BiWeekly");
    else if (span <= 31)
        period = QStringLiteral("Monthly");
    else
        period = QStringLiteral("Daily");
    const int dayFrom = from->day();
    const int dayTo = to->day();
    if (dayFrom == 1 && dayTo == 15)
        period = QStringLiteral("SemiMonthly");
    if (dayFrom == 16 && dayTo >= 28 && dayTo <= 31)
        period = QStringLiteral("SemiMonthly");
    if (dayFrom == 1 && dayTo >= 28 && dayTo <= 31)
        period = QStringLiteral("Monthly");
    return period;
}

QStringList barFields(const QString& row)
{
    QStringList fields = row.split(u'|');
    fields.removeLast(); // after the last bar, or the whole row without one
    for (QString& f : fields)
        if (f.isEmpty())
            f = QStringLiteral(" ");
    return fields;
}

qint32 findEmployeeRow(const QStringList& cache, qint32 count, const QString& name)
{
    const qint32 last = std::min<qint32>(count, qint32(cache.size()) - 1);
    for (qint32 i = 1; i <= last; ++i) {
        const QString& element = cache.at(i);
        if (element.contains(QStringLiteral("Employee|")) && element.contains(name))
            return i;
    }
    return 0;
}

EmployeeTax employeeTax(const QStringList& cache, qint32 count, const QString& name)
{
    EmployeeTax e;
    const qint32 index = findEmployeeRow(cache, count, name.trimmed());
    if (index == 0)
        return e; // no row: no bracket key that a table holds
    const QStringList fields = barFields(cache.at(index));
    if (fields.size() >= 11)
        e.status = fields.at(10);
    if (fields.size() >= 12)
        if (const auto n = us::toDouble(fields.at(11))) {
            const std::int64_t whole = us::roundHalfEven(*n);
            if (whole >= std::numeric_limits<qint16>::min() && whole <= std::numeric_limits<qint16>::max())
                e.allowances = int(whole);
        }
    return e;
}

// ---- The calculation ------------------------------------------------------------

std::optional<Money> boxValue(const QString& text)
{
    return us::ccur(text);
}

QString moneyText(Money amount)
{
    QString text = amount.toPlainText();
    app::FilterCurrency(text);
    return text;
}

PaycheckFigures calculatePaycheck(const PaycheckBoxes& boxes, const QStringList& cache,
                                  qint32 count, const QStringList& taxLines)
{
    PaycheckFigures f;
    Money gross;

    auto line = [&gross](const QString& rate, const QString& hours) {
        const auto r = boxValue(rate);
        const auto h = boxValue(hours);
        if (!r || !h)
            return QStringLiteral("0.00");
        const Money amount = product(*r, *h);
        gross += amount; // unrounded: only the texts are rounded
        return moneyText(amount);
    };
    f.hourlyAmount = line(boxes.hourlyRate, boxes.hourlyHours);
    f.overtimeAmount = line(boxes.overtimeRate, boxes.overtimeHours);
    for (const QString* earning : {&boxes.basePay, &boxes.commission, &boxes.bonus})
        if (const auto v = boxValue(*earning))
            gross += *v;

    f.employee = employeeTax(cache, count, boxes.employee);
    f.period = payPeriod(boxes.dateFrom, boxes.dateTo);
    f.scan = scanTaxTable(taxLines, f.employee.status, f.period, gross, f.employee.allowances);
    const TaxScan& s = f.scan;

    const Money fica = product(gross, s.ssTax) + product(gross, s.medTax);
    f.fica = moneyText(-absolute(fica));

    // Withholding only on a taxable wage that a bracket reaches; a wage above
    // every bracket takes the last one.
    const Money allowances = s.allowance * f.employee.allowances;
    const Money taxable = gross - allowances;
    Money withholding;
    if (taxable > Money{} && (s.held || (s.anyBracket && taxable > s.firstOver))) {
        const double base = (gross - allowances - s.bracket.over).toDouble();
        const Money d = Money::fromDouble(base * double(s.bracket.rate), Money::Rounding::HalfToEven);
        withholding = s.bracket.baseTax + d;
    }
    f.fedIncomeTax = moneyText(-absolute(withholding));

    // The deductions as the boxes now show them.
    Money total;
    for (const QString* d : std::initializer_list<const QString*>{&f.fica, &f.fedIncomeTax, &boxes.stateIncomeTax, &boxes.localIncomeTax,
                             &boxes.otherDeductions, &boxes.k401plan, &boxes.childCare, &boxes.dental,
                             &boxes.medical, &boxes.medicalReimb, &boxes.otherContrib})
        if (const auto v = boxValue(*d))
            total += *v;

    // The advance is paid with the check but taxed by neither FICA nor
    // withholding.
    if (const auto eic = boxValue(boxes.eicAdvance))
        gross += *eic;
    f.grossWages = moneyText(gross);
    f.taxContrib = moneyText(total);
    // Net from the amounts as shown, so the stored gross, total and net agree
    // to the cent.
    f.netWages = moneyText(gross.rounded(2) + total.rounded(2));
    return f;
}

} // namespace qm::payroll
