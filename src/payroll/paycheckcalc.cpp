#include "payroll/paycheckcalc.h"

#include <charconv>
#include <cstdlib>
#include <limits>

#include "app/filters.h"
#include "platform/textfile.h"
#include "platform/usformat.h"

namespace qm::payroll {

namespace {

const QString kSSTaxKey = QStringLiteral("FICA|SSTax|");
const QString kSSTaxBaseKey = QStringLiteral("FICA|SSTaxBase|");
const QString kMedTaxKey = QStringLiteral("FICA|MedTax|");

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

QString taxTablePath()
{
    return files::inProgramFolder(QStringLiteral("TaxTable.txt"));
}

QStringList readTaxTableLines()
{
    return readTaxTableLines(taxTablePath());
}

QStringList readTaxTableLines(const QString& path)
{
    if (!files::exists(path))
        return {};
    return files::readLines(path).value_or(QStringList());
}

std::optional<float> taxSingle(const QString& text)
{
    if (!us::isNumeric(text))
        return std::nullopt;
    // The numeric test allows more forms than a float reader; bring the text
    // to a plain signed decimal first, so the float is the nearest one.
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(u'(') && t.endsWith(u')')) {
        negative = true;
        t = t.mid(1, t.size() - 2);
    }
    t.remove(u'$').remove(u',').remove(u' ');
    if (t.endsWith(u'-')) {
        negative = !negative;
        t.chop(1);
    } else if (t.endsWith(u'+')) {
        t.chop(1);
    }
    if (t.startsWith(u'-')) {
        negative = !negative;
        t.remove(0, 1);
    } else if (t.startsWith(u'+')) {
        t.remove(0, 1);
    }
    t.remove(u'$');
    for (QChar& c : t)
        if (c == u'D' || c == u'd')
            c = u'E';
    const QByteArray bytes = t.toLatin1();
    float value = 0.0f;
    const auto r = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value,
                                   std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != bytes.constData() + bytes.size())
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<Money> taxValue(const QString& text)
{
    const std::optional<float> f = taxSingle(text);
    if (!f)
        return std::nullopt;
    return Money::fromDouble(double(*f), Money::Rounding::HalfToEven);
}

QString afterLastBar(const QString& line)
{
    const int bar = line.lastIndexOf(u'|');
    return bar < 0 ? line : line.mid(bar + 1);
}

void readBracketLine(const QString& line, TaxBracket& bracket)
{
    int field = 0;
    QString collected;
    for (QChar c : line) {
        if (c != u'|') {
            collected += c;
            continue;
        }
        ++field;
        if (collected.isEmpty())
            collected = QStringLiteral(" ");
        Money* target = field == 4 ? &bracket.over
                        : field == 5 ? &bracket.butNotOver
                        : field == 6 ? &bracket.baseTax
                                     : nullptr;
        if (target)
            if (const auto v = taxValue(collected))
                *target = *v;
        collected.clear();
    }
    if (field > 0)
        if (const auto rate = taxSingle(collected))
            bracket.rate = *rate;
}

QString allowanceKey(const QString& period)
{
    return QStringLiteral("FedWith|") + period + u'|';
}

QString bracketKey(const QString& status, const QString& period)
{
    return QStringLiteral("FedWith|") + status + u'|' + period + u'|';
}

TaxScan scanTaxTable(const QStringList& lines, const QString& status, const QString& period,
                     Money gross, int allowances)
{
    TaxScan s;
    const QString allowKey = allowanceKey(period);
    const QString key = bracketKey(status, period);
    for (const QString& line : lines) {
        if (line.contains(allowKey))
            if (const auto v = taxValue(afterLastBar(line)))
                s.allowance = *v;
        const Money a = s.allowance * allowances;
        if (gross >= a)
            s.searchWage = gross - a;
        if (line.contains(kSSTaxKey))
            if (const auto v = taxValue(afterLastBar(line)))
                s.ssTax = *v;
        if (line.contains(kSSTaxBaseKey))
            if (const auto v = taxValue(afterLastBar(line)))
                s.ssTaxBase = *v;
        if (line.contains(kMedTaxKey))
            if (const auto v = taxValue(afterLastBar(line)))
                s.medTax = *v;
        if (line.contains(key)) {
            readBracketLine(line, s.bracket);
            if (!s.anyBracket) {
                s.anyBracket = true;
                s.firstOver = s.bracket.over;
            }
            if (s.bracket.over < s.searchWage && s.searchWage <= s.bracket.butNotOver) {
                s.held = true;
                break;
            }
        }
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
