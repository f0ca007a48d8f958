#pragma once
// Period presets: the one rule that turns a preset text ("This Month", ...)
// and today's date into From and To dates, the preset lists of the window
// kinds, and the DateSort filters the listing windows build from the two
// dates. Plain functions; the widget side is in periodspicker.h.
#include "platform/data.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace qm::forms {

// Preset texts, exactly as listed.
namespace preset {
inline const QString ListTransactions = QStringLiteral("List Transactions");
inline const QString Separator17 = QStringLiteral("-----------------");
inline const QString Today = QStringLiteral("Today");
inline const QString Yesterday = QStringLiteral("Yesterday");
inline const QString ThisWeek = QStringLiteral("This Week");
inline const QString LastWeek = QStringLiteral("Last Week");
inline const QString ThisMonth = QStringLiteral("This Month");
inline const QString LastMonth = QStringLiteral("Last Month");
inline const QString ThisQuarter = QStringLiteral("This Quarter");
inline const QString LastQuarter = QStringLiteral("Last Quarter");
inline const QString ThisYear = QStringLiteral("This Year");
inline const QString LastYear = QStringLiteral("Last Year");
inline const QString Separator8 = QStringLiteral("--------");
inline const QString ListAll = QStringLiteral("List All");
} // namespace preset

// The general journal window, transaction windows, bank register, general
// ledger, cash flows, journal report, sales and purchase reports: 14 items.
QStringList standardPresets();
// The income statement: "Today" to "Last Year".
QStringList incomeStatementPresets();
// The statement of owner's equity: "List Transactions", the long separator,
// then "Today" to "Last Year".
QStringList ownersEquityPresets();
// The text every preset combo shows when its window opens.
inline QString initialPreset() { return preset::ThisMonth; }

struct PeriodDates {
    QDate from;
    QDate to;
    friend bool operator==(const PeriodDates&, const PeriodDates&) = default;
};

// The dates of a preset on `today`. nullopt for any text that is not exactly
// a preset ("List Transactions", the separators, typed text): the pickers then
// stay as they are. "List All" gives the fixed span 01/01/1990-12/31/2099.
std::optional<PeriodDates> SetPeriodDates(const QString& presetText, const QDate& today);

// The fixed "List All" span.
PeriodDates listAllPeriod();

// "List All" of the sales and purchase reports: from the earliest document
// date to today. `earliestDateSort` is the smallest numeric DateSort of
// their tables (see earliestDateSort); when there is none, or it is no valid
// YYYYMMDD date, From is the fixed span's first day.
PeriodDates listAllDocumentsPeriod(std::optional<double> earliestDateSort, const QDate& today);

// The smallest numeric DateSort among the rows of the given tables (rows
// with a non-empty strNumber), below 100,000,000; nullopt when none.
std::optional<double> earliestDateSort(data::Connection& connection, const QStringList& tables);
// The source tables of the two report kinds, in reading order.
QStringList salesDocumentTables();    // Invoices, Receipts, CreditMemos
QStringList purchaseDocumentTables(); // VendorInvoices, VendorReturns

// ---- Date filters -----------------------------------------------------------
// A picker counts only when it holds a date.

// A WHERE condition with its values bound; an empty condition means no filter.
struct DateCondition {
    QString sql;          // e.g. "DateSort >= ? AND DateSort <= ?"
    data::Params params;  // the YYYYMMDD texts
    bool isEmpty() const { return sql.isEmpty(); }
};

// Transaction windows and bank register: a bound on each side that has a
// date; neither gives no filter.
DateCondition transactionDateCondition(const std::optional<QDate>& from,
                                       const std::optional<QDate>& to);
// General journal window: both dates give the span; otherwise every dated
// row (DateSort above "0").
DateCondition journalDateCondition(const std::optional<QDate>& from,
                                   const std::optional<QDate>& to);

// The same two forms as record-set filter texts. Only our own YYYYMMDD texts
// go in, never typed text.
QString transactionDateFilter(const std::optional<QDate>& from, const std::optional<QDate>& to);
QString journalDateFilter(const std::optional<QDate>& from, const std::optional<QDate>& to);

} // namespace qm::forms
