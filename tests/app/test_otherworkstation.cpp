// Every window that stores a record, as a second workstation meets it. What
// is typed into the record waits (its box not left) while the other
// workstation deletes the record or changes another of its values; then a
// way out: the window's close box, Window > Close All, File > Log Out,
// File > Exit, or its list tab where it has one. Deleted there: one
// question and nothing else, whose answer is done at once (Yes stores what
// is shown, No lets it go, Cancel keeps it on show and the way out stops).
// Changed there: said in words, then asked (Yes stores what is shown over
// it, No goes with theirs, Cancel stays). After the one answer the company
// file holds what it said. Keys and clicks as a user gives them; the other
// workstation is a connection of its own on the same file.
//
// And a list a lock kept from being read says so once, and is read again
// by itself once the file is free.
#include "app/every_window_shell.h"
#include "app/frame_clicks.h"
#include "app/registry_walk.h"

#include <QAbstractItemView>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWindow>
#include <functional>
#include <ostream>

#include "app/frmwelcomemessage.h"
#include "app/shellrules.h"
#include "banking/bankrules.h"
#include "banking/frmbankdeposit.h"
#include "banking/frmbankpayment.h"
#include "banking/frmbankregister.h"
#include "forms/cardfileform.h"
#include "forms/transactionform.h"
#include "ledger/frmchartofaccounts.h"
#include "ledger/frmchartofaccountsedit.h"
#include "ledger/frmgeneraljournal.h"
#include "ledger/frmloadgjtxt.h"
#include "masters/frmcustomers.h"
#include "masters/frmemployees.h"
#include "platform/datagrid.h"
#include "platform/leave_paths.h"
#include "platform/savefailure.h"
#include "setup/frmadminsetup.h"
#include "setup/frmcompany.h"
#include "setup/frmdailymessages.h"
#include "support/write_lock.h"

namespace other_workstation {

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

const QString kTyped = QStringLiteral("Typed Here 7");
const QString kTheirs = QStringLiteral("Elsewhere 9");

enum class Kind { Deleted, Changed };
enum class Way { CloseBox, CloseAll, LogOut, Exit, ListTab };

const char* wayName(Way w)
{
    switch (w) {
    case Way::CloseBox: return "CloseBox";
    case Way::CloseAll: return "CloseAll";
    case Way::LogOut: return "LogOut";
    case Way::Exit: return "Exit";
    case Way::ListTab: return "ListTab";
    }
    return "";
}

const char* answerName(ui::MsgBoxResult a)
{
    return a == ui::vbYes ? "Yes" : a == ui::vbNo ? "No" : "Cancel";
}

// Every box answered as the case says: the question about the record (the
// one a record deleted elsewhere brings, or the one about changes not
// saved) by the case's answer, a notice by OK, the exit question by Yes.
// What was shown is kept, to be counted.
class OneAnswer : public ShellDialogs {
public:
    ui::MsgBoxResult answer = ui::vbCancel;
    struct Box {
        QString title;
        QString text;
        int style;
    };
    QList<Box> boxes;

    int questions() const
    {
        return int(std::count_if(boxes.cbegin(), boxes.cend(), [](const Box& b) { return isQuestion(b); }));
    }
    int deletedQuestions() const
    {
        return int(std::count_if(boxes.cbegin(), boxes.cend(), [](const Box& b) {
            return isQuestion(b) && b.text.contains(QStringLiteral("Store it again as shown?"));
        }));
    }
    // Words of a save refused by a change elsewhere.
    int changeWords() const
    {
        return int(std::count_if(boxes.cbegin(), boxes.cend(), [](const Box& b) {
            return !isQuestion(b) && b.text.startsWith(QStringLiteral("The changes could not be saved."));
        }));
    }
    QString all() const
    {
        QStringList out;
        for (const Box& b : boxes)
            out << b.title + QStringLiteral(": ") + b.text;
        return out.join(QStringLiteral("\n"));
    }

protected:
    static bool isQuestion(const Box& b)
    {
        return (b.style & 0xF) == ui::vbYesNoCancel && b.title != app::kExitTitle;
    }
    ui::MsgBoxResult showMessage(const QString& text, int style, const QString& title) override
    {
        boxes.append({title, text, style});
        if (title == app::kExitTitle)
            answerAnyMessage(ui::vbYes);
        else if ((style & 0xF) == ui::vbYesNoCancel)
            answerAnyMessage(answer);
        else
            answerAnyMessage(ui::vbOK);
        return ShellDialogs::showMessage(text, style, title);
    }
};

class OtherWorkstation;

// One window on one record.
struct WindowCase {
    const char* name;
    // Opens the window on the record and types kTyped into one of its
    // boxes, leaving the box not left; the window, or null.
    std::function<ui::Form*(OtherWorkstation&)> open;
    // The other workstation: the record deleted, another value changed to kTheirs.
    const char* deleteElsewhere;
    const char* changeElsewhere;
    bool hasListTab = false;
    // The list tab after a change elsewhere: the words, and the window stays
    // on the record (false), or the words and the question (true).
    bool listTabAsks = false;
    // A change elsewhere is of the value typed over: Yes stores the typing
    // in its place.
    bool typedOverTheirs = false;
    // Its close box closes it without a save (the deposit editor's).
    bool closeBoxDrops = false;
    // No change elsewhere meets it on a way out (it is stored only by its
    // Save button): the changed cases are not run.
    bool changedNotMet = false;
    // Its close box keeps it open with the edits, saving nothing (the
    // payment editor's): no way out there.
    bool closeBoxStays = false;
    // The other workstation's write moves the bank's running balances.
    bool bank = false;
};

struct Case {
    const WindowCase* window;
    Kind kind;
    Way way;
    ui::MsgBoxResult answer;
};

std::string caseName(const Case& c)
{
    return std::string(c.window->name) + (c.kind == Kind::Deleted ? "_Deleted_" : "_Changed_") + wayName(c.way) + "_"
           + answerName(c.answer);
}

void PrintTo(const Case& c, std::ostream* os) { *os << caseName(c); }

// What shows `text`: any line box, text box or view cell of `form`.
bool shows(QWidget* form, const QString& text)
{
    for (QLineEdit* e : form->findChildren<QLineEdit*>())
        if (e->text().contains(text))
            return true;
    for (QPlainTextEdit* e : form->findChildren<QPlainTextEdit*>())
        if (e->toPlainText().contains(text))
            return true;
    for (QTextEdit* e : form->findChildren<QTextEdit*>())
        if (e->toPlainText().contains(text))
            return true;
    for (QAbstractItemView* v : form->findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* m = v->model();
        for (int r = 0; m && r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->index(r, c).data().toString().contains(text))
                    return true;
    }
    return false;
}

// A click on the menu bar's menu, on each submenu on the way, then on the item.
void clickMenuPath(QMenuBar* bar, QAction* item)
{
    QList<QMenu*> path; // from the item's menu up to the bar's
    for (QAction* a = item; a;) {
        QMenu* menu = nullptr;
        for (QObject* o : a->associatedObjects())
            if (auto* m = qobject_cast<QMenu*>(o))
                menu = m;
        if (!menu)
            break;
        path.prepend(menu);
        a = menu->menuAction();
        bool onBar = false;
        for (QObject* o : a->associatedObjects())
            onBar = onBar || o == bar;
        if (onBar)
            break;
    }
    ASSERT_FALSE(path.isEmpty());
    qm::test::clickAt(bar, bar->actionGeometry(path.first()->menuAction()).center());
    for (int i = 1; i < path.size(); ++i) {
        ASSERT_TRUE(path.at(i - 1)->isVisible());
        QTest::mouseClick(path.at(i - 1)->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          path.at(i - 1)->actionGeometry(path.at(i)->menuAction()).center());
        QApplication::processEvents();
    }
    ASSERT_TRUE(path.last()->isVisible()) << "the menu opened";
    QTest::mouseClick(path.last()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      path.last()->actionGeometry(item).center());
    QApplication::processEvents();
}

class OtherWorkstation : public EveryWindowShellTest {
public:
    void SetUp() override
    {
        EveryWindowShellTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(qm::test::seedRowsOfEveryWindow(dbPath));
        seed();
        answers_.emplace();
        start();
        logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
        ASSERT_TRUE(main().isLoggedIn());
        // The journal the log-in builds is done before the case begins.
        QDeadlineTimer deadline(60000);
        while (ui::hasInstance<ledger::frmLoadGJtxt>() && !deadline.hasExpired())
            qm::test::flushDeletes();
        ASSERT_FALSE(ui::hasInstance<ledger::frmLoadGJtxt>());
        // What the log-in itself said is no part of the case.
        answers_->boxes.clear();
    }

    void TearDown() override
    {
        answers_->answer = ui::vbNo;
        qm::test::Typist().answering([] { ui::closeAll(); });
        qm::test::flushDeletes();
        answers_.reset();
        EveryWindowShellTest::TearDown();
    }

    OneAnswer& answers() { return *answers_; }

    int stored(const QString& text) { return storedValueCount(dbPath, text, true); }

    template <class W>
    W* shown()
    {
        for (ui::Form* f : ui::loadedForms())
            if (auto* w = qobject_cast<W*>(f); w && w->isVisible())
                return w;
        return nullptr;
    }

    template <class W>
    W* opened(const QString& name, OpenKind kind = OpenKind::SingleCascade)
    {
        openWindow(name, kind);
        qm::test::flushDeletes();
        W* w = shown<W>();
        if (w)
            qm::test::fitMainWindow(*w);
        return w;
    }

    // A card file's first card on its File/Edit page, City typed.
    template <class W>
    ui::Form* card(const QString& name)
    {
        W* w = opened<W>(name, OpenKind::Single);
        if (!w)
            return nullptr;
        qm::test::clickTab(w->TabStrip1, 1);
        qm::test::typeOver(w->editField(QStringLiteral("City")), kTyped);
        return w;
    }

    // The register's row `row` opened into its editor, its note typed.
    ui::Form* bankRow(int row)
    {
        auto* reg = opened<banking::frmBankRegister>(QStringLiteral("frmBankRegister"));
        if (!reg)
            return nullptr;
        qm::test::doubleClickCell(reg->DataGrid1, row, 5);
        qm::test::flushDeletes();
        banking::BankTransEditor* e = shown<banking::frmBankPayment>();
        if (!e)
            e = shown<banking::frmBankDeposit>();
        if (!e)
            return nullptr;
        qm::test::showActive(*e);
        qm::test::typeOver(e->TextNotes, kTyped);
        return e;
    }

    ui::Form* invoice()
    {
        auto* w = opened<forms::TransactionForm>(QStringLiteral("frmInvoices"));
        if (!w)
            return nullptr;
        qm::test::clickTab(w->TabStrip1, 1);
        qm::test::typeOver(w->TextNotes, kTyped);
        return w;
    }

    ui::Form* journal()
    {
        auto* w = opened<ledger::frmGeneralJournal>(QStringLiteral("frmGeneralJournal"));
        if (!w)
            return nullptr;
        qm::test::clickTab(w->TabStrip1, 1);
        qm::test::clickThroughWindow(w->TextExplanation);
        QTest::keyClick(w->TextExplanation, Qt::Key_End);
        QTest::keyClicks(w->TextExplanation, QStringLiteral(" ") + kTyped);
        return w;
    }

    ui::Form* accountEdit()
    {
        auto* chart = opened<ledger::frmChartofAccounts>(QStringLiteral("frmChartofAccounts"));
        if (!chart)
            return nullptr;
        qm::test::doubleClickRow(chart->ListChartofAccounts, QStringLiteral("      106 Till Float"));
        auto* edit = shown<ledger::frmChartofAccountsEdit>();
        if (!edit)
            return nullptr;
        qm::test::fitMainWindow(*edit);
        qm::test::typeOver(edit->TextAccountDescription, kTyped);
        return edit;
    }

    ui::Form* logInMessage()
    {
        main().menuItem(QStringLiteral("mnuLogInMessage"))->trigger();
        qm::test::flushDeletes();
        auto* w = shown<app::frmWelcomeMessage>();
        if (!w)
            return nullptr;
        qm::test::fitMainWindow(*w);
        qm::test::clickThroughWindow(w->TextLogInMessage);
        QTest::keyClick(w->TextLogInMessage, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w->TextLogInMessage, kTyped);
        return w;
    }

    // A grid's cell clicked and typed into a key at a time (the first key
    // opens its editor), the editor still open.
    static bool typeIntoCell(ui::DataGrid* grid, int row, int column)
    {
        qm::test::clickCell(grid, row, column);
        for (const QChar ch : kTyped)
            qm::test::typeKeys(grid, QString(ch));
        return grid->editor() && grid->editor()->text().contains(kTyped);
    }

    ui::Form* dailyMessages()
    {
        auto* w = opened<setup::frmDailyMessages>(QStringLiteral("frmDailyMessages"), OpenKind::Single);
        if (!w || w->recordset().recordCount() != 1)
            return nullptr;
        return typeIntoCell(w->DataGrid1, 0, w->recordset().fieldIndex(QStringLiteral("Message"))) ? w : nullptr;
    }

    ui::Form* company()
    {
        auto* w = opened<setup::frmCompany>(QStringLiteral("frmCompany"), OpenKind::Single);
        if (!w)
            return nullptr;
        qm::test::typeOver(w->textBox(QStringLiteral("TextCity")), kTyped);
        return w;
    }

    ui::Form* lookupList()
    {
        openTextWindow(QStringLiteral("frmAdminSetup"), QStringLiteral("Shipping Methods"));
        qm::test::flushDeletes();
        auto* w = shown<setup::frmAdminSetup>();
        if (!w)
            return nullptr;
        qm::test::fitMainWindow(*w);
        const data::Recordset& rs = w->recordset();
        for (int r = 0; r < rs.recordCount(); ++r)
            if (rs.valueAt(r, 1).toString() == QLatin1String("Airborne"))
                return typeIntoCell(w->DataGrid1, r, 1) ? w : nullptr;
        return nullptr;
    }

    // The way out taken as a user takes it.
    void takeWay(Way way, ui::Form* form)
    {
        if (way == Way::CloseBox && form->subWindow()) {
            qm::test::clickCloseBoxOf(form);
        } else if (way == Way::CloseBox) {
            // The window system closes a window of its own by its close box.
            form->windowHandle()->close();
        } else if (way == Way::ListTab) {
            if (auto* tabs = form->findChild<QTabBar*>())
                qm::test::clickTab(tabs, tabs->currentIndex() == 0 ? 1 : 0);
        } else {
            const char* item = way == Way::CloseAll ? "mnuWindowClose" : way == Way::LogOut ? "mnuLogOut" : "mnuExit";
            clickMenuPath(main().menuBar(), main().menuItem(QLatin1String(item)));
        }
        qm::test::flushDeletes();
    }

private:
    void seed()
    {
        const auto row = [this](const char* table, const QList<QPair<const char*, const char*>>& values) {
            qm::test::insertRow(dbPath, QLatin1String(table), values);
        };
        row("Customers", {{"strNumber", "0000000001"}, {"CustomerName", "Acme Supply"}, {"City", "Dallas"}});
        row("Employees", {{"strNumber", "0000000002"}, {"LastName", "Lee"}, {"FirstName", "Ann"}, {"Active", "Yes"}});
        row("Invoices", {{"strNumber", "0000000001"}, {"Invoice", "I-1"}, {"DateSort", "20260703"},
                         {"DateCreated", "07/03/26"}, {"CustomerName", "Acme Supply"}, {"SubTotal", "10.00"},
                         {"TotalAmnt", "10.00"}, {"TotalPaid", "0.00"}, {"TotalDue", "10.00"}});
        row("InvoiceItems", {{"InvoiceNumber", "0000000001"}, {"strNumber", "0001"}, {"DateSort", "20260703"},
                             {"DateItem", "07/03/26"}, {"Description", "Bolt"}, {"Quantity", "1"},
                             {"UnitPrice", "10.00"}, {"Amount", "10.00"}});
        row("GeneralJournal", {{"strNumber", "0000000001"}, {"DateSort", "20260701"}, {"DateTrans", "07/01/26"},
                               {"DocRef", "GJ-1"}, {"Description", "101 Cash"}, {"Explanation", "July sales"},
                               {"AmountSort", "2000000100"}, {"Amount", "100.00"}});
        row("GeneralJournal", {{"strNumber", "0000000002"}, {"DateSort", "20260701"}, {"DateTrans", "07/01/26"},
                               {"DocRef", "GJ-1"}, {"Description", "401 Sales"}, {"Explanation", "July sales"},
                               {"AmountSort", "2000000100"}, {"Amount", "100.00"}});
        row("DailyMessages", {{"strNumber", "00001"}, {"DateSort", "20260703"}, {"DateMessage", "07/03/26"},
                              {"Message", "call Bob"}});
        execute(QStringLiteral("INSERT INTO ChartofAccounts (AccountNumber, AccountType, AccountCategory, "
                               "AccountDescription) SELECT '106', AccountType, AccountCategory, 'Till Float' "
                               "FROM ChartofAccounts WHERE AccountNumber = '101'"));
        execute(QStringLiteral("DELETE FROM LogInMessage"));
        execute(QStringLiteral("INSERT INTO LogInMessage VALUES ('07/01/26', 'Welcome')"));
        execute(QStringLiteral("UPDATE BankTrans SET Balance = '(30.00)' WHERE strNumber = '0000000001'"));
        execute(QStringLiteral("UPDATE BankTrans SET Balance = '70.00' WHERE strNumber IN ('0000000002', '0000000003')"));
    }

    std::optional<OneAnswer> answers_;
};

const WindowCase kWindows[] = {
    {"Customers", [](OtherWorkstation& t) { return t.card<masters::frmCustomers>(QStringLiteral("frmCustomers")); },
     "DELETE FROM Customers", "UPDATE Customers SET Address1 = 'Elsewhere 9'", true},
    {"Employees", [](OtherWorkstation& t) { return t.card<masters::frmEmployees>(QStringLiteral("frmEmployees")); },
     "DELETE FROM Employees WHERE strNumber = '0000000002'",
     "UPDATE Employees SET Address1 = 'Elsewhere 9' WHERE strNumber = '0000000002'", true},
    {"Invoices", [](OtherWorkstation& t) { return t.invoice(); },
     "DELETE FROM InvoiceItems; DELETE FROM Invoices", "UPDATE Invoices SET City = 'Elsewhere 9'", true},
    {"BankPayment", [](OtherWorkstation& t) { return t.bankRow(0); },
     "DELETE FROM BankTrans WHERE strNumber = '0000000001'",
     "UPDATE BankTrans SET City = 'Elsewhere 9' WHERE strNumber = '0000000001'", false, false, false, false, false,
     true, true},
    {"BankDeposit", [](OtherWorkstation& t) { return t.bankRow(1); },
     "DELETE FROM BankDeposits; DELETE FROM BankTrans WHERE strNumber = '0000000002'",
     "UPDATE BankTrans SET Address1 = 'Elsewhere 9' WHERE strNumber = '0000000002'", false, false, false, true, false,
     false, true},
    {"GeneralJournal", [](OtherWorkstation& t) { return t.journal(); },
     "DELETE FROM GeneralJournal WHERE DocRef = 'GJ-1'",
     "UPDATE GeneralJournal SET Explanation = 'Elsewhere 9' WHERE DocRef = 'GJ-1'", true, true, true},
    {"AccountEdit", [](OtherWorkstation& t) { return t.accountEdit(); },
     "DELETE FROM ChartofAccounts WHERE AccountNumber = '106'", "", false, false, false, false, true},
    {"LogInMessage", [](OtherWorkstation& t) { return t.logInMessage(); }, "DELETE FROM LogInMessage",
     "UPDATE LogInMessage SET LogInMessage = 'Elsewhere 9'", false, false, true},
    {"DailyMessages", [](OtherWorkstation& t) { return t.dailyMessages(); }, "DELETE FROM DailyMessages",
     "UPDATE DailyMessages SET Message = 'Elsewhere 9'", false, false, true},
    {"Company", [](OtherWorkstation& t) { return t.company(); }, "DELETE FROM Company",
     "UPDATE Company SET Address1 = 'Elsewhere 9'", true},
    {"LookupList", [](OtherWorkstation& t) { return t.lookupList(); },
     "DELETE FROM ShippingMethods WHERE ShippingMethod = 'Airborne'",
     "UPDATE ShippingMethods SET ShippingMethod = 'Elsewhere 9' WHERE ShippingMethod = 'Airborne'", false, false,
     true},
};

std::vector<Case> allCases()
{
    std::vector<Case> out;
    for (const WindowCase& w : kWindows)
        for (Kind kind : {Kind::Deleted, Kind::Changed}) {
            if (kind == Kind::Changed && w.changedNotMet)
                continue;
            for (Way way : {Way::CloseBox, Way::CloseAll, Way::LogOut, Way::Exit, Way::ListTab}) {
                if ((way == Way::ListTab && !w.hasListTab) || (way == Way::CloseBox && w.closeBoxStays))
                    continue;
                // Nothing asked there: one run says it all.
                const bool oneRun = (way == Way::CloseBox && w.closeBoxDrops)
                                    || (way == Way::ListTab && kind == Kind::Changed && !w.listTabAsks);
                for (ui::MsgBoxResult answer : {ui::vbYes, ui::vbNo, ui::vbCancel})
                    if (!oneRun || answer == ui::vbCancel)
                        out.push_back({&w, kind, way, answer});
            }
        }
    return out;
}

class EveryWindowMeetsTheOtherWorkstation : public OtherWorkstation, public ::testing::WithParamInterface<Case> {};

TEST_P(EveryWindowMeetsTheOtherWorkstation, OneAnswerAndTheFileHoldsWhatItSaid)
{
    const Case& c = GetParam();
    const WindowCase& w = *c.window;
    QPointer<ui::Form> form = w.open(*this);
    ASSERT_TRUE(form) << "the window shows the record, typed into";
    ASSERT_EQ(answers().boxes.size(), 0) << answers().all().toStdString();
    ASSERT_TRUE(shows(form, kTyped));
    ASSERT_EQ(stored(kTyped), 0) << "the typing waits";
    // The other workstation.
    const char* elsewhere = c.kind == Kind::Deleted ? w.deleteElsewhere : w.changeElsewhere;
    {
        data::Connection other = data::Connection::openFile(dbPath);
        data::Transaction t(other);
        for (const QString& statement : QString::fromLatin1(elsewhere).split(u';', Qt::SkipEmptyParts))
            other.execute(statement.trimmed());
        if (w.bank)
            banking::storeBalances(other, QStringLiteral("101 Cash"));
        t.commit();
    }

    answers().answer = c.answer;
    takeWay(c.way, form);

    const bool drops = c.way == Way::CloseBox && w.closeBoxDrops;
    const bool saidOnly = c.way == Way::ListTab && c.kind == Kind::Changed && !w.listTabAsks;
    const bool closing = c.way != Way::ListTab;
    SCOPED_TRACE(answers().all().toStdString());
    if (drops) {
        EXPECT_EQ(answers().boxes.size(), 0);
    } else if (c.kind == Kind::Deleted) {
        // One question, nothing else of the record.
        EXPECT_EQ(answers().deletedQuestions(), 1);
        EXPECT_EQ(answers().questions(), 1);
        EXPECT_EQ(answers().changeWords(), 0);
    } else {
        EXPECT_EQ(answers().changeWords(), 1);
        EXPECT_EQ(answers().questions(), saidOnly ? 0 : 1);
        EXPECT_EQ(answers().deletedQuestions(), 0);
    }

    // What the file holds.
    const bool storesTyping = !drops && !saidOnly && c.answer == ui::vbYes;
    EXPECT_EQ(stored(kTyped) > 0, storesTyping) << "the typing";
    if (c.kind == Kind::Changed) {
        EXPECT_EQ(stored(kTheirs) > 0, !(storesTyping && w.typedOverTheirs)) << "their change";
    }

    // Where the user is left.
    const bool stays = !drops && (saidOnly || c.answer == ui::vbCancel);
    if (stays) {
        ASSERT_TRUE(form && !form->isUnloaded() && form->isVisible()) << "the window stays";
        EXPECT_TRUE(shows(form, kTyped)) << "with what was typed on show";
        EXPECT_TRUE(main().isLoggedIn());
        EXPECT_TRUE(main().isVisible());
    } else if (closing) {
        EXPECT_TRUE(!form || form->isUnloaded() || !form->isVisible()) << "the window went";
        EXPECT_EQ(main().isLoggedIn(), c.way == Way::CloseBox || c.way == Way::CloseAll);
        EXPECT_EQ(main().isVisible(), c.way != Way::Exit);
    } else {
        ASSERT_TRUE(form && !form->isUnloaded());
        EXPECT_FALSE(form->hasRefusedEdits()) << "nothing waits";
    }

    // A way out that stopped asks again, that one question alone; Yes then
    // stores what is shown.
    if (stays && closing && c.kind == Kind::Deleted) {
        answers().boxes.clear();
        answers().answer = ui::vbYes;
        takeWay(c.way, form);
        EXPECT_EQ(answers().questions(), 1) << answers().all().toStdString();
        EXPECT_EQ(answers().deletedQuestions(), 1) << answers().all().toStdString();
        EXPECT_GT(stored(kTyped), 0);
        EXPECT_TRUE(!form || form->isUnloaded() || !form->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EveryWindowMeetsTheOtherWorkstation, ::testing::ValuesIn(allCases()),
                         [](const auto& info) { return caseName(info.param); });

} // namespace other_workstation

namespace other_workstation {

// A list window opened while another workstation holds the company file
// whole: one box says the list was not read, nothing is shown as if it held
// nothing, and once the file is free the window reads it by itself. The
// chart's Edit under such a lock says so once and keeps the chart listed.
struct UnreadList {
    const char* name;
    const char* menuItem;
    // The window shown, and how many rows it lists.
    std::function<ui::Form*(OtherWorkstation&)> window;
    std::function<int(ui::Form*)> listed;
};

void PrintTo(const UnreadList& c, std::ostream* os) { *os << c.name; }

const UnreadList kUnreadLists[] = {
    {"ChartOfAccounts", "mnuChartofAccounts",
     [](OtherWorkstation& t) -> ui::Form* { return t.shown<ledger::frmChartofAccounts>(); },
     [](ui::Form* f) { return static_cast<ledger::frmChartofAccounts*>(f)->ListChartofAccounts->listCount(); }},
    {"DailyMessages", "mnuDailyMessages",
     [](OtherWorkstation& t) -> ui::Form* { return t.shown<setup::frmDailyMessages>(); },
     [](ui::Form* f) {
         auto* w = static_cast<setup::frmDailyMessages*>(f);
         return w->recordset().isOpen() ? w->recordset().recordCount() : 0;
     }},
    {"LookupList", "mnuShippingMethods",
     [](OtherWorkstation& t) -> ui::Form* { return t.shown<setup::frmAdminSetup>(); },
     [](ui::Form* f) {
         auto* w = static_cast<setup::frmAdminSetup*>(f);
         return w->recordset().isOpen() ? w->recordset().recordCount() : 0;
     }},
};

class AListNotRead : public OtherWorkstation, public ::testing::WithParamInterface<UnreadList> {};

TEST_P(AListNotRead, SaysSoOnceAndIsReadAgainOnceTheFileIsFree)
{
    const UnreadList& c = GetParam();
    QPointer<ui::Form> form;
    {
        qm::test::WriteLock lock(dbPath, qm::test::WriteLock::Exclusive);
        clickMenuPath(main().menuBar(), main().menuItem(QLatin1String(c.menuItem)));
        qm::test::flushDeletes();
        form = c.window(*this);
        ASSERT_TRUE(form) << answers().all().toStdString();
        ASSERT_EQ(answers().boxes.size(), 1) << answers().all().toStdString();
        EXPECT_EQ(answers().boxes.first().title, QStringLiteral("Database Locked"));
        EXPECT_TRUE(answers().boxes.first().text.startsWith(QStringLiteral("The list could not be read.\r\n")))
            << answers().all().toStdString();
        EXPECT_TRUE(answers().boxes.first().text.contains(QStringLiteral("read again")));
        EXPECT_EQ(c.listed(form), 0);
        if (auto* daily = qobject_cast<setup::frmDailyMessages*>(form.data())) {
            EXPECT_EQ(daily->LabelRecordCount->caption(), QStringLiteral("Not read"));
            EXPECT_TRUE(daily->isGridLocked());
        }
        if (auto* lookup = qobject_cast<setup::frmAdminSetup*>(form.data())) {
            EXPECT_TRUE(lookup->isGridLocked());
        }
    }
    // Free again: the window reads it by itself, saying nothing more.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form && c.listed(form) > 0; }, 60000)) << "read again";
    EXPECT_EQ(answers().boxes.size(), 1) << answers().all().toStdString();
    if (auto* lookup = qobject_cast<setup::frmAdminSetup*>(form.data())) {
        EXPECT_FALSE(lookup->isGridLocked());
    }
    if (auto* daily = qobject_cast<setup::frmDailyMessages*>(form.data())) {
        EXPECT_EQ(daily->LabelRecordCount->caption(), QStringLiteral("1 of 1"));
    }

    // The chart's Edit while the file is held: said once, the chart stays
    // listed as read.
    if (auto* chart = qobject_cast<ledger::frmChartofAccounts*>(form.data())) {
        const int lines = chart->ListChartofAccounts->listCount();
        qm::test::clickRow(chart->ListChartofAccounts, QStringLiteral("      106 Till Float"));
        answers().boxes.clear();
        {
            qm::test::WriteLock lock(dbPath, qm::test::WriteLock::Exclusive);
            qm::test::clickThroughWindow(chart->CommandEdit);
            qm::test::flushDeletes();
        }
        EXPECT_EQ(answers().boxes.size(), 1) << answers().all().toStdString();
        EXPECT_EQ(chart->ListChartofAccounts->listCount(), lines);
        EXPECT_FALSE(shown<ledger::frmChartofAccountsEdit>());
        // And the next Edit opens it.
        qm::test::clickThroughWindow(chart->CommandEdit);
        qm::test::flushDeletes();
        ASSERT_TRUE(shown<ledger::frmChartofAccountsEdit>());
        EXPECT_EQ(shown<ledger::frmChartofAccountsEdit>()->TextAccountDescription->text(), QStringLiteral("Till Float"));
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, AListNotRead, ::testing::ValuesIn(kUnreadLists),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace other_workstation
