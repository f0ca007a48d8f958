// A box typed into whose value another workstation changed too keeps the
// typing: the words name their value, which is not on show; typing beside
// their change says it is shown. The next save stores what is shown. A
// change another window of this workstation stored is said as that.
// Driven as a user would, with a second connection for the other workstation.
#include "support/qstring_print.h"
#include <QApplication>
#include <functional>
#include <gtest/gtest.h>

#include "banking/bank_fixture.h"
#include "platform/savefailure.h"

using namespace qm;
using namespace qm::banking;

namespace {

// Both tests need two readers of one database: the windows under test work for this workstation,
// while the second connection stores changes the open editor has not read. SetUp gives each test
// one deposit, transaction 1, and one payment, transaction 2.
class TypedOverTheirs : public qm::banking::test::BankWindowTest {
protected:
    void SetUp() override
    {
        // The base comes first, since the rows below go in through its helpers and its connection.
        BankWindowTest::SetUp();
        // A deposit of 100.00 and a payment of 30.00, each with a note.
        addTrans(QStringLiteral("1"), QStringLiteral("101 Cash"), QStringLiteral("D"), QStringLiteral("3/1/26"),
                 QStringLiteral("Deposit"), QStringLiteral(" "), QStringLiteral("100.00"), QStringLiteral("100.00"));
        // The last argument is the balance after this row: 100.00 less 30.00 is 70.00.
        addTrans(QStringLiteral("2"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/2/26"),
                 QStringLiteral("Acme Supply"), QStringLiteral("30.00"), QStringLiteral(" "), QStringLiteral("70.00"));
        // AmountSort goes with the amount: 100.00 has 2000000100 and 30.00 has 2000000030.
        // Statements here that change an amount in BankTrans set both columns.
        db.execute(QStringLiteral("UPDATE BankTrans SET Notes = 'orig', AmountSort = '2000000100' "
                                  "WHERE strNumber = '0000000001'"));
        db.execute(QStringLiteral("UPDATE BankTrans SET Notes = 'pnote', City = 'Springfield', "
                                  "AmountSort = '2000000030' WHERE strNumber = '0000000002'"));
        // The same connect string as the application's, so both connections work on the same rows.
        other = data::Connection::open(app::MDIMain::instance().ConnectString);
    }

    // The reverse of SetUp: the second connection is closed before the base takes down what it set
    // up.
    void TearDown() override
    {
        other.close();
        BankWindowTest::TearDown();
    }

    // Reads one column of the deposit's item. The query names no item number, so it relies on
    // deposit 1 having a single item. The column name goes into the SQL as it is and must be a
    // plain literal.
    QString item(const char* column)
    {
        return stored(QStringLiteral("SELECT ") + QLatin1String(column)
                          + QStringLiteral(" FROM BankDeposits WHERE BankTrans = '0000000001'"));
    }

    // Statements run here go straight to the tables, past the windows, so an open editor still
    // holds its earlier reading.
    data::Connection other;
};

// Each row of the table is one conflict: type, let the other connection store, save and be told,
// then save again. Where both changed the same field the message must name their value; where they
// changed another field it is the general text.
TEST_F(TypedOverTheirs, TheWordsNameTheirValueWhereTheTypingIsKeptOverIt)
{
    enum class Editor { Payment, Deposit };
    const QString cause = qm::test::changedElsewhereCauseText();
    // The functions look up their window when called, not when the table is built, because the
    // loop opens the editors only later.
    const struct {
        const char* name;
        Editor editor;
        std::function<void()> type;
        const char* theirs; // another workstation's statement
        QString said;
        std::function<QString()> shown; // once said
        const char* shownThen;
        std::function<QString()> storedAtLast; // after a save again
        const char* storedThen;
    } cases[] = {
        {"a payment's note over their note", Editor::Payment,
         [] { qm::test::typeOver(ui::instance<frmBankPayment>().TextNotes, QStringLiteral("mine")); },
         "UPDATE BankTrans SET Notes = 'theirs' WHERE strNumber = '0000000002'",
         cause + ui::changedElsewhereAdvice({{QStringLiteral("Note"), QStringLiteral("theirs")}}),
         [] { return ui::instance<frmBankPayment>().TextNotes->text(); }, "mine",
         [this] { return bank("Notes", QStringLiteral("2")); }, "mine"},
        {"a payment's note beside their city", Editor::Payment,
         [] { qm::test::typeOver(ui::instance<frmBankPayment>().TextNotes, QStringLiteral("mine")); },
         "UPDATE BankTrans SET City = 'Elsewhere' WHERE strNumber = '0000000002'", qm::test::changedElsewhereText(),
         [] { return ui::instance<frmBankPayment>().TextCity->text(); }, "Elsewhere",
         [this] { return bank("Notes", QStringLiteral("2")) + u'|' + bank("City", QStringLiteral("2")); },
         "mine|Elsewhere"},
        {"a payment's amount over their amount", Editor::Payment,
         [] {
             qm::test::typeOver(ui::instance<frmBankPayment>().TextAmount, QStringLiteral("45"));
             // Tab leaves the box before their change is stored. The typed 45 is then expected as
             // 45.00, both on show and in the table.
             qm::test::keyThroughWindow(Qt::Key_Tab);
         },
         "UPDATE BankTrans SET Payment = '31.00', AmountSort = '2000000031' WHERE strNumber = '0000000002'",
         cause + ui::changedElsewhereAdvice({{QStringLiteral("Amount"), QStringLiteral("31.00")}}),
         [] { return ui::instance<frmBankPayment>().TextAmount->text(); }, "45.00",
         [this] { return bank("Payment", QStringLiteral("2")); }, "45.00"},
        {"a deposit's note over their note", Editor::Deposit,
         [] { qm::test::typeOver(ui::instance<frmBankDeposit>().TextNotes, QStringLiteral("mine")); },
         "UPDATE BankTrans SET Notes = 'theirs' WHERE strNumber = '0000000001'",
         cause + ui::changedElsewhereAdvice({{QStringLiteral("Note"), QStringLiteral("theirs")}}),
         [] { return ui::instance<frmBankDeposit>().TextNotes->text(); }, "mine",
         [this] { return bank("Notes", QStringLiteral("1")); }, "mine"},
        {"a deposit item's amount over their amount", Editor::Deposit,
         [] { typeIntoItem(ui::instance<frmBankDeposit>(), 0, "Amount", QStringLiteral("120")); },
         "UPDATE BankDeposits SET Amount = '7.00' WHERE BankTrans = '0000000001'",
         cause + ui::changedElsewhereAdvice({{QStringLiteral("Deposit item 1 Amount"), QStringLiteral("7.00")}}),
         [] { return ui::instance<frmBankDeposit>().TextAmount->text(); }, "120.00",
         [this] { return item("Amount") + u'|' + bank("Deposit", QStringLiteral("1")); },
         "120.00|120.00"},
        {"a deposit item's amount beside their pay method", Editor::Deposit,
         [] { typeIntoItem(ui::instance<frmBankDeposit>(), 0, "Amount", QStringLiteral("120")); },
         "UPDATE BankDeposits SET PaymentMethod = 'Visa' WHERE BankTrans = '0000000001'",
         qm::test::changedElsewhereText(),
         [this] { return item("PaymentMethod"); }, "Visa",
         [this] { return item("Amount") + u'|' + item("PaymentMethod"); }, "120.00|Visa"},
    };
    // All cases share one database, so each pass must close its windows and put the rows back
    // before the next begins.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmBankRegister& reg = openRegister();
        qm::test::fitMainWindow(reg);
        qm::test::ScriptedDialogs dialogs;
        const bool payment = c.editor == Editor::Payment;
        openRow(reg, payment ? QStringLiteral("2") : QStringLiteral("1"));
        // The two editors are different classes, so both branches are cast to their common base;
        // the conditional needs one type.
        ui::Form& editor = payment ? static_cast<ui::Form&>(ui::instance<frmBankPayment>())
                                   : static_cast<ui::Form&>(ui::instance<frmBankDeposit>());
        ASSERT_TRUE(editor.isVisible());
        c.type();
        // Their change must come after the editor has read the record and before the save. Stored
        // before openRow, it would simply be read in, and there would be no conflict to report.
        other.execute(QString::fromLatin1(c.theirs));
        ui::CommandButton* save = payment ? ui::instance<frmBankPayment>().CommandEnterSave
                                          : ui::instance<frmBankDeposit>().CommandEnterSave;
        // Set before the click, because the message comes up while the click is being handled.
        dialogs.expect(c.said, ui::kDataEditSaveTitle, ui::vbOK);
        qm::test::clickThroughWindow(save);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        // The first save is refused and leaves the editor open; the checks and the second save
        // below need it.
        ASSERT_TRUE(editor.isVisible());
        // For the deposit item over their 7.00, this is the deposit's total: 120.00, as the typed
        // item is its only one.
        EXPECT_EQ(c.shown(), QString::fromLatin1(c.shownThen));
        // Saved again: what is shown is stored.
        qm::test::clickThroughWindow(save);
        qm::test::flushDeletes();
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        // In the case beside their city this is "mine|Elsewhere": the second save stores the note
        // without putting Springfield back over their city.
        EXPECT_EQ(c.storedAtLast(), QString::fromLatin1(c.storedThen));
        // Windows go before the rows are restored, so the next case opens on a fresh reading.
        ui::closeAll();
        qm::test::flushDeletes();
        // The next case starts from the rows as first stored.
        db.execute(QStringLiteral("UPDATE BankTrans SET Notes = 'orig', Deposit = '100.00', AmountSort = "
                                  "'2000000100' WHERE strNumber = '0000000001'"));
        // Restores the columns the payment cases change. A new case that changes another column
        // must have it restored here too, or later cases start from its leftovers.
        db.execute(QStringLiteral("UPDATE BankTrans SET Notes = 'pnote', City = 'Springfield', Payment = '30.00', "
                                  "AmountSort = '2000000030' WHERE strNumber = '0000000002'"));
        db.execute(QStringLiteral("UPDATE BankDeposits SET Amount = '100.00', PaymentMethod = ' ' "
                                  "WHERE BankTrans = '0000000001'"));
        // Run after the amounts are back, so the balances follow from 100.00 and 30.00 again.
        banking::storeBalances(db, QStringLiteral("101 Cash"));
    }
}

// The payment editor meets a reconcile mark its own register stored since
// it read the payment: the words say another window of this workstation.
TEST_F(TypedOverTheirs, AChangeMadeInAnotherWindowHereIsSaidAsThat)
{
    frmBankRegister& reg = openRegister();
    qm::test::fitMainWindow(reg);
    qm::test::ScriptedDialogs dialogs;
    // The payment editor is opened before the mark is made, so its reading is the older one.
    openRow(reg, QStringLiteral("2"));
    auto& pay = ui::instance<frmBankPayment>();
    ASSERT_TRUE(pay.isVisible());
    // In the register, the payment marked reconciled and stored by a move.
    qm::test::clickCell(reg.DataGrid1, rowOf(reg, QStringLiteral("1")), 8);
    qm::test::clickCell(reg.DataGrid1, rowOf(reg, QStringLiteral("2")), 16);
    qm::test::typeKeys(reg.DataGrid1, QStringLiteral("x"));
    // Moving to another row is what stores the mark; the typed x is found in the table as R.
    qm::test::clickCell(reg.DataGrid1, rowOf(reg, QStringLiteral("1")), 8);
    // Without the stored mark the save below would meet no change, so the test stops here if it is
    // missing.
    ASSERT_EQ(bank("Reconcile", QStringLiteral("2")), QStringLiteral("R"));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join(u'\n').toStdString();

    qm::test::typeOver(pay.TextNotes, QStringLiteral("mine"));
    // The change went through this workstation's own register, so the text differs from the one
    // expected for the second connection.
    dialogs.expect(qm::test::changedHereText(), ui::kDataEditSaveTitle, ui::vbOK);
    qm::test::clickThroughWindow(pay.CommandEnterSave);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    // The note and the mark are different fields, yet the first save stores nothing: the note is
    // still the one from SetUp.
    EXPECT_EQ(bank("Notes", QStringLiteral("2")), QStringLiteral("pnote"));
}

} // namespace
