/*
 * Turns filter text into a tree of Expr by recursive descent, for evaluate() to test against one
 * row at a time. parseOr() calls parseAnd(), which calls parseUnary(), so Or binds loosest, then
 * And, then Not; brackets start again at Or. The methods share the position i_, each going on from
 * where the last one stopped. Column names become indexes while parsing, so the rows given to
 * evaluate() must keep the column order that columnOf used. Text that cannot be read throws
 * DataError, and no partial tree comes back.
 */
#pragma once
// Filter expressions of a record set, and values compared as the database
// compares them.
#include "platform/dataerror.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <vector>

namespace qm::data::detail {

bool isNullValue(const QVariant& v);
bool sameValue(const QVariant& a, const QVariant& b);
// NULL sorts first, as in the database.
int compareValues(const QVariant& a, const QVariant& b);

enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like };

// One node of the tree. And and Or have two children, Not has one; a Cmp has none and is the only
// kind that uses column, op and literal.
struct Expr {
    enum Kind { And, Or, Not, Cmp } kind = Cmp;
    std::vector<Expr> children;
    int column = -1;
    Op op = Op::Eq;
    QVariant literal; // null for NULL
};

// Reads its text once: parse() does not set i_ back to the start.
class FilterParser {
public:
    FilterParser(const QString& text, std::function<int(const QString&)> columnOf)
        : s_(text), columnOf_(std::move(columnOf)) {}

    Expr parse()
    {
        Expr e = parseOr();
        skipSpace();
        // Text left after a whole expression, as in "a = 1 b", is an error.
        if (i_ < s_.size())
            error();
        return e;
    }

private:
    [[noreturn]] void error() const
    {
        throw DataError(ErrorKind::Other, QStringLiteral("Cannot read the filter \"%1\".").arg(s_));
    }
    void skipSpace()
    {
        while (i_ < s_.size() && s_.at(i_).isSpace())
            ++i_;
    }
    bool keyword(const char* word)
    {
        skipSpace();
        const QString w = QString::fromLatin1(word);
        if (s_.mid(i_, w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        const int end = i_ + int(w.size());
        // The word must end here, so that a column called NOTE is not read as NOT. On a mismatch
        // i_ has moved past spaces only.
        if (end < s_.size() && (s_.at(end).isLetterOrNumber() || s_.at(end) == u'_'))
            return false;
        i_ = end;
        return true;
    }
    Expr parseOr()
    {
        Expr left = parseAnd();
        while (keyword("OR")) {
            Expr e;
            e.kind = Expr::Or;
            e.children.push_back(std::move(left));
            e.children.push_back(parseAnd());
            // What is read so far becomes the left child, so "a Or b Or c" groups as (a Or b) Or
            // c.
            left = std::move(e);
        }
        return left;
    }
    Expr parseAnd()
    {
        Expr left = parseUnary();
        while (keyword("AND")) {
            Expr e;
            e.kind = Expr::And;
            e.children.push_back(std::move(left));
            // Operands stop short of Or: "a=1 OR b=2 AND c=3" becomes Or(a, And(b, c)).
            e.children.push_back(parseUnary());
            left = std::move(e);
        }
        return left;
    }
    Expr parseUnary()
    {
        if (keyword("NOT")) {
            Expr e;
            e.kind = Expr::Not;
            // Not takes just the next comparison or bracket: "NOT a=1 AND b=2" is (NOT a=1) AND
            // b=2.
            e.children.push_back(parseUnary());
            return e;
        }
        skipSpace();
        if (i_ < s_.size() && s_.at(i_) == u'(') {
            ++i_;
            Expr e = parseOr();
            skipSpace();
            if (i_ >= s_.size() || s_.at(i_) != u')')
                error();
            ++i_;
            return e;
        }
        return parseComparison();
    }
    Expr parseComparison()
    {
        Expr e;
        e.column = columnOf_(identifier());
        // A negative index from columnOf means there is no such column.
        if (e.column < 0)
            error();
        skipSpace();
        if (keyword("LIKE")) {
            e.op = Op::Like;
        } else {
            // The two-character operators come first; otherwise "<=" would be read as "<", leaving
            // "=" where the literal should start.
            static const std::pair<const char*, Op> ops[] = {{"<>", Op::Ne}, {"<=", Op::Le}, {">=", Op::Ge},
                                                              {"=", Op::Eq},  {"<", Op::Lt},  {">", Op::Gt}};
            bool found = false;
            for (const auto& [text, op] : ops) {
                const QString t = QString::fromLatin1(text);
                if (s_.mid(i_, t.size()) == t) {
                    i_ += int(t.size());
                    e.op = op;
                    found = true;
                    break;
                }
            }
            if (!found)
                error();
        }
        e.literal = literal();
        // NULL has no order and no pattern. compare() relies on this check, as it treats an
        // operator other than Eq beside NULL as Ne.
        if (isNullValue(e.literal) && e.op != Op::Eq && e.op != Op::Ne)
            error();
        return e;
    }
    QString identifier()
    {
        skipSpace();
        // Brackets allow names with spaces, such as [Due Date], taken as written up to the first
        // "]".
        if (i_ < s_.size() && s_.at(i_) == u'[') {
            const int end = int(s_.indexOf(u']', i_));
            if (end < 0)
                error();
            QString name = s_.mid(i_ + 1, end - i_ - 1);
            i_ = end + 1;
            return name;
        }
        const int start = i_;
        while (i_ < s_.size() && (s_.at(i_).isLetterOrNumber() || s_.at(i_) == u'_'))
            ++i_;
        if (i_ == start)
            error();
        return s_.mid(start, i_ - start);
    }
    QVariant literal()
    {
        skipSpace();
        if (i_ < s_.size() && (s_.at(i_) == u'\'' || s_.at(i_) == u'#')) {
            const QChar quote = s_.at(i_++);
            QString out;
            while (true) {
                if (i_ >= s_.size())
                    error();
                const QChar c = s_.at(i_++);
                if (c == quote) {
                    // A doubled apostrophe stands for one, so 'it''s' gives it's; text in # ends
                    // at the next #.
                    if (i_ < s_.size() && s_.at(i_) == quote && quote == u'\'') {
                        out += c;
                        ++i_;
                        continue;
                    }
                    break;
                }
                out += c;
            }
            // Always a string, so '' is an empty text and not NULL (isNullValue).
            return out;
        }
        if (keyword("NULL"))
            return {};
        const int start = i_;
        while (i_ < s_.size() && (s_.at(i_).isDigit() || s_.at(i_) == u'.' || s_.at(i_) == u'-'))
            ++i_;
        if (i_ == start)
            error();
        bool ok = false;
        const double d = s_.mid(start, i_ - start).toDouble(&ok);
        if (!ok)
            error();
        // The Double type makes compare() work with numbers; a quoted '5' compares as text.
        return d;
    }

    QString s_;
    int i_ = 0;
    std::function<int(const QString&)> columnOf_;
};

bool evaluate(const Expr& e, const QVector<QVariant>& row);

} // namespace qm::data::detail
