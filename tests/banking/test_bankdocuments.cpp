// A payment and a deposit are documents of their own: each editor stores
// its row (and the deposit its items and the total worked from them) in one
// write, whatever asks for it. Driven as a user would, with a second
// connection for the other workstation: a save under a lock, closing after
// it, an editor closed and opened again, a record deleted elsewhere and its
// number drawn again there, a change elsewhere beside the user's.
#include "support/qstring_print.h"
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>

#include "banking/bank_fixture.h"
#include "banking/bankrules.h"
#include "forms/cardfileconfig.h"
#include "platform/leave_paths.h"
#include "platform/savefailure.h"
#include "support/books_check.h"
#include "support/write_lock.h"
#include "banking/frmbankundeposited.h"

#include <optional>
#include <string>


using namespace qm;
using namespace qm::banking;

namespace {

enum class Editor { Payment, Deposit };
enum class Scenario {
    LockedThenSaveAndExit,   // one "Database Locked"; Save Edits & Exit stores it once the lock is gone
    LockedThenCloseBoxYes,   // the close box asks: Cancel keeps it, Yes stores it
    LockedThenCloseBoxNo,    // No lets the edits go: what is stored stays
    ClosedThenReopenedNoEdit, // opened again shows every value; a save without an edit writes nothing
    DeletedElsewhereYes,     // the delete question; Yes stores it whole under a new number
    DeletedElsewhereNo,      // No lets it go
    ChangedElsewhere,        // another's change in a filled and a blank box, kept beside the user's
};

struct Case {
    const char* name;
    Editor editor;
    Scenario scenario;
};

class BankDocumentsFixture : public qm::banking::test::BankWindowTest {
protected:
    void SetUp() override
    {
        BankWindowTest::SetUp();
        app::DefaultArray << QStringLiteral("ChrtAccnts|521 Office Rent");
        app::DefaultArrayCount = qint32(app::DefaultArray.size()) - 1;
        db.execute(QStringLiteral("INSERT INTO ChartofAccounts (AccountNumber, AccountType, AccountCategory, "
                                  "AccountDescription) VALUES ('521', 'EXPENSES', 'OPERATING EXPENSES', "
                                  "'Office Rent')"));
        // A deposit of 100.00 (Note "orig") and a payment of 30.00 (Note "pnote").
        addTrans(QStringLiteral("1"), QStringLiteral("101 Cash"), QStringLiteral("D"), QStringLiteral("3/1/26"),
                 QStringLiteral("Deposit"), QStringLiteral(" "), QStringLiteral("100.00"), QStringLiteral("100.00"));
        addTrans(QStringLiteral("2"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/2/26"),
                 QStringLiteral("Acme Supply"), QStringLiteral("30.00"), QStringLiteral(" "), QStringLiteral("70.00"));
        db.execute(QStringLiteral("UPDATE BankTrans SET Notes = 'orig', AmountSort = '2000000100' "
                                  "WHERE strNumber = '0000000001'"));
        db.execute(QStringLiteral("UPDATE BankTrans SET Address1 = '1 Main St', City = 'Springfield', "
                                  "NumberTrans = '1001', Account = '521 Office Rent', Notes = 'pnote', "
                                  "AmountSort = '2000000030' WHERE strNumber = '0000000002'"));
        other = data::Connection::open(app::MDIMain::instance().ConnectString);
    }

    void TearDown() override
    {
        other.close();
        BankWindowTest::TearDown();
    }

    QString dbPath() const { return dir.filePath(QStringLiteral("DB.mdb")); }
    static QString numberOf(Editor e) { return e == Editor::Payment ? QStringLiteral("2") : QStringLiteral("1"); }
    static ui::Form& form(Editor e)
    {
        if (e == Editor::Payment)
            return ui::instance<frmBankPayment>();
        return ui::instance<frmBankDeposit>();
    }
    static ui::CommandButton* saveButton(Editor e)
    {
        return e == Editor::Payment ? ui::instance<frmBankPayment>().CommandEnterSave
                                    : ui::instance<frmBankDeposit>().CommandEnterSave;
    }

    QString item(const char* column, const QString& deposit)
    {
        return stored(QStringLiteral("SELECT ") + QLatin1String(column)
                          + QStringLiteral(" FROM BankDeposits WHERE BankTrans = ? ORDER BY strNumber"),
                      {deposit.rightJustified(10, u'0')});
    }

    // What the user changes, as stored: the amount (and a deposit's item
    // amount) and the note.
    QString storedOf(Editor e, const QString& number)
    {
        if (e == Editor::Payment)
            return bank("Payment", number) + u'|' + bank("Notes", number);
        return bank("Deposit", number) + u'|' + item("Amount", number) + u'|' + bank("Notes", number);
    }
    static QString original(Editor e)
    {
        return e == Editor::Payment ? QStringLiteral("30.00|pnote") : QStringLiteral("100.00|100.00|orig");
    }
    static QString typed(Editor e)
    {
        return e == Editor::Payment ? QStringLiteral("45.00|lock8") : QStringLiteral("120.00|120.00|lock8");
    }
    // The same as the editor shows it.
    static QString shownOf(Editor e)
    {
        if (e == Editor::Payment) {
            auto& pay = ui::instance<frmBankPayment>();
            return pay.TextAmount->text() + u'|' + pay.TextNotes->text();
        }
        auto& dep = ui::instance<frmBankDeposit>();
        data::Recordset* items = dep.items();
        const QString amount =
            items->recordCount() > 0 ? items->valueAt(0, items->fieldIndex(QStringLiteral("Amount"))).toString() : QString();
        return dep.TextAmount->text() + u'|' + amount + u'|' + dep.TextNotes->text();
    }
    // The amount the register lists for the row.
    static QString listed(frmBankRegister& reg, Editor e, const QString& number)
    {
        const int r = rowOf(reg, number);
        if (r < 0)
            return QStringLiteral("<not listed>");
        data::Recordset* rs = reg.recordset();
        return rs->valueAt(r, rs->fieldIndex(e == Editor::Payment ? QStringLiteral("Payment")
                                                                  : QStringLiteral("Deposit")))
            .toString();
    }

    void open(frmBankRegister& reg, Editor e)
    {
        openRow(reg, numberOf(e));
        ASSERT_TRUE(form(e).isVisible());
    }

    // The user's edits, key by key: the amount (a deposit's item amount)
    // with Tab, then the note with Tab.
    void typeEdits(Editor e)
    {
        if (e == Editor::Payment) {
            auto& pay = ui::instance<frmBankPayment>();
            qm::test::typeOver(pay.TextAmount, QStringLiteral("45"));
            qm::test::keyThroughWindow(Qt::Key_Tab);
            qm::test::typeOver(pay.TextNotes, QStringLiteral("lock8"));
            qm::test::keyThroughWindow(Qt::Key_Tab);
        } else {
            auto& dep = ui::instance<frmBankDeposit>();
            typeIntoItem(dep, 0, "Amount", QStringLiteral("120"), false);
            qm::test::pressKey(Qt::Key_Tab);
            qm::test::typeOver(dep.TextNotes, QStringLiteral("lock8"));
            qm::test::keyThroughWindow(Qt::Key_Tab);
        }
        ASSERT_EQ(shownOf(e), typed(e));
    }

    // The other workstation saves a payment of this number dated before
    // everything here: every balance of the account moves.
    void paymentElsewhere(const QString& number, const char* amount)
    {
        other.execute(QStringLiteral("INSERT INTO BankTrans (strNumber, BankTrans, BankAccount, Type, DateSort, "
                                     "DateTrans, Payee, Account, Payment, Deposit, AmountSort, Balance) VALUES (?, ?, "
                                     "'101 Cash', 'P', '20260228', '02/28/26', 'Elsewhere', '520 Rent Expense', ?, ' ', "
                                     "' ', ' ')"),
                      {number.rightJustified(10, u'0'), QStringLiteral("Bt-") + number, QLatin1String(amount)});
        banking::storeBalances(other, QStringLiteral("101 Cash"));
    }

    // Nothing of the books disagrees: no deposit apart from its items, no
    // item without its deposit, no number twice, every balance worked out.
    void expectWhole()
    {
        for (const qm::test::BooksFault& f : qm::test::booksFaults(db))
            ADD_FAILURE() << f.text().toStdString();
    }

    data::Connection other;
};

class BankDocuments : public BankDocumentsFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(BankDocuments, StoredWholeOrNotAtAllAndShownAsStored)
{
    const Case c = GetParam();
    const Editor e = c.editor;
    const QString number = numberOf(e);
    const QString noun = e == Editor::Payment ? QStringLiteral("payment") : QStringLiteral("deposit");
    frmBankRegister& reg = openRegister();
    qm::test::fitMainWindow(reg);
    qm::test::ScriptedDialogs dialogs;
    const auto locked = [&] { return dialogs.shown().filter(ui::kLockedMessage.section(u'\r', 0, 0)).size(); };

    switch (c.scenario) {
    case Scenario::LockedThenSaveAndExit:
    case Scenario::LockedThenCloseBoxYes:
    case Scenario::LockedThenCloseBoxNo: {
        open(reg, e);
        typeEdits(e);
        // Another workstation holds the file through the save.
        auto lock = std::make_unique<qm::test::WriteLock>(dbPath());
        dialogs.expect(ui::kLockedMessage, ui::kDatabaseLockedTitle, ui::vbOK);
        qm::test::clickThroughWindow(saveButton(e));
        qm::test::flushDeletes();
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(locked(), 1);
        // Nothing stored, torn or whole; the register shows what is stored;
        // everything typed stays on show.
        EXPECT_EQ(storedOf(e, number), original(e));
        EXPECT_EQ(listed(reg, e, number), original(e).section(u'|', 0, 0));
        expectWhole();
        ASSERT_TRUE(form(e).isVisible());
        EXPECT_TRUE(form(e).hasRefusedEdits());
        EXPECT_EQ(shownOf(e), typed(e));

        if (c.scenario == Scenario::LockedThenSaveAndExit) {
            // A click on another row of the register stores what the editor
            // holds first: one more wait, told once for that click.
            dialogs.expect(ui::kLockedMessage, ui::kDatabaseLockedTitle, ui::vbOK);
            const QString otherRow = numberOf(e == Editor::Payment ? Editor::Deposit : Editor::Payment);
            qm::test::clickCell(reg.DataGrid1, rowOf(reg, otherRow), 8);
            qm::test::flushDeletes();
            EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
            EXPECT_EQ(locked(), 2);
            EXPECT_EQ(storedOf(e, number), original(e));
            EXPECT_TRUE(form(e).isVisible());
            EXPECT_EQ(shownOf(e), typed(e));
            qm::test::showActive(form(e));
            lock.reset();
            qm::test::clickThroughWindow(saveButton(e));
            qm::test::flushDeletes();
            EXPECT_FALSE(form(e).isVisible());
        } else {
            // The close box asks; Cancel keeps the editor with what was typed.
            dialogs.expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbCancel);
            qm::test::clickCloseBoxOf(&form(e));
            qm::test::flushDeletes();
            ASSERT_TRUE(form(e).isVisible());
            EXPECT_EQ(shownOf(e), typed(e));
            EXPECT_EQ(storedOf(e, number), original(e));
            lock.reset();
            const bool yes = c.scenario == Scenario::LockedThenCloseBoxYes;
            dialogs.expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, yes ? ui::vbYes : ui::vbNo);
            qm::test::clickCloseBoxOf(&form(e));
            qm::test::flushDeletes();
            EXPECT_FALSE(ui::hasInstance<frmBankPayment>() && ui::instance<frmBankPayment>().isVisible());
            EXPECT_FALSE(ui::hasInstance<frmBankDeposit>() && ui::instance<frmBankDeposit>().isVisible());
        }
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(locked(), c.scenario == Scenario::LockedThenSaveAndExit ? 2 : 1);
        const QString now = c.scenario == Scenario::LockedThenCloseBoxNo ? original(e) : typed(e);
        EXPECT_EQ(storedOf(e, number), now);
        EXPECT_EQ(listed(reg, e, number), now.section(u'|', 0, 0));
        // Opened again, it shows what is stored.
        open(reg, e);
        EXPECT_EQ(shownOf(e), now);
        break;
    }
    case Scenario::ClosedThenReopenedNoEdit: {
        open(reg, e);
        qm::test::clickCloseBoxOf(&form(e));
        qm::test::flushDeletes();
        EXPECT_FALSE(ui::hasInstance<frmBankPayment>() && ui::instance<frmBankPayment>().isVisible());
        EXPECT_FALSE(ui::hasInstance<frmBankDeposit>() && ui::instance<frmBankDeposit>().isVisible());
        open(reg, e);
        if (e == Editor::Payment) {
            auto& pay = ui::instance<frmBankPayment>();
            const struct {
                QWidget* box;
                const char* shows;
            } boxes[] = {{pay.ComboPayee, "Acme Supply"},    {pay.TextAddress1, "1 Main St"},
                         {pay.TextCity, "Springfield"},      {pay.ComboNumberTrans, "1001"},
                         {pay.ComboChartofAccounts, "521 Office Rent"}, {pay.TextAmount, "30.00"},
                         {pay.TextNotes, "pnote"},           {pay.TextDate, "03/02/26"}};
            for (const auto& b : boxes) {
                const QString text = qobject_cast<ui::ComboBox*>(b.box) ? static_cast<ui::ComboBox*>(b.box)->text()
                                                                        : static_cast<ui::TextBox*>(b.box)->text();
                EXPECT_EQ(text, QLatin1String(b.shows)) << b.box->objectName().toStdString();
            }
        } else {
            auto& dep = ui::instance<frmBankDeposit>();
            EXPECT_EQ(dep.TextDate->text(), QStringLiteral("03/01/26"));
        }
        EXPECT_EQ(shownOf(e), original(e));
        // Saved with no edit under another's lock: nothing is written, so
        // nothing waits for the lock and nothing is said.
        qm::test::WriteLock lock(dbPath());
        qm::test::clickThroughWindow(saveButton(e));
        qm::test::flushDeletes();
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_FALSE(form(e).isVisible());
        lock.release();
        EXPECT_EQ(storedOf(e, number), original(e));
        EXPECT_EQ(bank("DateTrans", number), e == Editor::Payment ? QStringLiteral("03/02/26") : QStringLiteral("03/01/26"));
        break;
    }
    case Scenario::DeletedElsewhereYes:
    case Scenario::DeletedElsewhereNo: {
        open(reg, e);
        typeEdits(e);
        // Another workstation deletes it, and its New takes the number: a
        // transaction of 7.00 (a deposit with its item).
        const QString strNumber = number.rightJustified(10, u'0');
        other.execute(QStringLiteral("DELETE FROM BankDeposits WHERE BankTrans = ?"), {strNumber});
        other.execute(QStringLiteral("DELETE FROM BankTrans WHERE strNumber = ?"), {strNumber});
        other.execute(QStringLiteral("INSERT INTO BankTrans (strNumber, BankTrans, BankAccount, Type, DateSort, "
                                     "DateTrans, NumberTrans, VendorInvoice, Payee, Address1, Address2, City, "
                                     "StateProvince, PostalCode, Account, Notes, Reconcile, Payment, Deposit, "
                                     "AmountSort, Balance) VALUES (?, ?, '101 Cash', ?, '20260310', '03/10/26', ' ', "
                                     "' ', ?, ' ', ' ', ' ', ' ', ' ', ?, 'theirs', ' ', ?, ?, '2000000007', ' ')"),
                      {strNumber, QStringLiteral("Bt-") + number, e == Editor::Payment ? "P" : "D",
                       e == Editor::Payment ? "Other Payee" : "Deposit",
                       e == Editor::Payment ? "520 Rent Expense" : "103 Undeposited Funds",
                       e == Editor::Payment ? "7.00" : " ", e == Editor::Payment ? " " : "7.00"});
        if (e == Editor::Deposit)
            other.execute(QStringLiteral("INSERT INTO BankDeposits (BankTrans, strNumber, BankAccount, DateSort, "
                                         "DateTrans, DocRef, Payee, Account, PaymentMethod, AuthorNumber, Amount) "
                                         "VALUES (?, '0001', '101 Cash', '20260310', '03/10/26', 'theirs', ' ', "
                                         "'103 Undeposited Funds', ' ', ' ', '7.00')"),
                          {strNumber});
        banking::storeBalances(other, QStringLiteral("101 Cash"));
        const QString theirs = storedOf(e, number);
        ASSERT_EQ(theirs, e == Editor::Payment ? QStringLiteral("7.00|theirs") : QStringLiteral("7.00|7.00|theirs"));

        const bool yes = c.scenario == Scenario::DeletedElsewhereYes;
        dialogs.expect(ui::deletedElsewhereQuestion(QStringLiteral("This ") + noun), ui::kDataEditSaveTitle,
                       yes ? ui::vbYes : ui::vbNo, ui::vbYesNoCancel | ui::vbExclamation);
        qm::test::clickThroughWindow(saveButton(e));
        qm::test::flushDeletes();
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_FALSE(form(e).isVisible());
        // The other's record and its item stay untouched.
        EXPECT_EQ(storedOf(e, number), theirs);
        EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM BankTrans WHERE strNumber = ?"), {strNumber}),
                  QStringLiteral("1"));
        EXPECT_GE(rowOf(reg, number), 0) << "the register lists the other's";
        if (yes) {
            // Stored whole under the number drawn now: its items and the total from them.
            EXPECT_EQ(storedOf(e, QStringLiteral("3")), typed(e));
            EXPECT_EQ(bank("BankTrans", QStringLiteral("3")), QStringLiteral("Bt-3"));
            EXPECT_GE(rowOf(reg, QStringLiteral("3")), 0) << "the register lists it";
            EXPECT_EQ(reg.currentField(QStringLiteral("strNumber")), QStringLiteral("0000000003"));
            openRow(reg, QStringLiteral("3"));
            ASSERT_TRUE(form(e).isVisible());
            EXPECT_EQ(shownOf(e), typed(e));
        } else {
            EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM BankTrans")), QStringLiteral("2"));
        }
        break;
    }
    case Scenario::ChangedElsewhere: {
        open(reg, e);
        const QString strNumber = number.rightJustified(10, u'0');
        if (e == Editor::Payment) {
            auto& pay = ui::instance<frmBankPayment>();
            qm::test::typeOver(pay.TextNotes, QStringLiteral("mine"));
            // A filled box and a blank one changed elsewhere.
            other.execute(QStringLiteral("UPDATE BankTrans SET City = 'Elsewhere 9', Address2 = 'Elsewhere 8' "
                                         "WHERE strNumber = ?"),
                          {strNumber});
        } else {
            auto& dep = ui::instance<frmBankDeposit>();
            typeIntoItem(dep, 0, "Amount", QStringLiteral("120"));
            qm::test::typeOver(dep.TextNotes, QStringLiteral("mine"));
            qm::test::keyThroughWindow(Qt::Key_Tab);
            other.execute(QStringLiteral("UPDATE BankTrans SET DateTrans = '03/12/26', DateSort = '20260312' "
                                         "WHERE strNumber = ?"),
                          {strNumber});
            other.execute(QStringLiteral("UPDATE BankDeposits SET PaymentMethod = 'Visa' WHERE BankTrans = ?"),
                          {strNumber});
        }
        dialogs.expect(qm::test::changedElsewhereText(), ui::kDataEditSaveTitle, ui::vbOK);
        qm::test::clickThroughWindow(saveButton(e));
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        ASSERT_TRUE(form(e).isVisible());
        // Their changes on show beside what was typed; nothing of it stored yet.
        if (e == Editor::Payment) {
            auto& pay = ui::instance<frmBankPayment>();
            EXPECT_EQ(pay.TextCity->text(), QStringLiteral("Elsewhere 9"));
            EXPECT_EQ(pay.TextAddress2->text(), QStringLiteral("Elsewhere 8"));
            EXPECT_EQ(pay.TextNotes->text(), QStringLiteral("mine"));
            EXPECT_EQ(bank("Notes", number), QStringLiteral("pnote"));
        } else {
            auto& dep = ui::instance<frmBankDeposit>();
            EXPECT_EQ(dep.TextDate->text(), QStringLiteral("03/12/26"));
            EXPECT_EQ(dep.TextNotes->text(), QStringLiteral("mine"));
            data::Recordset* items = dep.items();
            EXPECT_EQ(items->valueAt(0, items->fieldIndex(QStringLiteral("PaymentMethod"))).toString(),
                      QStringLiteral("Visa"));
            EXPECT_EQ(items->valueAt(0, items->fieldIndex(QStringLiteral("Amount"))).toString(),
                      QStringLiteral("120.00"));
            EXPECT_EQ(storedOf(e, number), QStringLiteral("100.00|100.00|orig"));
        }
        // The next save stores both changes and the user's.
        qm::test::clickThroughWindow(saveButton(e));
        qm::test::flushDeletes();
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_FALSE(form(e).isVisible());
        if (e == Editor::Payment) {
            EXPECT_EQ(bank("City", number), QStringLiteral("Elsewhere 9"));
            EXPECT_EQ(bank("Address2", number), QStringLiteral("Elsewhere 8"));
            EXPECT_EQ(bank("Notes", number), QStringLiteral("mine"));
        } else {
            EXPECT_EQ(bank("DateTrans", number), QStringLiteral("03/12/26"));
            EXPECT_EQ(item("PaymentMethod", number), QStringLiteral("Visa"));
            EXPECT_EQ(item("DateSort", number), QStringLiteral("20260312"));
            EXPECT_EQ(storedOf(e, number), QStringLiteral("120.00|120.00|mine"));
        }
        break;
    }
    }
    expectWhole();
}

std::vector<Case> cases()
{
    const struct {
        const char* name;
        Scenario s;
    } scenarios[] = {
        {"LockedThenSaveAndExit", Scenario::LockedThenSaveAndExit},
        {"LockedThenCloseBoxYes", Scenario::LockedThenCloseBoxYes},
        {"LockedThenCloseBoxNo", Scenario::LockedThenCloseBoxNo},
        {"ClosedThenReopenedNoEdit", Scenario::ClosedThenReopenedNoEdit},
        {"DeletedElsewhereYes", Scenario::DeletedElsewhereYes},
        {"DeletedElsewhereNo", Scenario::DeletedElsewhereNo},
        {"ChangedElsewhere", Scenario::ChangedElsewhere},
    };
    std::vector<Case> out;
    for (const Editor e : {Editor::Payment, Editor::Deposit})
        for (const auto& s : scenarios)
            out.push_back({s.name, e, s.s});
    return out;
}

// An item of the deposit changed here and deleted at another workstation:
// the save tells of the change and asks of the item; Yes stores it again
// with the deposit, the total from the items as stored.
TEST_F(BankDocuments, AnItemDeletedElsewhereWhileTypedIsAskedAbout)
{
    db.execute(QStringLiteral("INSERT INTO BankDeposits (BankTrans, strNumber, BankAccount, DateSort, DateTrans, "
                              "DocRef, Payee, Account, PaymentMethod, AuthorNumber, Amount) VALUES ('0000000001', "
                              "'0002', '101 Cash', '20260301', '03/01/26', 'cash', ' ', '103 Undeposited Funds', ' ', "
                              "' ', '50.00')"));
    db.execute(QStringLiteral("UPDATE BankTrans SET Deposit = '150.00', AmountSort = '2000000150', Balance = "
                              "'150.00' WHERE strNumber = '0000000001'"));
    db.execute(QStringLiteral("UPDATE BankTrans SET Balance = '120.00' WHERE strNumber = '0000000002'"));
    frmBankRegister& reg = openRegister();
    qm::test::ScriptedDialogs dialogs;
    openRow(reg, QStringLiteral("1"));
    auto& dep = ui::instance<frmBankDeposit>();
    ASSERT_TRUE(dep.isVisible());
    ASSERT_EQ(dep.items()->recordCount(), 2);
    typeIntoItem(dep, 1, "Amount", QStringLiteral("60"));
    // Another workstation deletes that item, with the deposit's total and balances.
    other.execute(QStringLiteral("DELETE FROM BankDeposits WHERE BankTrans = '0000000001' AND strNumber = '0002'"));
    other.execute(QStringLiteral("UPDATE BankTrans SET Deposit = '100.00', AmountSort = '2000000100' "
                                 "WHERE strNumber = '0000000001'"));
    banking::storeBalances(other, QStringLiteral("101 Cash"));

    dialogs.expect(qm::test::changedElsewhereText(), ui::kDataEditSaveTitle, ui::vbOK);
    dialogs.expect(ui::deletedElsewhereQuestion(QStringLiteral("Deposit item 2")), ui::kDataEditSaveTitle, ui::vbYes);
    qm::test::clickThroughWindow(dep.CommandEnterSave);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(dep.TextAmount->text(), QStringLiteral("160.00"));
    EXPECT_EQ(bank("Deposit", QStringLiteral("1")), QStringLiteral("100.00"));

    qm::test::clickThroughWindow(dep.CommandEnterSave);
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_FALSE(dep.isVisible());
    const data::QueryResult items = db.query(QStringLiteral(
        "SELECT strNumber, Amount FROM BankDeposits WHERE BankTrans = '0000000001' ORDER BY strNumber"));
    ASSERT_EQ(items.rows.size(), 2);
    EXPECT_EQ(items.text(1, QStringLiteral("Amount")), QStringLiteral("60.00"));
    EXPECT_EQ(items.text(1, QStringLiteral("strNumber")), QStringLiteral("0002")); // 1 + the largest stored
    EXPECT_EQ(bank("Deposit", QStringLiteral("1")), QStringLiteral("160.00"));
    EXPECT_EQ(listed(reg, Editor::Deposit, QStringLiteral("1")), QStringLiteral("160.00"));
    expectWhole();
}

// What another workstation's write works out itself (the running balance of
// a row of the same account, a deposit's total from its items) changing
// under an open editor or a mark typed in the register is no change of what
// the user sees and edits: the save goes through at once without a word,
// both workstations' work is stored, and the balances are worked out again
// from what is stored.
TEST_F(BankDocuments, AValueTheWriteWorksOutChangedElsewhereIsNoConflict)
{
    frmBankRegister& reg = openRegister();
    qm::test::fitMainWindow(reg);
    qm::test::ScriptedDialogs dialogs;

    {
        SCOPED_TRACE("a payment's note, its balance moved elsewhere");
        open(reg, Editor::Payment);
        auto& pay = ui::instance<frmBankPayment>();
        qm::test::typeOver(pay.TextNotes, QStringLiteral("mine"));
        paymentElsewhere(QStringLiteral("3"), "5.00");
        ASSERT_EQ(bank("Balance", QStringLiteral("2")), QStringLiteral("65.00"));
        qm::test::clickThroughWindow(pay.CommandEnterSave);
        qm::test::flushDeletes();
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_FALSE(pay.isVisible());
        EXPECT_EQ(bank("Notes", QStringLiteral("2")), QStringLiteral("mine"));
        EXPECT_EQ(bank("Payment", QStringLiteral("3")), QStringLiteral("5.00"));
        EXPECT_EQ(bank("Balance", QStringLiteral("2")), QStringLiteral("65.00"));
    }
    {
        SCOPED_TRACE("a deposit's note, an item added there and its total and balances moved");
        open(reg, Editor::Deposit);
        auto& dep = ui::instance<frmBankDeposit>();
        qm::test::typeOver(dep.TextNotes, QStringLiteral("mine too"));
        qm::test::keyThroughWindow(Qt::Key_Tab);
        other.execute(QStringLiteral("INSERT INTO BankDeposits (BankTrans, strNumber, BankAccount, DateSort, "
                                     "DateTrans, DocRef, Payee, Account, PaymentMethod, AuthorNumber, Amount) VALUES "
                                     "('0000000001', '0002', '101 Cash', '20260301', '03/01/26', 'theirs', ' ', "
                                     "'103 Undeposited Funds', ' ', ' ', '5.00')"));
        other.execute(QStringLiteral("UPDATE BankTrans SET Deposit = '105.00', AmountSort = '2000000105' "
                                     "WHERE strNumber = '0000000001'"));
        banking::storeBalances(other, QStringLiteral("101 Cash"));
        qm::test::clickThroughWindow(dep.CommandEnterSave);
        qm::test::flushDeletes();
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_FALSE(dep.isVisible());
        EXPECT_EQ(storedOf(Editor::Deposit, QStringLiteral("1")), QStringLiteral("105.00|100.00|mine too"));
        EXPECT_EQ(listed(reg, Editor::Deposit, QStringLiteral("1")), QStringLiteral("105.00"));
    }
    {
        SCOPED_TRACE("a reconcile mark, the row's balance moved elsewhere");
        qm::test::clickCell(reg.DataGrid1, rowOf(reg, QStringLiteral("1")), 8);
        qm::test::clickCell(reg.DataGrid1, rowOf(reg, QStringLiteral("2")), 16);
        qm::test::typeKeys(reg.DataGrid1, QStringLiteral("x"));
        paymentElsewhere(QStringLiteral("4"), "1.00");
        qm::test::clickCell(reg.DataGrid1, rowOf(reg, QStringLiteral("1")), 8);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(bank("Reconcile", QStringLiteral("2")), QStringLiteral("R"));
    }
    expectWhole();
}

// A row opened while another workstation holds the file past the wait:
// the lock is told, and nothing else (it is no row deleted elsewhere); no
// editor opens, on it or on what the editor showed before.
TEST_F(BankDocuments, ARowOpenedUnderALockTellsTheLockAndOpensNothing)
{
    frmBankRegister& reg = openRegister();
    qm::test::fitMainWindow(reg);
    qm::test::ScriptedDialogs dialogs;
    for (const Editor e : {Editor::Payment, Editor::Deposit}) {
        SCOPED_TRACE(e == Editor::Payment ? "payment" : "deposit");
        open(reg, e);
        qm::test::clickThroughWindow(saveButton(e));
        qm::test::flushDeletes();
        auto lock = std::make_unique<qm::test::WriteLock>(dbPath(), qm::test::WriteLock::Exclusive);
        dialogs.expect(ui::kLockedMessage, ui::kDatabaseLockedTitle, ui::vbOK);
        openRow(reg, numberOf(e));
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_FALSE(form(e).isVisible());
        lock.reset();
        open(reg, e);
        EXPECT_EQ(shownOf(e), original(e));
    }
    EXPECT_EQ(dialogs.shown().size(), 2) << dialogs.shown().join(u'\n').toStdString();
}

// Receipts picked here, one of which another workstation deposits before
// this Deposit: the write names that one and stores the rest with the
// deposit; the other's deposit keeps it.
TEST_F(BankDocuments, AReceiptDepositedElsewhereMeanwhileIsNamedAndTheRestStored)
{
    addReceipt(QStringLiteral("5"), QStringLiteral("3/10/26"), QStringLiteral("Jane Roe"), QStringLiteral("50.00"));
    addReceipt(QStringLiteral("6"), QStringLiteral("3/11/26"), QStringLiteral("John Doe"), QStringLiteral("25.00"));
    frmBankRegister& reg = openRegister();
    qm::test::fitMainWindow(reg);
    qm::test::ScriptedDialogs dialogs;
    open(reg, Editor::Deposit);
    auto& dep = ui::instance<frmBankDeposit>();
    qm::test::clickThroughWindow(dep.CommandUndeposited);
    auto& funds = ui::instance<frmBankUndeposited>();
    ASSERT_EQ(funds.ListUndeposited->listCount(), 2);
    qm::test::clickCell(funds.ListUndeposited, 0);
    qm::test::clickCell(funds.ListUndeposited, 1);
    // The other workstation's deposit takes R-5 first.
    other.execute(QStringLiteral("INSERT INTO BankTrans (strNumber, BankTrans, BankAccount, Type, DateSort, DateTrans, "
                                 "Payee, Account, Payment, Deposit, AmountSort, Balance) VALUES ('0000000003', 'Bt-3', "
                                 "'101 Cash', 'D', '20260312', '03/12/26', 'Deposit', '103 Undeposited Funds', ' ', "
                                 "'50.00', '2000000050', ' ')"));
    other.execute(QStringLiteral("INSERT INTO BankDeposits (BankTrans, strNumber, BankAccount, DateSort, DateTrans, "
                                 "DocRef, Payee, Account, PaymentMethod, AuthorNumber, Amount) VALUES ('0000000003', "
                                 "'0001', '101 Cash', '20260312', '03/12/26', 'R-5', 'Jane Roe', "
                                 "'103 Undeposited Funds', 'Check', '1234', '50.00')"));
    other.execute(QStringLiteral("UPDATE Receipts SET Undeposited = ' ' WHERE Receipt = 'R-5'"));
    banking::storeBalances(other, QStringLiteral("101 Cash"));

    dialogs.expect(QStringLiteral("Do you want to enter selected \r\nUndeposited Funds as Deposit Items?"),
                   QStringLiteral("Undeposited Funds"), ui::vbOK);
    dialogs.expect(QStringLiteral("Receipt R-5 was deposited at another workstation."),
                   QStringLiteral("Undeposited Funds"), ui::vbOK);
    qm::test::clickThroughWindow(funds.CommandDeposit);
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_FALSE(ui::hasInstance<frmBankUndeposited>());
    EXPECT_TRUE(dep.pickedReceipts().isEmpty());
    EXPECT_EQ(bank("Deposit", QStringLiteral("1")), QStringLiteral("125.00"));
    EXPECT_EQ(stored(QStringLiteral("SELECT group_concat(BankTrans || ':' || Amount) FROM BankDeposits "
                                    "WHERE DocRef IN ('R-5', 'R-6')")),
              QStringLiteral("0000000003:50.00,0000000001:25.00"));
    EXPECT_EQ(dep.TextAmount->text(), QStringLiteral("125.00"));
    EXPECT_EQ(listed(reg, Editor::Deposit, QStringLiteral("1")), QStringLiteral("125.00"));
    expectWhole();
}

// A change elsewhere met by a save of the deposit's items alone: the note
// another workstation stored shows in the Note box as the message says, and
// the next save keeps it beside the item typed here.
TEST_F(BankDocuments, AfterAChangeElsewhereTheNoteShowsWhatIsStored)
{
    frmBankRegister& reg = openRegister();
    qm::test::fitMainWindow(reg);
    qm::test::ScriptedDialogs dialogs;
    open(reg, Editor::Deposit);
    auto& dep = ui::instance<frmBankDeposit>();
    typeIntoItem(dep, 0, "Amount", QStringLiteral("120"));
    other.execute(QStringLiteral("UPDATE BankTrans SET Notes = 'theirs' WHERE strNumber = '0000000001'"));
    other.execute(QStringLiteral("UPDATE BankDeposits SET PaymentMethod = 'Visa' WHERE BankTrans = '0000000001'"));
    dialogs.expect(qm::test::changedElsewhereText(), ui::kDataEditSaveTitle, ui::vbOK);
    qm::test::clickThroughWindow(dep.CommandEnterSave);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    ASSERT_TRUE(dep.isVisible());
    EXPECT_EQ(dep.TextNotes->text(), QStringLiteral("theirs"));
    EXPECT_EQ(shownOf(Editor::Deposit), QStringLiteral("120.00|120.00|theirs"));
    qm::test::clickThroughWindow(dep.CommandEnterSave);
    qm::test::flushDeletes();
    EXPECT_FALSE(dep.isVisible());
    EXPECT_EQ(storedOf(Editor::Deposit, QStringLiteral("1")), QStringLiteral("120.00|120.00|theirs"));
    EXPECT_EQ(item("PaymentMethod", QStringLiteral("1")), QStringLiteral("Visa"));
    expectWhole();
}

// Edits an editor could not store under another's lock stay in it whatever
// the register is asked next: a double click on another row, New, a move to
// the next row. Each command waits the lock out once and tells it once; the
// editor keeps its record and what was typed, nothing is stored torn, and
// Save Edits & Exit stores it once the lock is gone.
TEST_F(BankDocuments, EditsRefusedUnderALockAreToldOncePerCommandAndKept)
{
    enum class Command { OpenAnotherRow, NewPayment, NewDeposit, NextRow };
    const struct {
        Command command;
        const char* name;
    } commands[] = {{Command::OpenAnotherRow, "a double click on another row"},
                    {Command::NewPayment, "New, Payment"},
                    {Command::NewDeposit, "New, Deposit"},
                    {Command::NextRow, "Next"}};
    for (const Editor e : {Editor::Payment, Editor::Deposit}) {
        SCOPED_TRACE(e == Editor::Payment ? "payment" : "deposit");
        const QString number = numberOf(e);
        frmBankRegister& reg = openRegister();
        qm::test::fitMainWindow(reg);
        qm::test::ScriptedDialogs dialogs;
        const auto locked = [&] { return dialogs.shown().filter(ui::kLockedMessage.section(u'\r', 0, 0)).size(); };
        open(reg, e);
        typeEdits(e);
        auto lock = std::make_unique<qm::test::WriteLock>(dbPath());
        dialogs.expect(ui::kLockedMessage, ui::kDatabaseLockedTitle, ui::vbOK);
        qm::test::clickThroughWindow(saveButton(e));
        qm::test::flushDeletes();
        ASSERT_EQ(locked(), 1);
        qsizetype told = 1;
        for (const auto& c : commands) {
            SCOPED_TRACE(c.name);
            dialogs.expect(ui::kLockedMessage, ui::kDatabaseLockedTitle, ui::vbOK);
            switch (c.command) {
            case Command::OpenAnotherRow: {
                const QString otherRow = numberOf(e == Editor::Payment ? Editor::Deposit : Editor::Payment);
                qm::test::doubleClickCell(reg.DataGrid1, rowOf(reg, otherRow), 5);
                break;
            }
            case Command::NewPayment:
            case Command::NewDeposit:
                qm::test::clickThroughWindow(reg.CommandNew);
                qm::test::clickRow(reg.ListNew, c.command == Command::NewPayment ? QStringLiteral("Payment")
                                                                                 : QStringLiteral("Deposit"));
                break;
            case Command::NextRow:
                qm::test::clickThroughWindow(reg.CommandNext);
                break;
            }
            qm::test::flushDeletes();
            EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
            EXPECT_EQ(locked(), ++told) << dialogs.shown().join(u'\n').toStdString();
            told = locked();
            // The editor still holds its record and what was typed; the
            // other editor is not on show; nothing is stored.
            ASSERT_TRUE(form(e).isVisible());
            const Editor otherEditor = e == Editor::Payment ? Editor::Deposit : Editor::Payment;
            EXPECT_FALSE(ui::hasInstance<frmBankPayment>() && otherEditor == Editor::Payment
                         && ui::instance<frmBankPayment>().isVisible());
            EXPECT_FALSE(ui::hasInstance<frmBankDeposit>() && otherEditor == Editor::Deposit
                         && ui::instance<frmBankDeposit>().isVisible());
            const QString shownNumber = e == Editor::Payment ? ui::instance<frmBankPayment>().strNumber()
                                                             : ui::instance<frmBankDeposit>().strNumber();
            EXPECT_EQ(shownNumber, number.rightJustified(10, u'0'));
            EXPECT_EQ(shownOf(e), typed(e));
            EXPECT_EQ(storedOf(e, number), original(e));
            EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM BankTrans")), QStringLiteral("2"));
        }
        lock.reset();
        qm::test::showActive(form(e));
        qm::test::clickThroughWindow(saveButton(e));
        qm::test::flushDeletes();
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_FALSE(form(e).isVisible());
        EXPECT_EQ(storedOf(e, number), typed(e));
        expectWhole();
        // The other editor's turn starts with the register opened afresh
        // (its own record is still as first stored).
        reg.unload();
        qm::test::flushDeletes();
    }
}

// A reconcile mark typed into the register's grid is stored however the
// grid is left: for another row, another box, another window, or by closing.
TEST_F(BankDocuments, AMarkTypedIsStoredHoweverTheGridIsLeft)
{
    enum class Leave { AnotherRow, AnotherBox, AnotherWindow, Closing };
    const struct {
        Leave how;
        const char* name;
    } ways[] = {{Leave::AnotherRow, "another row"},
                {Leave::AnotherBox, "another box"},
                {Leave::AnotherWindow, "another window"},
                {Leave::Closing, "closing"}};
    QPointer<qm::test::OtherWindow> window = qm::test::OtherWindow::open(false);
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        frmBankRegister& reg = openRegister();
        qm::test::fitMainWindow(reg);
        const QString mark = bank("Reconcile", QStringLiteral("2")) == QLatin1String("R") ? QStringLiteral(" ")
                                                                                         : QStringLiteral("R");
        qm::test::clickCell(reg.DataGrid1, rowOf(reg, QStringLiteral("1")), 8);
        qm::test::clickCell(reg.DataGrid1, rowOf(reg, QStringLiteral("2")), 16);
        qm::test::typeKeys(reg.DataGrid1, mark == QLatin1String("R") ? QStringLiteral("x") : QStringLiteral(" "));
        ASSERT_NE(reg.DataGrid1->editor(), nullptr);
        switch (way.how) {
        case Leave::AnotherRow:
            qm::test::clickCell(reg.DataGrid1, rowOf(reg, QStringLiteral("1")), 8);
            break;
        case Leave::AnotherBox:
            qm::test::clickThroughWindow(reg.DTPicker1->dateEdit());
            break;
        case Leave::AnotherWindow:
            qm::test::clickIntoWindow(window->box);
            break;
        case Leave::Closing:
            qm::test::clickCloseBoxOf(&reg);
            qm::test::flushDeletes();
            break;
        }
        QApplication::processEvents();
        EXPECT_EQ(bank("Reconcile", QStringLiteral("2")), mark);
        if (ui::hasInstance<frmBankRegister>()) {
            ui::instance<frmBankRegister>().unload();
            qm::test::flushDeletes();
        }
    }
    if (window)
        window->unload();
}

// New (a payment, a deposit) and Undeposited Funds' Deposit pressed while
// another workstation holds the file, after the older payment and deposit
// were each shown once in their editor. A lock the program's wait outlasts
// is waited out: the editor shows the new record. One past the wait, which
// refuses reads too or (IMMEDIATE) lets them through, is told once: a New
// opens no editor, the receipts picked stay on show and wait with the
// deposit. Whatever is typed next and saved never reaches an older record,
// no blank row is left and no deposit is stored without its receipts.
enum class NewCommand { Payment, Deposit, UndepositedFunds };
enum class Hold { Brief, PastTheWait, ImmediatePastTheWait };

struct NewCase {
    const char* name;
    NewCommand command;
    Hold hold;
};

class NewUnderALock : public BankDocumentsFixture, public ::testing::WithParamInterface<NewCase> {};

TEST_P(NewUnderALock, NothingLandsOnAnOlderRecordAndNoDepositIsLeftEmpty)
{
    const NewCase c = GetParam();
    const bool brief = c.hold == Hold::Brief;
    // The program's own wait where the lock is to be waited out; the tests'
    // short one where it is to run out.
    std::optional<qm::test::RealLockWaits> waits;
    if (brief)
        waits.emplace();
    addReceipt(QStringLiteral("5"), QStringLiteral("3/10/26"), QStringLiteral("Jane Roe"), QStringLiteral("50.00"));
    frmBankRegister& reg = openRegister();
    qm::test::fitMainWindow(reg);
    qm::test::ScriptedDialogs dialogs;
    const auto locked = [&] { return dialogs.shown().filter(ui::kLockedMessage.section(u'\r', 0, 0)).size(); };
    for (const Editor e : {Editor::Payment, Editor::Deposit}) {
        open(reg, e);
        qm::test::clickThroughWindow(saveButton(e));
        qm::test::flushDeletes();
        ASSERT_FALSE(form(e).isVisible());
    }
    const QString fresh = QStringLiteral("0000000003");
    frmBankDeposit& dep = ui::instance<frmBankDeposit>();
    if (c.command == NewCommand::UndepositedFunds) {
        ASSERT_TRUE(newDeposit(reg, dialogs).isVisible());
        ASSERT_EQ(dep.strNumber(), fresh);
        qm::test::clickThroughWindow(dep.CommandUndeposited);
        auto& funds = ui::instance<frmBankUndeposited>();
        ASSERT_EQ(funds.ListUndeposited->listCount(), 1);
        qm::test::clickCell(funds.ListUndeposited, 0);
    }

    auto lock = std::make_unique<qm::test::WriteLock>(
        dbPath(), c.hold == Hold::ImmediatePastTheWait ? qm::test::WriteLock::Reserved : qm::test::WriteLock::Exclusive);
    if (brief)
        lock->releaseOnceWaited(2000);
    const auto pressNew = [&](NewCommand command) {
        const bool payment = command == NewCommand::Payment;
        dialogs.expect(payment ? QStringLiteral("New Payment will be Entered.\r\nDo you want to enter a payment?")
                               : QStringLiteral("New Deposit will be Entered.\r\nDo you want to enter a deposit?"),
                       payment ? QStringLiteral("New Payment") : QStringLiteral("New Deposit"), ui::vbOK);
        if (lock && !brief)
            dialogs.expect(ui::kLockedMessage, ui::kDatabaseLockedTitle, ui::vbOK);
        qm::test::clickThroughWindow(reg.CommandNew);
        qm::test::clickRow(reg.ListNew, payment ? QStringLiteral("Payment") : QStringLiteral("Deposit"));
        qm::test::flushDeletes();
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    };
    if (c.command == NewCommand::UndepositedFunds) {
        dialogs.expect(QStringLiteral("Do you want to enter selected \r\nUndeposited Funds as Deposit Items?"),
                       QStringLiteral("Undeposited Funds"), ui::vbOK);
        if (!brief)
            dialogs.expect(ui::kLockedMessage, ui::kDatabaseLockedTitle, ui::vbOK);
        qm::test::clickThroughWindow(ui::instance<frmBankUndeposited>().CommandDeposit);
        qm::test::flushDeletes();
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        ASSERT_TRUE(dep.isVisible());
        EXPECT_EQ(dep.strNumber(), fresh);
        if (brief) {
            EXPECT_FALSE(ui::hasInstance<frmBankUndeposited>());
            EXPECT_EQ(undeposited(QStringLiteral("R-5")), QStringLiteral(" "));
        } else {
            // The pick on show, waiting with the deposit.
            ASSERT_TRUE(ui::hasInstance<frmBankUndeposited>());
            EXPECT_TRUE(ui::instance<frmBankUndeposited>().isVisible());
            EXPECT_TRUE(ui::instance<frmBankUndeposited>().ListUndeposited->isSelected(0));
            EXPECT_EQ(dep.pickedReceipts(), QStringList{QStringLiteral("R-5")});
        }
        // The note typed next is stored with the receipt by the next save,
        // whatever balances another's save moved meanwhile.
        qm::test::showActive(dep);
        qm::test::typeOver(dep.TextNotes, QStringLiteral("typed"));
        EXPECT_EQ(dep.TextNotes->text(), QStringLiteral("typed"));
        lock.reset();
        if (!brief) {
            EXPECT_EQ(undeposited(QStringLiteral("R-5")), QStringLiteral("yes"));
        }
        paymentElsewhere(QStringLiteral("90"), "1.00");
        qm::test::clickThroughWindow(dep.CommandEnterSave);
        qm::test::flushDeletes();
        EXPECT_FALSE(dep.isVisible());
        EXPECT_FALSE(ui::hasInstance<frmBankUndeposited>() && ui::instance<frmBankUndeposited>().isVisible());
        EXPECT_EQ(undeposited(QStringLiteral("R-5")), QStringLiteral(" "));
        EXPECT_EQ(storedOf(Editor::Deposit, QStringLiteral("3")), QStringLiteral("50.00| |typed"));
        EXPECT_EQ(stored(QStringLiteral("SELECT Amount FROM BankDeposits WHERE DocRef = 'R-5'")),
                  QStringLiteral("50.00"));
    } else {
        const Editor e = c.command == NewCommand::Payment ? Editor::Payment : Editor::Deposit;
        pressNew(c.command);
        if (!brief) {
            // Refused once: no editor, on the new record or on an older one.
            EXPECT_FALSE(form(e).isVisible());
            EXPECT_EQ(reg.recordset()->recordCount(), 2);
            lock.reset();
            EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM BankTrans")), QStringLiteral("2"));
            pressNew(c.command);
        }
        ASSERT_TRUE(form(e).isVisible());
        const QString shownNumber = e == Editor::Payment ? ui::instance<frmBankPayment>().strNumber() : dep.strNumber();
        EXPECT_EQ(shownNumber, fresh);
        lock.reset();
        if (e == Editor::Payment) {
            auto& pay = ui::instance<frmBankPayment>();
            EXPECT_EQ(pay.TextAmount->text(), QStringLiteral(" "));
            qm::test::typeOver(pay.ComboPayee, QStringLiteral("Second"));
            qm::test::keyThroughWindow(Qt::Key_Tab);
            qm::test::typeOver(pay.ComboChartofAccounts, QStringLiteral("520"));
            qm::test::keyThroughWindow(Qt::Key_Tab);
            qm::test::typeOver(pay.TextAmount, QStringLiteral("22"));
            qm::test::keyThroughWindow(Qt::Key_Tab);
            dialogs.expect(QStringLiteral("Payee File does not exist.\r\nDo you want to Create a New Payee File?"),
                           QStringLiteral("Payee File"), ui::vbNo);
        } else {
            ASSERT_EQ(dep.items()->recordCount(), 1);
            typeIntoItem(dep, 0, "Account", QStringLiteral("103"));
            typeIntoItem(dep, 0, "Amount", QStringLiteral("33"));
        }
        // Another's save moves every balance meanwhile: no conflict of this one.
        paymentElsewhere(QStringLiteral("90"), "1.00");
        qm::test::clickThroughWindow(saveButton(e));
        qm::test::flushDeletes();
        EXPECT_FALSE(form(e).isVisible());
        EXPECT_EQ(e == Editor::Payment ? bank("Payee", QStringLiteral("3")) + u'|' + bank("Payment", QStringLiteral("3"))
                                       : bank("Deposit", QStringLiteral("3")),
                  e == Editor::Payment ? QStringLiteral("Second|22.00") : QStringLiteral("33.00"));
    }
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(locked(), brief ? 0 : 1) << dialogs.shown().join(u'\n').toStdString();
    // The older records as they were; the new one stored whole; no blank row.
    EXPECT_EQ(storedOf(Editor::Payment, QStringLiteral("2")), original(Editor::Payment));
    EXPECT_EQ(storedOf(Editor::Deposit, QStringLiteral("1")), original(Editor::Deposit));
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM BankTrans")), QStringLiteral("4"));
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM BankTrans WHERE trim(Payee) = '' "
                                    "OR (Type = 'P' AND trim(Payment) = '') OR (Type = 'D' AND trim(Deposit) = '')")),
              QStringLiteral("0"));
    const qm::test::PickedReceipts picked =
        c.command == NewCommand::UndepositedFunds ? qm::test::PickedReceipts{{QStringLiteral("Bt-3"), {QStringLiteral("R-5")}}}
                                                  : qm::test::PickedReceipts{};
    for (const qm::test::BooksFault& f : qm::test::booksFaults(db, picked))
        ADD_FAILURE() << f.text().toStdString();
}

std::vector<NewCase> newCases()
{
    const struct {
        const char* name;
        NewCommand command;
    } commands[] = {{"NewPayment", NewCommand::Payment},
                    {"NewDeposit", NewCommand::Deposit},
                    {"UndepositedFundsDeposit", NewCommand::UndepositedFunds}};
    const struct {
        const char* name;
        Hold hold;
    } holds[] = {{"TwoSecondLock", Hold::Brief},
                 {"LockPastTheWait", Hold::PastTheWait},
                 {"ImmediateLockPastTheWait", Hold::ImmediatePastTheWait}};
    static std::vector<std::string> names;
    std::vector<NewCase> out;
    for (const auto& command : commands)
        for (const auto& hold : holds) {
            names.push_back(std::string(command.name) + "_" + hold.name);
            out.push_back({nullptr, command.command, hold.hold});
        }
    for (size_t i = 0; i < out.size(); ++i)
        out[i].name = names[i].c_str();
    return out;
}

INSTANTIATE_TEST_SUITE_P(Table, NewUnderALock, ::testing::ValuesIn(newCases()),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Table, BankDocuments, ::testing::ValuesIn(cases()), [](const auto& info) {
    return std::string(info.param.editor == Editor::Payment ? "Payment_" : "Deposit_") + info.param.name;
});

} // namespace
