/*
 * Checks that the stored books agree with themselves and returns the disagreements as a list of
 * BooksFault entries. booksFaults() opens a read transaction and runs a Checker, which reads the
 * chart of accounts first because later steps look postings up in it, then goes through documents,
 * bank rows, paychecks and the journals. Amounts are worked out again from the rows, largely with
 * the program's own calculations, and compared with what is stored. generalJournal() has to run
 * before journal(), which skips as many lines as it counted. An exception on the way replaces the
 * whole list with one Unreadable fault.
 */
#include "support/books_check.h"

#include "banking/bankrules.h"
#include "forms/invoiceamounts.h"
#include "forms/invoicegrid.h"
#include "purchasing/vendorpaiddue.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <sqlite3.h>

#include <exception>
#include <functional>

namespace qm::test {

namespace {

using forms::amountOrZero;
using forms::moneyText;

// The file is read in one snapshot; nothing is written.
class ReadTransaction {
public:
    explicit ReadTransaction(data::Connection& c) : db_(c.handle())
    {
        // Autocommit is off when the caller already has a transaction open; that one then serves
        // as the snapshot and stays the caller's to end. BEGIN is tried only otherwise, and own_
        // is true only when it succeeded, so the destructor rolls back nothing it did not start.
        own_ = sqlite3_get_autocommit(db_) != 0 && sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ReadTransaction()
    {
        if (own_)
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    sqlite3* db_;
    bool own_ = false;
};

// The quotes make blank text and outer spaces visible in a message.
QString shown(const QString& stored) { return QStringLiteral("\"%1\"").arg(stored); }

// A document kind of the six windows: its tables and what settles it.
struct DocumentKind {
    // The names go into the SQL text as they are, so they have to be exact table and column names.
    // Items are tied to a header by link = strNumber, while messages and the paid and due
    // calculations use the display number.
    const char* header;
    const char* display; // the number the window shows
    const char* items;
    const char* link;    // the item rows' column naming the header's strNumber
    bool postsItems;     // its item rows post to their own accounts
    // None keeps TotalPaid and TotalDue out of the query and ends the header check early; the
    // other two pick the calculation that those columns are compared with.
    enum { None, Customer, Vendor } settled;
};

const DocumentKind kDocuments[] = {
    {"Invoices", "Invoice", "InvoiceItems", "InvoiceNumber", false, DocumentKind::Customer},
    {"Receipts", "Receipt", "ReceiptItems", "ReceiptNumber", false, DocumentKind::None},
    {"CreditMemos", "CreditMemo", "CreditMemoItems", "CreditMemo", false, DocumentKind::None},
    {"VendorPOrders", "PurchaseOrder", "VendorPOItems", "PurchaseOrder", false, DocumentKind::None},
    {"VendorInvoices", "Invoice", "VendorInvoiceItems", "InvoiceNumber", true, DocumentKind::Vendor},
    {"VendorReturns", "VendorReturn", "VendorReturnItems", "VendorReturn", true, DocumentKind::None},
};

class Checker {
public:
    Checker(data::Connection& c, const PickedReceipts& picked) : db_(c), picked_(picked) {}

    QList<BooksFault> run()
    {
        readChart();
        for (const DocumentKind& kind : kDocuments)
            documents(kind);
        bank();
        paychecks();
        generalJournal();
        journal();
        // The list is moved out of the member, so a Checker is good for one run.
        return std::move(faults_);
    }

private:
    void add(BooksFault::Kind kind, const QString& table, const QString& document, const QString& what)
    {
        faults_.append({kind, table, document, what});
    }

    data::QueryResult rows(const QString& sql, const data::Params& params = {}) { return db_.query(sql, params); }

    void readChart()
    {
        // AccountChart takes each account as one text, number and description with a space
        // between. The columns are trimmed first so that stray spaces do not become part of it.
        QStringList accounts;
        const data::QueryResult r = rows(QStringLiteral("SELECT AccountNumber, AccountDescription FROM ChartofAccounts"));
        for (int i = 0; i < r.rows.size(); ++i)
            accounts << r.text(i, QStringLiteral("AccountNumber")).trimmed() + u' '
                            + r.text(i, QStringLiteral("AccountDescription")).trimmed();
        chart_ = ledger::AccountChart(accounts);
    }

    // A posting row's account: an amount needs an account of the chart.
    void account(const QString& table, const QString& document, const QString& row, const QString& column,
                 const QString& stored, Money amount)
    {
        // An amount of zero posts nothing, so a blank or unknown account is let through there.
        if (amount.isZero() || chart_.named(stored))
            return;
        add(BooksFault::UnnamedAccount, table, document,
            QStringLiteral("row %1 posts %2 to %3 %4, which names no account of the chart")
                .arg(row, moneyText(amount), column, shown(stored)));
    }

    void documents(const DocumentKind& kind)
    {
        const QString header = QString::fromLatin1(kind.header);
        const QString items = QString::fromLatin1(kind.items);
        const QString display = QString::fromLatin1(kind.display);
        const bool hasAccount = kind.postsItems;
        const data::QueryResult headers = rows(
            QStringLiteral("SELECT strNumber, %1, DateSort, DateCreated, SubTotal, Discount, Shipping, SalesTax, "
                           "TotalAmnt%2 FROM %3")
                .arg(display, kind.settled != DocumentKind::None ? QStringLiteral(", TotalPaid, TotalDue") : QString(),
                     header));
        QHash<QString, QString> shownNumber; // strNumber -> display number
        for (int i = 0; i < headers.rows.size(); ++i)
            shownNumber.insert(headers.text(i, QStringLiteral("strNumber")), headers.text(i, display));

        // Sums are kept by the value in the link column, which is the header's strNumber, and are
        // complete before the headers are checked. A header without item rows finds no entry and
        // is compared with zero.
        QMap<QString, Money> rowSums;
        const data::QueryResult itemRows =
            rows(QStringLiteral("SELECT %1, strNumber, Quantity, UnitPrice, Amount%2 FROM %3 ORDER BY rowid")
                     .arg(QString::fromLatin1(kind.link), hasAccount ? QStringLiteral(", Account") : QString(), items));
        for (int i = 0; i < itemRows.rows.size(); ++i) {
            const QString link = itemRows.text(i, QString::fromLatin1(kind.link));
            const QString line = itemRows.text(i, QStringLiteral("strNumber"));
            const QString storedAmount = itemRows.text(i, QStringLiteral("Amount"));
            // An orphan row has no display number to show, so its raw link stands in for it. Its
            // amount and account are still checked below.
            const auto found = shownNumber.constFind(link);
            const QString document = found == shownNumber.cend() ? link : *found;
            if (found == shownNumber.cend())
                add(BooksFault::Orphan, items, document,
                    QStringLiteral("row %1 names %2 %3, which is not stored").arg(line, header, shown(link)));
            rowSums[link] += amountOrZero(storedAmount);

            // Amount = Quantity x Unit Price as the grid works it out from
            // the cells as they are stored.
            forms::LineAmountInput in;
            in.quantity = forms::cleanCell(forms::CellCleaner::Quantity, itemRows.text(i, QStringLiteral("Quantity")));
            in.unitPrice = forms::cleanCell(forms::CellCleaner::Currency, itemRows.text(i, QStringLiteral("UnitPrice")));
            in.onRow = false;
            // The comparison is between amounts and not texts, so the way a number is written does
            // not matter: Quantity 2 at 12.50 calls for an Amount of 25. A refused product has no
            // result to compare with, which is why it is reported with its own message.
            const forms::LineAmount computed = forms::calculateLineAmount(in);
            if (computed.refused)
                add(BooksFault::RowAmount, items, document,
                    QStringLiteral("row %1: Quantity %2 x Unit Price %3 is beyond any amount, yet Amount is %4")
                        .arg(line, shown(in.quantity), shown(in.unitPrice), shown(storedAmount)));
            else if (computed.newAmount != amountOrZero(storedAmount))
                add(BooksFault::RowAmount, items, document,
                    QStringLiteral("row %1: Amount %2, but Quantity %3 x Unit Price %4 gives %5")
                        .arg(line, shown(storedAmount), shown(in.quantity), shown(in.unitPrice),
                             moneyText(computed.newAmount)));
            if (hasAccount)
                account(items, document, line, QStringLiteral("Account"), itemRows.text(i, QStringLiteral("Account")),
                        amountOrZero(storedAmount));
        }

        for (int i = 0; i < headers.rows.size(); ++i) {
            const auto text = [&](const char* column) { return headers.text(i, QString::fromLatin1(column)); };
            const QString number = text("strNumber");
            const QString document = text(kind.display);
            // Every document the windows store is dated, in both columns.
            if (text("DateSort").trimmed().isEmpty() || text("DateCreated").trimmed().isEmpty())
                add(BooksFault::BlankDate, header, document,
                    QStringLiteral("DateSort %1, DateCreated %2: no date")
                        .arg(shown(text("DateSort")), shown(text("DateCreated"))));
            const Money rowSum = rowSums.value(number);
            const Money subTotal = amountOrZero(text("SubTotal"));
            if (subTotal != rowSum)
                add(BooksFault::Totals, header, document,
                    QStringLiteral("SubTotal %1, but its rows add up to %2").arg(shown(text("SubTotal")), moneyText(rowSum)));
            // The total is worked out from the stored SubTotal and not from the row sum, so a
            // wrong SubTotal is reported once and does not drag TotalAmnt along. With SubTotal
            // 100, Discount 10, Shipping 5 and SalesTax 6, TotalAmnt has to be 101.
            const Money total = subTotal - amountOrZero(text("Discount")) + amountOrZero(text("Shipping"))
                                + amountOrZero(text("SalesTax"));
            if (amountOrZero(text("TotalAmnt")) != total)
                add(BooksFault::Totals, header, document,
                    QStringLiteral("TotalAmnt %1, but SubTotal %2 - Discount %3 + Shipping %4 + SalesTax %5 gives %6")
                        .arg(shown(text("TotalAmnt")), shown(text("SubTotal")), shown(text("Discount")),
                             shown(text("Shipping")), shown(text("SalesTax")), moneyText(total)));
            if (kind.settled == DocumentKind::None)
                continue;
            Money paid, due;
            QString settledBy;
            // Both calculations take the display number, not strNumber, and TotalAmnt as it is
            // stored, so a wrong total does not by itself bring a second fault here.
            if (kind.settled == DocumentKind::Customer) {
                const forms::PaidDue pd = forms::calculateTotalDue(db_, document, text("TotalAmnt"));
                paid = pd.paid, due = pd.due;
                settledBy = QStringLiteral("its receipts and credit memos");
            } else {
                const purchasing::VendorPaidDue pd =
                    purchasing::calculateVendorPaidDue(db_, document, text("TotalAmnt"));
                paid = pd.paid, due = pd.due;
                settledBy = QStringLiteral("its payments and returns");
            }
            if (amountOrZero(text("TotalPaid")) != paid || amountOrZero(text("TotalDue")) != due)
                add(BooksFault::PaidDue, header, document,
                    QStringLiteral("TotalPaid %1, TotalDue %2, but TotalAmnt %3 and %4 give %5 paid, %6 due")
                        .arg(shown(text("TotalPaid")), shown(text("TotalDue")), shown(text("TotalAmnt")), settledBy,
                             moneyText(paid), moneyText(due)));
        }
    }

    // Goes over the bank rows twice. The first pass builds the lookups by number and checks
    // payments; the deposit items are then read against those lookups and summed, and the second
    // pass compares each deposit with its sum. The running balances come last.
    void bank()
    {
        const QString trans = QStringLiteral("BankTrans");
        const data::QueryResult t = rows(QStringLiteral(
            "SELECT strNumber, BankTrans, BankAccount, Type, Payee, Account, Payment, Deposit, VendorInvoice "
            "FROM BankTrans"));
        // A payment counts as paid on the vendor invoice whose number it
        // names, as the database compares them.
        QSet<QString> vendorInvoices;
        const data::QueryResult vi = rows(QStringLiteral("SELECT Invoice FROM VendorInvoices"));
        for (int i = 0; i < vi.rows.size(); ++i)
            vendorInvoices.insert(vi.text(i, QStringLiteral("Invoice")).toCaseFolded());
        QHash<QString, QString> shownNumber;
        QSet<QString> accounts;
        QHash<QString, int> byNumber;
        QSet<QString> depositRows; // the numbers of the deposit rows
        QHash<QString, int> inAccount; // account and number: the rows carrying them
        for (int i = 0; i < t.rows.size(); ++i) {
            const QString number = t.text(i, QStringLiteral("strNumber"));
            shownNumber.insert(number, t.text(i, QStringLiteral("BankTrans")));
            byNumber.insert(number, i);
            const QString bankAccount = t.text(i, QStringLiteral("BankAccount"));
            // Accounts are gathered trimmed and case folded so that one register written in two
            // ways is balanced once; rows without an account belong to none.
            if (!bankAccount.trimmed().isEmpty())
                accounts.insert(bankAccount.trimmed().toCaseFolded());
            // Either mark makes a row something that deposit items may name, though the sum check
            // further down asks for Type D.
            if (t.text(i, QStringLiteral("Type")) == QLatin1String("D")
                || t.text(i, QStringLiteral("Payee")) == QLatin1String("Deposit"))
                depositRows.insert(number);
            // No two rows of one register carry one number: its items, its
            // paycheck and its list would not know which is meant.
            if (++inAccount[bankAccount.trimmed().toCaseFolded() + QLatin1Char('|') + number] == 2)
                add(BooksFault::SharedNumber, trans, t.text(i, QStringLiteral("BankTrans")),
                    QStringLiteral("record number %1 is carried by two or more rows of %2")
                        .arg(shown(number), shown(bankAccount)));
            // A payment posts the bank account and the account paid.
            if (t.text(i, QStringLiteral("Type")) == QLatin1String("P")) {
                const Money payment = amountOrZero(t.text(i, QStringLiteral("Payment")));
                if (payment > Money{}) {
                    const QString document = t.text(i, QStringLiteral("BankTrans"));
                    account(trans, document, number, QStringLiteral("BankAccount"), bankAccount, payment);
                    account(trans, document, number, QStringLiteral("Account"), t.text(i, QStringLiteral("Account")),
                            payment);
                    // What pays off a vendor invoice posts to Accounts Payable.
                    const QString invoice = t.text(i, QStringLiteral("VendorInvoice"));
                    const QString posted = t.text(i, QStringLiteral("Account"));
                    // The invoice number is folded like the set, so abc-1 finds ABC-1; the account
                    // paid is compared trimmed and without regard to case.
                    if (vendorInvoices.contains(invoice.toCaseFolded())
                        && posted.trimmed().compare(banking::kAccountsPayable, Qt::CaseInsensitive) != 0)
                        add(BooksFault::VendorPayment, trans, document,
                            QStringLiteral("pays %1 of vendor invoice %2 but posts it to %3, not to %4")
                                .arg(moneyText(payment), shown(invoice), shown(posted), banking::kAccountsPayable));
                }
            }
        }

        // Deposit items: their deposit is stored, and its amount is theirs.
        const QString deposits = QStringLiteral("BankDeposits");
        QMap<QString, Money> depositSums;
        const data::QueryResult d = rows(QStringLiteral(
            "SELECT BankTrans, strNumber, BankAccount, Account, Amount, DocRef FROM BankDeposits ORDER BY rowid"));
        QHash<QString, QString> receiptTotals; // a receipt's number -> its total
        const data::QueryResult receipts = rows(QStringLiteral("SELECT Receipt, TotalAmnt FROM Receipts"));
        for (int i = 0; i < receipts.rows.size(); ++i)
            receiptTotals.insert(receipts.text(i, QStringLiteral("Receipt")).toCaseFolded(),
                                 receipts.text(i, QStringLiteral("TotalAmnt")));
        for (int i = 0; i < d.rows.size(); ++i) {
            const QString link = d.text(i, QStringLiteral("BankTrans"));
            const QString line = d.text(i, QStringLiteral("strNumber"));
            const Money amount = amountOrZero(d.text(i, QStringLiteral("Amount")));
            const QString document = shownNumber.value(link, link);
            // An item can be adrift in two ways, with no such bank row or with one that is no
            // deposit. It is added to the sums either way.
            if (!shownNumber.contains(link))
                add(BooksFault::Orphan, deposits, document,
                    QStringLiteral("item %1 names BankTrans %2, which is not stored").arg(line, shown(link)));
            else if (!depositRows.contains(link))
                add(BooksFault::Orphan, deposits, document,
                    QStringLiteral("item %1 names BankTrans %2, which is no deposit").arg(line, shown(link)));
            depositSums[link] += amount;
            // An item taken from a receipt holds its amount.
            const QString docRef = d.text(i, QStringLiteral("DocRef"));
            const auto receipt = receiptTotals.constFind(docRef.toCaseFolded());
            // A receipt of zero may give an item of zero; the fault is a receipt with money in it
            // whose item holds none. This test concerns empty items only, not items that differ
            // from their receipt.
            if (receipt != receiptTotals.cend() && amount.isZero() && !amountOrZero(*receipt).isZero())
                add(BooksFault::EmptyDeposit, deposits, document,
                    QStringLiteral("item %1 takes receipt %2 of %3 but holds no amount")
                        .arg(line, shown(docRef), shown(*receipt)));
            account(deposits, document, line, QStringLiteral("BankAccount"), d.text(i, QStringLiteral("BankAccount")),
                    amount);
            account(deposits, document, line, QStringLiteral("Account"), d.text(i, QStringLiteral("Account")), amount);
        }
        for (int i = 0; i < t.rows.size(); ++i) {
            const QString number = t.text(i, QStringLiteral("strNumber"));
            // A deposit is compared with its items when it has some, or when its Payee is Deposit
            // and so ought to have them. A Type D row of another payee without items is passed
            // over, since its amount has nothing to be compared with.
            const bool itemized = depositSums.contains(number)
                                  || (t.text(i, QStringLiteral("Type")) == QLatin1String("D")
                                      && t.text(i, QStringLiteral("Payee")) == QLatin1String("Deposit"));
            if (!itemized || t.text(i, QStringLiteral("Type")) != QLatin1String("D"))
                continue;
            // value() gives zero for a deposit without items, so its Deposit has to be zero too.
            // Items of 40 and 60 call for 100.
            const Money sum = depositSums.value(number);
            const QString document = t.text(i, QStringLiteral("BankTrans"));
            // picked_ tells by display number which receipts were chosen for a deposit. A Deposit
            // of zero agrees with items that add up to zero, so the next check alone would not
            // notice that the receipts' money is missing.
            if (sum.isZero() && picked_.contains(document))
                add(BooksFault::EmptyDeposit, trans, document,
                    QStringLiteral("its items hold no amount, though receipts %1 were picked for it")
                        .arg(picked_.value(document).join(QStringLiteral(", "))));
            if (amountOrZero(t.text(i, QStringLiteral("Deposit"))) != sum)
                add(BooksFault::Totals, trans, t.text(i, QStringLiteral("BankTrans")),
                    QStringLiteral("Deposit %1, but its items add up to %2")
                        .arg(shown(t.text(i, QStringLiteral("Deposit"))), moneyText(sum)));
        }

        // Every account's running balance, as the register keeps it.
        for (const QString& account : accounts) {
            const QVector<banking::BalanceRow> balanceRows = banking::readBalanceRows(db_, account);
            QHash<QString, QString> storedBalance;
            for (const banking::BalanceRow& r : balanceRows)
                storedBalance.insert(r.strNumber, r.balance);
            // Each change that runningBalance() proposes to a stored balance is a fault, so books
            // in order give an empty list. The message takes the account from the bank row,
            // because the loop's name is case folded.
            for (const banking::BalanceChange& c : banking::runningBalance(balanceRows).changes)
                add(BooksFault::BankBalance, trans, shownNumber.value(c.strNumber, c.strNumber),
                    QStringLiteral("Balance %1 in %2, but the running balance there is %3")
                        .arg(shown(storedBalance.value(c.strNumber)),
                             shown(t.text(byNumber.value(c.strNumber), QStringLiteral("BankAccount"))), c.balance));
        }
    }

    // Matches paychecks and bank rows of Type E in both directions: a paycheck's BankNumber has to
    // be the strNumber of such a row, and such a row has to be named by a paycheck.
    void paychecks()
    {
        const QString table = QStringLiteral("Paychecks");
        const data::QueryResult p = rows(QStringLiteral("SELECT strNumber, BankNumber, BankAccount, Amount, NetWages "
                                                        "FROM Paychecks"));
        const data::QueryResult t = rows(QStringLiteral("SELECT strNumber, BankTrans, BankAccount, Payment FROM "
                                                        "BankTrans WHERE Type = 'E'"));
        QHash<QString, int> bankRow;
        for (int i = 0; i < t.rows.size(); ++i)
            bankRow.insert(t.text(i, QStringLiteral("strNumber")), i);
        QSet<QString> paid;
        for (int i = 0; i < p.rows.size(); ++i) {
            const QString number = p.text(i, QStringLiteral("strNumber"));
            // The display number is built here: strNumber loses its leading zeros, so 00012
            // becomes Pc-12, and text that is no number becomes Pc-0.
            const QString document = QStringLiteral("Pc-") + QString::number(number.toLongLong());
            const QString bankNumber = p.text(i, QStringLiteral("BankNumber"));
            paid.insert(bankNumber);
            // This call has to stay above the local variable account further down, which hides the
            // method from there to the end of the loop body.
            account(table, document, number, QStringLiteral("BankAccount"), p.text(i, QStringLiteral("BankAccount")),
                    amountOrZero(p.text(i, QStringLiteral("NetWages"))));
            const auto found = bankRow.constFind(bankNumber);
            if (found == bankRow.cend()) {
                add(BooksFault::Orphan, table, document,
                    QStringLiteral("its bank transaction %1 is not stored").arg(shown(bankNumber)));
                continue;
            }
            const QString payment = t.text(*found, QStringLiteral("Payment"));
            // The payment is held against Amount here and against NetWages below, so a paycheck is
            // in order only when all three agree; a payment that differs from both brings two
            // faults.
            if (amountOrZero(payment) != amountOrZero(p.text(i, QStringLiteral("Amount"))))
                add(BooksFault::Totals, table, document,
                    QStringLiteral("Amount %1, but its bank transaction pays %2")
                        .arg(shown(p.text(i, QStringLiteral("Amount"))), shown(payment)));
            // The bank payment is the net pay, from the account the paycheck names.
            const QString net = p.text(i, QStringLiteral("NetWages"));
            const QString paidFrom = t.text(*found, QStringLiteral("BankAccount"));
            const QString account = p.text(i, QStringLiteral("BankAccount"));
            if (amountOrZero(payment) != amountOrZero(net)
                || paidFrom.trimmed().compare(account.trimmed(), Qt::CaseInsensitive) != 0)
                add(BooksFault::PaycheckPayment, table, document,
                    QStringLiteral("NetWages %1 from %2, but its bank transaction %3 pays %4 from %5")
                        .arg(shown(net), shown(account), t.text(*found, QStringLiteral("BankTrans")), shown(payment),
                             shown(paidFrom)));
        }
        for (int i = 0; i < t.rows.size(); ++i)
            if (!paid.contains(t.text(i, QStringLiteral("strNumber"))))
                add(BooksFault::Orphan, QStringLiteral("BankTrans"), t.text(i, QStringLiteral("BankTrans")),
                    QStringLiteral("a paycheck's bank transaction without its paycheck"));
    }

    void generalJournal()
    {
        const data::QueryResult g = rows(QStringLiteral("SELECT strNumber, DocRef, Description, Amount FROM "
                                                        "GeneralJournal ORDER BY rowid"));
        // journal() uses this count to leave out the general journal's lines, which it takes to be
        // the first ones readJournal() returns.
        gjRows_ = g.rows.size();
        // In this table the account stands in Description, so that column is looked up in the
        // chart.
        for (int i = 0; i < g.rows.size(); ++i)
            account(QStringLiteral("GeneralJournal"), g.text(i, QStringLiteral("DocRef")),
                    g.text(i, QStringLiteral("strNumber")), QStringLiteral("Description"),
                    g.text(i, QStringLiteral("Description")), amountOrZero(g.text(i, QStringLiteral("Amount"))));
    }

    // Each document's entry balances. The general journal's entries are the
    // user's own lines, stored after a warning when they do not balance.
    void journal()
    {
        struct Sides {
            Money debits, credits;
        };
        // The map sorts its entries by docRef; order keeps the sequence of their first lines, and
        // the faults are reported in that sequence.
        QMap<QString, Sides> entries;
        QStringList order;
        const ledger::JournalLines lines = ledger::readJournal(db_);
        for (qsizetype i = gjRows_; i < lines.size(); ++i) {
            const ledger::JournalLine& line = lines[i];
            const Money amount = Money::fromText(line.amount);
            // A line is a debit when its account is debit-positive and the amount is not negative,
            // or when neither holds. An amount of -20 on a debit-positive account is thus a credit
            // of 20, and the same amount on a credit-positive one a debit of 20.
            const bool debit = ledger::isDebitPositive(line.description) == (amount >= Money{});
            if (!entries.contains(line.docRef))
                order << line.docRef;
            Sides& s = entries[line.docRef];
            (debit ? s.debits : s.credits) += amount < Money{} ? -amount : amount;
        }
        for (const QString& docRef : order) {
            const Sides& s = entries[docRef];
            if (s.debits != s.credits)
                add(BooksFault::Unbalanced, QStringLiteral("journal"), docRef,
                    QStringLiteral("debits %1, credits %2").arg(moneyText(s.debits), moneyText(s.credits)));
        }
    }

    data::Connection& db_;
    const PickedReceipts& picked_;
    ledger::AccountChart chart_;
    qsizetype gjRows_ = 0;
    QList<BooksFault> faults_;
};

} // namespace

// The words go in brackets into BooksFault::text(). The switch has no default, so a new Kind needs
// its own case here or it shows as a question mark.
const char* kindName(BooksFault::Kind kind)
{
    switch (kind) {
    case BooksFault::Unreadable:
        return "unreadable";
    case BooksFault::UnnamedAccount:
        return "no account";
    case BooksFault::RowAmount:
        return "row amount";
    case BooksFault::Totals:
        return "totals";
    case BooksFault::PaidDue:
        return "paid and due";
    case BooksFault::Orphan:
        return "without its document";
    case BooksFault::Unbalanced:
        return "unbalanced";
    case BooksFault::BankBalance:
        return "bank balance";
    case BooksFault::PaycheckPayment:
        return "paycheck payment";
    case BooksFault::SharedNumber:
        return "shared number";
    case BooksFault::VendorPayment:
        return "vendor invoice payment";
    case BooksFault::EmptyDeposit:
        return "deposit without its receipts";
    case BooksFault::BlankDate:
        return "no date";
    }
    return "?";
}

QString BooksFault::text() const
{
    // A blank document is put in quotes so that the gap is seen, while a filled one stands bare,
    // as in: Invoices 12 (totals), followed by a colon and what.
    return QStringLiteral("%1 %2 (%3): %4").arg(table, document.trimmed().isEmpty() ? shown(document) : document,
                                               QString::fromLatin1(kindName(kind)), what);
}

QList<BooksFault> booksFaults(data::Connection& connection)
{
    // With no picked receipts, the check for deposits that lost theirs finds nothing to do. The
    // empty argument lives until the call returns, which is as long as the Checker refers to it.
    return booksFaults(connection, {});
}

QList<BooksFault> booksFaults(data::Connection& connection, const PickedReceipts& picked)
{
    try {
        // The snapshot has to be built before the Checker runs, so that its queries see one and
        // the same state of the file, and it ends after the list has been made.
        const ReadTransaction snapshot(connection);
        return Checker(connection, picked).run();
    } catch (const std::exception& e) {
        // Faults found before the exception are lost with the Checker. The database path stands
        // where a table name otherwise would, so the message still tells which books could not be
        // read.
        return {{BooksFault::Unreadable, connection.databasePath(), QString(), QString::fromLocal8Bit(e.what())}};
    }
}

} // namespace qm::test
