#pragma once
// Layout helpers shared by the ledger reports: header, money columns,
// account numbers and the date texts of the period.
#include "platform/money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace qm::ledger {

// One chart of accounts row as the reports read it.
struct ReportChartRow {
    QString accountNumber;
    QString accountType;
    QString accountCategory;
    QString accountDescription;
};

// One general journal table row of the owner's draws (account 312).
struct ReportDrawRow {
    QString dateSort;
    QString description;
    QString amount; // stored money text
};

namespace layout {

inline const QString kCrLf = QStringLiteral("\r\n");
inline const QString kRule69 = QString(69, QLatin1Char('_'));

// The main window caption up to its first "  -  ", trimmed, cut to width.
QString reportCompanyName(const QString& caption, int width);
// Blanks, the text and CR LF; centre 35 (34 for three titles).
QString centreLine(const QString& text, int centre = 35);
// The four header lines.
QString header(const QString& company, const QString& title, const QString& periodLine,
               int companyWidth, int titleCentre);

QString moneyText(qm::Money m);
// The same texts appended without a string of their own, for reports of
// many lines.
void appendMoneyText(QString& out, qm::Money m);
void appendBlanks(QString& out, qsizetype count);
// The money text written backwards ending at `end` (room for kMoneyChars
// before it); gives its first character.
inline constexpr int kMoneyChars = 40;
const char* moneyChars(qm::Money m, char* end);
// The text trimmed, cut to limit and padded with blanks to width (limit <
// width) on the right (appendLeftCell) or on the left (appendRightCell).
void appendLeftCell(QString& out, QStringView text, int limit, int width);
void appendRightCell(QString& out, QStringView text, int limit, int width);

// L, blanks, M ending in column C; L cut so one blank stays.
QString itemLine(QString label, const QString& money, int endColumn);
// Rule and total line ending in column C; L cut so that L+M <= cutAt.
QString totalLines(QString label, const QString& money, int endColumn, int cutAt);
inline QString totalLines(const QString& label, const QString& money, int endColumn)
{
    return totalLines(label, money, endColumn, endColumn - 1);
}

// The account text up to and including its first blank (whole when none).
QString accountKey(const QString& accountText);
// Its numeric value; 0 when not numeric.
double accountNumberOf(const QString& accountText);
inline bool inRange(double n, double lo, double hi) { return n >= lo && n < hi; }

// Rows stored before accounts were checked may name no account of the
// chart (a blank, "9"). Such a text has no place among the account types;
// the reports list it on a line of its own, so that the columns still add up.
inline bool isUncharted(double accountNumber) { return !inRange(accountNumber, 100, 600); }
inline const QString kUnchartedCaption = QStringLiteral("Not in the Chart of Accounts");
// The line of such a text: the text as it is held, in quotes.
QString unchartedLine(const QString& accountText, const QString& money, int endColumn);

// Date forms of a picker date; a null date gives the empty text.
QString dateSortKey(const QDate& d);  // 20060105
QString dateText(const QDate& d);     // January 5, 2006
QString shortDate(const QDate& d);    // 01/05/06

bool inPeriod(const QString& dateSort, const QString& from, const QString& to);

QString dateCheckMessage(bool through);
inline const QString kNoRecords = QStringLiteral("No records were found.");

} // namespace layout
} // namespace qm::ledger
