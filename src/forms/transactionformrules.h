#pragma once
// Plain rules of the transaction document form that the six document
// windows share: record and line numbers, the rows a new document starts
// with, the list statements of the list modes, pick lists from the
// default-data cache, the tax-percent and footer settings files, the item
// subtotal check and the "PAID" caption. No widgets here.
#include "forms/numbering.h"
#include "platform/data.h"
#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace qm::forms {

using ColumnValues = QList<QPair<QString, QString>>;

// ---- Numbers ------------------------------------------------------------------

// Record and line numbers are the shared ones (forms/numbering.h).

// ---- A new document ------------------------------------------------------------

// What differs between the document kinds when one is created.
struct NewDocumentSpec {
    QString headerTable;       // "Invoices"
    QString itemTable;         // "InvoiceItems"
    QString itemLink;          // "InvoiceNumber"
    QString displayColumn;     // "Invoice"
    QString displayPrefix;     // "I-"
    QString dateColumn = QStringLiteral("DateCreated");
    ColumnValues extraValues;  // e.g. Country "USA"; every other column " "
    int blankItemRows = 4;
    // Table and column of the rows elsewhere that settle a document by
    // naming its display number ({"Receipts", "Invoice"}). A number one of
    // them still names, its document deleted, is never drawn again: what
    // settled the old document would count as paid on the new one.
    QList<QPair<QString, QString>> settledBy;
};

// Every column of the header table in stored order: the number, display
// number, today's DateSort and date, the extra values, " " elsewhere.
ColumnValues newHeaderValues(const NewDocumentSpec& spec, const QString& strNumber,
                             const QString& display, const QDate& today);
// One blank item row "0001".. of the item table.
ColumnValues blankItemValues(const NewDocumentSpec& spec, const QString& headerNumber,
                             const QString& lineNumber, const QDate& today);

struct NewDocument {
    QString strNumber; // 0000000257
    QString display;   // I-257
};

// Draws the next number and inserts the header with its blank item rows, all
// in one transaction, so that neither half stands alone and two workstations
// cannot draw the same number. Throws data::DataError (nothing written).
NewDocument createDocument(data::Connection& connection, const NewDocumentSpec& spec,
                           const QDate& today);

// Stores a document deleted elsewhere again, whole: the header and item
// rows as given, under its own number where that is still free (no
// document holds it, no item row is left under it), else under the next
// (the header's number and display number and the rows' link replaced),
// in one transaction. Throws data::DataError (nothing written).
NewDocument storeDocumentAgain(data::Connection& connection, const NewDocumentSpec& spec,
                               const ColumnValues& header, const QList<ColumnValues>& items);

// INSERT of one row with every value bound.
void insertRow(data::Connection& connection, const QString& table, const ColumnValues& values);

// The values cut to their columns' widths in the company schema.
ColumnValues fittedToColumns(const QString& table, const ColumnValues& values);

// ---- Lists -----------------------------------------------------------------

struct ListStatement {
    bool lists = false;    // false: the mode text lists nothing (search results)
    QString sql;
    data::Params params;
    QString sortColumn;
    bool lastRowCurrent = false;
};

// The list modes: the kind's list-all entry (by number, last row current),
// "List All - Alphabetical" (by party) and one character (party names that
// begin with it, in either case). Any other text lists nothing.
ListStatement listStatement(const QString& modeText, const QString& listAllEntry,
                            const QString& headerTable, const QString& partyColumn);

// The entries of the list-mode combo: list-all entry, alphabetical, A..Z.
QStringList listModes(const QString& listAllEntry);
inline const QString AlphabeticalMode = QStringLiteral("List All - Alphabetical");
inline const QString SearchResultsMode = QStringLiteral("Search Results");

// ---- Pick lists from the default-data cache ----------------------------------

// Field `field` (1 = first after the tag) of every row tagged `tag` whose
// rest is not empty, in cache order; trimmed when asked.
QStringList pickEntries(const QStringList& array, qint32 count, const QString& tag, int field,
                        bool trimmed = false);
// The whole rest of every such row.
QStringList pickRests(const QStringList& array, qint32 count, const QString& tag);

// ---- Settings files ------------------------------------------------------------

// First line of the file, unscrambled; "" when the file is missing or empty.
QString readTaxPercent(const QString& path);
// The value scrambled, without line end, replacing the file.
bool writeTaxPercent(const QString& path, const QString& value);
// The whole footer file unscrambled, else the default lines joined by CR LF.
QString readFooterText(const QString& path, const QStringList& defaultLines);

// ---- Amounts ---------------------------------------------------------------

// Sum of the numeric texts; others add nothing.
Money sumAmounts(const QStringList& amountTexts);

struct SubtotalCheck {
    bool differs = false;
    Money sum;
    QString subTotalText; // money text of the sum
};
// The stored item amounts against the subtotal box.
SubtotalCheck checkSubtotal(const QStringList& itemAmounts, const QString& subTotalBox);

// The status caption after the total due changed: "New" stays; otherwise
// "PAID" when the due is numeric and zero or less, else "".
QString statusAfterDueChange(const QString& statusCaption, const QString& dueText);

// ---- Texts -------------------------------------------------------------------

// "First line" CR LF "second line".
QString twoLines(const QString& first, const QString& second);
inline const QString DataEditSaveTitle = QStringLiteral("Data Edit/Save");

// A document shown on File/Edit has its totals worked out again from its
// item rows. A failed save of those alone, nothing typed, says so: the
// cause follows on the next line.
inline const QString kWorkedOutTotalsNotSaved =
    QStringLiteral("The totals worked out again from the item rows could not be saved.\r\n");
// After the cause, when rows changed elsewhere were read again.
inline const QString kWorkedOutTotalsAdvice =
    QStringLiteral("\r\nTheir changes are shown now: save again to store the totals worked out from them.");
// The closing question over them: Yes saves them again, No leaves the
// document as it is stored, Cancel stays. Title "Changes Not Saved".
inline const QString kWorkedOutTotalsQuestion =
    QStringLiteral("The totals in this window were worked out again from the item rows, and could not be saved. "
                   "Nothing typed is waiting.\r\n"
                   "Do you want to save them again?\r\n\r\n"
                   "Yes saves them again, No leaves the document as it is stored, Cancel keeps the window open.");

// The Search tab's labels: "From" and nine blanks / "To" and twelve blanks,
// then the date in the short date form (nothing without a date).
QString searchFromLabel(const std::optional<QDate>& from);
QString searchToLabel(const std::optional<QDate>& to);

} // namespace qm::forms
