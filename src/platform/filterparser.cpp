/*
 * Decides whether a row passes a parsed filter, and supplies the NULL tests and orderings this
 * rests on. evaluate() walks the Expr tree through evaluate3(), which joins three-valued results,
 * while compare() settles each leaf against one cell. A leaf compares as numbers or as text by the
 * type of its literal, whereas compareValues() goes by the types of both values.
 */
#include "platform/filterparser.h"

#include <algorithm>

namespace qm::data::detail {

bool isNullValue(const QVariant& v)
{
    // A null string counts as empty text, not as NULL.
    return !v.isValid() || (v.isNull() && v.typeId() != QMetaType::QString);
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    const bool an = isNullValue(a), bn = isNullValue(b);
    if (an || bn)
        return an == bn;
    // Compared as text and with case: the number 1 equals "1", but "a" differs from "A".
    return a.toString() == b.toString();
}

namespace {

bool isNumeric(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// The database's NOCASE rule: only ASCII letters fold.
inline QChar foldAscii(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') ? QChar(u + 32) : c;
}

int compareNoCase(const QString& a, const QString& b)
{
    const int n = std::min(a.size(), b.size());
    for (int i = 0; i < n; ++i) {
        const ushort x = foldAscii(a.at(i)).unicode();
        const ushort y = foldAscii(b.at(i)).unicode();
        if (x != y)
            return x < y ? -1 : 1;
    }
    // Equal up to the end of the shorter one: "ab" comes before "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

// NULL sorts first, as in the database.
int compareValues(const QVariant& a, const QVariant& b)
{
    const bool an = isNullValue(a), bn = isNullValue(b);
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    // Values go by size only when both are numeric; otherwise both are read as text.
    if (isNumeric(a) && isNumeric(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return compareNoCase(a.toString(), b.toString());
}

namespace {

// '*' or '%' any run, '_' or '?' one character, ASCII case ignored.
bool likeMatch(const QString& text, const QString& pattern)
{
    const int n = text.size(), m = pattern.size();
    int t = 0, p = 0, starP = -1, starT = 0;
    while (t < n) {
        if (p < m && (pattern[p] == u'*' || pattern[p] == u'%')) {
            starP = p++;
            starT = t;
        } else if (p < m && (pattern[p] == u'_' || pattern[p] == u'?' || foldAscii(pattern[p]) == foldAscii(text[t]))) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            // The last run wildcard takes one more character and the rest is tried again. With
            // "abcbd" and "a*bd", b fits at 1 but d fails at 2; the tries from 2 and then 3
            // follow, and "bd" fits at 3.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Only run wildcards may be left over, since they also match nothing.
    while (p < m && (pattern[p] == u'*' || pattern[p] == u'%'))
        ++p;
    return p == m;
}

// SQL's three values: a comparison with NULL is unknown, and NOT keeps it
// unknown, so "Not(x = '')" leaves out unset fields as the database does.
enum class Truth { False, True, Unknown };

Truth compare(const Expr& e, const QVector<QVariant>& row);

Truth evaluate3(const Expr& e, const QVector<QVariant>& row)
{
    switch (e.kind) {
    case Expr::And: {
        const Truth a = evaluate3(e.children[0], row), b = evaluate3(e.children[1], row);
        // False decides even beside Unknown: an unset field And a failed test is False, which Not
        // turns into True.
        if (a == Truth::False || b == Truth::False)
            return Truth::False;
        return (a == Truth::Unknown || b == Truth::Unknown) ? Truth::Unknown : Truth::True;
    }
    case Expr::Or: {
        const Truth a = evaluate3(e.children[0], row), b = evaluate3(e.children[1], row);
        if (a == Truth::True || b == Truth::True)
            return Truth::True;
        return (a == Truth::Unknown || b == Truth::Unknown) ? Truth::Unknown : Truth::False;
    }
    case Expr::Not: {
        const Truth a = evaluate3(e.children[0], row);
        return a == Truth::Unknown ? a : (a == Truth::True ? Truth::False : Truth::True);
    }
    case Expr::Cmp:
        break;
    }
    return compare(e, row);
}

Truth compare(const Expr& e, const QVector<QVariant>& row)
{
    auto truth = [](bool b) { return b ? Truth::True : Truth::False; };
    const QVariant& v = row.at(e.column);
    // The parser lets NULL stand only with = and <>, so an operator other than Eq asks here
    // whether the field is set. The answer is never Unknown.
    if (isNullValue(e.literal))
        return truth((e.op == Op::Eq) == isNullValue(v));
    if (isNullValue(v))
        return Truth::Unknown;
    if (e.op == Op::Like)
        return truth(likeMatch(v.toString(), e.literal.toString()));
    int c;
    if (e.literal.typeId() == QMetaType::Double) {
        bool ok = false;
        // A numeric literal has the cell read as a number: " 12 " equals 12, and text that is no
        // number gives False.
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            return Truth::False;
        const double l = e.literal.toDouble();
        c = d < l ? -1 : (d > l ? 1 : 0);
    } else {
        c = compareNoCase(v.toString(), e.literal.toString());
    }
    switch (e.op) {
    case Op::Eq: return truth(c == 0);
    case Op::Ne: return truth(c != 0);
    case Op::Lt: return truth(c < 0);
    case Op::Gt: return truth(c > 0);
    case Op::Le: return truth(c <= 0);
    case Op::Ge: return truth(c >= 0);
    case Op::Like: break;
    }
    return Truth::False;
}

} // namespace

// Unknown does not pass, the same as False.
bool evaluate(const Expr& e, const QVector<QVariant>& row) { return evaluate3(e, row) == Truth::True; }

} // namespace qm::data::detail
