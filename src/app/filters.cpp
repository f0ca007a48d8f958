/*
 * Turns one typed field into its stored form, in place. Each cleaner swaps apostrophes, drops bars
 * and trims, then tries to read the remainder as a name, amount, date, time, phone number or state
 * and writes the standard layout on success. Failure differs by kind: amounts, display dates and
 * states keep the cleaned text, the sortable date becomes one blank and the time becomes empty.
 * Results are meant to pass through the same cleaner again unchanged, so some functions recognise
 * their own output first.
 */
#include "app/filters.h"
#include "platform/storedtext.h"

#include "platform/usformat.h"

#include <QRegularExpression>

namespace qm::app {

namespace {

// Stands for an empty field. Cleaning trims it to nothing and the caller puts it back, so it
// survives repeated passes.
const QString kOneBlank = QStringLiteral(" ");

QString trimRightBlanks(const QString& s)
{
    qsizetype e = s.size();
    while (e > 0 && s.at(e - 1) == u' ')
        --e;
    return s.left(e);
}

// ASCII only, unlike QChar::isDigit, which also accepts digits of other scripts.
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isAsciiLower(QChar c) { return c >= u'a' && c <= u'z'; }

// One pass of the name rule. The result never starts or ends with a blank:
// a stored value keeps the cleaning rule, and a second pass would trim it.
QString nameOnce(QString text)
{
    text.replace(u'\'', u'`');
    text.remove(u'|');
    text = data::trimBlanks(text.toLower());

    // The padding makes each separator a word of its own, so the loop below needs no special case
    // for it. "&" travels as the word "and" and is turned back afterwards.
    text.replace(u'&', QStringLiteral(" and "));
    text.replace(u',', QStringLiteral(" , "));
    text.replace(u'/', QStringLiteral(" / "));
    text.replace(u'-', QStringLiteral(" - "));
    if (text.isEmpty())
        return kOneBlank;

    QString out;
    out.reserve(text.size() + 8);
    bool afterSeparator = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool word = isAsciiLower(c) || isAsciiDigit(c) || c == u',' || c == u'-'
                          || c == u'/' || c == u'`';
        // Any other character, such as a blank or period, is dropped. A run of them leaves a
        // single blank, written only when the next kept character arrives, so none trails.
        if (!word) {
            afterSeparator = true;
            continue;
        }
        // When the text starts with a dropped character, the first word takes the branch below and
        // gains a leading blank, which the final trim removes.
        if (i == 0) {
            out += c.toUpper();
        } else if (afterSeparator) {
            out += u' ';
            out += c.toUpper();
        } else {
            out += c;
        }
        afterSeparator = false;
    }

    // Whole words are replaced while blanks still surround them; closing up the separators first
    // would hide some. "x/dba y" becomes "X / Dba Y", then "X / dba Y", then "X/dba Y".
    out.replace(QStringLiteral(" And "), QStringLiteral(" & "));
    out.replace(QStringLiteral(" Dba "), QStringLiteral(" dba "));
    // Only the blank before a comma goes, so "acme,inc" ends as "Acme, Inc", while slashes and
    // hyphens lose both blanks.
    out.replace(QStringLiteral(" ,"), QStringLiteral(","));
    out.replace(QStringLiteral("/ "), QStringLiteral("/"));
    out.replace(QStringLiteral(" /"), QStringLiteral("/"));
    out.replace(QStringLiteral("- "), QStringLiteral("-"));
    out.replace(QStringLiteral(" -"), QStringLiteral("-"));

    // Trimming follows the cut because the 72nd character may be a blank.
    out = data::trimBlanks(out.left(72));
    return out.isEmpty() ? kOneBlank : out;
}

// Takes A to Z only, since the letter indexes the table directly: "F" is index 5 and gives 3.
char keypadDigit(char16_t upper)
{
    static const char map[] = "22233344455566677778889999"; // A..Z
    return map[upper - u'A'];
}

struct State {
    const char* name;
    const char* code;
};

// The 50 states and the District of Columbia (USPS codes).
const State kStates[] = {
    {"ALABAMA", "AL"}, {"ALASKA", "AK"}, {"ARIZONA", "AZ"}, {"ARKANSAS", "AR"},
    {"CALIFORNIA", "CA"}, {"COLORADO", "CO"}, {"CONNECTICUT", "CT"}, {"DELAWARE", "DE"},
    {"DISTRICT OF COLUMBIA", "DC"}, {"FLORIDA", "FL"}, {"GEORGIA", "GA"}, {"HAWAII", "HI"},
    {"IDAHO", "ID"}, {"ILLINOIS", "IL"}, {"INDIANA", "IN"}, {"IOWA", "IA"},
    {"KANSAS", "KS"}, {"KENTUCKY", "KY"}, {"LOUISIANA", "LA"}, {"MAINE", "ME"},
    {"MARYLAND", "MD"}, {"MASSACHUSETTS", "MA"}, {"MICHIGAN", "MI"}, {"MINNESOTA", "MN"},
    {"MISSISSIPPI", "MS"}, {"MISSOURI", "MO"}, {"MONTANA", "MT"}, {"NEBRASKA", "NE"},
    {"NEVADA", "NV"}, {"NEW HAMPSHIRE", "NH"}, {"NEW JERSEY", "NJ"}, {"NEW MEXICO", "NM"},
    {"NEW YORK", "NY"}, {"NORTH CAROLINA", "NC"}, {"NORTH DAKOTA", "ND"}, {"OHIO", "OH"},
    {"OKLAHOMA", "OK"}, {"OREGON", "OR"}, {"PENNSYLVANIA", "PA"}, {"RHODE ISLAND", "RI"},
    {"SOUTH CAROLINA", "SC"}, {"SOUTH DAKOTA", "SD"}, {"TENNESSEE", "TN"}, {"TEXAS", "TX"},
    {"UTAH", "UT"}, {"VERMONT", "VT"}, {"VIRGINIA", "VA"}, {"WASHINGTON", "WA"},
    {"WEST VIRGINIA", "WV"}, {"WISCONSIN", "WI"}, {"WYOMING", "WY"},
};

// Compares with case, so the caller passes upper case.
bool isStateCode(const QString& upper)
{
    if (upper.size() != 2)
        return false;
    for (const State& s : kStates)
        if (upper == QLatin1String(s.code))
            return true;
    return false;
}

} // namespace

QString cleanText(const QString& text)
{
    QString t = text;
    t.replace(u'\'', u'`');
    // Cached rows use the bar to separate fields, so one inside a value would shift the fields
    // after it. Removal precedes the trim because it can expose a blank, as in "| Acme".
    t.remove(u'|');
    return data::trimBlanks(t);
}

void FilterText(QString& text)
{
    text = cleanText(text);
    if (text.isEmpty())
        text = kOneBlank;
}

void FilterCurrency(QString& text)
{
    text = cleanText(text);
    if (text.isEmpty()) {
        text = kOneBlank;
        return;
    }
    if (!us::isNumeric(text))
        return;
    const auto value = us::ccur(text);
    if (!value)
        return; // numeric but beyond the money range: kept as cleaned
    // Only the characters listed below survive, so a currency sign is dropped while grouping
    // commas and the parentheses of a negative amount stay.
    const QString formatted = value->rounded(2).toCurrencyText();
    QString kept;
    kept.reserve(formatted.size());
    for (QChar c : formatted)
        if (isAsciiDigit(c) || c == u'(' || c == u')' || c == u'+' || c == u',' || c == u'-'
            || c == u'.')
            kept += c;
    text = kept;
}

void FilterDate(QString& text)
{
    text = cleanText(text);
    if (text.isEmpty()) {
        text = kOneBlank;
        return;
    }
    // A year outside the century window stays as typed: as MM/DD/YY it
    // would read back in another century.
    if (const auto d = us::parseBoxDate(text))
        text = us::displayDate(*d);
}

void FilterDateSort(QString& text)
{
    text = cleanText(text);
    // Already in the sortable form: keep it, so a second pass changes nothing.
    static const QRegularExpression sortable(QStringLiteral("^[0-9]{8}$"));
    if (sortable.match(text).hasMatch()) {
        // Eight digits alone do not make a date: "20060419" is kept, but "20061345" has no month
        // 13 and goes on to the general parser.
        const QDate d(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt());
        if (d.isValid())
            return;
    }
    const auto d = text.isEmpty() ? std::nullopt : us::parseDate(text);
    // Period filters compare these texts: anything but a date is the blank.
    text = d ? us::dateSort(*d) : kOneBlank;
}

void FilterDateLong(QString& text)
{
    text = cleanText(text);
    if (text.isEmpty())
        return;
    if (const auto d = us::parseDate(text))
        text = us::longDate(*d);
}

void FilterDateText(QString& text)
{
    text = cleanText(text);
    if (text.isEmpty())
        return;
    if (const auto d = us::parseDate(text))
        text = us::dateText(*d);
}

void FilterTime(QString& text)
{
    text = cleanText(text);
    const auto t = text.isEmpty() ? std::nullopt : us::parseTime(text);
    text = t ? us::hourMinute(*t) : QString();
}

void FilterName(QString& text)
{
    // A cut at 72 can leave a word end ("X &", "X dba") that another pass
    // would reshape; settle it now so the stored text survives re-cleaning.
    QString current = nameOnce(text);
    // Stops at the first pass that changes nothing; the limit bounds the work.
    for (int pass = 0; pass < 8; ++pass) {
        QString next = nameOnce(current);
        if (next == current)
            break;
        current = std::move(next);
    }
    text = current;
}

void FilterPhone(QString& text)
{
    text = cleanText(text);
    if (text.isEmpty()) {
        text = kOneBlank;
        return;
    }
    // Our own output with an extension: its "ext." letters must not become
    // keypad digits on the next pass.
    static const QRegularExpression withExtension(
        QStringLiteral("^\\([0-9]{3}\\) [0-9]{3}-[0-9]{4} ext\\. [0-9]{1,4}$"));
    if (withExtension.match(text).hasMatch())
        return;

    // Upper case lets one range test cover all letters, so "555-pets" yields 5557387 and is laid
    // out as "555-7387".
    const QString upper = text.toUpper();
    QString digits;
    digits.reserve(18);
    for (QChar c : upper) {
        if (digits.size() == 18)
            break;
        if (isAsciiDigit(c))
            digits += c;
        else if (c >= u'A' && c <= u'Z')
            digits += QLatin1Char(keypadDigit(c.unicode()));
    }

    const qsizetype n = digits.size();
    QString out;
    if (n >= 1 && n <= 3)
        out = digits;
    else if (n >= 4 && n <= 7)
        out = digits.left(3) + u'-' + digits.mid(3);
    else if (n >= 8 && n <= 10)
        out = u'(' + digits.left(3) + QStringLiteral(") ") + digits.mid(3, 3) + u'-' + digits.mid(6);
    else if (n >= 11)
        out = u'(' + digits.left(3) + QStringLiteral(") ") + digits.mid(3, 3) + u'-'
              + digits.mid(6, 4) + QStringLiteral(" ext. ") + digits.mid(10);
    // Twenty characters precede the extension digits, so the cut leaves at most four, the most the
    // pattern above recognises on the next pass.
    out = out.left(24);
    text = out.isEmpty() ? kOneBlank : out;
}

void FilterState(QString& text)
{
    text = cleanText(text);
    if (text.isEmpty()) {
        text = kOneBlank;
        return;
    }
    const QString typed = text;
    QString upper = text.toUpper();

    if (upper.size() > 2) {
        // The Carolinas and Dakotas share their first five letters, so the seventh character
        // decides between them.
        const QString first7 = trimRightBlanks(upper.left(7));
        QString code;
        if (first7 == u"NORTH C")
            code = QStringLiteral("NC");
        else if (first7 == u"NORTH D")
            code = QStringLiteral("ND");
        else if (first7 == u"SOUTH C")
            code = QStringLiteral("SC");
        else if (first7 == u"SOUTH D")
            code = QStringLiteral("SD");
        else {
            // Five letters tell the remaining names apart, so "Calif." finds CA. Trimming both
            // sides lets "Iowa City" match the four-letter "IOWA".
            const QString first5 = trimRightBlanks(upper.left(5));
            for (const State& s : kStates) {
                const QString name = QLatin1String(s.name);
                if (name.startsWith(u"NORTH ") || name.startsWith(u"SOUTH "))
                    continue;
                if (first5 == trimRightBlanks(name.left(5))) {
                    code = QLatin1String(s.code);
                    break;
                }
            }
        }
        if (!code.isEmpty())
            upper = code;
    }
    // A two-letter entry skips the name search and is checked here: "mt" becomes "MT", while an
    // unknown "zz" keeps its typed case.
    text = isStateCode(upper) ? upper : typed;
}

} // namespace qm::app
