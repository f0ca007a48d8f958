#pragma once
// Whether the books of a company file hold together: checkBooks sums the
// journal the rebuild would write; booksFaults looks at every stored
// document as the windows work it out (the window tests' fixtures run it on
// tearing down, the shared soak counts with it).
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "ledger/journalbuilder.h"
#include "ledger/postings.h"
#include "platform/data.h"
#include "platform/money.h"

namespace qm::test {

struct BooksCheck {
    Money debits;
    Money credits;
    QStringList accounts; // the account text of every line of an amount, in journal order
    bool balances() const { return debits == credits; }
};

// Every journal line the rebuild would write, each amount taken as a debit
// or a credit by its account as the trial balance takes it.
inline BooksCheck checkBooks(const data::Connection& connection)
{
    BooksCheck c;
    for (const ledger::JournalLine& line : ledger::readJournal(connection)) {
        const Money amount = Money::fromText(line.amount);
        const bool debit = ledger::isDebitPositive(line.description) == (amount >= Money{});
        (debit ? c.debits : c.credits) += amount < Money{} ? -amount : amount;
        if (amount != Money{})
            c.accounts << line.description;
    }
    return c;
}

// One thing stored that the windows would never have stored so.
struct BooksFault {
    enum Kind {
        Unreadable,     // the file could not be read through
        UnnamedAccount, // a posting row with an amount names no account of the chart
        RowAmount,      // an item row's amount is not its quantity x unit price
        Totals,         // a document's subtotal or total disagrees with its rows
        PaidDue,        // paid or due disagrees with what settles the document
        Orphan,         // a row whose document is missing
        Unbalanced,     // a document's journal entry does not balance
        BankBalance,    // a bank row's running balance is not its account's
        PaycheckPayment, // a paycheck's bank payment is not its net pay from its account
        SharedNumber,   // two register rows of one bank account share a record number
        VendorPayment,  // a payment counted as paid on a vendor invoice posts away from Accounts Payable
        EmptyDeposit,   // a deposit holds no amount of the receipts picked for it
        BlankDate,      // a document stored without its date: the journal leaves it out
    };
    Kind kind;
    QString table;    // "InvoiceItems"
    QString document; // "I-3", "Bt-12", or the link a row names
    QString what;     // what disagrees, with the stored and worked-out values

    QString text() const;
};

const char* kindName(BooksFault::Kind kind);

// Every fault of the company file the connection is open on, read in one
// read transaction; the file is not changed.
QList<BooksFault> booksFaults(data::Connection& connection);

// The receipts a user picked for each deposit, by the deposit's display
// number ("Bt-12"), as a driver of the windows saw them stored.
using PickedReceipts = QHash<QString, QStringList>;
// The same, where a deposit whose items hold no amount at all, though
// receipts were picked for it, is a fault too.
QList<BooksFault> booksFaults(data::Connection& connection, const PickedReceipts& picked);

} // namespace qm::test
