#pragma once
// Texts and small rules of the banking windows that need no widgets: the
// register listing, the undeposited-receipt and vendor-invoice picker lines,
// the search condition, the editor placement and the field rules.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "platform/data.h"

namespace qm::banking {

// ---- Register listing -------------------------------------------------------

struct ListingHeader {
    QString companyName; // already taken from the caption and trimmed
    QString account;     // ComboAccount text
    std::optional<QDate> from;
    std::optional<QDate> to;
    QString sortChoice;  // ComboSort text
};

// A listed row; nullopt stands for an unset column.
struct ListingRow {
    std::optional<QString> dateTrans;
    std::optional<QString> payee;
    std::optional<QString> payment;
    std::optional<QString> deposit;
    std::optional<QString> balance;
};

// Nine header lines and one 69-column line per row, each ended by CR LF.
QString registerListing(const ListingHeader& header, const QVector<ListingRow>& rows);
// One transaction line without its line end.
QString listingLine(const ListingRow& row);
// Blanks that centre a name (cut to 70) in 70 columns, halves to even.
int centringBlanks(int nameLength);
// The document window caption: account, " - ", from, " to ", to.
QString listingCaption(const ListingHeader& header);

// ---- Picker lines -------------------------------------------------------------

struct UndepositedReceipt {
    QString dateSort;
    QString dateCreated;
    QString receipt;
    QString customerName;
    QString paymentMethod;
    QString authorNumber;
    QString totalAmnt;
};
// The 71-column line of the undeposited-receipt list.
QString undepositedLine(const UndepositedReceipt& receipt);
// The receipt number of such a line: columns 10 to 23, trimmed.
QString receiptOfLine(const QString& line);

// The 58-column line of the vendor invoice picker (header and invoices).
QString vendorInvoiceLine(const QString& date, const QString& invoice, const QString& amount,
                          const QString& due);
QString vendorInvoiceHeaderLine();
// The second blank-separated word of a line; "" when none.
QString secondWord(const QString& line);

// ---- Search -----------------------------------------------------------------

// Box texts in search order; empty after trimming means "not searched".
struct SearchTerms {
    QString bankAccount, numberTrans, payee, address1, address2, city, stateProvince, postalCode,
        account, notes;
};
struct SearchCondition {
    QString where; // "(BankAccount LIKE ?) AND (Payee LIKE ?)" or "Not (strNumber = '')"
    data::Params params;
};
SearchCondition searchCondition(const SearchTerms& terms);

// ---- Placement (twips) ----------------------------------------------------------

// An editor opens below the row (y + 2000) unless that would pass 3870.
int editorTop(int y);
inline int chooserTop(int y) { return y + 2000; }
inline int editorLeft(int registerLeft, int columnLeft) { return registerLeft + columnLeft + 540; }

// ---- Field rules ----------------------------------------------------------------

struct FieldCheck {
    bool ok = false;
    QString text; // what the box shows afterwards
};

// Check number: cleaned and cut to 24; " " kept; a number becomes its
// absolute whole value (halves to even); other texts refused, shown as typed.
FieldCheck checkNumberRule(const QString& typed);
// Amount: cleaned; " " kept; a number becomes the money text of its
// absolute value; other texts refused, shown cleaned, and so is a number
// whose money text is longer than the column's 16 characters, with the
// column's limit to say (empty for a text that is no number).
struct AmountCheck {
    bool ok = false;
    QString text;
    QString limitMessage;
};
AmountCheck amountRule(const QString& typed);
// A deposit item's typed amount: cleaned; " " kept; a number whose money
// text fits the column's 16 characters becomes that text, positive. Refused
// otherwise, with the message and title to show: the currency message, or
// the column's limit for a number too large.
struct ItemAmountCheck {
    bool ok = false;
    QString text;
    QString message;
    QString title;
};
ItemAmountCheck depositItemAmountRule(const QString& typed);
// Date: cleaned; a date of the century window becomes MM/DD/YY; " " kept;
// others refused, shown cleaned.
FieldCheck dateRule(const QString& typed);

// Account text is valid when it occurs within the list (letter case counts).
bool occursIn(const QString& list, const QString& text);

// 10-digit record number and "Bt-" display number.
QString bankRecordNumber(qint64 number);
QString bankDisplayNumber(qint64 number);

} // namespace qm::banking
