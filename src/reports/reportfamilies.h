#pragma once
// The report families that a sales report and its purchase twin share:
// each takes the tables and texts that make one report of the family.
#include "reports/reportsources.h"

namespace qm::reports {

// A document-header source of the two-sum reports.
struct DocumentSource {
    QString table;
    int column = 0;             // 0: first sum (sales, purchases); 1: second (credits, returns)
    bool cashSalesOnly = false; // receipts: only ReceiptType exactly "Cash Sales Receipt"
};

inline const QString kCashSalesReceipt = QStringLiteral("Cash Sales Receipt");

// Texts of a report: headings, totals label and what follows the totals.
struct ReportTexts {
    int headRule = 69;
    QStringList headings;
    QString totalsLabel;
    QStringList closing;
};

// Amount due per name and its split by age (0-30, 31-60, 61-90, 91+ days
// to today) of the invoices with an amount due above zero.
struct AgedLayout {
    QString table;
    QString nameColumn;
    int nameWidth = 14;
    ReportTexts texts;
};
QString agedReport(data::Connection& connection, const ReportRequest& request, PeriodTexts& periodTexts,
                   const AgedLayout& layout);
// The invoice date for the age: DateCreated, whose century DateSort gives
// when both name the same day.
std::optional<QDate> documentDate(const QString& dateCreated, const QString& dateSort);

// One line per name of `nameColumn` ("" or unset: `unknownName`), sums of
// the first and second column and their net.
QString perNameReport(data::Connection& connection, const ReportRequest& request, PeriodTexts& periodTexts,
                      const QString& nameColumn, const QString& unknownName,
                      const QVector<DocumentSource>& sources, const ReportTexts& texts);

// One line per month (YYYYMM of DateSort), in calendar order.
QString perMonthReport(data::Connection& connection, const ReportRequest& request, PeriodTexts& periodTexts,
                       const QVector<DocumentSource>& sources, const ReportTexts& texts);

// One line per display date, in DateSort order.
QString perDateReport(data::Connection& connection, const ReportRequest& request, PeriodTexts& periodTexts,
                      const QVector<DocumentSource>& sources, const ReportTexts& texts);

// An item-row source: its lines add to (+1) or take from (-1) the sums of
// the item reports; for the category reports, the column they feed.
struct ItemSource {
    QString table;
    int sign = 1;
    int column = 0;
    bool cashSalesOnly = false; // receipt rows: only those of cash sales receipts
};

// Quantity and amount per item name, 36/16/17 wide.
QString perItemReport(data::Connection& connection, const ReportRequest& request, PeriodTexts& periodTexts,
                      const QVector<ItemSource>& sources, const ReportTexts& texts);

// Line amounts per item category, the category looked up by the trimmed
// item name in `itemsTable` (first entry of a name wins).
QString perCategoryReport(data::Connection& connection, const ReportRequest& request, PeriodTexts& periodTexts,
                          const QString& itemsTable, const QVector<ItemSource>& sources,
                          const ReportTexts& texts);
inline const QString kUnknownCategory = QStringLiteral("Unkown Category");

} // namespace qm::reports
