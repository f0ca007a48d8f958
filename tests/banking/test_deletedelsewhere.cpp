// Every delete of the banking windows, of a record another workstation
// changed after this one read it: nothing is deleted on the old reading; the
// window shows the record as stored now and asks again. No keeps it as
// shown, and the next Delete (one question) deletes what is shown; Yes
// deletes it as it is now. Without a change elsewhere, or with one only
// beside it, one question does it; one deleted there already is said gone.
#include "support/qstring_print.h"
#include <gtest/gtest.h>

#include "banking/bank_fixture.h"
#include "banking/bankrules.h"
#include "platform/savefailure.h"
#include "support/books_check.h"
#include "support/table_rows.h"

#include <string>

using namespace qm;
using namespace qm::banking;

namespace {

enum class Target {
    RegisterPayment, // the register's delete of a payment
    RegisterDeposit, // the register's delete of a deposit with its items
    DepositItem,     // the deposit editor's Delete Item
};
enum class Elsewhere {
    Unchanged,      // nobody else touched it
    ChangedThenNo,  // changed there; No, then Delete again
    ChangedThenYes, // changed there; Yes
    DeletedThere,   // deleted there: said gone, nothing else deleted
    ChangedBeside,  // another record of the account or deposit changed there: no matter
};

struct DeleteCase {
    Target target;
    Elsewhere elsewhere;
};

class DeleteAsSeenFixture : public qm::banking::test::BankWindowTest {
protected:
    void SetUp() override
    {
        BankWindowTest::SetUp();
        // A deposit of two items, 100.00 and 50.00, and a payment of 30.00.
        addTrans(QStringLiteral("1"), QStringLiteral("101 Cash"), QStringLiteral("D"), QStringLiteral("3/1/26"),
                 QStringLiteral("Deposit"), QStringLiteral(" "), QStringLiteral("100.00"), QStringLiteral("100.00"));
        addTrans(QStringLiteral("2"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/2/26"),
                 QStringLiteral("Acme Supply"), QStringLiteral("30.00"), QStringLiteral(" "), QStringLiteral("70.00"));
        db.execute(QStringLiteral("INSERT INTO BankDeposits (BankTrans, strNumber, BankAccount, DateSort, DateTrans, "
                                  "DocRef, Payee, Account, PaymentMethod, AuthorNumber, Amount) VALUES ('0000000001', "
                                  "'0002', '101 Cash', '20260301', '03/01/26', 'cash', ' ', '103 Undeposited Funds', "
                                  "' ', ' ', '50.00')"));
        db.execute(QStringLiteral("UPDATE BankTrans SET Deposit = '150.00', AmountSort = '2000000150' "
                                  "WHERE strNumber = '0000000001'"));
        banking::storeBalances(db, QStringLiteral("101 Cash"));
        other = data::Connection::open(app::MDIMain::instance().ConnectString);
    }

    void TearDown() override
    {
        other.close();
        BankWindowTest::TearDown();
    }

    data::Connection other;
};

class DeleteAsSeen : public DeleteAsSeenFixture, public ::testing::WithParamInterface<DeleteCase> {
protected:
    Target target() const { return GetParam().target; }

    // The record reached as a user does; its window's Delete button.
    ui::CommandButton* reach(frmBankRegister& reg)
    {
        switch (target()) {
        case Target::RegisterPayment:
            selectRow(reg, QStringLiteral("2"));
            return reg.CommandDelete;
        case Target::RegisterDeposit:
            selectRow(reg, QStringLiteral("1"));
            return reg.CommandDelete;
        case Target::DepositItem: {
            openRow(reg, QStringLiteral("1"));
            auto& dep = ui::instance<frmBankDeposit>();
            EXPECT_TRUE(dep.isVisible());
            qm::test::clickCell(dep.DataGrid1, 1, dep.items()->fieldIndex(QStringLiteral("Amount")));
            EXPECT_EQ(dep.items()->currentRow(), 1);
            return dep.CommandDelete;
        }
        }
        return nullptr;
    }

    // The other workstation's change: the payment's payee, or the deposit's
    // second item's amount with the deposit's total and the balances.
    void changeElsewhere()
    {
        if (target() == Target::RegisterPayment) {
            other.execute(QStringLiteral("UPDATE BankTrans SET Payee = 'Baker Supply' WHERE strNumber = '0000000002'"));
            return;
        }
        other.execute(QStringLiteral("UPDATE BankDeposits SET Amount = '70.00' WHERE BankTrans = '0000000001' AND "
                                     "strNumber = '0002'"));
        other.execute(QStringLiteral("UPDATE BankTrans SET Deposit = '170.00', AmountSort = '2000000170' "
                                     "WHERE strNumber = '0000000001'"));
        banking::storeBalances(other, QStringLiteral("101 Cash"));
    }

    // The other workstation changes what stands beside it: the deposit's
    // note, or for the deposit the payment's payee; for an item the other
    // item's payee too.
    void changeBeside()
    {
        if (target() == Target::RegisterDeposit) {
            other.execute(QStringLiteral("UPDATE BankTrans SET Payee = 'Baker Supply' WHERE strNumber = '0000000002'"));
            return;
        }
        other.execute(QStringLiteral("UPDATE BankTrans SET Notes = 'theirs' WHERE strNumber = '0000000001'"));
        if (target() == Target::DepositItem)
            other.execute(QStringLiteral("UPDATE BankDeposits SET Payee = 'Jane Roe' WHERE BankTrans = '0000000001' "
                                         "AND strNumber = '0001'"));
    }

    // The other workstation deletes it, with the totals and balances.
    void deleteElsewhere()
    {
        switch (target()) {
        case Target::RegisterPayment:
            other.execute(QStringLiteral("DELETE FROM BankTrans WHERE strNumber = '0000000002'"));
            break;
        case Target::RegisterDeposit:
            other.execute(QStringLiteral("DELETE FROM BankDeposits WHERE BankTrans = '0000000001'"));
            other.execute(QStringLiteral("DELETE FROM BankTrans WHERE strNumber = '0000000001'"));
            break;
        case Target::DepositItem:
            other.execute(QStringLiteral("DELETE FROM BankDeposits WHERE BankTrans = '0000000001' AND "
                                         "strNumber = '0002'"));
            other.execute(QStringLiteral("UPDATE BankTrans SET Deposit = '100.00', AmountSort = '2000000100' "
                                         "WHERE strNumber = '0000000001'"));
            break;
        }
        banking::storeBalances(other, QStringLiteral("101 Cash"));
    }

    // What the window shows of the record.
    static QString shown(frmBankRegister& reg, Target t)
    {
        switch (t) {
        case Target::RegisterPayment:
            return reg.currentField(QStringLiteral("strNumber")) + u'|' + reg.currentField(QStringLiteral("Payee"));
        case Target::RegisterDeposit:
            return reg.currentField(QStringLiteral("strNumber")) + u'|' + reg.currentField(QStringLiteral("Deposit"));
        case Target::DepositItem: {
            auto& dep = ui::instance<frmBankDeposit>();
            data::Recordset* items = dep.items();
            if (items->currentRow() < 0)
                return QStringLiteral("<no item>");
            return items->field(QStringLiteral("strNumber")) + u'|' + items->field(QStringLiteral("Amount")) + u'|'
                   + dep.TextAmount->text();
        }
        }
        return {};
    }

    QString changedShown() const
    {
        switch (target()) {
        case Target::RegisterPayment:
            return QStringLiteral("0000000002|Baker Supply");
        case Target::RegisterDeposit:
            return QStringLiteral("0000000001|170.00");
        case Target::DepositItem:
            return QStringLiteral("0002|70.00|170.00");
        }
        return {};
    }

    bool stillStored()
    {
        switch (target()) {
        case Target::RegisterPayment:
            return stored(QStringLiteral("SELECT COUNT(*) FROM BankTrans WHERE strNumber = '0000000002'")) != "0";
        case Target::RegisterDeposit:
            return stored(QStringLiteral("SELECT COUNT(*) FROM BankTrans WHERE strNumber = '0000000001'")) != "0";
        case Target::DepositItem:
            return stored(QStringLiteral("SELECT COUNT(*) FROM BankDeposits WHERE BankTrans = '0000000001' AND "
                                         "strNumber = '0002'"))
                   != "0";
        }
        return false;
    }

    void expectConfirm(qm::test::ScriptedDialogs& dialogs) const
    {
        if (target() == Target::DepositItem) {
            dialogs.expect(QStringLiteral("WARNING: Deposit Item will be Deleted.\r\nDo you want to Delete Deposit Item?"),
                           QStringLiteral("Delete Deposit Item"), ui::vbOK, ui::vbOKCancel + ui::vbExclamation);
        } else {
            dialogs.expect(QStringLiteral("WARNING: Transaction will be Deleted.\r\nDo you want to Delete Transaction?"),
                           QStringLiteral("Delete Transaction"), ui::vbOK, ui::vbOKCancel + ui::vbExclamation);
        }
    }

    QString noun() const
    {
        return target() == Target::DepositItem ? QStringLiteral("deposit item") : QStringLiteral("bank transaction");
    }

    // Every row of the bank's tables, for "nothing stored".
    QStringList everything()
    {
        QStringList rows;
        for (const char* table : {"BankTrans", "BankDeposits", "Receipts"})
            rows << qm::test::tableRows(db, QLatin1String(table));
        return rows;
    }
};

TEST_P(DeleteAsSeen, NothingIsDeletedThatTheUserHasNotSeen)
{
    const Elsewhere elsewhere = GetParam().elsewhere;
    const bool changed = elsewhere == Elsewhere::ChangedThenNo || elsewhere == Elsewhere::ChangedThenYes;
    frmBankRegister& reg = openRegister();
    qm::test::fitMainWindow(reg);
    qm::test::ScriptedDialogs dialogs;
    ui::CommandButton* deleteButton = reach(reg);
    ASSERT_NE(deleteButton, nullptr);
    ASSERT_TRUE(stillStored());
    if (changed)
        changeElsewhere();
    if (elsewhere == Elsewhere::DeletedThere)
        deleteElsewhere();
    if (elsewhere == Elsewhere::ChangedBeside)
        changeBeside();
    const QStringList before = everything();

    QString shownAtQuestion;
    expectConfirm(dialogs);
    if (changed) {
        dialogs.expect(ui::changedBeforeDeleteQuestion(noun()), ui::kDataEditSaveTitle,
                       elsewhere == Elsewhere::ChangedThenYes ? ui::vbYes : ui::vbNo,
                       ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2);
        dialogs.whileShown([&] { shownAtQuestion = shown(reg, target()); });
    }
    if (elsewhere == Elsewhere::DeletedThere) {
        dialogs.expect(ui::deletedAlreadyText(noun()), ui::kDataEditSaveTitle, ui::vbOK,
                       ui::vbOKOnly + ui::vbExclamation);
    }
    qm::test::clickThroughWindow(deleteButton);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    const bool oneQuestion = elsewhere == Elsewhere::Unchanged || elsewhere == Elsewhere::ChangedBeside;
    EXPECT_EQ(dialogs.shown().size(), oneQuestion ? 1 : 2)
        << dialogs.shown().join(u'\n').toStdString();
    if (changed) {
        EXPECT_EQ(shownAtQuestion, changedShown());
    }

    if (elsewhere == Elsewhere::DeletedThere) {
        EXPECT_EQ(everything(), before);
    }
    if (elsewhere == Elsewhere::ChangedThenNo) {
        // Kept, as the other stored it, and shown so.
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(shown(reg, target()), changedShown());
        // The next Delete is of what is shown: one question, and it goes.
        expectConfirm(dialogs);
        qm::test::clickThroughWindow(deleteButton);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.shown().size(), 3) << dialogs.shown().join(u'\n').toStdString();
    }
    EXPECT_FALSE(stillStored());
    if (elsewhere == Elsewhere::ChangedBeside) {
        // What the other stored beside it stays.
        if (target() == Target::RegisterDeposit) {
            EXPECT_EQ(bank("Payee", QStringLiteral("2")), QStringLiteral("Baker Supply"));
        } else {
            EXPECT_EQ(bank("Notes", QStringLiteral("1")), QStringLiteral("theirs"));
        }
        if (target() == Target::DepositItem) {
            EXPECT_EQ(stored(QStringLiteral("SELECT Payee FROM BankDeposits WHERE BankTrans = '0000000001'")),
                      QStringLiteral("Jane Roe"));
        }
    }
    if (target() == Target::DepositItem) {
        EXPECT_EQ(bank("Deposit", QStringLiteral("1")), QStringLiteral("100.00"));
        EXPECT_EQ(ui::instance<frmBankDeposit>().TextAmount->text(), QStringLiteral("100.00"));
    }
    for (const qm::test::BooksFault& f : qm::test::booksFaults(db))
        ADD_FAILURE() << f.text().toStdString();
}

std::vector<DeleteCase> deleteCases()
{
    std::vector<DeleteCase> out;
    for (const Target t : {Target::RegisterPayment, Target::RegisterDeposit, Target::DepositItem})
        for (const Elsewhere e : {Elsewhere::Unchanged, Elsewhere::ChangedThenNo, Elsewhere::ChangedThenYes,
                                  Elsewhere::DeletedThere, Elsewhere::ChangedBeside})
            out.push_back({t, e});
    return out;
}

std::string deleteCaseName(const ::testing::TestParamInfo<DeleteCase>& info)
{
    static const char* const targets[] = {"RegisterPayment", "RegisterDeposit", "DepositItem"};
    static const char* const elsewheres[] = {"Unchanged", "ChangedThenNo", "ChangedThenYes", "DeletedThere",
                                             "ChangedBeside"};
    return std::string(targets[int(info.param.target)]) + '_' + elsewheres[int(info.param.elsewhere)];
}

// An item typed here and refused for want of its account is what Delete
// Item is for: it goes at once, with one question, and the deposit is
// stored as it was.
TEST_F(DeleteAsSeenFixture, AnItemRefusedForItsAccountIsDeletedAtOnce)
{
    frmBankRegister& reg = openRegister();
    qm::test::fitMainWindow(reg);
    qm::test::ScriptedDialogs dialogs;
    dialogs.answerAnyMessage(ui::vbOK);
    openRow(reg, QStringLiteral("1"));
    auto& dep = ui::instance<frmBankDeposit>();
    ASSERT_TRUE(dep.isVisible());
    qm::test::clickThroughWindow(dep.CommandNew);
    ASSERT_EQ(dep.items()->recordCount(), 3);
    typeIntoItem(dep, 2, "Amount", QStringLiteral("25"));
    qm::test::clickThroughWindow(dep.CommandEnterSave);
    qm::test::flushDeletes();
    ASSERT_TRUE(dep.isVisible());
    ASSERT_EQ(dialogs.shown().filter(QStringLiteral("Deposit item 3 has an amount but no account")).size(), 1)
        << dialogs.shown().join(u'\n').toStdString();
    ASSERT_EQ(dep.TextAmount->text(), QStringLiteral("175.00"));
    const qsizetype told = dialogs.shown().size();

    qm::test::clickCell(dep.DataGrid1, 2, dep.items()->fieldIndex(QStringLiteral("Amount")));
    qm::test::clickThroughWindow(dep.CommandDelete);
    ASSERT_EQ(dialogs.shown().size(), told + 1) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.shown().last().contains(QStringLiteral("WARNING: Deposit Item will be Deleted.")));
    EXPECT_EQ(dep.items()->recordCount(), 2);
    EXPECT_FALSE(dep.items()->hasPendingChanges());
    EXPECT_EQ(dep.TextAmount->text(), QStringLiteral("150.00"));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM BankDeposits WHERE BankTrans = '0000000001'")),
              QStringLiteral("2"));
    EXPECT_EQ(bank("Deposit", QStringLiteral("1")), QStringLiteral("150.00"));
}

INSTANTIATE_TEST_SUITE_P(Table, DeleteAsSeen, ::testing::ValuesIn(deleteCases()), deleteCaseName);

} // namespace
