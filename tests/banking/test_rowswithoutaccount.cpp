// A payment or a deposit item holding an amount and no account, met by every
// way the register and its editors write: nothing is stored, the refusal
// comes once, the focus is on that account, and what was typed stays on
// show and pending until an account is given.
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>

#include "banking/bank_fixture.h"
#include "banking/frmbankundeposited.h"
#include "platform/account_ways.h"
#include "platform/leave_paths.h"

using namespace qm;
using namespace qm::banking;

namespace {

// The expected text is given to the script as the whole message and used again with filter() to
// count how often it was shown, so it has to match the message exactly, line break included.
const QString PaymentRefused = QStringLiteral(
    "The payment has an amount but no account of the chart: nothing was saved.\r\nPlease select a valid Account "
    "Description");
// Items are counted from 1 in the message, while the recordset counts rows from 0: the item typed
// into row 0 is refused as "Deposit item 1".
const QString ItemRefused = QStringLiteral(
    "Deposit item 1 has an amount but no account of the chart: nothing was saved.\r\nPlease select a valid Account "
    "Description");
const QString AccountTitle = QStringLiteral("Chart of Accounts");

// Picks which editor a shared step works on. The helpers test for Payment and treat anything else
// as Deposit, so a third value would quietly run against the deposit editor until each of those
// choices is extended.
enum class BankEditor { Payment, Deposit };

// Shared steps for the parameterised table and the single tests: bring an editor to an amount
// without an account, check the refusal, then give the account and save. The public members only
// forward to protected ones, because the table's triggers are lambdas outside the class and could
// not call those otherwise.
class RowWithoutAccount : public qm::banking::test::BankWindowTest {
public:
    // What the table's triggers reach.
    ui::Form& editorOf(BankEditor e) { return editor(e); }
    ui::TextBox* dateBoxOf(BankEditor e) { return dateBox(e); }
    ui::DatePicker* pickerOf(BankEditor e) { return picker(e); }
    ui::CommandButton* saveButtonOf(BankEditor e) { return saveButton(e); }
    qm::test::ScriptedDialogs& dialogsOf() { return dialogs_; }
    QString undepositedOf(const QString& receipt) { return undeposited(receipt); }
    static int listRowOf(frmBankRegister& reg, const QString& number) { return rowOf(reg, number); }

protected:
    // Replies are scripted ahead: expect() has to come before the click that raises the dialog.
    // GoogleTest builds a new fixture for each test, so no scripted reply or shown text carries
    // over from one test to the next.
    qm::test::ScriptedDialogs dialogs_;

    // Payment 1, its amount typed over with 30: the save is refused with
    // `refusal`, nothing stored and the focus on the account; given 520 Rent
    // Expense, the next save stores it.
    void refusedThenMended(frmBankPayment& pay, const QString& refusal)
    {
        // The refusal text is a parameter because it differs by case: a blank account gets the
        // general wording, an account that is not in the chart is named.
        dialogs_.expect(refusal, AccountTitle, ui::vbOK);
        qm::test::clickThroughWindow(pay.CommandEnterSave);
        qm::test::flushDeletes();
        EXPECT_TRUE(dialogs_.allAnswered()) << dialogs_.shown().join(u'\n').toStdString();
        EXPECT_TRUE(pay.isVisible());
        EXPECT_TRUE(qm::test::focusIn(pay.ComboChartofAccounts));
        EXPECT_EQ(pay.TextAmount->text(), QStringLiteral("30.00"));
        // The stored 25.00 shows the amount was held back. Notes is checked too, because one
        // caller has also typed a note: a refusal has to keep back the whole row, not just the
        // amount.
        EXPECT_EQ(bank("Payment", QStringLiteral("1")), QStringLiteral("25.00"));
        EXPECT_EQ(bank("Notes", QStringLiteral("1")), QStringLiteral(" "));

        // The flag is false for the payment's own account box and true for the deposit's item box,
        // here and in giveAccountAndSave.
        qm::test::giveAccount(qm::test::AccountWay::Number, pay.ComboChartofAccounts, false,
                              QStringLiteral("520 Rent Expense"), QStringLiteral("520"), dialogs_, AccountTitle);
        qm::test::clickThroughWindow(pay.CommandEnterSave);
        qm::test::flushDeletes();
        EXPECT_TRUE(dialogs_.allAnswered()) << dialogs_.shown().join(u'\n').toStdString();
        // The 30.00 was not typed again after the refusal, so finding it stored proves the pending
        // edit outlived the refused save.
        EXPECT_EQ(bank("Payment", QStringLiteral("1")), QStringLiteral("30.00"));
        EXPECT_EQ(bank("Account", QStringLiteral("1")), QStringLiteral("520 Rent Expense"));
    }

    ui::Form& editor(BankEditor e)
    {
        if (e == BankEditor::Payment)
            return ui::instance<frmBankPayment>();
        return ui::instance<frmBankDeposit>();
    }
    ui::TextBox* dateBox(BankEditor e)
    {
        return e == BankEditor::Payment ? ui::instance<frmBankPayment>().TextDate : ui::instance<frmBankDeposit>().TextDate;
    }
    ui::DatePicker* picker(BankEditor e)
    {
        return e == BankEditor::Payment ? ui::instance<frmBankPayment>().DTPicker1
                                    : ui::instance<frmBankDeposit>().DTPicker1;
    }
    ui::CommandButton* saveButton(BankEditor e)
    {
        return e == BankEditor::Payment ? ui::instance<frmBankPayment>().CommandEnterSave
                                    : ui::instance<frmBankDeposit>().CommandEnterSave;
    }
    // The cast gives the conditional operator a common type to settle on; the deposit's box then
    // converts to QComboBox* by itself.
    QComboBox* accountBox(BankEditor e)
    {
        return e == BankEditor::Payment ? static_cast<QComboBox*>(ui::instance<frmBankPayment>().ComboChartofAccounts)
                                    : ui::instance<frmBankDeposit>().ComboChartofAccountsItems;
    }
    // Reads one column of a deposit's item straight from the table, not from the editor. A column
    // name cannot be bound as a parameter, so it is joined into the SQL and should be a literal;
    // the deposit number is bound and has to be in its stored form, 0000000001 and not 1.
    QString item(const char* column, const QString& deposit)
    {
        return stored(QStringLiteral("SELECT ") + QLatin1String(column)
                          + QStringLiteral(" FROM BankDeposits WHERE BankTrans = ?"),
                      {deposit});
    }

    // A new payment, or a new deposit's item, given an amount and no
    // account, as the user found it: Amount 44 and Tab; 100 in the item.
    void newWithAnAmountAlone(BankEditor e, frmBankRegister& reg, qm::test::ScriptedDialogs& dialogs)
    {
        if (e == BankEditor::Payment) {
            frmBankPayment& pay = newPayment(reg, dialogs);
            qm::test::typeOver(pay.TextAmount, QStringLiteral("44"));
            // Leaving the box ends the entry: 44 is typed here, and expectRefused later looks for
            // 44.00 in the same box.
            qm::test::keyThroughWindow(Qt::Key_Tab);
        } else {
            frmBankDeposit& dep = newDeposit(reg, dialogs);
            typeIntoItem(dep, 0, "Amount", QStringLiteral("100"));
        }
    }

    // Told once, the focus on the account, nothing of the row stored, and
    // what was typed still on show.
    void expectRefused(BankEditor e, qm::test::ScriptedDialogs& dialogs, const QString& number, const char* trigger)
    {
        // Every trigger goes through this helper, so a failure would point at the same line for
        // each of them; the trace adds the name of the trigger that was running.
        SCOPED_TRACE(trigger);
        // Work the trigger left queued is run before anything is checked, so that a second refusal
        // arriving late is still counted below.
        qm::test::flushDeletes();
        QApplication::processEvents();
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        const QString refusal = e == BankEditor::Payment ? PaymentRefused : ItemRefused;
        // allAnswered() shows that the scripted dialogs came; this count shows that the refusal
        // was not repeated among everything shown.
        EXPECT_EQ(dialogs.shown().filter(refusal).size(), 1);
        EXPECT_TRUE(editor(e).isVisible());
        EXPECT_TRUE(qm::test::focusIn(accountBox(e)))
            << "focus on " << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "");
        // The new row is dated 3/15/26, stored as 20260315. Two of the triggers type 3/16/26, and
        // that date must be held back along with the amount.
        EXPECT_EQ(bank("DateSort", number), QStringLiteral("20260315"));
        frmBankRegister& reg = ui::instance<frmBankRegister>();
        // The register has to stay on the refused row, even when the trigger clicked another row,
        // First or New.
        EXPECT_EQ(reg.currentField(QStringLiteral("strNumber")), number);
        if (e == BankEditor::Payment) {
            EXPECT_NE(bank("Payment", number), QStringLiteral("44.00"));
            EXPECT_EQ(ui::instance<frmBankPayment>().TextAmount->text(), QStringLiteral("44.00"));
        } else {
            // The two copies are compared: the table still holds a blank amount, while the
            // editor's recordset below holds the pending 100.00.
            EXPECT_EQ(item("Amount", number), QStringLiteral(" "));
            EXPECT_NE(bank("Deposit", number), QStringLiteral("100.00"));
            data::Recordset* items = ui::instance<frmBankDeposit>().items();
            EXPECT_EQ(items->valueAt(0, items->fieldIndex(QStringLiteral("Amount"))).toString(),
                      QStringLiteral("100.00"));
        }
    }

    // The account given where the focus was put, and the editor saved:
    // everything typed is stored then.
    void giveAccountAndSave(BankEditor e, qm::test::ScriptedDialogs& dialogs, const QString& number,
                            const QString& deposit = QStringLiteral("100.00"))
    {
        // The account is given in the box that expectRefused found focused. Neither the amount nor
        // a changed date is typed again, so what is stored afterwards comes from the pending
        // edits.
        qm::test::giveAccount(qm::test::AccountWay::Number, accountBox(e), e == BankEditor::Deposit,
                              QStringLiteral("520 Rent Expense"), QStringLiteral("520"), dialogs, AccountTitle);
        qm::test::clickThroughWindow(saveButton(e));
        qm::test::flushDeletes();
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        // A save that goes through closes the editor; a refused one leaves it open, so this tells
        // the two apart before the table is read.
        EXPECT_FALSE(editor(e).isVisible());
        if (e == BankEditor::Payment) {
            EXPECT_EQ(bank("Payment", number), QStringLiteral("44.00"));
            EXPECT_EQ(bank("Account", number), QStringLiteral("520 Rent Expense"));
        } else {
            EXPECT_EQ(item("Amount", number), QStringLiteral("100.00"));
            EXPECT_EQ(item("Account", number), QStringLiteral("520 Rent Expense"));
            // The total can be more than the item typed: with the 75.00 receipt picked as well,
            // 100.00 + 75.00 gives 175.00.
            EXPECT_EQ(bank("Deposit", number), deposit);
        }
    }
};

// One way of causing a write, with what it should leave behind. Entries are filled by position and
// the last two fields have defaults, so a new field belongs at the end, with a default of its own.
struct Trigger {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters and
    // digits.
    const char* name;
    BankEditor editor;
    // What the trigger typed that is stored with the rest once it can be.
    const char* dateSortAfter;
    // The fixture and the register are passed in when the test runs, because the table is built
    // while tests are being registered, before either exists.
    std::function<void(RowWithoutAccount&, frmBankRegister&)> run;
    // Null for triggers that ask nothing. When set, it also turns on the test's closing checks on
    // the picked receipt.
    const char* asksFirst = nullptr; // the trigger's own question, answered OK before the refusal
    const char* depositAfter = "100.00"; // the deposit's total once stored
};

// Adds the parameter to the same fixture, so the table's test and the TEST_F tests share their
// helpers while only this one runs once per trigger.
class RowWithoutAccountTable : public RowWithoutAccount, public ::testing::WithParamInterface<Trigger> {};

// Types a date as a user would: a click into the line edit inside the QDateEdit, then one key at a
// time, so the picker passes through each partly typed date on the way to the full one.
void typeIntoPicker(ui::DatePicker* picker, const QString& keys)
{
    qm::test::clickThroughWindow(picker->dateEdit()->findChild<QLineEdit*>());
    for (const QChar ch : keys)
        qm::test::typeKeys(picker->dateEdit(), QString(ch));
}

// Builds eight triggers for each editor and one more for deposits alone, 17 in all. The lambdas
// capture the editor by value, because the loop variable is gone by the time they run.
std::vector<Trigger> triggers()
{
    std::vector<Trigger> out;
    for (const BankEditor e : {BankEditor::Payment, BankEditor::Deposit}) {
        const bool pay = e == BankEditor::Payment;
        out.push_back({pay ? "PaymentSave" : "DepositSave", e, "20260315",
                       [e](RowWithoutAccount& t, frmBankRegister&) { qm::test::clickThroughWindow(t.saveButtonOf(e)); }});
        // The date is typed but must wait with the amount: the row still reads 20260315 after the
        // refusal and 20260316 once the account is given and the editor saved.
        out.push_back({pay ? "PaymentDateBoxLeft" : "DepositDateBoxLeft", e, "20260316",
                       [e](RowWithoutAccount& t, frmBankRegister&) {
                           qm::test::typeOver(t.dateBoxOf(e), QStringLiteral("3/16/26"));
                           qm::test::keyThroughWindow(Qt::Key_Tab);
                       }});
        out.push_back({pay ? "PaymentPickerChanged" : "DepositPickerChanged", e, "20260316",
                       [e](RowWithoutAccount& t, frmBankRegister&) {
                           typeIntoPicker(t.pickerOf(e), QStringLiteral("03/16/26"));
                           // No part typed is met by the refusal: it comes as the picker is left.
                           qm::test::clickThroughWindow(t.dateBoxOf(e));
                       }});
        // The test has already scripted the refusal when the trigger runs, so the question added
        // here is second in line, the order in which closing raises them.
        out.push_back({pay ? "PaymentEditorClosed" : "DepositEditorClosed", e, "20260315",
                       [e](RowWithoutAccount& t, frmBankRegister&) {
                           // As every way out: after the refusal, the question; Cancel stays.
                           t.dialogsOf().expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbCancel,
                                                ui::vbYesNoCancel + ui::vbExclamation);
                           qm::test::clickCloseBoxOf(&t.editorOf(e));
                       }});
        out.push_back({pay ? "PaymentRegisterClosed" : "DepositRegisterClosed", e, "20260315",
                       [](RowWithoutAccount& t, frmBankRegister& reg) {
                           // A way out: after the refusal, the question; Cancel stays.
                           t.dialogsOf().expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbCancel,
                                                ui::vbYesNoCancel + ui::vbExclamation);
                           // Closing the register has to take the open editor into account: the
                           // Cancel given to the question must keep the register loaded too.
                           qm::test::clickCloseBoxOf(&reg);
                           EXPECT_FALSE(reg.isUnloaded());
                       }});
        out.push_back({pay ? "PaymentRegisterRowClicked" : "DepositRegisterRowClicked", e, "20260315",
                       [](RowWithoutAccount&, frmBankRegister& reg) {
                           // Transaction 1 is the deposit the test stored beforehand. Clicking it
                           // would move the register off the pending row, which the refusal has to
                           // prevent.
                           qm::test::clickCell(reg.DataGrid1, RowWithoutAccount::listRowOf(reg, QStringLiteral("1")), 5);
                       }});
        out.push_back({pay ? "PaymentRegisterFirstButton" : "DepositRegisterFirstButton", e, "20260315",
                       [](RowWithoutAccount&, frmBankRegister& reg) { qm::test::clickThroughWindow(reg.CommandFirst); }});
        // A new row is written with every pending one.
        out.push_back({pay ? "PaymentRegisterNew" : "DepositRegisterNew", e, "20260315",
                       [](RowWithoutAccount&, frmBankRegister& reg) {
                           qm::test::clickThroughWindow(reg.CommandNew);
                           qm::test::clickRow(reg.ListNew, QStringLiteral("Payment"));
                           // Two rows are transaction 1 and the one already pending; a third would
                           // mean New had gone ahead despite the refusal.
                           EXPECT_EQ(reg.recordset()->recordCount(), 2);
                       }});
    }
    // Deposits only: taking receipts into a deposit is a write of its own. The question is
    // answered OK first, then the blank account of the item already typed stops the step. The last
    // value is the total after mending, 100.00 typed plus 75.00 from the receipt.
    out.push_back({"DepositUndepositedFunds", BankEditor::Deposit, "20260315",
                   [](RowWithoutAccount& t, frmBankRegister&) {
                       qm::test::clickThroughWindow(ui::instance<frmBankDeposit>().CommandUndeposited);
                       auto& funds = ui::instance<frmBankUndeposited>();
                       EXPECT_TRUE(funds.isVisible());
                       qm::test::clickCell(funds.ListUndeposited, 0);
                       qm::test::clickThroughWindow(funds.CommandDeposit);
                       // Nothing taken: the receipt is still to deposit, and still chosen;
                       // the deposit's next save takes it with the rest.
                       EXPECT_EQ(t.undepositedOf(QStringLiteral("R-7")), QStringLiteral("yes"));
                       EXPECT_TRUE(ui::hasInstance<frmBankUndeposited>());
                       // Still one item, the one typed: the receipt was not added as a second
                       // before the refusal.
                       EXPECT_EQ(ui::instance<frmBankDeposit>().items()->recordCount(), 1);
                       EXPECT_EQ(ui::instance<frmBankDeposit>().pickedReceipts(), QStringList{QStringLiteral("R-7")});
                   },
                   "Do you want to enter selected \r\nUndeposited Funds as Deposit Items?", "175.00"});
    return out;
}

} // namespace

// Runs one trigger from start to finish: store a deposit and a receipt, leave a new row with an
// amount alone, script the dialogs, run the trigger, check the refusal, then give the account and
// check that the held edits are stored.
TEST_P(RowWithoutAccountTable, NothingIsStoredTheRefusalComesOnceTheFocusIsOnTheAccount)
{
    const Trigger& t = GetParam();
    // Gives the register a second row, so that the triggers which click a row or First have
    // somewhere else to go.
    addTrans(QStringLiteral("1"), QStringLiteral("101 Cash"), QStringLiteral("D"), QStringLiteral("3/1/26"),
             QStringLiteral("Deposit"), QStringLiteral(" "), QStringLiteral("100.00"), QStringLiteral("100.00"));
    // Receipt 7 is looked up as R-7 in the undeposited funds; its 75.00 is what lifts the last
    // trigger's total to 175.00.
    addReceipt(QStringLiteral("7"), QStringLiteral("3/10/26"), QStringLiteral("Jane Roe"), QStringLiteral("75.00"));
    frmBankRegister& reg = openRegister();
    qm::test::fitMainWindow(reg);
    qm::test::ScriptedDialogs& dialogs = dialogsOf();
    newWithAnAmountAlone(t.editor, reg, dialogs);
    // Stops here if a dialog scripted during the set-up is still unanswered, since it would stand
    // in front of the ones expected from the trigger.
    ASSERT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    // Taken before the trigger runs and kept as a copy, so the later checks look at the row that
    // was pending even if the register moves.
    const QString number = reg.currentField(QStringLiteral("strNumber"));
    // The trigger's own question has to be scripted ahead of the refusal, because it is raised
    // first.
    if (t.asksFirst)
        dialogs.expect(QString::fromLatin1(t.asksFirst), QStringLiteral("Undeposited Funds"), ui::vbOK);
    dialogs.expect(t.editor == BankEditor::Payment ? PaymentRefused : ItemRefused, AccountTitle, ui::vbOK);
    t.run(*this, reg);
    expectRefused(t.editor, dialogs, number, t.name);

    giveAccountAndSave(t.editor, dialogs, number, QString::fromLatin1(t.depositAfter));
    EXPECT_EQ(bank("DateSort", number), QString::fromLatin1(t.dateSortAfter));
    if (t.asksFirst) {
        // The receipt picked is stored with the deposit, its window done.
        EXPECT_EQ(undeposited(QStringLiteral("R-7")), QStringLiteral(" "));
        // Either a window that is gone or one that is hidden will do; hasInstance() is asked first
        // so that instance() is called only when there is one.
        EXPECT_FALSE(ui::hasInstance<frmBankUndeposited>() && ui::instance<frmBankUndeposited>().isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Writes, RowWithoutAccountTable, ::testing::ValuesIn(triggers()),
                         [](const auto& info) { return std::string(info.param.name); });

// The editor closed by its box after the refusal, a new action of the
// user's that reaches no control as a key or click: the refusal is told
// again (never nothing at all), then asked about as every way out asks;
// Cancel keeps the editor with what was typed, the focus on the account,
// until an account is given.
TEST_F(RowWithoutAccount, TheCloseBoxAfterTheRefusalTellsItAgain)
{
    frmBankRegister& reg = openRegister();
    qm::test::fitMainWindow(reg);
    qm::test::ScriptedDialogs& dialogs = dialogsOf();
    // Both editors take their turn in the same register. giveAccountAndSave at the end of each
    // round saves and closes the editor, so the deposit starts with no payment pending.
    for (const BankEditor e : {BankEditor::Payment, BankEditor::Deposit}) {
        SCOPED_TRACE(e == BankEditor::Payment ? "payment" : "deposit");
        newWithAnAmountAlone(e, reg, dialogs);
        const QString number = reg.currentField(QStringLiteral("strNumber"));
        const QString refusal = e == BankEditor::Payment ? PaymentRefused : ItemRefused;
        dialogs.expect(refusal, AccountTitle, ui::vbOK);
        qm::test::clickThroughWindow(saveButton(e));
        // Scripted afresh because the close is expected to repeat the refusal that Save has just
        // given, and only then to ask.
        dialogs.expect(refusal, AccountTitle, ui::vbOK);
        dialogs.expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbCancel,
                       ui::vbYesNoCancel + ui::vbExclamation);
        qm::test::clickCloseBoxOf(&editor(e));
        qm::test::flushDeletes();
        QApplication::processEvents();
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        // One from Save and one from the close box. The payment and deposit texts differ, so the
        // payment's round does not add to the deposit's count.
        EXPECT_EQ(dialogs.shown().filter(refusal).size(), 2);
        EXPECT_TRUE(editor(e).isVisible());
        EXPECT_TRUE(qm::test::focusIn(accountBox(e)));
        // The helper returns a plain ui::Form&, so a downcast is needed to reach editsPending().
        // It is unchecked and relies on both editors being BankTransEditors.
        EXPECT_TRUE(static_cast<BankTransEditor&>(editor(e)).editsPending());
        giveAccountAndSave(e, dialogs, number);
    }
}

// The second save after a change made elsewhere: the row as stored now has
// no account, the amount typed is kept on top, and that save is refused
// like any other.
TEST_F(RowWithoutAccount, PaymentConflictsSecondSaveIsRefused)
{
    addTrans(QStringLiteral("1"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/2/26"),
             QStringLiteral("Acme Supply"), QStringLiteral("25.00"), QStringLiteral(" "), QStringLiteral("(25.00)"));
    frmBankRegister& reg = openRegister();
    openRow(reg, QStringLiteral("1"));
    frmBankPayment& pay = ui::instance<frmBankPayment>();
    ASSERT_TRUE(pay.isVisible());
    qm::test::ScriptedDialogs& dialogs = dialogs_;
    // A note is changed as well as the amount, to show that both edits outlive the conflict and
    // the refusal and are stored together at the end.
    qm::test::typeOver(pay.TextNotes, QStringLiteral("march rent"));
    qm::test::typeOver(pay.TextAmount, QStringLiteral("30"));
    qm::test::keyThroughWindow(Qt::Key_Tab);
    // Another workstation (an older program) takes the account away.
    db.execute(QStringLiteral("UPDATE BankTrans SET Account = ' ' WHERE strNumber = '0000000001'"));
    // The first save meets the row changed underneath it and gives only the conflict notice. The
    // refusal is not scripted yet, because it belongs to the second save.
    dialogs.expect(qm::test::changedElsewhereText(), QStringLiteral("Data Edit/Save"), ui::vbOK);
    qm::test::clickThroughWindow(pay.CommandEnterSave);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    // The box now shows the account as stored, blank, while the typed 30.00 stays: an amount
    // without an account, reached though the user never cleared the account.
    EXPECT_EQ(pay.ComboChartofAccounts->text(), QStringLiteral(" "));
    EXPECT_EQ(pay.TextAmount->text(), QStringLiteral("30.00"));

    refusedThenMended(pay, PaymentRefused);
    EXPECT_EQ(bank("Notes", QStringLiteral("1")), QStringLiteral("march rent"));
}

// A payment stored by another program under an account the chart lacks:
// a changed amount is refused naming that account, and nothing is stored
// until the account is mended.
TEST_F(RowWithoutAccount, APaymentUnderAnAccountTheChartLacksIsRefusedNamingIt)
{
    addTrans(QStringLiteral("1"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/2/26"),
             QStringLiteral("Acme Supply"), QStringLiteral("25.00"), QStringLiteral(" "), QStringLiteral("(25.00)"));
    // Done before the register opens, so the editor loads this account as the stored one and no
    // conflict notice comes into it.
    db.execute(QStringLiteral("UPDATE BankTrans SET Account = '999 Old Rent' WHERE strNumber = '0000000001'"));
    frmBankRegister& reg = openRegister();
    openRow(reg, QStringLiteral("1"));
    frmBankPayment& pay = ui::instance<frmBankPayment>();
    ASSERT_TRUE(pay.isVisible());
    // The rest depends on the editor showing the unknown account as it is; if it were blanked on
    // loading, the general refusal would be the one to expect.
    ASSERT_EQ(pay.ComboChartofAccounts->text(), QStringLiteral("999 Old Rent"));
    const QString refused = QStringLiteral(
        "The payment has an amount and the account \"999 Old Rent\", which is not in the chart of accounts: "
        "nothing was saved.\r\nPick an account from the chart in its place.");
    qm::test::typeOver(pay.TextAmount, QStringLiteral("30"));
    qm::test::keyThroughWindow(Qt::Key_Tab);
    refusedThenMended(pay, refused);
}

// The deposit's side of the same conflict: the account is taken from the item, not from the bank
// row. The first save gives the notice and takes up the blank account, the second is refused, and
// the third stores the item once the account is given.
TEST_F(RowWithoutAccount, DepositConflictsSecondSaveIsRefused)
{
    addTrans(QStringLiteral("1"), QStringLiteral("101 Cash"), QStringLiteral("D"), QStringLiteral("3/2/26"),
             QStringLiteral("Deposit"), QStringLiteral(" "), QStringLiteral("40.00"), QStringLiteral("40.00"));
    // The deposit's one item, from Jane Roe for the rent.
    db.execute(QStringLiteral("UPDATE BankDeposits SET Payee = 'Jane Roe', Account = '520 Rent Expense' "
                              "WHERE BankTrans = '0000000001'"));
    frmBankRegister& reg = openRegister();
    openRow(reg, QStringLiteral("1"));
    frmBankDeposit& dep = ui::instance<frmBankDeposit>();
    ASSERT_TRUE(dep.isVisible());
    qm::test::ScriptedDialogs& dialogs = dialogs_;
    // Only the amount is edited, from 40.00 to 100, so the account is free to follow the stored
    // row when the conflict is met.
    typeIntoItem(dep, 0, "Amount", QStringLiteral("100"));
    db.execute(QStringLiteral("UPDATE BankDeposits SET Account = ' ' WHERE BankTrans = '0000000001'"));
    dialogs.expect(qm::test::changedElsewhereText(), QStringLiteral("Data Edit/Save"), ui::vbOK);
    qm::test::clickThroughWindow(dep.CommandEnterSave);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    data::Recordset* items = dep.items();
    // The merge goes field by field: the untouched account takes the blank now stored, and the
    // edited amount keeps its 100.00.
    EXPECT_EQ(items->valueAt(0, items->fieldIndex(QStringLiteral("Account"))).toString(), QStringLiteral(" "));
    EXPECT_EQ(items->valueAt(0, items->fieldIndex(QStringLiteral("Amount"))).toString(), QStringLiteral("100.00"));

    dialogs.expect(ItemRefused, AccountTitle, ui::vbOK);
    qm::test::clickThroughWindow(dep.CommandEnterSave);
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_TRUE(dep.isVisible());
    EXPECT_TRUE(qm::test::focusIn(dep.ComboChartofAccountsItems));
    // The item and the deposit's total on the bank row are stored in different tables; both have
    // to stay at 40.00, or the register would disagree with its items.
    EXPECT_EQ(item("Amount", QStringLiteral("0000000001")), QStringLiteral("40.00"));
    EXPECT_EQ(bank("Deposit", QStringLiteral("1")), QStringLiteral("40.00"));

    qm::test::giveAccount(qm::test::AccountWay::Number, dep.ComboChartofAccountsItems, true,
                          QStringLiteral("520 Rent Expense"), QStringLiteral("520"), dialogs, AccountTitle);
    qm::test::clickThroughWindow(dep.CommandEnterSave);
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(item("Amount", QStringLiteral("0000000001")), QStringLiteral("100.00"));
    EXPECT_EQ(item("Account", QStringLiteral("0000000001")), QStringLiteral("520 Rent Expense"));
    // The total was not typed: it follows from the one item, now 100.00, and is stored by the same
    // save.
    EXPECT_EQ(bank("Deposit", QStringLiteral("1")), QStringLiteral("100.00"));
}
