// The Account cell of the vendor invoice's and the vendor return's item
// rows, given an account every way a user does: what is stored is what was
// chosen, or the save is refused with the focus on the row's account; the
// books balance after each.
#include "platform/account_ways.h"
#include "purchasing/frmvendorreturns.h"
#include "support/books_check.h"
#include "vendorinvoice_fixture.h"

#include <QApplication>

namespace qm::purchasing::test {

namespace {

using qm::test::AccountWay;

// What differs between the two documents the tests drive, so that one test body serves both. The
// texts are plain char pointers to literals, turned into strings where they are used.
struct VendorDocument {
    const char* name;
    // Chooses the window and its account picker: true for the vendor return, false for the vendor
    // invoice.
    bool returns;
    // Question and title are handed to the scripted dialogs as the prompt expected on New, line
    // break included, so they have to follow the window's wording.
    const char* question;
    const char* title;
    const char* items; // the item table and its link to the document
    // The column of the item table that holds the number of the document a row belongs to.
    const char* link;
};

// The name of each entry becomes part of a test name, where GoogleTest takes only letters, digits
// and underscores and wants no duplicates.
const VendorDocument kDocuments[] = {
    {"VendorInvoice", false,
     "New Vendor Invoice will be Created.\r\nDo you want to Create a New Vendor Invoice?", "New Vendor Invoice",
     "VendorInvoiceItems", "InvoiceNumber"},
    {"VendorReturn", true, "New Vendor Return will be Created.\r\nDo you want to Create a New Vendor Return?",
     "New Vendor Return", "VendorReturnItems", "VendorReturn"},
};

// The vendor invoice's company: its chart has a heading, 101 Cash and
// 501 Purchases.
class VendorAccountCell : public VendorInvoiceWindowTest,
                          public ::testing::WithParamInterface<std::tuple<VendorDocument, AccountWay>> {};

} // namespace

// Makes a new document, fills row 0 up to an amount of 30.00, gives the account in the way under
// test, and saves by going back to the list. The Blank way first meets the refusal, then gets a
// real account and joins the checks the other ways go through.
TEST_P(VendorAccountCell, StoresTheAccountChosenOrRefusesTheSave)
{
    const auto [doc, way] = GetParam();
    qm::test::ScriptedDialogs dialogs;
    // The steps common to both documents go through the base form. The picker is taken from the
    // concrete window, before its type is lost behind the base pointer.
    forms::TransactionForm* w = &ui::instance<frmVendorInvoices>();
    ui::ComboBox* picker = ui::instance<frmVendorInvoices>().ComboChartofAccounts;
    if (doc.returns) {
        w = &ui::instance<frmVendorReturns>();
        picker = ui::instance<frmVendorReturns>().ComboChartofAccounts;
    }
    w->showForm();
    qm::test::showActive(*w->window());
    qm::test::fitMainWindow(*w);
    // Scripted before the click, because the click itself brings up the question.
    dialogs.expect(QLatin1String(doc.question), QLatin1String(doc.title), ui::vbOK,
                   ui::vbOKCancel + ui::vbExclamation);
    qm::test::clickThroughWindow(w->CommandNew);
    ASSERT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    ASSERT_EQ(w->frontPage(), w->FrameFile);
    // Looked up by object name, as only the base form is at hand here.
    pick(w->findChild<ui::ComboBox*>(QStringLiteral("ComboVendorName")), QStringLiteral("Acme Supply"));
    // Reads one column of the first row of the first document. Table and column names can't be
    // bound as SQL parameters, so they are joined into the text: for a return,
    // storedItem("Amount") selects Amount from VendorReturnItems where VendorReturn is
    // '0000000001' and strNumber is '0001'.
    const auto storedItem = [&](const char* column) {
        return stored(QStringLiteral("SELECT ") + QLatin1String(column) + QStringLiteral(" FROM ") + QLatin1String(doc.items)
                      + QStringLiteral(" WHERE ") + QLatin1String(doc.link) + QStringLiteral(" = '0000000001' AND strNumber = '0001'"));
    };

    // The last argument is the column moved to afterwards, which ends the edit. Quantity 2 times
    // unit price 15 has to give the Amount of 30.00 before an account comes into play.
    typeInto(w->DataGrid2, 0, QStringLiteral("Quantity"), QStringLiteral("2"), QStringLiteral("ItemName"));
    typeInto(w->DataGrid2, 0, QStringLiteral("UnitPrice"), QStringLiteral("15"), QStringLiteral("ItemName"));
    ASSERT_EQ(cell(w->DataGrid2, 0, QStringLiteral("Amount")), QStringLiteral("30.00"));
    const int account = column(w->DataGrid2, QStringLiteral("Account"));
    moveTo(w->DataGrid2, 0, QStringLiteral("Account"));
    ASSERT_EQ(QApplication::focusWidget(), w->DataGrid2);
    // Over the Account cell alone.
    const QRect rect = w->DataGrid2->visualRect(w->DataGrid2->gridModel()->index(0, account));
    // The cell's rectangle is in viewport coordinates and the picker's geometry in those of its
    // own parent, so the corner is mapped before the two are compared.
    const QPoint at = w->DataGrid2->viewport()->mapTo(picker->parentWidget(), rect.topLeft());
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->geometry().topLeft(), at);
    EXPECT_EQ(picker->width(), rect.width());

    qm::test::giveAccount(way, picker, true, QStringLiteral("501 Purchases"), QStringLiteral("501"), dialogs,
                          QStringLiteral("Chart of Accounts"));
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    // Clicking the first tab leaves the document for the list, and that is what asks for the save.
    const auto save = [&] {
        qm::test::clickTab(w->TabStrip1, 0);
        qm::test::flushDeletes();
    };
    if (way == AccountWay::Blank) {
        // The message counts rows from one, so grid row 0 is Row 1.
        dialogs.expect(QStringLiteral("Row 1 has an amount but no account of the chart: nothing was saved.\r\n"
                                      "Please select a valid Account Description"),
                       QStringLiteral("Chart of Accounts"), ui::vbOK);
        save();
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        // Nothing stored, everything kept, the focus on the refused cell.
        EXPECT_EQ(w->frontPage(), w->FrameFile);
        EXPECT_TRUE(qm::test::focusIn(picker));
        EXPECT_EQ(w->DataGrid2->row(), 0);
        EXPECT_EQ(w->DataGrid2->col(), account);
        EXPECT_EQ(cell(w->DataGrid2, 0, QStringLiteral("Amount")), QStringLiteral("30.00"));
        // The grid still shows 30.00 while the table holds the blank: the refused amount stayed in
        // the window and did not reach the database.
        EXPECT_EQ(storedItem("Amount"), QStringLiteral(" "));
        const qm::test::BooksCheck books = qm::test::checkBooks(db);
        EXPECT_EQ(books.debits, books.credits);
        // The number 501 alone mends the row, so the second save has to go through with the same
        // results as the other ways.
        qm::test::giveAccount(AccountWay::Number, picker, true, QStringLiteral("501 Purchases"), QStringLiteral("501"),
                              dialogs, QStringLiteral("Chart of Accounts"));
    }
    EXPECT_EQ(cell(w->DataGrid2, 0, QStringLiteral("Account")), QStringLiteral("501 Purchases"));
    save();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(w->frontPage(), w->FrameList);
    EXPECT_EQ(storedItem("Account"), QStringLiteral("501 Purchases"));
    EXPECT_EQ(storedItem("Amount"), QStringLiteral("30.00"));
    // Equal debits and credits would also hold for books with no entries, so the accounts are
    // checked for 501 Purchases as well.
    const qm::test::BooksCheck books = qm::test::checkBooks(db);
    EXPECT_EQ(books.debits, books.credits) << books.accounts.join(u',').toStdString();
    EXPECT_TRUE(books.accounts.contains(QStringLiteral("501 Purchases"))) << books.accounts.join(u',').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, VendorAccountCell,
    ::testing::Combine(::testing::ValuesIn(kDocuments),
                       ::testing::ValuesIn(qm::test::kAccountWays)),
    [](const auto& info) {
        // Gives names such as VendorInvoice_ followed by the name of the way, one for each pairing
        // of document and way.
        return std::string(std::get<0>(info.param).name) + "_" + qm::test::accountWayName(std::get<1>(info.param));
    });

namespace {

// A chart whose one account's name begins others' names.
class VendorAccountName : public VendorInvoiceWindowTest, public ::testing::WithParamInterface<VendorDocument> {
protected:
    void SetUp() override
    {
        // Runs first, so that the two accounts below are added to the chart it sets up.
        VendorInvoiceWindowTest::SetUp();
        // A failed ASSERT leaves only the function it stands in, so the base's failure has to be
        // asked for here.
        if (HasFatalFailure())
            return;
        app::DefaultArray << QStringLiteral("ChrtAccnts|502 Purchases Returns")
                          << QStringLiteral("ChrtAccnts|503 Purchases Discounts");
        // Holds the last index, not the size: with ten entries it is 9. It has to be set again
        // after entries are appended directly.
        app::DefaultArrayCount = qint32(app::DefaultArray.size()) - 1;
    }
};

// How the Account cell is reached before typing; comeTo below turns each value into clicks and
// keys.
enum class Come { FirstClick, ClickOntoTheList, AfterAPick, Tab };

const char* comeName(Come c)
{
    switch (c) {
    case Come::FirstClick: return "first click";
    case Come::ClickOntoTheList: return "click onto the list over the cell";
    case Come::AfterAPick: return "after a pick";
    case Come::Tab: return "Tab";
    }
    // Reached only by a value outside the enumeration. With no default case in the switch, a
    // compiler can warn when a new value is not handled.
    return "";
}

} // namespace

// "Purchases" typed alone onto the Account cell, a key at a time, then Tab,
// is 501 Purchases however the cell was come to, each time alike; a part of
// a name is refused each time, the cell keeping its account.
TEST_P(VendorAccountName, ANameTypedAloneIsTakenOrRefusedAlwaysTheSame)
{
    const VendorDocument doc = GetParam();
    qm::test::ScriptedDialogs dialogs;
    forms::TransactionForm* w = &ui::instance<frmVendorInvoices>();
    ui::ComboBox* picker = ui::instance<frmVendorInvoices>().ComboChartofAccounts;
    if (doc.returns) {
        w = &ui::instance<frmVendorReturns>();
        picker = ui::instance<frmVendorReturns>().ComboChartofAccounts;
    }
    w->showForm();
    qm::test::showActive(*w->window());
    qm::test::fitMainWindow(*w);
    dialogs.expect(QLatin1String(doc.question), QLatin1String(doc.title), ui::vbOK,
                   ui::vbOKCancel + ui::vbExclamation);
    qm::test::clickThroughWindow(w->CommandNew);
    ASSERT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    typeInto(w->DataGrid2, 0, QStringLiteral("Quantity"), QStringLiteral("2"), QStringLiteral("ItemName"));
    const int account = column(w->DataGrid2, QStringLiteral("Account"));
    // The Tab way starts from Amount and relies on Account being the next stop; the check at the
    // end of comeTo fails if it is not.
    const int before = column(w->DataGrid2, QStringLiteral("Amount"));

    // An ASSERT in here ends only the lambda, so callers ask HasFatalFailure after each call.
    const auto comeTo = [&](Come come) {
        switch (come) {
        case Come::FirstClick:
            // Going to Amount first makes the next click a real arrival from another cell.
            qm::test::clickCell(w->DataGrid2, 0, before);
            qm::test::clickCell(w->DataGrid2, 0, account);
            break;
        case Come::ClickOntoTheList:
            // Enter gives the grid back with the list still lying over the
            // cell: the next click on the cell lands on the list.
            qm::test::clickCell(w->DataGrid2, 0, account);
            qm::test::keyThroughWindow(Qt::Key_Enter);
            ASSERT_TRUE(picker->isVisible());
            ASSERT_FALSE(qm::test::focusIn(picker));
            qm::test::clickCell(w->DataGrid2, 0, account);
            ASSERT_TRUE(qm::test::focusIn(picker));
            break;
        case Come::AfterAPick: // the account it holds picked again
            qm::test::clickCell(w->DataGrid2, 0, account);
            qm::test::keyThroughWindow(Qt::Key_F4);
            ASSERT_TRUE(qm::test::pickInOpenList(picker, cell(w->DataGrid2, 0, QStringLiteral("Account"))));
            break;
        case Come::Tab:
            qm::test::clickCell(w->DataGrid2, 0, before);
            qm::test::keyThroughWindow(Qt::Key_Tab);
            break;
        }
        ASSERT_EQ(w->DataGrid2->col(), account);
    };
    // The focus is asked for anew at each character, because the first key can move it from the
    // grid into the picker.
    const auto typeOnto = [](const QString& text) {
        for (const QChar ch : text)
            qm::test::typeKeys(QApplication::focusWidget(), QString(ch));
        qm::test::keyThroughWindow(Qt::Key_Tab);
    };

    // The second round repeats every way after all the others have run, so anything one of them
    // leaves behind shows as a different result.
    for (int round = 0; round < 2; ++round) {
        for (const Come come : {Come::FirstClick, Come::ClickOntoTheList, Come::AfterAPick, Come::Tab}) {
            SCOPED_TRACE(std::string(comeName(come)) + (round ? ", again" : ""));
            // Another account first, so that a name not taken shows.
            qm::test::clickCell(w->DataGrid2, 0, account);
            qm::test::keyThroughWindow(Qt::Key_F4);
            ASSERT_TRUE(qm::test::pickInOpenList(picker, QStringLiteral("502 Purchases Returns")));
            ASSERT_EQ(cell(w->DataGrid2, 0, QStringLiteral("Account")), QStringLiteral("502 Purchases Returns"));

            comeTo(come);
            if (HasFatalFailure())
                return;
            // "Purchases" is the whole name of 501 but only the beginning of the names of 502 and
            // 503, so the cell has to change from 502 to 501.
            typeOnto(QStringLiteral("Purchases"));
            EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
            EXPECT_EQ(cell(w->DataGrid2, 0, QStringLiteral("Account")), QStringLiteral("501 Purchases"));

            comeTo(come);
            if (HasFatalFailure())
                return;
            // "Purchase" begins all three names and is the whole of none, so one refusal is
            // expected, scripted after the arrival and just before the typing that causes it.
            dialogs.expect(qm::test::kRefusedAccount, QStringLiteral("Chart of Accounts"), ui::vbOK);
            typeOnto(QStringLiteral("Purchase"));
            EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
            EXPECT_TRUE(qm::test::focusIn(picker)) << "the refused name keeps the focus";
            // Escape gives up the refused text, and the cell must still show the account taken in
            // the step before.
            qm::test::keyThroughWindow(Qt::Key_Escape);
            EXPECT_EQ(cell(w->DataGrid2, 0, QStringLiteral("Account")), QStringLiteral("501 Purchases"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, VendorAccountName, ::testing::ValuesIn(kDocuments),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace qm::purchasing::test
