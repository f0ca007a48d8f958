// The banking windows driven offscreen as a user would, on a temporary
// company.
#include "support/qstring_print.h"
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "app/defaultcache.h"
#include "app/mdimain.h"
#include "app/openers.h"
#include "app/scramble.h"
#include "banking/bankingwindows.h"
#include "banking/frmbankdeposit.h"
#include "banking/frmbankpaydep.h"
#include "banking/frmbankpayment.h"
#include "banking/frmbankundeposited.h"
#include "support/card_window.h"
#include "banking/frmbankregister.h"
#include "database/createdb.h"
#include "database/dsnfile.h"
#include "forms/periods.h"
#include "platform/controls.h"
#include "platform/data.h"
#include "platform/datagrid.h"
#include "platform/forms.h"
#include "platform/leave_paths.h"
#include "platform/textfile.h"
#include "platform/savefailure.h"
#include "platform/ui_helpers.h"
#include "platform/usformat.h"
#include "support/scripted_dialogs.h"
#include "support/write_lock.h"
#include "banking/bank_fixture.h"
#include "support/books_check.h"


using namespace qm;
using namespace qm::banking;

using qm::banking::test::BankWindowTest;

TEST_F(BankWindowTest, OpensOnTheRememberedAccountWithItsBalances)
{
    addTrans(QStringLiteral("1"), QStringLiteral("101 Cash"), QStringLiteral("D"), QStringLiteral("3/1/26"),
             QStringLiteral("Deposit"), QStringLiteral(" "), QStringLiteral("100.00"), QStringLiteral(" "));
    addTrans(QStringLiteral("2"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/2/26"),
             QStringLiteral("Acme Supply"), QStringLiteral("30.00"), QStringLiteral(" "), QStringLiteral(" "));
    {
        frmBankRegister& reg = openRegister();
        EXPECT_EQ(reg.TextBalance->text(), QStringLiteral("70.00"));
        EXPECT_EQ(reg.LabelRecordCount->caption(), QStringLiteral("2 of 2"));
        reg.unload();
        qm::test::flushDeletes();
    }
    EXPECT_EQ(bank("Balance", QStringLiteral("2")), QStringLiteral("70.00"));
    frmBankRegister& again = ui::instance<frmBankRegister>();
    EXPECT_EQ(again.ComboAccount->text(), QStringLiteral("101 Cash"));
    EXPECT_EQ(again.recordset()->recordCount(), 2);
}

// The account it remembers was renamed in the chart since: the register
// opens on it under its new text, with its rows, not on an empty list.
TEST_F(BankWindowTest, OpensOnTheRememberedAccountRenamedSince)
{
    addTrans(QStringLiteral("1"), QStringLiteral("101 Cash"), QStringLiteral("D"), QStringLiteral("3/1/26"),
             QStringLiteral("Deposit"), QStringLiteral(" "), QStringLiteral("100.00"), QStringLiteral(" "));
    addTrans(QStringLiteral("2"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/2/26"),
             QStringLiteral("Acme Supply"), QStringLiteral("30.00"), QStringLiteral(" "), QStringLiteral(" "));
    QString remembered = QStringLiteral("101 Checking");
    app::ScrambleText(remembered);
    ASSERT_TRUE(files::writeText(files::inProgramFolder(QStringLiteral("LXZ2WDNI.dat")), remembered));

    frmBankRegister& reg = ui::instance<frmBankRegister>();
    reg.showForm();
    EXPECT_EQ(reg.ComboAccount->text(), QStringLiteral("101 Cash"));
    EXPECT_EQ(reg.TextBalance->text(), QStringLiteral("70.00"));
    EXPECT_EQ(reg.LabelRecordCount->caption(), QStringLiteral("2 of 2"));
}

// The register has the keys as it opens (before, its tab strip had them,
// where they went nowhere): on the account it remembers, in its grid on
// the row it stands on, where the first key moves it; with no account
// remembered, in the account box, where the first key picks one.
TEST_F(BankWindowTest, OpensWithTheKeysInTheRegister)
{
    addTrans(QStringLiteral("1"), QStringLiteral("101 Cash"), QStringLiteral("D"), QStringLiteral("3/1/26"),
             QStringLiteral("Deposit"), QStringLiteral(" "), QStringLiteral("100.00"), QStringLiteral(" "));
    addTrans(QStringLiteral("2"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/2/26"),
             QStringLiteral("Acme Supply"), QStringLiteral("30.00"), QStringLiteral(" "), QStringLiteral(" "));
    const auto opened = [] {
        frmBankRegister& reg = ui::instance<frmBankRegister>();
        reg.showForm();
        qm::test::showActive(*reg.window());
        return &reg;
    };
    frmBankRegister* reg = opened();
    ASSERT_EQ(reg->ComboAccount->text(), QStringLiteral("Select Account"));
    EXPECT_TRUE(qm::test::focusIn(reg->ComboAccount));
    qm::test::keyThroughWindow(Qt::Key_Down);
    EXPECT_EQ(reg->ComboAccount->text(), QStringLiteral("101 Cash")) << "the first account, as a pick";
    EXPECT_EQ(reg->LabelRecordCount->caption(), QStringLiteral("2 of 2"));
    reg->unload(); // the account remembered
    qm::test::flushDeletes();

    reg = opened();
    ASSERT_EQ(reg->ComboAccount->text(), QStringLiteral("101 Cash"));
    EXPECT_TRUE(qm::test::focusIn(reg->DataGrid1));
    ASSERT_EQ(reg->LabelRecordCount->caption(), QStringLiteral("2 of 2"));
    qm::test::keyThroughWindow(Qt::Key_Up);
    EXPECT_EQ(reg->LabelRecordCount->caption(), QStringLiteral("1 of 2"));
    EXPECT_EQ(reg->DataGrid1->row(), 0);
}

// An account whose balances were never stored: the opening stores them on
// a thread of its own, so the program goes on answering while it waits for
// a lock held elsewhere (a timer of the interface keeps firing), and a
// click on another window meanwhile is refused rather than carried out
// beneath the half-opened register.
TEST_F(BankWindowTest, OpeningStoresStaleBalancesWhileTheProgramAnswers)
{
    addTrans(QStringLiteral("1"), QStringLiteral("101 Cash"), QStringLiteral("D"), QStringLiteral("3/1/26"),
             QStringLiteral("Deposit"), QStringLiteral(" "), QStringLiteral("100.00"), QStringLiteral(" "));
    addTrans(QStringLiteral("2"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/2/26"),
             QStringLiteral("Acme Supply"), QStringLiteral("30.00"), QStringLiteral(" "), QStringLiteral(" "));
    QString remembered = QStringLiteral("101 Cash");
    app::ScrambleText(remembered);
    ASSERT_TRUE(files::writeText(files::inProgramFolder(QStringLiteral("LXZ2WDNI.dat")), remembered));

    // Another window, on show before the register opens.
    app::MDIMain& main = app::MDIMain::instance();
    main.show();
    QLineEdit other;
    other.show();
    qm::test::showActive(other);

    qm::test::RealLockWaits waits;
    qm::test::WriteLock lock(dir.filePath(QStringLiteral("DB.mdb")));
    // The other workstation lets go once the interface has answered a while
    // (its timer ticked), however long the machine takes to get there.
    constexpr int kTicksHeld = 40;
    int ticks = 0;
    bool clicked = false;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++ticks;
        if (!clicked && ticks == 5) {
            clicked = true;
            QTest::keyClick(&other, Qt::Key_X);
        }
        if (ticks == kTicksHeld)
            lock.release();
    });
    tick.start();
    frmBankRegister& reg = ui::instance<frmBankRegister>();
    reg.showForm();
    const int ticksDuring = ticks;
    tick.stop();

    EXPECT_FALSE(lock.isHeld()) << "the lock was waited for";
    EXPECT_GE(ticksDuring, kTicksHeld) << "the interface answered during the wait";
    EXPECT_TRUE(clicked);
    EXPECT_EQ(other.text(), QString()) << "a key given meanwhile is not carried out";
    EXPECT_EQ(reg.TextBalance->text(), QStringLiteral("70.00"));
    EXPECT_EQ(bank("Balance", QStringLiteral("1")), QStringLiteral("100.00"));
    EXPECT_EQ(bank("Balance", QStringLiteral("2")), QStringLiteral("70.00"));
    EXPECT_EQ(reg.LabelRecordCount->caption(), QStringLiteral("2 of 2"));
}

// A payment or deposit belongs to the bank account the register shows: with
// none chosen New asks for one and makes nothing (a typed text that names no
// bank account is refused as the box is left), and "Select Account" (or such
// a text) is never remembered as the last account.
TEST_F(BankWindowTest, NewAsksForABankAccountAndNoneIsRemembered)
{
    const QString settings = dir.filePath(QStringLiteral("LXZ2WDNI.dat"));
    const QString ask = QStringLiteral("Please select a valid Account Description");
    qm::test::ScriptedDialogs dialogs;
    {
        frmBankRegister& reg = ui::instance<frmBankRegister>();
        reg.showForm();
        qm::test::showActive(*reg.window());
        ASSERT_EQ(reg.ComboAccount->text(), QStringLiteral("Select Account"));
        for (const QString& typed : {QString(), QStringLiteral("Petty Cash"), QStringLiteral("10")}) {
            if (!typed.isEmpty())
                qm::test::typeOver(reg.ComboAccount, typed);
            dialogs.expect(ask, QStringLiteral("Chart of Accounts"), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
            qm::test::clickThroughWindow(reg.CommandNew);
            EXPECT_TRUE(dialogs.allAnswered()) << typed.toStdString();
            EXPECT_FALSE(reg.ListNew->isVisible()) << typed.toStdString();
            EXPECT_TRUE(QApplication::focusWidget() == reg.ComboAccount
                        || QApplication::focusWidget() == reg.ComboAccount->lineEdit())
                << typed.toStdString();
        }
        EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM BankTrans")), QStringLiteral("0"));
        reg.unload(ui::UnloadMode::ControlMenu);
        qm::test::flushDeletes();
    }
    EXPECT_FALSE(files::exists(settings));

    // A chosen account is remembered; a text typed over it later is not.
    {
        frmBankRegister& reg = openRegister(QStringLiteral("102 Bank Account"));
        qm::test::typeOver(reg.ComboAccount, QStringLiteral("Select Account"));
        dialogs.expect(ask, QStringLiteral("Chart of Accounts"), ui::vbOK);
        qm::test::clickThroughWindow(reg.CommandNew);
        EXPECT_TRUE(dialogs.allAnswered());
        reg.unload(ui::UnloadMode::ControlMenu);
        qm::test::flushDeletes();
    }
    frmBankRegister& reg = ui::instance<frmBankRegister>();
    reg.showForm();
    qm::test::showActive(*reg.window());
    EXPECT_EQ(reg.ComboAccount->text(), QStringLiteral("102 Bank Account"));

    // With it, New makes a payment of that account.
    dialogs.expect(QStringLiteral("New Payment will be Entered.\r\nDo you want to enter a payment?"),
                   QStringLiteral("New Payment"), ui::vbOK);
    qm::test::clickThroughWindow(reg.CommandNew);
    ASSERT_TRUE(reg.ListNew->isVisible());
    qm::test::clickRow(reg.ListNew, QStringLiteral("Payment"));
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(bank("BankAccount", QStringLiteral("1")), QStringLiteral("102 Bank Account"));
}

TEST_F(BankWindowTest, PaymentSavedUpdatesBalancesVendorInvoiceAndOffersThePayee)
{
    addTrans(QStringLiteral("1"), QStringLiteral("101 Cash"), QStringLiteral("D"), QStringLiteral("3/1/26"),
             QStringLiteral("Deposit"), QStringLiteral(" "), QStringLiteral("100.00"), QStringLiteral("100.00"));
    // A vendor invoice of 500.00 of which 50.00 went back.
    addVendorInvoice(QStringLiteral("7"), QStringLiteral("500.00"), QStringLiteral("50.00"), QStringLiteral("450.00"));
    db.execute(QStringLiteral("INSERT INTO VendorReturns (strNumber, VendorReturn, DateSort, DateCreated, VendorName, "
                              "Invoice, SubTotal, TotalAmnt) VALUES ('0000000001', 'VR-1', '20260225', '02/25/26', "
                              "'Acme Supply', 'VI-7', '50.00', '50.00')"));
    db.execute(QStringLiteral("INSERT INTO VendorReturnItems (VendorReturn, strNumber, Description, Quantity, "
                              "UnitPrice, Amount, Account) VALUES ('0000000001', '0001', 'Flour', '2', '25.00', "
                              "'50.00', '501 Purchases')"));
    frmBankRegister& reg = openRegister();

    qm::test::ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("New Payment will be Entered.\r\nDo you want to enter a payment?"),
                   QStringLiteral("New Payment"), ui::vbOK);
    qm::test::clickThroughWindow(reg.CommandNew);
    ASSERT_TRUE(reg.ListNew->isVisible());
    qm::test::clickRow(reg.ListNew, QStringLiteral("Payment"));

    frmBankPayment& pay = ui::instance<frmBankPayment>();
    ASSERT_TRUE(pay.isVisible());
    EXPECT_EQ(bank("BankTrans", QStringLiteral("2")), QStringLiteral("Bt-2"));
    EXPECT_EQ(bank("Type", QStringLiteral("2")), QStringLiteral("P"));

    pick(pay.ComboNumberTrans, 0); // "Next Check #"
    EXPECT_EQ(pay.ComboNumberTrans->text(), QStringLiteral("1"));
    qm::test::typeOver(pay.ComboPayee, QStringLiteral("Dana's Repairs"));
    qm::test::typeOver(pay.TextAmount, QStringLiteral("250"));
    qm::test::typeOver(pay.TextVendorInvoice, QStringLiteral("VI-7"));
    EXPECT_EQ(pay.ComboChartofAccounts->text(), QStringLiteral("202 Accounts Payable"));
    EXPECT_TRUE(pay.ComboChartofAccounts->isLocked());
    EXPECT_TRUE(pay.editsPending());

    dialogs.expect(QStringLiteral("Payee File does not exist.\r\nDo you want to Create a New Payee File?"),
                   QStringLiteral("Payee File"), ui::vbYes);
    qm::test::clickThroughWindow(pay.CommandEnterSave);

    EXPECT_FALSE(pay.isVisible());
    EXPECT_FALSE(pay.editsPending());
    EXPECT_EQ(bank("Payment", QStringLiteral("2")), QStringLiteral("250.00"));
    EXPECT_EQ(bank("AmountSort", QStringLiteral("2")), QStringLiteral("2000000250"));
    EXPECT_EQ(bank("Payee", QStringLiteral("2")), QStringLiteral("Dana`s Repairs"));
    EXPECT_EQ(bank("Account", QStringLiteral("2")), QStringLiteral("202 Accounts Payable"));
    EXPECT_EQ(bank("Balance", QStringLiteral("2")), QStringLiteral("(150.00)"));
    EXPECT_EQ(reg.TextBalance->text(), QStringLiteral("(150.00)"));
    EXPECT_EQ(stored(QStringLiteral("SELECT TotalPaid FROM VendorInvoices WHERE Invoice = 'VI-7'")),
              QStringLiteral("300.00"));
    EXPECT_EQ(stored(QStringLiteral("SELECT TotalDue FROM VendorInvoices WHERE Invoice = 'VI-7'")),
              QStringLiteral("200.00"));
    EXPECT_EQ(stored(QStringLiteral("SELECT strNumber FROM Payee WHERE Payee = 'Dana`s Repairs'")),
              QStringLiteral("0000000001"));
    EXPECT_TRUE(dialogs.allAnswered());
}

// A payment whose Payment to box was emptied names no payee: no card
// without its name is offered, nor stored.
TEST_F(BankWindowTest, APaymentToNobodyOffersNoPayeeCard)
{
    addTrans(QStringLiteral("1"), QStringLiteral("101 Cash"), QStringLiteral("D"), QStringLiteral("3/1/26"),
             QStringLiteral("Deposit"), QStringLiteral(" "), QStringLiteral("100.00"), QStringLiteral("100.00"));
    addVendorInvoice(QStringLiteral("7"), QStringLiteral("500.00"), QStringLiteral("0.00"), QStringLiteral("500.00"));
    frmBankRegister& reg = openRegister();

    qm::test::ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("New Payment will be Entered.\r\nDo you want to enter a payment?"),
                   QStringLiteral("New Payment"), ui::vbOK);
    qm::test::clickThroughWindow(reg.CommandNew);
    ASSERT_TRUE(reg.ListNew->isVisible());
    qm::test::clickRow(reg.ListNew, QStringLiteral("Payment"));
    frmBankPayment& pay = ui::instance<frmBankPayment>();
    ASSERT_TRUE(pay.isVisible());

    qm::test::typeOver(pay.ComboPayee, QStringLiteral("x"));
    qm::test::typeOver(pay.ComboPayee, QString());
    qm::test::typeOver(pay.TextAmount, QStringLiteral("250"));
    qm::test::typeOver(pay.TextVendorInvoice, QStringLiteral("VI-7"));
    qm::test::clickThroughWindow(pay.CommandEnterSave);

    EXPECT_FALSE(pay.isVisible());
    EXPECT_EQ(bank("Payment", QStringLiteral("2")), QStringLiteral("250.00"));
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM Payee")), QStringLiteral("0"));
    EXPECT_TRUE(dialogs.allAnswered());
}

// A payment of a vendor invoice keeps Accounts Payable however it comes on
// show: opened again its account box is locked on 202 and typing does not
// reach it; one stored away from 202 before shows 202, and its save stores
// that. The write refuses a payment naming the vendor invoice (in small
// letters, which leave the box unlocked) that posts elsewhere.
TEST_F(BankWindowTest, AVendorInvoicesPaymentKeepsAccountsPayable)
{
    addVendorInvoice(QStringLiteral("7"), QStringLiteral("500.00"), QStringLiteral("50.00"), QStringLiteral("450.00"));
    addTrans(QStringLiteral("1"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/1/26"),
             QStringLiteral("Acme Supply"), QStringLiteral("30.00"), QStringLiteral(" "), QStringLiteral("(30.00)"),
             QStringLiteral(" "), QStringLiteral("VI-7"));
    db.execute(QStringLiteral("UPDATE BankTrans SET Account = '202 Accounts Payable' WHERE strNumber = '0000000001'"));
    // Stored to another account before the account box kept it.
    addTrans(QStringLiteral("2"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/2/26"),
             QStringLiteral("Acme Supply"), QStringLiteral("20.00"), QStringLiteral(" "), QStringLiteral("(50.00)"),
             QStringLiteral(" "), QStringLiteral("VI-7"));
    const QList<qm::test::BooksFault> before = qm::test::booksFaults(db);
    ASSERT_EQ(before.size(), 1);
    EXPECT_EQ(before.first().kind, qm::test::BooksFault::VendorPayment);
    frmBankRegister& reg = openRegister();
    qm::test::ScriptedDialogs dialogs;
    frmBankPayment& pay = ui::instance<frmBankPayment>();

    for (const char* number : {"1", "2"}) {
        SCOPED_TRACE(number);
        openRow(reg, QString::fromLatin1(number));
        ASSERT_TRUE(pay.isVisible());
        EXPECT_EQ(pay.ComboChartofAccounts->text(), QStringLiteral("202 Accounts Payable"));
        EXPECT_TRUE(pay.ComboChartofAccounts->isLocked());
        qm::test::typeOver(pay.ComboChartofAccounts, QStringLiteral("520"));
        EXPECT_EQ(pay.ComboChartofAccounts->text(), QStringLiteral("202 Accounts Payable"));
        qm::test::clickThroughWindow(pay.CommandEnterSave);
        qm::test::flushDeletes();
        EXPECT_FALSE(pay.isVisible());
        EXPECT_EQ(bank("Account", QString::fromLatin1(number)), QStringLiteral("202 Accounts Payable"));
    }
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join(u'\n').toStdString();

    openRow(reg, QStringLiteral("1"));
    qm::test::typeOver(pay.TextVendorInvoice, QStringLiteral("vi-7"));
    qm::test::keyThroughWindow(Qt::Key_Tab);
    EXPECT_FALSE(pay.ComboChartofAccounts->isLocked());
    qm::test::typeOver(pay.ComboChartofAccounts, QStringLiteral("520"));
    qm::test::keyThroughWindow(Qt::Key_Tab);
    ASSERT_EQ(pay.ComboChartofAccounts->text(), QStringLiteral("520 Rent Expense"));
    dialogs.expect(QStringLiteral("The changes could not be saved.\r\nThe payment Bt-1 pays vendor invoice vi-7, so "
                                  "it posts to 202 Accounts Payable, not to 520 Rent Expense."),
                   ui::kDataEditSaveTitle, ui::vbOK);
    qm::test::clickThroughWindow(pay.CommandEnterSave);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_TRUE(pay.isVisible());
    EXPECT_EQ(bank("Account", QStringLiteral("1")) + u'|' + bank("VendorInvoice", QStringLiteral("1")),
              QStringLiteral("202 Accounts Payable|VI-7"));
    // Let go by the user's word.
    dialogs.expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbNo);
    EXPECT_TRUE(pay.unload(ui::UnloadMode::ControlMenu));
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT TotalPaid || '|' || TotalDue FROM VendorInvoices")),
              QStringLiteral("50.00|450.00"));
}

TEST_F(BankWindowTest, MovingAPaymentToAnotherVendorInvoiceRecomputesBoth)
{
    addTrans(QStringLiteral("1"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/2/26"),
             QStringLiteral("Acme Supply"), QStringLiteral("40.00"), QStringLiteral(" "), QStringLiteral("(40.00)"),
             QStringLiteral(" "), QStringLiteral("VI-1"));
    for (const char* number : {"1", "2"}) {
        const QString strNumber = QString::fromLatin1(number).rightJustified(10, u'0');
        db.execute(QStringLiteral("INSERT INTO VendorInvoices (strNumber, Invoice, DateSort, DateCreated, SubTotal, "
                                  "TotalAmnt, TotalPaid, TotalDue) VALUES (?, ?, '20260301', '03/01/26', '100.00', "
                                  "'100.00', '40.00', '60.00')"),
                   {strNumber, QStringLiteral("VI-") + QString::fromLatin1(number)});
        db.execute(QStringLiteral("INSERT INTO VendorInvoiceItems (InvoiceNumber, strNumber, Description, Quantity, "
                                  "UnitPrice, Amount, Account) VALUES (?, '0001', 'Flour', '4', '25.00', '100.00', "
                                  "'501 Purchases')"),
                   {strNumber});
    }
    db.execute(QStringLiteral("UPDATE VendorInvoices SET TotalPaid = '0.00', TotalDue = '100.00' "
                              "WHERE Invoice = 'VI-2'"));
    frmBankRegister& reg = openRegister();
    openRow(reg, QStringLiteral("1"));
    frmBankPayment& pay = ui::instance<frmBankPayment>();
    ASSERT_TRUE(pay.isVisible());
    qm::test::typeOver(pay.TextVendorInvoice, QStringLiteral("VI-2"));
    qm::test::clickThroughWindow(pay.CommandEnterSave);
    EXPECT_EQ(stored(QStringLiteral("SELECT TotalDue FROM VendorInvoices WHERE Invoice = 'VI-1'")),
              QStringLiteral("100.00"));
    EXPECT_EQ(stored(QStringLiteral("SELECT TotalDue FROM VendorInvoices WHERE Invoice = 'VI-2'")),
              QStringLiteral("60.00"));
}

// Another workstation moved a payment to another bank account (without
// working out the balances) while it was open here: the save after the
// change elsewhere works out both accounts, the one it was read in and the
// one it is stored in.
TEST_F(BankWindowTest, APaymentMovedToAnotherAccountElsewhereRecomputesBothAccounts)
{
    addTrans(QStringLiteral("1"), QStringLiteral("101 Cash"), QStringLiteral("D"), QStringLiteral("3/1/26"),
             QStringLiteral("Deposit"), QStringLiteral(" "), QStringLiteral("100.00"), QStringLiteral("100.00"));
    addTrans(QStringLiteral("2"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/2/26"),
             QStringLiteral("Acme Supply"), QStringLiteral("30.00"), QStringLiteral(" "), QStringLiteral("70.00"));
    addTrans(QStringLiteral("3"), QStringLiteral("101 Cash"), QStringLiteral("D"), QStringLiteral("3/3/26"),
             QStringLiteral("Deposit"), QStringLiteral(" "), QStringLiteral("10.00"), QStringLiteral("80.00"));
    addTrans(QStringLiteral("4"), QStringLiteral("102 Bank Account"), QStringLiteral("D"), QStringLiteral("3/1/26"),
             QStringLiteral("Deposit"), QStringLiteral(" "), QStringLiteral("500.00"), QStringLiteral("500.00"));
    addTrans(QStringLiteral("5"), QStringLiteral("102 Bank Account"), QStringLiteral("P"), QStringLiteral("3/5/26"),
             QStringLiteral("Acme Supply"), QStringLiteral("5.00"), QStringLiteral(" "), QStringLiteral("495.00"));
    frmBankRegister& reg = openRegister();
    openRow(reg, QStringLiteral("2"));
    frmBankPayment& pay = ui::instance<frmBankPayment>();
    ASSERT_TRUE(pay.isVisible());
    qm::test::typeOver(pay.TextNotes, QStringLiteral("moved"));
    data::Connection other = data::Connection::open(app::MDIMain::instance().ConnectString);
    other.execute(QStringLiteral("UPDATE BankTrans SET BankAccount = '102 Bank Account' WHERE strNumber = '0000000002'"));
    qm::test::ScriptedDialogs dialogs;
    dialogs.expect(qm::test::changedElsewhereText(), QStringLiteral("Data Edit/Save"), ui::vbOK);
    qm::test::clickThroughWindow(pay.CommandEnterSave);
    qm::test::clickThroughWindow(pay.CommandEnterSave);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_FALSE(pay.isVisible());

    EXPECT_EQ(bank("Notes", QStringLiteral("2")), QStringLiteral("moved"));
    EXPECT_EQ(bank("BankAccount", QStringLiteral("2")), QStringLiteral("102 Bank Account"));
    EXPECT_EQ(bank("Balance", QStringLiteral("3")), QStringLiteral("110.00")); // old account
    EXPECT_EQ(bank("Balance", QStringLiteral("2")), QStringLiteral("470.00")); // new account
    EXPECT_EQ(bank("Balance", QStringLiteral("5")), QStringLiteral("465.00"));
    EXPECT_EQ(reg.TextBalance->text(), QStringLiteral("110.00"));
}

TEST_F(BankWindowTest, DepositOfTwoReceiptsMarksThemAndDeleteRestoresThem)
{
    addReceipt(QStringLiteral("1"), QStringLiteral("3/3/26"), QStringLiteral("Jane Roe"), QStringLiteral("40.00"));
    addReceipt(QStringLiteral("2"), QStringLiteral("3/1/26"), QStringLiteral("John Doe"), QStringLiteral("60.00"));
    addReceipt(QStringLiteral("3"), QStringLiteral("3/2/26"), QStringLiteral("Ann Lee"), QStringLiteral("10.00"));
    frmBankRegister& reg = openRegister();

    qm::test::ScriptedDialogs dialogs;
    frmBankDeposit& dep = newDeposit(reg, dialogs);
    ASSERT_TRUE(dep.isVisible());
    EXPECT_EQ(dep.items()->recordCount(), 1);
    const QString deposit = reg.currentField(QStringLiteral("strNumber"));
    EXPECT_EQ(deposit, QStringLiteral("0000000001"));
    EXPECT_EQ(bank("Account", deposit), QStringLiteral("103 Undeposited Funds"));

    qm::test::clickThroughWindow(dep.CommandUndeposited);
    frmBankUndeposited& und = ui::instance<frmBankUndeposited>();
    ASSERT_EQ(und.ListUndeposited->listCount(), 3);
    // Oldest first.
    EXPECT_TRUE(und.ListUndeposited->list(0).startsWith(QStringLiteral("03/01/26 R-2")));
    EXPECT_TRUE(und.ListUndeposited->list(2).startsWith(QStringLiteral("03/03/26 R-1")));
    qm::test::clickCell(und.ListUndeposited, 0);
    qm::test::clickCell(und.ListUndeposited, 2);
    dialogs.expect(QStringLiteral("Do you want to enter selected \r\nUndeposited Funds as Deposit Items?"),
                   QStringLiteral("Undeposited Funds"), ui::vbOK);
    qm::test::clickThroughWindow(und.CommandDeposit);
    qm::test::flushDeletes();

    EXPECT_EQ(undeposited(QStringLiteral("R-1")), QStringLiteral(" "));
    EXPECT_EQ(undeposited(QStringLiteral("R-2")), QStringLiteral(" "));
    EXPECT_EQ(undeposited(QStringLiteral("R-3")), QStringLiteral("yes"));
    const data::QueryResult items = db.query(
        QStringLiteral("SELECT strNumber, DocRef, Payee, Account, Amount, DateSort FROM BankDeposits "
                       "WHERE BankTrans = ? ORDER BY strNumber"),
        {deposit});
    ASSERT_EQ(items.rows.size(), 3);
    EXPECT_EQ(items.text(1, QStringLiteral("strNumber")), QStringLiteral("0002"));
    EXPECT_EQ(items.text(1, QStringLiteral("DocRef")), QStringLiteral("R-2"));
    EXPECT_EQ(items.text(2, QStringLiteral("strNumber")), QStringLiteral("0003"));
    EXPECT_EQ(items.text(2, QStringLiteral("Payee")), QStringLiteral("Jane Roe"));
    EXPECT_EQ(items.text(2, QStringLiteral("Account")), QStringLiteral("103 Undeposited Funds"));
    EXPECT_EQ(items.text(2, QStringLiteral("DateSort")), QStringLiteral("20260315")); // the deposit's date
    EXPECT_EQ(bank("Deposit", deposit), QStringLiteral("100.00"));
    EXPECT_EQ(bank("AmountSort", deposit), QStringLiteral("2000000100"));
    EXPECT_EQ(bank("Balance", deposit), QStringLiteral("100.00"));
    EXPECT_EQ(reg.TextBalance->text(), QStringLiteral("100.00"));
    EXPECT_EQ(dep.TextAmount->text(), QStringLiteral("100.00"));
    EXPECT_FALSE(dep.itemsLocked());

    dialogs.expect(QStringLiteral("WARNING: Transaction will be Deleted.\r\nDo you want to Delete Transaction?"),
                   QStringLiteral("Delete Transaction"), ui::vbOK);
    qm::test::clickThroughWindow(reg.CommandDelete);
    EXPECT_EQ(undeposited(QStringLiteral("R-1")), QStringLiteral("yes"));
    EXPECT_EQ(undeposited(QStringLiteral("R-2")), QStringLiteral("yes"));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM BankDeposits")), QStringLiteral("0"));
    EXPECT_EQ(bank("strNumber", deposit), QStringLiteral("<none>"));
    EXPECT_EQ(reg.TextBalance->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(dialogs.allAnswered());
}

// A payment deleted: the register lists the later rows with the balances
// the delete's write stored, not counting it any more.
TEST_F(BankWindowTest, AfterADeleteTheRegisterShowsTheBalancesStored)
{
    addTrans(QStringLiteral("1"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/1/26"),
             QStringLiteral("Acme Supply"), QStringLiteral("10.00"), QStringLiteral(" "), QStringLiteral("(10.00)"));
    addTrans(QStringLiteral("2"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/2/26"),
             QStringLiteral("Acme Supply"), QStringLiteral("20.00"), QStringLiteral(" "), QStringLiteral("(30.00)"));
    addTrans(QStringLiteral("3"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/3/26"),
             QStringLiteral("Acme Supply"), QStringLiteral("30.00"), QStringLiteral(" "), QStringLiteral("(60.00)"));
    frmBankRegister& reg = openRegister();
    qm::test::ScriptedDialogs dialogs;
    selectRow(reg, QStringLiteral("1"));
    dialogs.expect(QStringLiteral("WARNING: Transaction will be Deleted.\r\nDo you want to Delete Transaction?"),
                   QStringLiteral("Delete Transaction"), ui::vbOK);
    qm::test::clickThroughWindow(reg.CommandDelete);
    EXPECT_TRUE(dialogs.allAnswered());
    data::Recordset* rs = reg.recordset();
    const auto listedBalance = [&](const char* number) {
        return rs->valueAt(rowOf(reg, QLatin1String(number)), rs->fieldIndex(QStringLiteral("Balance"))).toString();
    };
    ASSERT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(listedBalance("2"), QStringLiteral("(20.00)"));
    EXPECT_EQ(listedBalance("3"), QStringLiteral("(50.00)"));
    EXPECT_EQ(bank("Balance", QStringLiteral("3")), QStringLiteral("(50.00)"));
    EXPECT_EQ(reg.TextBalance->text(), QStringLiteral("(50.00)"));
    EXPECT_EQ(reg.currentField(QStringLiteral("strNumber")), QStringLiteral("0000000002"));
}

// The mark typed as a user types it: a click into the cell, keys, a click
// into another cell. The grid opens read-only on the last row and takes
// typing once the current cell has moved.
TEST_F(BankWindowTest, ReconcileMarkTypedByClickAndKey)
{
    addTrans(QStringLiteral("1"), QStringLiteral("101 Cash"), QStringLiteral("D"), QStringLiteral("3/1/26"),
             QStringLiteral("Deposit"), QStringLiteral(" "), QStringLiteral("100.00"), QStringLiteral("100.00"));
    addTrans(QStringLiteral("2"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/2/26"),
             QStringLiteral("Acme Supply"), QStringLiteral("30.00"), QStringLiteral(" "), QStringLiteral("70.00"));
    frmBankRegister& reg = openRegister();
    ui::DataGrid* grid = reg.DataGrid1;
    const struct {
        const char* number;
        const char* typed;
        const char* stored;
    } cases[] = {{"1", "x", "R"}, {"2", "r", "R"}, {"2", " ", " "}, {"1", "R", "R"}};
    for (const auto& c : cases) {
        const QString number = QString::fromLatin1(c.number);
        const QString other = number == u"1" ? QStringLiteral("2") : QStringLiteral("1");
        qm::test::clickCell(grid, rowOf(reg, other), 5);
        qm::test::clickCell(grid, rowOf(reg, number), 16);
        qm::test::typeKeys(grid, QString::fromLatin1(c.typed));
        ASSERT_NE(grid->editor(), nullptr) << c.number << c.typed;
        EXPECT_EQ(grid->editor()->text(), QString::fromLatin1(c.stored));
        qm::test::clickCell(grid, rowOf(reg, other), 5); // ends the edit and saves on the move
        EXPECT_EQ(bank("Reconcile", number), QString::fromLatin1(c.stored)) << c.number << c.typed;
    }
    // Other columns never take typing.
    qm::test::clickCell(grid, rowOf(reg, QStringLiteral("2")), 8);
    qm::test::typeKeys(grid, QStringLiteral("9"));
    EXPECT_EQ(grid->editor(), nullptr);
    EXPECT_FALSE(grid->gridModel()->flags(grid->gridModel()->index(0, 8)) & Qt::ItemIsEditable);
}

TEST_F(BankWindowTest, OpeningARowPicksTheWindowOrRefuses)
{
    addTrans(QStringLiteral("1"), QStringLiteral("101 Cash"), QStringLiteral("E"), QStringLiteral("3/1/26"),
             QStringLiteral("Ann Lee"), QStringLiteral("500.00"), QStringLiteral(" "), QStringLiteral(" "));
    // The paycheck that bank row pays.
    db.execute(QStringLiteral("INSERT INTO Paychecks (strNumber, BankNumber, BankAccount, DateSort, DatePaycheck, "
                              "Employee, Amount, GrossWages, NetWages) VALUES ('0000000001', '0000000001', "
                              "'101 Cash', '20260301', '03/01/26', 'Ann Lee', '500.00', '500.00', '500.00')"));
    addTrans(QStringLiteral("2"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/2/26"),
             QStringLiteral("Acme Supply"), QStringLiteral("30.00"), QStringLiteral(" "), QStringLiteral(" "),
             QStringLiteral("R"));
    addTrans(QStringLiteral("3"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/3/26"),
             QStringLiteral("Deposit"), QStringLiteral("0.00"), QStringLiteral(" "), QStringLiteral(" "));
    addTrans(QStringLiteral("4"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/4/26"),
             QStringLiteral("Acme Supply"), QStringLiteral("12.00"), QStringLiteral(" "), QStringLiteral(" "));
    addTrans(QStringLiteral("5"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/5/26"),
             QStringLiteral("Acme Supply"), QStringLiteral("0.00"), QStringLiteral("abc"), QStringLiteral(" "));
    frmBankRegister& reg = openRegister();
    qm::test::ScriptedDialogs dialogs;
    const QString title = QStringLiteral("Bank Transaction");
    const struct {
        const char* number;
        const char* message; // "" when a window opens
        const char* opens;
    } cases[] = {
        {"1", "Paycheck can only be modified by using the Paycheck Form.", ""},
        {"2", "Reconciled Bank Transaction can not be modified.\r\nRemove the 'R' to modify transaction.", ""},
        {"3", "", "frmBankDeposit"},
        {"4", "", "frmBankPayment"},
        {"5", "", "frmBankPayDep"},
    };
    for (const auto& c : cases) {
        selectRow(reg, QString::fromLatin1(c.number));
        if (*c.message)
            dialogs.expect(QString::fromLatin1(c.message), title, ui::vbOK);
        openRow(reg, QString::fromLatin1(c.number));
        const bool pay = ui::instance<frmBankPayment>().isVisible();
        const bool dep = ui::instance<frmBankDeposit>().isVisible();
        const bool chooser = ui::hasInstance<frmBankPayDep>() && ui::instance<frmBankPayDep>().isVisible();
        EXPECT_EQ(pay, QLatin1String(c.opens) == QLatin1String("frmBankPayment")) << c.number;
        EXPECT_EQ(dep, QLatin1String(c.opens) == QLatin1String("frmBankDeposit")) << c.number;
        EXPECT_EQ(chooser, QLatin1String(c.opens) == QLatin1String("frmBankPayDep")) << c.number;
    }
    // The chooser makes the row a deposit.
    qm::test::clickThroughWindow(ui::instance<frmBankPayDep>().CommandDeposit);
    qm::test::flushDeletes();
    EXPECT_EQ(reg.currentField(QStringLiteral("Type")), QStringLiteral("D"));
    EXPECT_EQ(reg.currentField(QStringLiteral("Payee")), QStringLiteral("Deposit"));
    EXPECT_TRUE(ui::instance<frmBankDeposit>().isVisible());
    EXPECT_TRUE(ui::instance<frmBankDeposit>().itemsLocked());

    // A paycheck cannot be deleted here.
    selectRow(reg, QStringLiteral("1"));
    dialogs.expect(QStringLiteral("Paycheck can only be modified by using the Paycheck Form."), title, ui::vbOK);
    qm::test::clickThroughWindow(reg.CommandDelete);
    EXPECT_EQ(bank("Type", QStringLiteral("1")), QStringLiteral("E"));
    EXPECT_TRUE(dialogs.allAnswered());
}

// A payment changed at another workstation after the register read it is
// not deleted on the old reading: the register lists it as stored now and
// asks again. Yes deletes it as it is now; No keeps it. One deleted there
// already is said gone.
TEST_F(BankWindowTest, ADeleteOfATransactionChangedElsewhereShowsItAndAsksAgain)
{
    const QString confirm =
        QStringLiteral("WARNING: Transaction will be Deleted.\r\nDo you want to Delete Transaction?");
    for (const ui::MsgBoxResult answer : {ui::vbYes, ui::vbNo}) {
        SCOPED_TRACE(answer == ui::vbYes ? "Yes" : "No");
        db.execute(QStringLiteral("DELETE FROM BankTrans"));
        addTrans(QStringLiteral("1"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/1/26"),
                 QStringLiteral("Acme Supply"), QStringLiteral("10.00"), QStringLiteral(" "),
                 QStringLiteral("(10.00)"));
        addTrans(QStringLiteral("2"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/2/26"),
                 QStringLiteral("Acme Supply"), QStringLiteral("20.00"), QStringLiteral(" "),
                 QStringLiteral("(30.00)"));
        frmBankRegister& reg = openRegister();
        qm::test::ScriptedDialogs dialogs;
        selectRow(reg, QStringLiteral("2"));
        ASSERT_FALSE(reg.recordset()->hasPendingChanges());
        db.execute(QStringLiteral("UPDATE BankTrans SET Payee = 'Baker Supply' WHERE strNumber = '0000000002'"));

        QStringList shownAtQuestion;
        dialogs.expect(confirm, QStringLiteral("Delete Transaction"), ui::vbOK);
        dialogs.expect(ui::changedBeforeDeleteQuestion(QStringLiteral("bank transaction")),
                       QStringLiteral("Data Edit/Save"), answer,
                       ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2);
        dialogs.whileShown([&] {
            shownAtQuestion << reg.currentField(QStringLiteral("strNumber"))
                            << reg.currentField(QStringLiteral("Payee"));
        });
        qm::test::clickThroughWindow(reg.CommandDelete);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(shownAtQuestion, (QStringList{"0000000002", "Baker Supply"}));
        EXPECT_EQ(bank("Payee", QStringLiteral("2")), answer == ui::vbYes ? QStringLiteral("<none>")
                                                                          : QStringLiteral("Baker Supply"));
        EXPECT_EQ(bank("Payee", QStringLiteral("1")), QStringLiteral("Acme Supply"));
        EXPECT_EQ(reg.TextBalance->text(), answer == ui::vbYes ? QStringLiteral("(10.00)") : QStringLiteral("(30.00)"));
        reg.unload();
        qm::test::flushDeletes();
    }

    frmBankRegister& reg = openRegister();
    qm::test::ScriptedDialogs dialogs;
    selectRow(reg, QStringLiteral("1"));
    // Deleted there, the later balance stored with it.
    db.execute(QStringLiteral("DELETE FROM BankTrans WHERE strNumber = '0000000001'"));
    db.execute(QStringLiteral("UPDATE BankTrans SET Balance = '(20.00)' WHERE strNumber = '0000000002'"));
    dialogs.expect(confirm, QStringLiteral("Delete Transaction"), ui::vbOK);
    dialogs.expect(ui::deletedAlreadyText(QStringLiteral("bank transaction")), QStringLiteral("Data Edit/Save"),
                   ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
    qm::test::clickThroughWindow(reg.CommandDelete);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM BankTrans")), QStringLiteral("1"));
    EXPECT_EQ(reg.recordset()->recordCount(), 1);
}

TEST_F(BankWindowTest, ListingPrintoutOfTheListedRows)
{
    addTrans(QStringLiteral("1"), QStringLiteral("101 Cash"), QStringLiteral("D"), QStringLiteral("3/1/26"),
             QStringLiteral("Deposit"), QStringLiteral(" "), QStringLiteral("100.00"), QStringLiteral("100.00"));
    addTrans(QStringLiteral("2"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/2/26"),
             QStringLiteral("Acme Supply"), QStringLiteral("30.00"), QStringLiteral(" "), QStringLiteral("70.00"));
    addTrans(QStringLiteral("3"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("2/2/26"),
             QStringLiteral("Last Month"), QStringLiteral("1.00"), QStringLiteral(" "), QStringLiteral("69.00"));
    frmBankRegister& reg = openRegister();
    const QStringList lines = reg.listingText().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 9 + 2 + 1);
    EXPECT_EQ(lines[0], QString(35 - 9, u' ') + QStringLiteral("Main Street Bakery"));
    EXPECT_EQ(lines[1], QStringLiteral("101 Cash"));
    EXPECT_EQ(lines[2], QStringLiteral("3/1/2026 to 3/15/2026"));
    EXPECT_EQ(lines[3], QStringLiteral("Sort by Date"));
    // The balances run over every date (the February payment included);
    // the list shows only this month's rows.
    EXPECT_EQ(lines[9], QStringLiteral("03/01/26 Deposit                              100.00            99.00"));
    EXPECT_EQ(lines[10], QStringLiteral("03/02/26 Acme Supply                         (30.00)            69.00"));
}

TEST_F(BankWindowTest, RegisteredByName)
{
    registerBankingWindows();
    EXPECT_TRUE(app::isRegistered(QStringLiteral("frmBankRegister")));
}

TEST_F(BankWindowTest, FailedSaveKeepsEverythingTyped)
{
    // An account text longer than the 32 characters BankAccount holds.
    const QString longAccount = QStringLiteral("104 Holding Account For Escrow Deposits");
    app::DefaultArray << QStringLiteral("ChrtAccnts|") + longAccount;
    app::DefaultArrayCount = qint32(app::DefaultArray.size()) - 1;
    frmBankRegister& reg = openRegister(longAccount);

    qm::test::ScriptedDialogs dialogs;
    // Too long for its column: nobody else is blamed. A new payment that
    // cannot be stored opens no editor: nothing stored, nothing listed.
    const QString tooLong = QStringLiteral("The changes could not be saved.\r\n"
                                           "The value is too long for the field BankAccount (32 characters at most).");
    dialogs.expect(QStringLiteral("New Payment will be Entered.\r\nDo you want to enter a payment?"),
                   QStringLiteral("New Payment"), ui::vbOK);
    dialogs.expect(tooLong, QStringLiteral("Data Edit/Save"), ui::vbOK);
    qm::test::clickThroughWindow(reg.CommandNew);
    qm::test::clickRow(reg.ListNew, QStringLiteral("Payment"));
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(reg.recordset()->recordCount(), 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM BankTrans")), QStringLiteral("0"));
    EXPECT_FALSE(ui::hasInstance<frmBankPayment>() && ui::instance<frmBankPayment>().isVisible());

    // A payment whose save the file refuses for a cause of its own.
    EXPECT_TRUE(qm::test::pickFromList(reg.ComboAccount, QStringLiteral("101 Cash")));
    frmBankPayment& pay = newPayment(reg, dialogs);
    ASSERT_TRUE(pay.isVisible());
    db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON BankTrans "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QString refused = QStringLiteral("The changes could not be saved.\r\nrefused");
    qm::test::typeOver(pay.ComboPayee, QStringLiteral("Acme Supply"));
    qm::test::typeOver(pay.ComboChartofAccounts, QStringLiteral("520"));
    qm::test::typeOver(pay.TextAmount, QStringLiteral("12.00"));
    dialogs.expect(refused, QStringLiteral("Data Edit/Save"), ui::vbOK);
    qm::test::clickThroughWindow(pay.CommandEnterSave);
    EXPECT_TRUE(pay.isVisible());
    EXPECT_TRUE(pay.editsPending());
    EXPECT_EQ(pay.ComboPayee->text(), QStringLiteral("Acme Supply"));
    EXPECT_EQ(pay.TextAmount->text(), QStringLiteral("12.00"));
    EXPECT_FALSE(pay.TextAmount->isReadOnly()); // nobody else is to blame
    EXPECT_TRUE(dialogs.allAnswered());

    // Closed by its box after the refused save, the editor asks as the
    // document windows do: Cancel keeps it with everything typed.
    dialogs.expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbCancel);
    EXPECT_FALSE(pay.unload(ui::UnloadMode::ControlMenu));
    EXPECT_TRUE(pay.isVisible());
    EXPECT_EQ(pay.TextAmount->text(), QStringLiteral("12.00"));

    // Closing everything tries the save once more, then asks: Cancel
    // keeps it open with the payment typed, No discards it.
    dialogs.expect(refused, QStringLiteral("Data Edit/Save"), ui::vbOK);
    dialogs.expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbCancel);
    EXPECT_FALSE(ui::closeAll());
    EXPECT_TRUE(ui::hasInstance<frmBankRegister>());
    EXPECT_EQ(pay.TextAmount->text(), QStringLiteral("12.00"));
    dialogs.expect(refused, QStringLiteral("Data Edit/Save"), ui::vbOK);
    dialogs.expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbNo);
    EXPECT_TRUE(ui::closeAll());
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(stored(QStringLiteral("SELECT Payment FROM BankTrans")), QStringLiteral(" "));
    db.execute(QStringLiteral("DROP TRIGGER refuse"));
}

// The editors' boxes are named for assistive programs by their captions;
// the payment editor keeps its own Tab order, its date picker right after
// the date box it sets.
TEST_F(BankWindowTest, EditorBoxesAreNamedAndThePaymentKeepsItsTabOrder)
{
    frmBankRegister& reg = openRegister();
    qm::test::ScriptedDialogs dialogs;
    frmBankPayment& pay = newPayment(reg, dialogs);
    ASSERT_TRUE(dialogs.allAnswered());
    // A combo box's interface reads its value as its name on some systems;
    // its own name is the one the program gives it.
    auto nameOf = [](QWidget* w) {
        if (qobject_cast<QComboBox*>(w))
            return w->accessibleName();
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        return face ? face->text(QAccessible::Name) : QStringLiteral("(no interface)");
    };
    const struct {
        QWidget* box;
        const char* name;
    } payment[] = {
        {pay.ComboPayee, "Payment to"},      {pay.TextAddress1, "Address 1"},   {pay.TextAddress2, "Address 2"},
        {pay.TextCity, "City"},              {pay.TextStateProvince, "State"},  {pay.TextPostalCode, "Postal Code"},
        {pay.ComboChartofAccounts, "Account"}, {pay.TextNotes, "Note"},         {pay.ComboNumberTrans, "Number"},
        {pay.TextDate, "Date"},              {pay.DTPicker1->dateEdit(), "Date Picker"},
        {pay.TextAmount, "Amount"},          {pay.TextVendorInvoice, "Vendor Invoice"},
        {pay.CommandInvoices, "V Inv"},      {pay.CommandEnterSave, "Save Edits & Exit"},
    };
    // Walked with Tab from the first box: only the hidden invoice list is passed by.
    qm::test::clickThroughWindow(pay.ComboPayee->lineEdit());
    for (const auto& p : payment) {
        SCOPED_TRACE(p.box->objectName().toStdString());
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == p.box || p.box->isAncestorOf(focus))
            << "focus on " << (focus ? focus->objectName().toStdString() : "nothing");
        EXPECT_EQ(nameOf(p.box), QString::fromLatin1(p.name));
        qm::test::keyThroughWindow(Qt::Key_Tab);
    }
}

TEST_F(BankWindowTest, DepositEditorBoxesAreNamed)
{
    frmBankRegister& reg = openRegister();
    qm::test::ScriptedDialogs dialogs;
    // A combo box's interface reads its value as its name on some systems;
    // its own name is the one the program gives it.
    auto nameOf = [](QWidget* w) {
        if (qobject_cast<QComboBox*>(w))
            return w->accessibleName();
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        return face ? face->text(QAccessible::Name) : QStringLiteral("(no interface)");
    };
    frmBankDeposit& dep = newDeposit(reg, dialogs);
    const struct {
        QWidget* box;
        const char* name;
    } deposit[] = {
        {dep.TextDate, "Date"},          {dep.DTPicker1->dateEdit(), "Date Picker"}, {dep.TextAmount, "Total"},
        {dep.TextNotes, "Note"},         {dep.DataGrid1, "Deposit Items"},    {dep.ComboPayee, "Payee"},
        {dep.ComboChartofAccountsItems, "Account"}, {dep.ComboPaymentMethod, "Pay Method"},
    };
    for (const auto& d : deposit)
        EXPECT_EQ(nameOf(d.box), QString::fromLatin1(d.name)) << d.box->objectName().toStdString();
}

// Closing the register hides its editor for the question; when the register
// stays open the editor comes back with what was typed, and the same close
// once the lock is gone stores it.
TEST_F(BankWindowTest, ClosingCancelledUnderALockShowsTheEditorAgain)
{
    frmBankRegister& reg = openRegister();
    qm::test::ScriptedDialogs dialogs;
    frmBankPayment& pay = newPayment(reg, dialogs);
    ASSERT_TRUE(pay.isVisible());
    ASSERT_TRUE(dialogs.allAnswered());

    qm::test::WriteLock lock(dir.filePath(QStringLiteral("DB.mdb")));
    qm::test::typeOver(pay.ComboPayee, QStringLiteral("Acme Supply"));
    qm::test::typeOver(pay.ComboChartofAccounts, QStringLiteral("520"));
    qm::test::typeOver(pay.TextAmount, QStringLiteral("12.00"));
    dialogs.expect(ui::kLockedMessage, QStringLiteral("Database Locked"), ui::vbOK);
    qm::test::clickThroughWindow(pay.CommandEnterSave);
    ASSERT_TRUE(reg.hasRefusedEdits());

    for (const ui::MsgBoxResult answer : {ui::vbCancel, ui::vbYes}) {
        SCOPED_TRACE(answer == ui::vbCancel ? "Cancel" : "Yes refused again");
        dialogs.expect(ui::kLockedMessage, QStringLiteral("Database Locked"), ui::vbOK);
        dialogs.expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, answer);
        if (answer == ui::vbYes)
            dialogs.expect(ui::kLockedMessage, QStringLiteral("Database Locked"), ui::vbOK);
        EXPECT_FALSE(reg.unload(ui::UnloadMode::ControlMenu));
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_TRUE(ui::hasInstance<frmBankRegister>());
        EXPECT_TRUE(pay.isVisible());
        EXPECT_EQ(pay.ComboPayee->text(), QStringLiteral("Acme Supply"));
        EXPECT_EQ(pay.TextAmount->text(), QStringLiteral("12.00"));
        EXPECT_NE(stored(QStringLiteral("SELECT Payment FROM BankTrans")), QStringLiteral("12.00"));
    }

    lock.release();
    EXPECT_TRUE(reg.unload(ui::UnloadMode::ControlMenu));
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(stored(QStringLiteral("SELECT Payment FROM BankTrans")), QStringLiteral("12.00"));
}

// How the last typed cell is left when "Save Edits & Exit" is clicked: ended
// with Enter (the grid keeps the focus, and loses it to the button), or still
// in the cell's editor.
struct DepositSaveCase {
    const char* name;
    bool lastEditEnded;
};

class DepositSaveTest : public BankWindowTest, public ::testing::WithParamInterface<DepositSaveCase> {};

TEST_P(DepositSaveTest, DepositSaveIsOneTransactionAndAFailureKeepsTheTypedItems)
{
    const DepositSaveCase c = GetParam();
    frmBankRegister& reg = openRegister();
    qm::test::ScriptedDialogs dialogs;
    frmBankDeposit& dep = newDeposit(reg, dialogs);
    ASSERT_TRUE(dep.isVisible());
    const QString deposit = reg.currentField(QStringLiteral("strNumber"));
    data::Recordset* items = dep.items();
    ASSERT_EQ(items->recordCount(), 1);
    qm::test::clickThroughWindow(dep.CommandNew); // a second item, stored blank
    ASSERT_EQ(items->recordCount(), 2);
    ASSERT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM BankDeposits WHERE BankTrans = ?"), {deposit}),
              QStringLiteral("2"));

    // Both items typed in the grid, each with its account first (an
    // account given stores the items at once).
    typeIntoItem(dep, 0, "Account", QStringLiteral("520"));
    typeIntoItem(dep, 1, "Account", QStringLiteral("520"));
    typeIntoItem(dep, 0, "DocRef", QStringLiteral("Cash"));
    typeIntoItem(dep, 0, "Amount", QStringLiteral("25"));
    typeIntoItem(dep, 1, "DocRef", QStringLiteral("Check"));
    typeIntoItem(dep, 1, "Amount", QStringLiteral("15"), c.lastEditEnded);
    if (c.lastEditEnded)
        ASSERT_EQ(QApplication::focusWidget(), dep.DataGrid1);
    else
        ASSERT_NE(dep.DataGrid1->editor(), nullptr);

    // The deposit row cannot be written: the items, whether the grid saved
    // them on leaving or the button does, must not stay either.
    db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON BankTrans "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    dialogs.expect(QStringLiteral("The changes could not be saved.\r\nrefused"), QStringLiteral("Data Edit/Save"),
                   ui::vbOK);
    qm::test::clickThroughWindow(dep.CommandEnterSave);
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_TRUE(dep.isVisible());
    EXPECT_TRUE(dep.editsPending());
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM BankDeposits WHERE BankTrans = ? AND Amount = ' ' "
                                    "AND DocRef = ' '"),
                     {deposit}),
              QStringLiteral("2"));
    EXPECT_NE(bank("Deposit", deposit), QStringLiteral("40.00"));
    const int docRef = items->fieldIndex(QStringLiteral("DocRef"));
    const int amount = items->fieldIndex(QStringLiteral("Amount"));
    ASSERT_EQ(items->recordCount(), 2);
    EXPECT_TRUE(items->hasPendingChanges());
    EXPECT_EQ(items->valueAt(0, docRef).toString(), QStringLiteral("Cash"));
    EXPECT_EQ(items->valueAt(0, amount).toString(), QStringLiteral("25.00"));
    EXPECT_EQ(items->valueAt(1, docRef).toString(), QStringLiteral("Check"));
    EXPECT_EQ(items->valueAt(1, amount).toString(), QStringLiteral("15.00"));
    EXPECT_FALSE(dep.itemsLocked()); // nobody else is to blame

    // Once the row can be written the same button stores everything together.
    db.execute(QStringLiteral("DROP TRIGGER refuse"));
    qm::test::clickThroughWindow(dep.CommandEnterSave);
    qm::test::flushDeletes();
    EXPECT_FALSE(dep.isVisible());
    EXPECT_FALSE(items->hasPendingChanges());
    const data::QueryResult saved =
        db.query(QStringLiteral("SELECT DocRef, Amount FROM BankDeposits WHERE BankTrans = ? ORDER BY strNumber"),
                 {deposit});
    ASSERT_EQ(saved.rows.size(), 2);
    EXPECT_EQ(saved.text(0, QStringLiteral("DocRef")), QStringLiteral("Cash"));
    EXPECT_EQ(saved.text(0, QStringLiteral("Amount")), QStringLiteral("25.00"));
    EXPECT_EQ(saved.text(1, QStringLiteral("DocRef")), QStringLiteral("Check"));
    EXPECT_EQ(saved.text(1, QStringLiteral("Amount")), QStringLiteral("15.00"));
    EXPECT_EQ(bank("Deposit", deposit), QStringLiteral("40.00"));
    EXPECT_EQ(bank("Balance", deposit), QStringLiteral("40.00"));
    EXPECT_EQ(reg.TextBalance->text(), QStringLiteral("40.00"));
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
}

// An account typed onto a deposit item's Account cell (the keys go to the
// list over it) is checked like a picked one: a heading or a fragment is
// refused and the cell keeps what it held; the save stores no such account.
TEST_F(BankWindowTest, ATypedAccountCellTakesOnlyAWholeAccount)
{
    frmBankRegister& reg = openRegister();
    qm::test::ScriptedDialogs dialogs;
    frmBankDeposit& dep = newDeposit(reg, dialogs);
    ASSERT_TRUE(dep.isVisible());
    const QString deposit = reg.currentField(QStringLiteral("strNumber"));
    data::Recordset* items = dep.items();
    ASSERT_EQ(items->recordCount(), 1);
    const int account = items->fieldIndex(QStringLiteral("Account"));
    const QString was = items->valueAt(0, account).toString();
    // From the Amount cell, which no picker covers, left to the account.
    const auto typeAccount = [&](const QString& text) {
        qm::test::clickCell(dep.DataGrid1, 0, items->fieldIndex(QStringLiteral("Amount")));
        for (int i = 0; i < 8 && dep.DataGrid1->currentIndex().column() != account; ++i)
            qm::test::pressKey(Qt::Key_Left);
        ASSERT_EQ(dep.DataGrid1->currentIndex().column(), account);
        for (const QChar ch : text)
            qm::test::typeKeys(dep.DataGrid1, QString(ch));
        qm::test::pressKey(Qt::Key_Return);
        QApplication::processEvents();
    };
    for (const char* typed : {"ASSETS", "10", "1", "Cas"}) {
        SCOPED_TRACE(typed);
        dialogs.expect(QStringLiteral("Please select a valid Account Description"), QStringLiteral("Chart of Accounts"),
                       ui::vbOK);
        typeAccount(QString::fromLatin1(typed));
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(items->valueAt(0, account).toString(), was);
    }
    typeAccount(QStringLiteral("520 rent expense"));
    EXPECT_EQ(items->valueAt(0, account).toString(), QStringLiteral("520 Rent Expense"));
    qm::test::clickThroughWindow(dep.CommandEnterSave);
    qm::test::flushDeletes();
    EXPECT_EQ(stored(QStringLiteral("SELECT Account FROM BankDeposits WHERE BankTrans = ?"), {deposit}),
              QStringLiteral("520 Rent Expense"));
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(ByMouse, DepositSaveTest,
                         ::testing::Values(DepositSaveCase{"LastEditEnded", true},
                                           DepositSaveCase{"LastEditOpen", false}),
                         [](const ::testing::TestParamInfo<DepositSaveCase>& info) {
                             return std::string(info.param.name);
                         });

// The New list answers the mouse: a click or a double click on an entry
// opens its editor after the entry's question.
struct NewListCase {
    const char* entry;
    bool doubleClick;
    const char* question;
    const char* title;
};

class BankNewListTest : public BankWindowTest, public ::testing::WithParamInterface<NewListCase> {};

TEST_P(BankNewListTest, AMousePickOpensTheEditor)
{
    const NewListCase c = GetParam();
    frmBankRegister& reg = openRegister();
    qm::test::ScriptedDialogs dialogs;
    dialogs.expect(QString::fromLatin1(c.question), QString::fromLatin1(c.title), ui::vbOK);
    qm::test::clickThroughWindow(reg.CommandNew);
    ASSERT_TRUE(reg.ListNew->isVisible());
    const QString entry = QString::fromLatin1(c.entry);
    if (c.doubleClick)
        qm::test::doubleClickRow(reg.ListNew, entry);
    else
        qm::test::clickRow(reg.ListNew, entry);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_FALSE(reg.ListNew->isVisible());
    EXPECT_EQ(reg.ListNew->listIndex(), -1);
    EXPECT_EQ(reg.recordset()->recordCount(), 1);
    if (entry == QLatin1String("Payment")) {
        EXPECT_TRUE(ui::instance<frmBankPayment>().isVisible());
        EXPECT_EQ(bank("Type", QStringLiteral("1")), QStringLiteral("P"));
    } else {
        EXPECT_TRUE(ui::instance<frmBankDeposit>().isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(
    ByMouse, BankNewListTest,
    ::testing::Values(
        NewListCase{"Payment", false, "New Payment will be Entered.\r\nDo you want to enter a payment?", "New Payment"},
        NewListCase{"Payment", true, "New Payment will be Entered.\r\nDo you want to enter a payment?", "New Payment"},
        NewListCase{"Deposit", false, "New Deposit will be Entered.\r\nDo you want to enter a deposit?", "New Deposit"},
        NewListCase{"Deposit", true, "New Deposit will be Entered.\r\nDo you want to enter a deposit?",
                    "New Deposit"}));

// An amount typed with a minus and left by a click into the register is
// checked (made a positive payment) before the register saves it.
// A deposit item's amount refused at Tab, the box answered by Return with
// the Customers window open: the deposit keeps the front and its grid the
// focus on the refused cell, so the correction typed at once is the cell's.
TEST_F(BankWindowTest, ARefusedItemCellKeepsTheDepositInFrontAndTheCellFocused)
{
    frmBankRegister& reg = openRegister();
    qm::test::ScriptedDialogs dialogs;
    frmBankDeposit& dep = newDeposit(reg, dialogs);
    ASSERT_TRUE(dep.isVisible());
    ui::Form& customers = qm::test::openCustomersWindow();
    dialogs.answerByKeys();
    dialogs.answerAnyMessage(ui::vbOK);
    const QString deposit = reg.currentField(QStringLiteral("strNumber"));
    const int amount = dep.items()->fieldIndex(QStringLiteral("Amount"));
    const int account = dep.items()->fieldIndex(QStringLiteral("Account"));
    // The item's account first, from the Amount cell, which no picker covers.
    qm::test::clickCell(dep.DataGrid1, 0, amount);
    for (int i = 0; i < 8 && dep.DataGrid1->currentIndex().column() != account; ++i)
        qm::test::pressKey(Qt::Key_Left);
    ASSERT_EQ(dep.DataGrid1->currentIndex().column(), account);
    qm::test::Typist().type(QStringLiteral("520 rent expense\r"));
    ASSERT_EQ(dep.items()->valueAt(0, account).toString(), QStringLiteral("520 Rent Expense"));
    qm::test::clickCell(dep.DataGrid1, 0, amount);
    ASSERT_TRUE(dep.isActiveWindow());
    const qsizetype said = dialogs.shown().size();
    qm::test::Typist().type(QStringLiteral("9999999999999999\t"));
    ASSERT_EQ(dialogs.shown().size(), said + 1);
    EXPECT_TRUE(dialogs.shown().constLast().contains(QStringLiteral("cannot be larger than")))
        << dialogs.shown().join(u'\n').toStdString();
    EXPECT_TRUE(dep.isActiveWindow());
    EXPECT_TRUE(qm::test::focusIn(dep.DataGrid1));
    EXPECT_EQ(dep.DataGrid1->currentIndex().column(), amount);

    qm::test::Typist().type(QStringLiteral("25\t"));
    EXPECT_EQ(dialogs.shown().size(), said + 1) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(dep.items()->valueAt(0, amount).toString(), QStringLiteral("25.00"));
    EXPECT_TRUE(dep.isActiveWindow());
    for (QLineEdit* e : customers.findChildren<QLineEdit*>())
        EXPECT_FALSE(e->text().contains(QStringLiteral("25"))) << e->objectName().toStdString();
    qm::test::clickThroughWindow(dep.CommandEnterSave);
    qm::test::flushDeletes();
    EXPECT_EQ(bank("Deposit", deposit), QStringLiteral("25.00"));
}

// A deposit always has a date: its Date emptied is refused as no date, by
// Tab, a click into the register and Save Edits & Exit alike, the deposit
// and its item keeping the date they have.
TEST_F(BankWindowTest, ADepositsEmptiedDateIsRefusedAndItsDateKept)
{
    frmBankRegister& reg = openRegister();
    qm::test::ScriptedDialogs dialogs;
    frmBankDeposit& dep = newDeposit(reg, dialogs);
    ASSERT_TRUE(dep.isVisible());
    const QString deposit = reg.currentField(QStringLiteral("strNumber"));
    const auto dates = [&] {
        return bank("DateTrans", deposit) + u'|' + bank("DateSort", deposit) + u'|'
               + stored(QStringLiteral("SELECT group_concat(DateSort) FROM BankDeposits WHERE BankTrans = ?"), {deposit});
    };
    const QString dated = dates();
    ASSERT_TRUE(qm::us::isBoxDate(bank("DateTrans", deposit)));
    const std::function<void()> leaves[] = {
        [] { qm::test::pressKey(Qt::Key_Tab); },
        [&] { qm::test::clickCell(reg.DataGrid1, 0, 5); },
        [&] { qm::test::clickThroughWindow(dep.CommandEnterSave); },
    };
    for (const auto& leave : leaves) {
        qm::test::typeOver(dep.TextDate, QString());
        dialogs.expect(QStringLiteral("Please enter a valid date."), QStringLiteral("Date"), ui::vbOK,
                       ui::vbOKOnly + ui::vbExclamation);
        leave();
        qm::test::flushDeletes();
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        ASSERT_TRUE(dep.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), dep.TextDate);
        EXPECT_EQ(dates(), dated);
    }
    // A date typed is stored, its item dated with it.
    qm::test::typeOver(dep.TextDate, QStringLiteral("3/9/26"));
    qm::test::clickThroughWindow(dep.CommandEnterSave);
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(dates(), QStringLiteral("03/09/26|20260309|20260309"));
}

TEST_F(BankWindowTest, APaymentLeftForTheRegisterIsCheckedBeforeItIsSaved)
{
    frmBankRegister& reg = openRegister();
    qm::test::ScriptedDialogs dialogs;
    frmBankPayment& pay = newPayment(reg, dialogs);
    ASSERT_TRUE(pay.isVisible());

    ASSERT_TRUE(qm::test::pickFromList(pay.ComboChartofAccounts, QStringLiteral("520 Rent Expense")));
    qm::test::typeOver(pay.TextAmount, QStringLiteral("-250"));
    ASSERT_EQ(QApplication::focusWidget(), pay.TextAmount);
    qm::test::clickCell(reg.DataGrid1, 0, 5);
    EXPECT_EQ(pay.TextAmount->text(), QStringLiteral("250.00"));
    EXPECT_EQ(bank("Payment", QStringLiteral("1")), QStringLiteral("250.00"));
    EXPECT_EQ(bank("AmountSort", QStringLiteral("1")), QStringLiteral("2000000250"));

    // A refused date stays in its box with the message, and is not stored.
    const QString date = bank("DateTrans", QStringLiteral("1"));
    qm::test::typeOver(pay.TextDate, QStringLiteral("13/45/26"));
    dialogs.expect(QStringLiteral("Please enter a valid date."), QStringLiteral("Date"), ui::vbOK);
    qm::test::clickCell(reg.DataGrid1, 0, 5);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(QApplication::focusWidget(), pay.TextDate);
    EXPECT_EQ(pay.TextDate->text(), QStringLiteral("13/45/26"));
    EXPECT_EQ(bank("DateTrans", QStringLiteral("1")), date);

    // Mended, it is taken.
    qm::test::typeOver(pay.TextDate, QStringLiteral("3/16/26"));
    qm::test::clickCell(reg.DataGrid1, 0, 5);
    EXPECT_EQ(bank("DateSort", QStringLiteral("1")), QStringLiteral("20260316"));

    // A fragment of an account is no account; the whole text, in any letter
    // case, is taken as the chart writes it.
    qm::test::typeOver(pay.ComboChartofAccounts, QStringLiteral("20"));
    dialogs.expect(QStringLiteral("Please select a valid Account Description"), QStringLiteral("Chart of Accounts"),
                   ui::vbOK);
    qm::test::clickCell(reg.DataGrid1, 0, 5);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_NE(bank("Account", QStringLiteral("1")), QStringLiteral("20"));
    qm::test::typeOver(pay.ComboChartofAccounts, QStringLiteral("202 accounts payable"));
    qm::test::clickCell(reg.DataGrid1, 0, 5);
    EXPECT_EQ(pay.ComboChartofAccounts->text(), QStringLiteral("202 Accounts Payable"));
}

// The account picked with the keys as with the mouse: the register lists
// that account, and a new payment goes into the account it lists.
namespace {

class BankAccountPick : public BankWindowTest, public ::testing::WithParamInterface<qm::test::PickBy> {};

TEST_P(BankAccountPick, ListsThePickedAccountAndANewPaymentLandsThere)
{
    addTrans(QStringLiteral("1"), QStringLiteral("101 Cash"), QStringLiteral("D"), QStringLiteral("3/1/26"),
             QStringLiteral("Deposit"), QStringLiteral(" "), QStringLiteral("100.00"), QStringLiteral("100.00"));
    addTrans(QStringLiteral("2"), QStringLiteral("102 Bank Account"), QStringLiteral("D"), QStringLiteral("3/1/26"),
             QStringLiteral("Deposit"), QStringLiteral(" "), QStringLiteral("500.00"), QStringLiteral("500.00"));
    addTrans(QStringLiteral("3"), QStringLiteral("102 Bank Account"), QStringLiteral("P"), QStringLiteral("3/5/26"),
             QStringLiteral("Acme Supply"), QStringLiteral("5.00"), QStringLiteral(" "), QStringLiteral("495.00"));
    frmBankRegister& reg = openRegister();
    ASSERT_EQ(reg.recordset()->recordCount(), 1);

    ASSERT_TRUE(qm::test::pickBy(GetParam(), reg.ComboAccount, QStringLiteral("102 Bank Account")));
    EXPECT_EQ(reg.ComboAccount->text(), QStringLiteral("102 Bank Account"));
    EXPECT_EQ(reg.ComboAccountSearch->text(), QStringLiteral("102 Bank Account"));
    EXPECT_EQ(reg.recordset()->recordCount(), 2);
    EXPECT_EQ(rowOf(reg, QStringLiteral("1")), -1) << "the old account's rows are gone";
    EXPECT_EQ(reg.TextBalance->text(), QStringLiteral("495.00"));

    qm::test::ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("New Payment will be Entered.\r\nDo you want to enter a payment?"),
                   QStringLiteral("New Payment"), ui::vbOK);
    qm::test::clickThroughWindow(reg.CommandNew);
    ASSERT_TRUE(reg.ListNew->isVisible());
    qm::test::clickRow(reg.ListNew, QStringLiteral("Payment"));
    frmBankPayment& pay = ui::instance<frmBankPayment>();
    ASSERT_TRUE(pay.isVisible());
    EXPECT_EQ(bank("BankAccount", QStringLiteral("4")), QStringLiteral("102 Bank Account"));
    qm::test::typeOver(pay.ComboPayee, QStringLiteral("Acme Supply"));
    qm::test::typeOver(pay.ComboChartofAccounts, QStringLiteral("520"));
    qm::test::typeOver(pay.TextAmount, QStringLiteral("20"));
    dialogs.expect(QStringLiteral("Payee File does not exist.\r\nDo you want to Create a New Payee File?"),
                   QStringLiteral("Payee File"), ui::vbNo);
    qm::test::clickThroughWindow(pay.CommandEnterSave);
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(bank("BankAccount", QStringLiteral("4")), QStringLiteral("102 Bank Account"));
    EXPECT_EQ(bank("Payment", QStringLiteral("4")), QStringLiteral("20.00"));
    EXPECT_GE(rowOf(reg, QStringLiteral("4")), 0) << "the register lists the new payment";
    EXPECT_EQ(reg.TextBalance->text(), QStringLiteral("475.00"));
}

INSTANTIATE_TEST_SUITE_P(Table, BankAccountPick,
                         ::testing::Values(qm::test::PickBy::Mouse, qm::test::PickBy::AltDown, qm::test::PickBy::F4),
                         [](const auto& info) { return std::string(qm::test::pickByName(info.param)); });

} // namespace

// Every checked box of the payment editor, left every way with a text its
// check refuses: the message shows, the focus stays, and neither the register's
// row nor the stored payment takes the text.
namespace {

struct PaymentBox {
    const char* name;
    const char* typed;
    const char* message;
    const char* title;
    const char* column;
    const char* mended;
    const char* stored;
    bool restores = false; // the refusal puts the text on entry back
};

// A stored payment of 3/2/26, opened from the register.
class StoredPayment : public BankWindowTest {
protected:
    frmBankRegister& openPayment()
    {
        addTrans(QStringLiteral("1"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/2/26"),
                 QStringLiteral("Acme Supply"), QStringLiteral("30.00"), QStringLiteral(" "), QStringLiteral("(30.00)"));
        db.execute(QStringLiteral("UPDATE BankTrans SET Account = '202 Accounts Payable'"));
        qm::test::showActive(app::MDIMain::instance());
        frmBankRegister& reg = openRegister();
        openRow(reg, QStringLiteral("1"));
        return reg;
    }
};

class PaymentLeaving : public StoredPayment, public ::testing::WithParamInterface<PaymentBox> {};

TEST_P(PaymentLeaving, ARefusedTextIsNeverStored)
{
    using namespace qm::test;
    const PaymentBox c = GetParam();
    frmBankRegister& reg = openPayment();
    frmBankPayment& pay = ui::instance<frmBankPayment>();
    ASSERT_TRUE(pay.isVisible());
    QWidget* box = pay.findChild<QWidget*>(QLatin1String(c.name));
    ASSERT_NE(box, nullptr);
    LeaveTarget t;
    t.form = &pay;
    t.box = box;
    t.sameWindowBox = box == pay.TextNotes ? pay.TextCity : pay.TextNotes;
    t.newButton = pay.CommandEnterSave;
    t.other = OtherWindow::open(true);
    showActive(pay);
    const QString column = QLatin1String(c.column);
    const auto storedValue = [&] {
        return bank(c.column, QStringLiteral("1")) + QStringLiteral("|") + reg.currentField(column) + QStringLiteral("|")
            + bank("DateSort", QStringLiteral("1"));
    };
    ScriptedDialogs dialogs;
    refusedTextIsNeverStored(t, dialogs, QLatin1String(c.message), QLatin1String(c.title), storedValue,
                             QLatin1String(c.typed),
                             {Leave::Tab, Leave::ShiftTab, Leave::ClickIntoBox, Leave::OtherWindowClient,
                              Leave::OtherWindowFrame, Leave::New, Leave::Close, Leave::Exit},
                             c.restores);
    EXPECT_TRUE(pay.isVisible());

    // Mended, Save Edits & Exit stores it.
    typeOver(box, QLatin1String(c.mended));
    clickThroughWindow(pay.CommandEnterSave);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_FALSE(pay.isVisible());
    EXPECT_EQ(bank(c.column, QStringLiteral("1")), QLatin1String(c.stored));
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, PaymentLeaving,
    ::testing::Values(
        PaymentBox{"TextAmount", "xyz", "Please enter a valid currency amount", "Currency", "Payment", "45", "45.00"},
        // Larger than the column holds: refused in the box, never by every
        // save after it.
        PaymentBox{"TextAmount", "99999999999", "Amount cannot be larger than 9,999,999,999.99.", "Amount", "Payment",
                   "45", "45.00"},
        PaymentBox{"TextDate", "13/45/07", "Please enter a valid date.", "Date", "DateTrans", "3/10/26", "03/10/26"},
        // Emptied: a payment always has a date, and keeps the one it has.
        PaymentBox{"TextDate", "", "Please enter a valid date.", "Date", "DateTrans", "3/10/26", "03/10/26"},
        // A year past the century window: refused by the years the box
        // holds, never stored in another century; the window's end is taken.
        PaymentBox{"TextDate", "12/31/2050", "Please enter a valid date.\r\nThe year must be from 1947 through 2046.",
                   "Date", "DateTrans", "12/31/2046", "12/31/46"},
        PaymentBox{"ComboNumberTrans", "abc", "Please enter a valid number", "Check Number", "NumberTrans", "1001", "1001"},
        PaymentBox{"ComboChartofAccounts", "Cas", "Please select a valid Account Description", "Chart of Accounts",
                   "Account", "520 Rent Expense", "520 Rent Expense", true}),
    [](const auto& info) { return std::string(info.param.name) + "_" + std::to_string(info.index); });

} // namespace

// The payment's date picker stores its date as MM/DD/YY: a year typed past
// the century window is refused by the years it holds, the payment keeping
// its date; a year at the window's end is stored as typed, with its sort.
TEST_F(StoredPayment, ThePickerHoldsTheYearsOfTheCenturyWindowAlone)
{
    using namespace qm::test;
    openPayment();
    frmBankPayment& pay = ui::instance<frmBankPayment>();
    ASSERT_TRUE(pay.isVisible());
    const auto typeIntoPicker = [&](const char* keys) {
        clickThroughWindow(pay.DTPicker1->dateEdit()->findChild<QLineEdit*>());
        for (const char* k = keys; *k; ++k)
            typeKeys(pay.DTPicker1->dateEdit(), QString(QLatin1Char(*k)));
    };
    const auto storedDate = [&] { return bank("DateTrans", QStringLiteral("1")) + u'|' + bank("DateSort", QStringLiteral("1")); };
    ScriptedDialogs dialogs;
    for (const char* outside : {"12/31/2050", "01/01/1946"}) {
        SCOPED_TRACE(outside);
        dialogs.expect(QStringLiteral("Please enter a valid date.\r\nThe year must be from 1947 through 2046."),
                       QStringLiteral("Date"), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
        typeIntoPicker(outside);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(pay.DTPicker1->value(), QDate(2026, 3, 2));
        EXPECT_EQ(pay.TextDate->text(), QStringLiteral("03/02/26"));
        clickThroughWindow(pay.TextNotes);
        EXPECT_EQ(storedDate(), QStringLiteral("03/02/26|20260302"));
    }
    EXPECT_EQ(pay.DTPicker1->dateEdit()->minimumDate(), QDate(1947, 1, 1));
    EXPECT_EQ(pay.DTPicker1->dateEdit()->maximumDate(), QDate(2046, 12, 31));
    typeIntoPicker("12/31/2046");
    clickThroughWindow(pay.TextNotes);
    EXPECT_EQ(pay.TextDate->text(), QStringLiteral("12/31/46"));
    EXPECT_EQ(storedDate(), QStringLiteral("12/31/46|20461231"));
    typeIntoPicker("01/01/1947");
    clickThroughWindow(pay.CommandEnterSave);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(storedDate(), QStringLiteral("01/01/47|19470101"));
}

// A payment whose new date is outside the listed period is still saved whole
// by Save Edits & Exit, with what was typed after the date; the register keeps
// it listed.
TEST_F(BankWindowTest, APaymentMovedOutOfThePeriodIsSavedWithEverythingTyped)
{
    addTrans(QStringLiteral("1"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/2/26"),
             QStringLiteral("Acme Supply"), QStringLiteral("30.00"), QStringLiteral(" "), QStringLiteral("70.00"));
    // Before it, so the move changes the balances and the register reads its list again.
    addTrans(QStringLiteral("2"), QStringLiteral("101 Cash"), QStringLiteral("D"), QStringLiteral("3/1/26"),
             QStringLiteral("Deposit"), QStringLiteral(" "), QStringLiteral("100.00"), QStringLiteral("100.00"));
    frmBankRegister& reg = openRegister();
    openRow(reg, QStringLiteral("1"));
    frmBankPayment& pay = ui::instance<frmBankPayment>();
    ASSERT_TRUE(pay.isVisible());
    qm::test::ScriptedDialogs dialogs;
    qm::test::typeOver(pay.TextDate, QStringLiteral("3/5/6"));
    qm::test::keyThroughWindow(Qt::Key_Tab); // on to the date picker beside it
    ASSERT_TRUE(qm::test::focusIn(pay.DTPicker1));
    EXPECT_EQ(bank("DateSort", QStringLiteral("1")), QStringLiteral("20060305"));
    qm::test::typeOver(pay.TextAmount, QStringLiteral("75"));
    qm::test::clickThroughWindow(pay.CommandEnterSave);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_FALSE(pay.isVisible());
    EXPECT_EQ(bank("DateTrans", QStringLiteral("1")), QStringLiteral("03/05/06"));
    EXPECT_EQ(bank("Payment", QStringLiteral("1")), QStringLiteral("75.00"));
    EXPECT_EQ(bank("Balance", QStringLiteral("1")), QStringLiteral("(75.00)"));
    EXPECT_EQ(bank("Balance", QStringLiteral("2")), QStringLiteral("25.00"));
    EXPECT_EQ(reg.TextBalance->text(), QStringLiteral("25.00"));
    ASSERT_GE(rowOf(reg, QStringLiteral("1")), 0) << "the register lists the payment";
    EXPECT_EQ(reg.currentField(QStringLiteral("strNumber")), QStringLiteral("0000000001"));
    EXPECT_FALSE(pay.editsPending());
}

// Search results list by number; a payment among them moved out of the
// period stays listed, and the list keeps that order.
TEST_F(BankWindowTest, SearchResultsKeepTheirOrderWhenAPaymentMovesOutOfThePeriod)
{
    addTrans(QStringLiteral("1"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/10/26"),
             QStringLiteral("Acme Supply"), QStringLiteral("30.00"), QStringLiteral(" "), QStringLiteral("50.00"));
    addTrans(QStringLiteral("2"), QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/2/26"),
             QStringLiteral("Acme Supply"), QStringLiteral("20.00"), QStringLiteral(" "), QStringLiteral("80.00"));
    addTrans(QStringLiteral("3"), QStringLiteral("101 Cash"), QStringLiteral("D"), QStringLiteral("3/1/26"),
             QStringLiteral("Deposit"), QStringLiteral(" "), QStringLiteral("100.00"), QStringLiteral("100.00"));
    frmBankRegister& reg = openRegister();
    ASSERT_EQ(reg.ComboSort->text(), QStringLiteral("Date"));
    qm::test::clickTab(reg.TabStrip1, 1);
    qm::test::clickThroughWindow(reg.CommandSearch);
    const auto listed = [&] {
        QStringList numbers;
        for (const char* n : {"1", "2", "3"})
            numbers << QString::number(rowOf(reg, QLatin1String(n)));
        return numbers.join(u',');
    };
    ASSERT_EQ(reg.recordset()->recordCount(), 3);
    ASSERT_EQ(listed(), QStringLiteral("0,1,2")) << "the rows of 1, 2 and 3";

    openRow(reg, QStringLiteral("2"));
    frmBankPayment& pay = ui::instance<frmBankPayment>();
    ASSERT_TRUE(pay.isVisible());
    qm::test::ScriptedDialogs dialogs;
    qm::test::typeOver(pay.TextDate, QStringLiteral("3/5/6"));
    qm::test::keyThroughWindow(Qt::Key_Tab);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    ASSERT_EQ(bank("DateSort", QStringLiteral("2")), QStringLiteral("20060305"));
    ASSERT_EQ(bank("Balance", QStringLiteral("3")), QStringLiteral("80.00")) << "the balances were written again";
    EXPECT_EQ(reg.recordset()->recordCount(), 3);
    EXPECT_EQ(listed(), QStringLiteral("0,1,2"));
    EXPECT_EQ(reg.currentField(QStringLiteral("strNumber")), QStringLiteral("0000000002"));
}

// A search finds what is typed: "%" and "_" are the characters they are,
// never any text or any one character.
TEST_F(BankWindowTest, ASearchFindsPercentAndUnderscoreAsTyped)
{
    const char* notes[] = {"50% off", "net_30", "a%b", "axb", "plain"};
    for (int i = 0; i < 5; ++i) {
        const QString number = QString::number(i + 1);
        addTrans(number, QStringLiteral("101 Cash"), QStringLiteral("P"), QStringLiteral("3/%1/26").arg(i + 1),
                 QStringLiteral("Acme Supply"), QStringLiteral("1.00"), QStringLiteral(" "), QStringLiteral(" "));
        db.execute(QStringLiteral("UPDATE BankTrans SET Notes = ? WHERE strNumber = ?"),
                   {QString::fromLatin1(notes[i]), number.rightJustified(10, u'0')});
    }
    frmBankRegister& reg = openRegister();
    const struct {
        const char* typed;
        QStringList found; // the notes of the rows listed
    } cases[] = {
        {"%", {"50% off", "a%b"}},
        {"_", {"net_30"}},
        {"a%b", {"a%b"}},
        {"0%", {"50% off"}},
        {"x", {"axb"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        qm::test::clickTab(reg.TabStrip1, 1);
        qm::test::typeOver(reg.TextNotesSearch, QString::fromLatin1(c.typed));
        qm::test::clickThroughWindow(reg.CommandSearch);
        QStringList found;
        data::Recordset* rs = reg.recordset();
        for (int r = 0; r < rs->recordCount(); ++r)
            found << rs->valueAt(r, rs->fieldIndex(QStringLiteral("Notes"))).toString();
        EXPECT_EQ(found, c.found);
    }
}

// An item amount the check refuses, typed into the deposit grid and left
// every way: the message names why, the item and the deposit keep what they
// held, and the deposit is never worth less than its items.
namespace {

enum class CellLeave { Tab, Enter, ClickIntoNote, OtherWindow, Save };

struct DepositAmountCase {
    const char* name;
    const char* typed;
    const char* message;
    const char* title;
};

class DepositAmountLeaving : public DepositSaveTest {};

TEST_F(DepositAmountLeaving, ARefusedItemAmountIsNeverStored)
{
    using namespace qm::test;
    const DepositAmountCase cases[] = {
        {"word", "abc", "Please enter a valid currency amount.", "Currency"},
        {"too large", "99999999999", "Amount cannot be larger than 9,999,999,999.99.", "Amount"},
    };
    const struct {
        CellLeave how;
        const char* name;
    } ways[] = {{CellLeave::Tab, "Tab"},
                {CellLeave::Enter, "Enter"},
                {CellLeave::ClickIntoNote, "click into Note"},
                {CellLeave::OtherWindow, "click into another window"},
                {CellLeave::Save, "Save Edits & Exit"}};
    frmBankRegister& reg = openRegister();
    ScriptedDialogs dialogs;
    frmBankDeposit& dep = newDeposit(reg, dialogs);
    ASSERT_TRUE(dep.isVisible());
    const QString deposit = reg.currentField(QStringLiteral("strNumber"));
    typeIntoItem(dep, 0, "Account", QStringLiteral("520"));
    typeIntoItem(dep, 0, "Amount", QStringLiteral("100"));
    clickThroughWindow(dep.CommandEnterSave);
    ASSERT_EQ(bank("Deposit", deposit), QStringLiteral("100.00"));
    reg.DataGrid1->setFocus();
    openRow(reg, deposit);
    ASSERT_TRUE(dep.isVisible());
    QPointer<OtherWindow> other = OtherWindow::open(true);
    showActive(dep);
    const int amount = dep.items()->fieldIndex(QStringLiteral("Amount"));
    const auto storedItem = [&] {
        return stored(QStringLiteral("SELECT Amount FROM BankDeposits WHERE BankTrans = ?"), {deposit});
    };
    for (const DepositAmountCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& way : ways) {
            SCOPED_TRACE(way.name);
            clickCell(dep.DataGrid1, 0, dep.items()->fieldIndex(QStringLiteral("DocRef")));
            typeIntoItem(dep, 0, "Amount", QLatin1String(c.typed), false);
            ASSERT_NE(dep.DataGrid1->editor(), nullptr);
            dialogs.expect(QLatin1String(c.message), QLatin1String(c.title), ui::vbOK);
            switch (way.how) {
            case CellLeave::Tab: pressKey(Qt::Key_Tab); break;
            case CellLeave::Enter: pressKey(Qt::Key_Return); break;
            case CellLeave::ClickIntoNote: clickThroughWindow(dep.TextNotes); break;
            case CellLeave::OtherWindow: clickIntoWindow(other->box); break;
            case CellLeave::Save: clickThroughWindow(dep.CommandEnterSave); break;
            }
            QApplication::processEvents();
            QApplication::processEvents();
            flushDeletes();
            EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
            EXPECT_EQ(dep.items()->valueAt(0, amount).toString(), QStringLiteral("100.00"));
            EXPECT_EQ(storedItem(), QStringLiteral("100.00"));
            EXPECT_EQ(bank("Deposit", deposit), QStringLiteral("100.00"));
            EXPECT_EQ(bank("Balance", deposit), QStringLiteral("100.00"));
            if (!dep.isVisible())
                openRow(reg, deposit);
            showActive(dep);
        }
    }
    // A good amount is taken (the refused one left its cell current: it is
    // come to from another, as a click on the current cell opens late).
    clickCell(dep.DataGrid1, 0, dep.items()->fieldIndex(QStringLiteral("DocRef")));
    typeIntoItem(dep, 0, "Amount", QStringLiteral("250"));
    clickThroughWindow(dep.CommandEnterSave);
    flushDeletes();
    EXPECT_EQ(storedItem(), QStringLiteral("250.00"));
    EXPECT_EQ(bank("Deposit", deposit), QStringLiteral("250.00"));
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
}

// A refused amount's box comes up as the Tab leaves the cell, before
// anything else: keys typed right after it meet the box (a key answers
// it), never the cell, which shows what it held.
TEST_F(DepositAmountLeaving, KeysTypedAfterARefusalMeetItsBox)
{
    using namespace qm::test;
    frmBankRegister& reg = openRegister();
    ScriptedDialogs dialogs;
    frmBankDeposit& dep = newDeposit(reg, dialogs);
    ASSERT_TRUE(dep.isVisible());
    typeIntoItem(dep, 0, "Account", QStringLiteral("520"));
    typeIntoItem(dep, 0, "Amount", QStringLiteral("100"));
    clickCell(dep.DataGrid1, 0, dep.items()->fieldIndex(QStringLiteral("DocRef")));
    typeIntoItem(dep, 0, "Amount", QStringLiteral("abc"), false);
    ASSERT_NE(dep.DataGrid1->editor(), nullptr);
    dialogs.answerByKeys();
    dialogs.expect(QStringLiteral("Please enter a valid currency amount."), QStringLiteral("Currency"), ui::vbOK);
    Typist typist;
    typist.press({QKeyCombination(Qt::Key_Tab), QKeyCombination(Qt::Key_7), QKeyCombination(Qt::Key_7)});
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_GE(typist.keysAtBoxes(), 3) << "both 7s and the answer";
    EXPECT_EQ(dep.DataGrid1->editor(), nullptr);
    const int amount = dep.items()->fieldIndex(QStringLiteral("Amount"));
    EXPECT_EQ(dep.DataGrid1->gridModel()->index(0, amount).data().toString(), QStringLiteral("100.00"));
    EXPECT_EQ(dep.items()->valueAt(0, amount).toString(), QStringLiteral("100.00"));
}

} // namespace

// "List Transactions" picked from the register's period list lists the
// account again over the From and To dates, by the keys as by the mouse: on
// a fresh register (a row another workstation stored since shows) and after
// a date typed by hand, which lists nothing until the pick.
TEST_F(BankWindowTest, ListTransactionsPickedByKeysListsAgainAsByTheMouse)
{
    addTrans(QStringLiteral("1"), QStringLiteral("101 Cash"), QStringLiteral("D"), QStringLiteral("02/10/26"),
             QStringLiteral("Deposit"), QStringLiteral(" "), QStringLiteral("50.00"), QStringLiteral("50.00"));
    addTrans(QStringLiteral("2"), QStringLiteral("101 Cash"), QStringLiteral("D"), QStringLiteral("03/02/26"),
             QStringLiteral("Deposit"), QStringLiteral(" "), QStringLiteral("20.00"), QStringLiteral("70.00"));
    int n = 2;
    for (const qm::test::PickBy by : {qm::test::PickBy::Mouse, qm::test::PickBy::AltDown, qm::test::PickBy::F4}) {
        SCOPED_TRACE(qm::test::pickByName(by));
        frmBankRegister& reg = openRegister(QStringLiteral("101 Cash"));
        ASSERT_EQ(reg.ComboTime->text(), QStringLiteral("This Month"));
        const int listed = reg.recordset()->recordCount();
        // Stored meanwhile at another workstation, within the period shown.
        ++n;
        addTrans(QString::number(n), QStringLiteral("101 Cash"), QStringLiteral("D"), QStringLiteral("03/05/26"),
                 QStringLiteral("Deposit"), QStringLiteral(" "), QStringLiteral("1.00"),
                 QStringLiteral("%1.00").arg(70 + n - 2));
        ASSERT_TRUE(qm::test::pickBy(by, reg.ComboTime, QStringLiteral("List Transactions")));
        EXPECT_EQ(reg.ComboTime->text(), QStringLiteral("List Transactions"));
        EXPECT_EQ(reg.recordset()->recordCount(), listed + 1);
        EXPECT_EQ(reg.LabelRecordCount->caption().section(QStringLiteral(" of "), 1),
                  QString::number(listed + 1));

        // From typed by hand: nothing listed again until the pick.
        QLineEdit* from = reg.DTPicker1->dateEdit()->findChild<QLineEdit*>();
        qm::test::clickAt(from, QPoint(from->width() / 4, from->height() / 2));
        for (const QChar ch : QStringLiteral("020126"))
            qm::test::typeKeys(from, QString(ch));
        ASSERT_EQ(reg.DTPicker1->value(), QDate(2026, 2, 1));
        EXPECT_EQ(reg.recordset()->recordCount(), listed + 1);
        ASSERT_TRUE(qm::test::pickBy(by, reg.ComboTime, QStringLiteral("List Transactions")));
        EXPECT_EQ(reg.recordset()->recordCount(), listed + 2) << "the February row too";
        reg.unload(ui::UnloadMode::ControlMenu);
        qm::test::flushDeletes();
    }
}

// The arrows of the closed period box step from the period it shows (a
// window writes its period into the text alone): each step is a pick, its
// dates set and the account listed over them; from "This Month" up one,
// down one, and on a box showing "List Transactions" after a date typed by
// hand, down onto the line below it and back.
TEST_F(BankWindowTest, TheArrowsOfTheClosedPeriodBoxStepFromThePeriodShown)
{
    frmBankRegister& reg = openRegister(QStringLiteral("101 Cash"));
    ui::ComboBox* box = reg.ComboTime;
    ASSERT_EQ(box->text(), QStringLiteral("This Month"));
    const int month = box->findText(QStringLiteral("This Month"));
    ASSERT_GE(month, 3);
    const auto stepsTo = [&](Qt::Key key, const QString& expected) {
        SCOPED_TRACE(expected.toStdString());
        qm::test::keyThroughWindow(key);
        EXPECT_FALSE(box->view()->isVisible());
        EXPECT_EQ(box->text(), expected);
        if (const auto dates = forms::SetPeriodDates(expected, us::today())) {
            EXPECT_EQ(reg.DTPicker1->value(), dates->from);
            EXPECT_EQ(reg.DTPicker2->value(), dates->to);
        }
    };
    qm::test::clickThroughWindow(box->lineEdit());
    ASSERT_TRUE(box->hasFocus());
    stepsTo(Qt::Key_Up, box->itemText(month - 1));
    stepsTo(Qt::Key_Down, QStringLiteral("This Month"));
    stepsTo(Qt::Key_Down, box->itemText(month + 1));

    // From typed by hand: the box reads "List Transactions", the first entry.
    QLineEdit* from = reg.DTPicker1->dateEdit()->findChild<QLineEdit*>();
    qm::test::clickAt(from, QPoint(from->width() / 4, from->height() / 2));
    for (const QChar ch : QStringLiteral("020126"))
        qm::test::typeKeys(from, QString(ch));
    ASSERT_EQ(box->text(), QStringLiteral("List Transactions"));
    qm::test::clickThroughWindow(box->lineEdit());
    stepsTo(Qt::Key_Down, box->itemText(1));
    stepsTo(Qt::Key_Up, QStringLiteral("List Transactions"));
    reg.unload(ui::UnloadMode::ControlMenu);
    qm::test::flushDeletes();
}
