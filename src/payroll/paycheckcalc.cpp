/*
 * Turns the texts of the paycheck boxes into gross wages, deductions and net pay, with no window
 * or stored state involved. The rate, hours and earnings boxes give the gross; the employee's
 * cache row and the two dates then give the marital status and pay period that together select
 * lines of the tax table. Social security, Medicare and withholding are worked out from those
 * lines, turned into text, and read back with the typed deductions to form the total. Order
 * matters, since taxes are taken on the gross before the EIC advance joins it. A result out of
 * range abandons the whole calculation and comes back marked as refused.
 */
#include "payroll/paycheckcalc.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "app/filters.h"
#include "platform/usformat.h"

namespace qm::payroll {

namespace {

// a x b held to four decimals, halves to even (a currency product); nullopt
// beyond the money range.
std::optional<Money> product(Money a, Money b)
{
    // Both raw values carry the scale, so their product carries it twice and is divided by it
    // once. The 128-bit type holds that product before the division.
    const __int128 p = static_cast<__int128>(a.raw()) * b.raw();
    const __int128 scale = Money::Scale;
    __int128 q = p / scale;
    const __int128 r = p % scale;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    // An exact half moves only an odd quotient: 0.0003 x 0.5 gives 1.5 raw units and becomes
    // 0.0002, while 0.0005 x 0.5 gives 2.5 and also becomes 0.0002. Division truncates toward
    // zero, so the step goes away from zero by the sign of the product.
    if (twice > scale || (twice == scale && (q % 2) != 0))
        q += p < 0 ? -1 : 1;
    // This has to come before the narrowing cast, which would otherwise change the value silently.
    if (q > std::numeric_limits<std::int64_t>::max() || q < std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return Money::fromRaw(static_cast<std::int64_t>(q));
}

// The limit is inclusive on both sides: 9,999,999,999.99 and its negative pass, and 0.0001 beyond
// either is out.
bool withinLimit(Money m)
{
    return m <= kPaycheckLimit && m >= -kPaycheckLimit;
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
    // Fills only the inherited part of the result; the members added by TaxScan are set below.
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
    // The span is the difference between the dates, not the count of days covered: the 1st to the
    // 7th is 6, so Weekly. Dates in reverse order give a negative span and fall under Daily.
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
    // The day numbers override the span: the 1st to the 15th of a month spans 14 days, which the
    // chain above calls Monthly.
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

namespace {

// The first employee row whose field `field` (1-based), blanks aside, is `value`.
qint32 employeeRowWith(const QStringList& cache, qint32 count, int field, const QString& value)
{
    const QString wanted = value.trimmed();
    if (wanted.isEmpty())
        return 0;
    // Element 0 is never searched, which leaves 0 free to mean that no row was found. The count is
    // capped so that one larger than the cache cannot index past its end.
    const qint32 last = std::min<qint32>(count, qint32(cache.size()) - 1);
    for (qint32 i = 1; i <= last; ++i) {
        const QString& element = cache.at(i);
        if (!element.startsWith(QStringLiteral("Employee|")))
            continue;
        const QStringList fields = element.split(u'|');
        // Requiring more pieces than the field number means a bar closes the field, the same rule
        // barFields applies.
        if (fields.size() > field && fields.at(field - 1).trimmed() == wanted)
            return i;
    }
    return 0;
}

} // namespace

qint32 findEmployeeRow(const QStringList& cache, qint32 count, const QString& number)
{
    return employeeRowWith(cache, count, 2, number);
}

qint32 findEmployeeRowByName(const QStringList& cache, qint32 count, const QString& name)
{
    return employeeRowWith(cache, count, 3, name);
}

EmployeeTax employeeTax(const QStringList& cache, qint32 count, const QString& number,
                        const QString& name)
{
    EmployeeTax e;
    qint32 index = findEmployeeRow(cache, count, number);
    // The name is tried only when the number is blank. A number that matches no row leaves the
    // employee not found, even if the name would match.
    if (index == 0 && number.trimmed().isEmpty())
        index = findEmployeeRowByName(cache, count, name);
    if (index == 0)
        return e; // no row: no bracket key that a table holds
    e.found = true;
    const QStringList fields = barFields(cache.at(index));
    if (fields.size() >= 11)
        e.status = fields.at(10);
    if (fields.size() >= 12)
        if (const auto n = us::toDouble(fields.at(11))) {
            // A fractional count is rounded, 2.5 to 2, and one outside the 16-bit range leaves the
            // default of 1.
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

QString paycheckLimitMessage()
{
    return QStringLiteral("Amount cannot be larger than 9,999,999,999.99\r\nPlease enter less amount.");
}

QString noTaxTableMessage()
{
    return QStringLiteral("No Tax Table is loaded.\r\nNo FICA or federal income tax was withheld.");
}

std::optional<TaxBracket> withholdingBracket(const QStringList& lines, const QString& status,
                                             const QString& period, Money wage)
{
    const QString key = bracketKey(status, period);
    TaxBracket b;
    std::optional<TaxBracket> top;
    for (const QString& line : lines) {
        if (!setup::lineHasKey(line, key))
            continue;
        readBracketLine(line, b);
        if (setup::bracketHolds(b, wage))
            return b;
        if (!top || b.over > top->over)
            top = b;
    }
    // No bracket held the wage. With a greatest Over of 1,000, a wage of 1,500 takes that bracket;
    // one of 1,000 or less gets none.
    if (top && wage > top->over)
        return top;
    return std::nullopt;
}

PaycheckFigures calculatePaycheck(const PaycheckBoxes& boxes, const QStringList& cache,
                                  qint32 count, const QStringList& taxLines)
{
    PaycheckFigures f;
    // Hands back a fresh result, so no amount already worked out leaks into a refused one.
    const auto refuse = [&f]() {
        PaycheckFigures r;
        r.refused = true;
        r.period = f.period;
        r.employee = f.employee;
        return r;
    };
    Money gross;
    bool overflow = false;
    // A sum that would overflow keeps its old value and raises the flag, which is tested once
    // after a run of additions.
    const auto add = [&overflow](Money& sum, Money value) {
        const auto next = checkedAdd(sum, value);
        if (!next)
            overflow = true;
        else
            sum = *next;
    };

    auto line = [&](const QString& rate, const QString& hours) {
        const auto r = boxValue(rate);
        const auto h = boxValue(hours);
        if (!r || !h)
            return QStringLiteral("0.00");
        const auto amount = product(*r, *h);
        // The empty text never reaches a box, because the flag set here makes the function refuse
        // below.
        if (!amount || !withinLimit(*amount)) {
            overflow = true;
            return QString();
        }
        add(gross, *amount); // unrounded: only the texts are rounded
        return moneyText(*amount);
    };
    f.hourlyAmount = line(boxes.hourlyRate, boxes.hourlyHours);
    f.overtimeAmount = line(boxes.overtimeRate, boxes.overtimeHours);
    for (const QString* earning : {&boxes.basePay, &boxes.commission, &boxes.bonus})
        if (const auto v = boxValue(*earning))
            add(gross, *v);
    if (overflow || !withinLimit(gross))
        return refuse();

    f.employee = employeeTax(cache, count, boxes.employeeNumber, boxes.employee);
    f.period = payPeriod(boxes.dateFrom, boxes.dateTo);
    // Nothing earned: no tax is computed on it, and the figures shown stay.
    f.stopped = gross <= Money{};
    // Start from the withholding texts shown, so a path that computes no tax still has them for
    // the total.
    f.fica = boxes.fica;
    f.fedIncomeTax = boxes.fedIncomeTax;
    if (!f.stopped) {
        f.noTaxTable = !setup::holdsTaxFigures(taxLines);
        f.scan = scanTaxTable(taxLines, f.employee.status, f.period, gross, f.employee.allowances);
        const TaxScan& s = f.scan;

        const auto ss = product(gross, s.ssTax);
        const auto med = product(gross, s.medTax);
        const auto fica = ss && med ? checkedAdd(*ss, *med) : std::nullopt;
        if (!fica || !withinLimit(*fica))
            return refuse();
        // The sign is forced negative because deductions are added to the gross, not subtracted. A
        // gross of 1,000.00 at 0.062 and 0.0145 gives 62.00 + 14.50, shown as -76.50.
        f.fica = moneyText(-absolute(*fica));

        // Withholding on the taxable wage, by the bracket that holds it; a
        // wage above every bracket takes the top one. An employee without a
        // row keeps the withholding shown: it is never dropped silently.
        if (f.employee.found) {
            const auto allowances = checkedMul(s.allowance, std::int64_t(f.employee.allowances));
            const auto taxable = allowances ? checkedSub(gross, *allowances) : std::nullopt;
            if (!taxable)
                return refuse();
            // Stays zero when the allowances use up the wage or no bracket applies, and that zero
            // replaces the withholding shown.
            Money withholding;
            if (*taxable > Money{}) {
                const std::optional<TaxBracket> bracket =
                    s.held ? std::optional<TaxBracket>(s.bracket)
                           : withholdingBracket(taxLines, f.employee.status, f.period, *taxable);
                if (bracket) {
                    // Only the part of the wage above Over is taxed at the rate. With a taxable
                    // wage of 900.00, Over 500.00, base tax 40.00 and rate 0.15, the result is
                    // 40.00 + 60.00 = 100.00.
                    const auto base = checkedSub(*taxable, bracket->over);
                    if (!base)
                        return refuse();
                    const double d = base->toDouble() * double(bracket->rate);
                    // Written as a negated comparison so that a NaN is refused too; anything that
                    // passes fits the 64-bit money value.
                    if (!(std::fabs(d) < 1e14))
                        return refuse();
                    const auto w = checkedAdd(bracket->baseTax,
                                              Money::fromDouble(d, Money::Rounding::HalfToEven));
                    if (!w || !withinLimit(*w))
                        return refuse();
                    withholding = *w;
                }
            }
            f.fedIncomeTax = moneyText(-absolute(withholding));
        }
    }

    // The deductions as the boxes now show them.
    Money total;
    // FICA and federal tax are read back from their texts, so the total adds what is displayed. A
    // box that is no number adds nothing.
    for (const QString* d : std::initializer_list<const QString*>{&f.fica, &f.fedIncomeTax, &boxes.stateIncomeTax, &boxes.localIncomeTax,
                             &boxes.otherDeductions, &boxes.k401plan, &boxes.childCare, &boxes.dental,
                             &boxes.medical, &boxes.medicalReimb, &boxes.otherContrib})
        if (const auto v = boxValue(*d))
            add(total, *v);

    // The advance is paid with the check but taxed by neither FICA nor
    // withholding.
    if (const auto eic = boxValue(boxes.eicAdvance))
        add(gross, *eic);
    // Net from the amounts as shown, so the stored gross, total and net agree
    // to the cent.
    const auto net = checkedAdd(gross.rounded(2), total.rounded(2));
    if (overflow || !net || !withinLimit(gross) || !withinLimit(total) || !withinLimit(*net))
        return refuse();
    f.grossWages = moneyText(gross);
    f.taxContrib = moneyText(total);
    f.netWages = moneyText(*net);
    return f;
}

} // namespace qm::payroll
