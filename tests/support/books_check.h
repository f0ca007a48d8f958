#pragma once
// Whether the books of a company file balance: every journal line the
// rebuild would write, each amount taken as a debit or a credit by its
// account as the trial balance takes it.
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

} // namespace qm::test
