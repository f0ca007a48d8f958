#pragma once
// Postings of the books: each source document becomes a fixed set of journal
// lines. Plain functions over rows already read; the rebuild (journalbuild.h)
// reads the tables and writes the lines to the journal file.
//
// Row members carry the column names. An unset (NULL) column is read as the
// empty text: every posting treats the two alike.
#include "app/accountentry.h"
#include "platform/money.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>
#include <optional>

namespace qm::ledger {

struct JournalLine {
    QString dateSort;
    QString dateTrans;
    QString docRef;
    QString description;
    QString explanation;
    QString amount; // plain numeric text; stored money text on copied entries

    // The six fields joined by "|", before scrambling.
    QString text() const;
    // The same appended to out (a rebuild reuses one buffer for every line).
    void appendText(QString& out) const;
    friend bool operator==(const JournalLine&, const JournalLine&) = default;
};
using JournalLines = QVector<JournalLine>;

// A journal line whose fields point into the row, the chart or the
// posting's own buffers: valid only during the call that receives it, so a
// rebuild writes every line without making strings of it.
struct JournalLineRef {
    QStringView dateSort, dateTrans, docRef, description, explanation, amount;
    JournalLine toLine() const;
};

// Receives the lines of a posting, in order.
class PostingSink {
public:
    virtual void line(const JournalLineRef& l) = 0;

protected:
    ~PostingSink() = default;
};

// --- Rules shared by every source -------------------------------------------

// Absolute value of a numeric money text (grouping, parentheses, leading
// minus); zero for the blank, the empty text and anything not numeric.
Money columnAmount(const QString& moneyText);

// The number before the first blank of an account text ("401.1 Sales
// Returns" gives 401.1). None when there is no blank at the second or a later
// position or the part before it is not numeric.
std::optional<Money> accountNumber(const QString& accountText);

// Accounts 100 to below 200 take a positive amount as a debit; every other
// account, and an account text without a number, as a credit.
bool isDebitPositive(const QString& accountText);

// The chart of accounts, to post an account text to the account it names
// (app::AccountChart, the verdict every window gives). A text that begins
// with its account's number is posted as stored, its own words kept, as the
// reports match accounts by number and label one by the text that sorts
// last among its lines. Older windows stored fragments of an account text
// ("514", "cash", " 401 Sales"), which the reports would read as no
// account: such a text is posted under the chart's text of the account it
// names.
class AccountChart {
public:
    AccountChart() = default; // no chart: every text is posted as stored
    explicit AccountChart(const QStringList& accountTexts);
    bool isEmpty() const { return chart_.isEmpty(); }
    // The chart's own text of the account `stored` names; nullopt when it
    // names none.
    std::optional<QString> named(const QString& stored) const;
    // The text a posting uses: as stored, or the account named for a
    // fragment. A text naming no account on a row with an amount is posted
    // as stored and noted in `unnamed` ("GJ-4: "9" 50.00"), for the
    // rebuild to report.
    QString posted(const QString& stored, const QString& amount, const QString& docRef,
                   QStringList& unnamed) const;
    // The text posted() gives, without the note: nullopt when `stored`
    // names no account (and is posted as stored).
    std::optional<QString> postedAccount(const QString& stored) const;

private:
    app::AccountChart chart_;
};

// The accounts the posting rules post to by themselves, whatever the rows
// name, each with the sources whose rules do ("Invoices"), in the order
// the rules post them.
struct PostingRuleAccount {
    QString account; // "231 Sales Tax Payable"
    QStringList sources;
};
const QList<PostingRuleAccount>& postingRuleAccounts();

// --- Source rows -------------------------------------------------------------
// Members default to empty so a row can name only the columns it sets.

struct GeneralJournalRow {
    QString DateSort{}, DateTrans{}, DocRef{}, Description{}, Explanation{}, Amount{};
};

struct BankDepositRow { // one deposit item
    QString BankTrans{}; // record number of the deposit's BankTrans row
    QString BankAccount{}, DateSort{}, DateTrans{}, DocRef{}, Payee{}, Account{}, Amount{};
};

struct BankTransRow {
    QString Type{}, Payment{}, BankTrans{}, BankAccount{}, DateSort{}, DateTrans{}, Payee{};
    QString NumberTrans{}, Account{};
};

struct PaycheckRow {
    QString strNumber{}, DateSort{}, DatePaycheck{}, Employee{}, BankAccount{}, BankNumber{};
    QString GrossWages{}, EICAdvance{}, FICA{}, FedIncomeTax{}, StateIncomeTax{}, LocalIncomeTax{};
    QString Dental{}, Medical{}, K401plan{}, MedicalReimb{}, ChildCare{}, OtherDeductions{};
    QString OtherContrib{}, NetWages{};
};

struct InvoiceRow {
    QString Invoice{}, DateSort{}, DateCreated{}, CustomerName{};
    QString SubTotal{}, Discount{}, Shipping{}, SalesTax{}, TotalAmnt{};
};

struct ReceiptRow {
    QString Receipt{}, DateSort{}, DateCreated{}, CustomerName{}, ReceiptType{};
    QString SubTotal{}, Discount{}, Shipping{}, SalesTax{}, TotalAmnt{};
};

struct CreditMemoRow {
    QString CreditMemo{}, DateSort{}, DateCreated{}, CustomerName{};
    QString SubTotal{}, Discount{}, Shipping{}, SalesTax{}, TotalAmnt{};
};

struct VendorInvoiceRow {
    QString strNumber{}, Invoice{}, DateSort{}, DateCreated{}, VendorName{};
    QString Discount{}, Shipping{}, SalesTax{}, TotalAmnt{};
};

struct VendorInvoiceItemRow {
    QString InvoiceNumber{}, DateSort{}, DateItem{}, Account{}, Amount{};
};

struct VendorReturnRow {
    QString strNumber{}, VendorReturn{}, DateSort{}, DateCreated{}, VendorName{};
    QString Discount{}, Shipping{}, SalesTax{}, TotalAmnt{};
};

struct VendorReturnItemRow {
    QString VendorReturn{}, DateSort{}, DateItem{}, Account{}, Amount{};
};

// Item rows grouped by their header link (InvoiceNumber / VendorReturn as
// stored), each group in read order.
using VendorInvoiceItems = QHash<QString, QVector<VendorInvoiceItemRow>>;
using VendorReturnItems = QHash<QString, QVector<VendorReturnItemRow>>;

// Vendor rows in read order kept by the caller (a rebuild keeps them in one
// buffer rather than a string per field): each row's record number (the
// header's strNumber, the item's link) and the row itself on demand.
template <class Row>
class RowSource {
public:
    virtual qsizetype size() const = 0;
    virtual QStringView key(qsizetype i) const = 0;
    virtual Row at(qsizetype i) const = 0;

protected:
    ~RowSource() = default;
};

// Item rows met in one forward pass that the caller has found grouped by
// link in ascending order (the usual read order): each posted as it comes.
template <class Row>
class RowCursor {
public:
    virtual bool atEnd() const = 0;
    virtual QStringView key() const = 0; // the current row's link
    virtual const Row& row() const = 0;
    virtual void next() = 0;

protected:
    ~RowCursor() = default;
};

// --- Postings ----------------------------------------------------------------
// Each comes in two forms: one returns the lines, the other hands them to a
// sink as they are made (the rebuild writes them straight into the file).

// One line, every field as stored.
JournalLine generalJournalPosting(const GeneralJournalRow& row);
void generalJournalPosting(const GeneralJournalRow& row, PostingSink& out);

// Bank line, then the line of the account the money came from.
JournalLines bankDepositPostings(const BankDepositRow& row);
void bankDepositPostings(const BankDepositRow& row, PostingSink& out);

// Payments only (Type "P", Payment numeric and above zero): bank line, then
// the line of the account paid. Any other row gives nothing.
JournalLines bankPaymentPostings(const BankTransRow& row);
void bankPaymentPostings(const BankTransRow& row, PostingSink& out);

// The social security and Medicare rates of the tax table, as the rebuild
// read them at its start; both zero without a table.
struct FicaRates {
    Money socialSecurity;
    Money medicare;
};

// The paycheck stores social security and Medicare as one amount. It is
// split in the proportion of the two rates: Medicare's share rounded to the
// cent, the remainder to social security; everything to social security
// when both rates are zero. The two shares always add up to `fica`.
struct FicaShares {
    Money socialSecurity;
    Money medicare;
};
FicaShares splitFica(Money fica, const FicaRates& rates);

// Nine lines from the amounts stored on the paycheck, each with its stored
// sign, so the entry balances whatever the signs. Wages expense is the gross
// less the earned income credit advance (the gross includes it). The stored
// FICA is posted whole, split between 212 and 213 by the rates; a replaced
// tax table may move the split of old paychecks between the two, never their
// sum, the entry's balance or any other line.
JournalLines paycheckPostings(const PaycheckRow& row, const FicaRates& rates = {});
void paycheckPostings(const PaycheckRow& row, const FicaRates& rates, PostingSink& out);

JournalLines invoicePostings(const InvoiceRow& row);
void invoicePostings(const InvoiceRow& row, PostingSink& out);
// "Payment Receipt" 2 lines, "Cash Sales Receipt" 4, any other type none.
JournalLines receiptPostings(const ReceiptRow& row);
void receiptPostings(const ReceiptRow& row, PostingSink& out);
// Four lines; the total credits 122 Accounts Receivable, as the memo counts
// as paid on its invoice.
JournalLines creditMemoPostings(const CreditMemoRow& row);
void creditMemoPostings(const CreditMemoRow& row, PostingSink& out);

// The whole source: four lines per header and one per item row, documents in
// ascending record number text, each document's header lines before its
// item lines. Items whose header is missing are posted under their own link.
JournalLines vendorInvoicePostings(const QVector<VendorInvoiceRow>& headers,
                                   const VendorInvoiceItems& items);
void vendorInvoicePostings(const QVector<VendorInvoiceRow>& headers, const VendorInvoiceItems& items,
                           PostingSink& out);
void vendorInvoicePostings(const RowSource<VendorInvoiceRow>& headers,
                           const RowSource<VendorInvoiceItemRow>& items, PostingSink& out);
void vendorInvoicePostings(const RowSource<VendorInvoiceRow>& headers, RowCursor<VendorInvoiceItemRow>& items,
                           PostingSink& out);
JournalLines vendorReturnPostings(const QVector<VendorReturnRow>& headers,
                                  const VendorReturnItems& items);
void vendorReturnPostings(const QVector<VendorReturnRow>& headers, const VendorReturnItems& items,
                          PostingSink& out);
void vendorReturnPostings(const RowSource<VendorReturnRow>& headers, const RowSource<VendorReturnItemRow>& items,
                          PostingSink& out);
void vendorReturnPostings(const RowSource<VendorReturnRow>& headers, RowCursor<VendorReturnItemRow>& items,
                          PostingSink& out);

} // namespace qm::ledger
