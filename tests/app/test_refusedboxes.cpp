// A box that refuses what it holds, in each kind of window besides the
// documents: a card's unit price and date of hire, the payment editor's
// date, a paycheck's date, the company's type. It is refused on leaving as
// ever, but never holds the user: Escape puts back what is stored, and the
// window's close box, after the refusal, asks about the change, whose No
// closes the window with nothing of the text stored. Keys and clicks as a
// user gives them, every box answered by a key.
#include "every_window_shell.h"
#include "registry_walk.h"

#include "platform/leave_paths.h"
#include "platform/refusedentry.h"
#include "platform/usformat.h"
#include "support/scripted_dialogs.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <ostream>

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {

struct BoxCase {
    const char* name;
    const char* window;  // its name in the menus' registry
    int page;            // the tab its box is on, -1 where it shows at once
    const char* box;
    const char* typed;   // a text its check refuses ("" empties it)
    const char* message; // and says so, under this title
    const char* title;
    const char* stored;  // the statement that reads what the file holds
    const char* shows;   // what the box shows of it
    const char* other = nullptr; // another box of the record, typed beside it
    const char* otherTyped = nullptr;
};

const BoxCase kCases[] = {
    {"CardAmount", "frmInventoryItems", 1, "TextUnitPrice", "abc", "Please enter a valid currency amount.",
     "Currency", "SELECT UnitPrice FROM Items", "9.00", "TextItemNumber", "H-2"},
    {"CardDate", "frmEmployees", 1, "TextDateHired", "13/45/07", "Please enter a valid date.", "Date",
     "SELECT DateHired FROM Employees WHERE strNumber = '0000000001'", "01/05/20", "TextFirstName", "Anna"},
    {"BankEditorDate", "frmBankRegister", -1, "TextDate", "", "Please enter a valid date.", "Date",
     "SELECT DateTrans || '|' || DateSort FROM BankTrans WHERE strNumber = '0000000001'", "07/01/26"},
    {"PaycheckDate", "frmPayroll", 2, "TextDatePaycheck", "", "Please enter a valid date.", "Date",
     "SELECT DatePaycheck || '|' || DateSort FROM Paychecks", "07/03/26", "TextNotes", "July"},
    {"CompanyType", "frmCompany", 1, "ComboCoType", "xq", "Please select a valid Company Type", "Company Type",
     "SELECT CoType FROM Company", "Corporation", "TextEIN", "12-3456789"},
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

using qm::test::lineTextOf;

class RefusedBox : public EveryWindowShellTest, public ::testing::WithParamInterface<BoxCase> {
protected:
    void SetUp() override
    {
        EveryWindowShellTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(qm::test::seedRowsOfEveryWindow(dbPath));
        // The bank rows' running balances, as the register stores them.
        for (const auto& [number, balance] : {std::pair{"0000000001", "(30.00)"}, std::pair{"0000000002", "70.00"},
                                              std::pair{"0000000003", "70.00"}})
            execute(QStringLiteral("UPDATE BankTrans SET Balance = ? WHERE strNumber = ?"),
                    {QLatin1String(balance), QLatin1String(number)});
        qm::test::insertRow(dbPath, QStringLiteral("Items"),
                            {{"strNumber", "0000000001"}, {"ItemName", "Hammer"}, {"UnitPrice", "9.00"}});
        qm::test::insertRow(dbPath, QStringLiteral("Employees"),
                            {{"strNumber", "0000000001"}, {"FirstName", "Ann"}, {"LastName", "Baker"},
                             {"Active", "Yes"}, {"DateHired", "01/05/20"}});
        execute(QStringLiteral("UPDATE Company SET CoType = 'Corporation'"));
        dialogs_.emplace();
        dialogs_->answerByKeys();
        start();
        logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
        ASSERT_TRUE(main().isLoggedIn());
        // Whatever the log-in started is over before the window opens.
        dialogs_->answerAnyMessage(ui::vbOK);
    }

    void TearDown() override
    {
        dialogs_->answerAnyMessage(ui::vbOK);
        qm::test::Typist().answering([] { ui::closeAll(); });
        qm::test::flushDeletes();
        dialogs_.reset();
        EveryWindowShellTest::TearDown();
    }

    QString stored() { return query(QLatin1String(GetParam().stored)).rows.value(0).value(0).toString(); }

    // The window opened as the program opens it, its first record shown
    // (the payment editor from the register's row) and the box's page in
    // front; the window that holds the box.
    ui::Form* openOnRecord(const BoxCase& c)
    {
        qm::test::Typist().answering([&] { openWindow(QLatin1String(c.window), OpenKind::Single); });
        qm::test::flushDeletes();
        ui::Form* opened = ui::loadedForms().isEmpty() ? nullptr : ui::loadedForms().last();
        if (!opened)
            return nullptr;
        if (!opened->isTopLevelForm())
            qm::test::fitMainWindow(*opened);
        for (ui::DataGrid* g : opened->findChildren<ui::DataGrid*>())
            if (g->isVisible() && g->gridModel()->rowCount() > 0 && !g->gridModel()->isAddNewRow(0)) {
                qm::test::Typist().answering([g] { qm::test::doubleClickCell(g, 0, qMax(0, g->columnAt(2))); });
                qm::test::flushDeletes();
                break;
            }
        for (ui::Form* f : ui::loadedForms())
            if (auto* box = f->findChild<QWidget*>(QLatin1String(c.box)); box && f->isVisible()) {
                qm::test::showActive(*f->window());
                if (c.page >= 0)
                    for (QTabBar* t : f->findChildren<QTabBar*>())
                        if (t->isVisible() && t->count() > c.page) {
                            qm::test::Typist().answering([t, &c] { qm::test::clickTab(t, c.page); });
                            break;
                        }
                return f;
            }
        return nullptr;
    }

    ::testing::AssertionResult allAnswered()
    {
        if (dialogs_->allAnswered())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << dialogs_->shown().join(u'\n').toStdString();
    }

    std::optional<ShellDialogs> dialogs_;
};

TEST_P(RefusedBox, EscapePutsTheStoredValueBackAndTheCloseBoxsNoLetsItGo)
{
    const BoxCase& c = GetParam();
    QPointer<ui::Form> w = openOnRecord(c);
    ASSERT_TRUE(w);
    QWidget* box = w->findChild<QWidget*>(QLatin1String(c.box));
    ASSERT_TRUE(box && box->isVisible());
    const QString was = stored();
    ASSERT_EQ(lineTextOf(box), QLatin1String(c.shows)) << "stored: " << was.toStdString();
    const QString typed = QLatin1String(c.typed);
    const QString message = QLatin1String(c.message);
    const QString title = QLatin1String(c.title);

    // Refused on leaving as ever: said, the focus kept, the text with it.
    qm::test::typeOver(box, typed);
    ASSERT_TRUE(qm::test::focusIn(box));
    dialogs_->expect(message, title, ui::vbOK);
    qm::test::Typist().press({QKeyCombination(Qt::Key_Tab)});
    EXPECT_TRUE(allAnswered());
    EXPECT_TRUE(qm::test::focusIn(box));
    EXPECT_EQ(lineTextOf(box).trimmed(), typed); // an emptied box may show its blank

    // Escape: what is stored shows again, nothing said, the focus kept; the
    // box is then left as any other.
    qsizetype said = dialogs_->shown().size();
    qm::test::Typist().press({QKeyCombination(Qt::Key_Escape)});
    EXPECT_EQ(dialogs_->shown().mid(said), QStringList());
    EXPECT_EQ(lineTextOf(box), QLatin1String(c.shows));
    EXPECT_TRUE(qm::test::focusIn(box));
    qm::test::Typist().press({QKeyCombination(Qt::Key_Tab)});
    EXPECT_EQ(dialogs_->shown().mid(said), QStringList());
    EXPECT_FALSE(qm::test::focusIn(box));
    EXPECT_EQ(stored(), was);

    // Typed again, then the close box: the refusal, the question, No.
    qm::test::typeOver(box, typed);
    ASSERT_TRUE(qm::test::focusIn(box));
    dialogs_->expect(message, title, ui::vbOK);
    dialogs_->expect(ui::kRefusedEntryText, ui::kRefusedEditsTitle, ui::vbNo, ui::vbYesNoCancel + ui::vbExclamation);
    qm::test::Typist(Qt::Key_Return, {Qt::Key_Return, Qt::Key_N}).answering([w] { qm::test::clickCloseBoxOf(w); });
    qm::test::flushDeletes();
    EXPECT_TRUE(allAnswered());
    EXPECT_TRUE(!w || w->isUnloaded()) << "the window closed";
    EXPECT_TRUE(main().isLoggedIn());
    EXPECT_EQ(stored(), was);
}

INSTANTIATE_TEST_SUITE_P(Windows, RefusedBox, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Another box of the record typed beside the refused one: the close box's
// No lets both go, the company file as it was to the byte; Cancel first
// keeps both on show.
class RefusedBesideOther : public RefusedBox {
protected:
    QByteArray fileBytes() const
    {
        QFile f(dbPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

std::vector<BoxCase> casesWithOther()
{
    std::vector<BoxCase> out;
    for (const BoxCase& c : kCases)
        if (c.other)
            out.push_back(c);
    return out;
}

TEST_P(RefusedBesideOther, NoLetsEveryBoxTypedGo)
{
    const BoxCase& c = GetParam();
    QPointer<ui::Form> w = openOnRecord(c);
    ASSERT_TRUE(w);
    QWidget* box = w->findChild<QWidget*>(QLatin1String(c.box));
    QWidget* other = w->findChild<QWidget*>(QLatin1String(c.other));
    ASSERT_TRUE(box && box->isVisible() && other && other->isVisible());
    const QByteArray before = fileBytes();
    ASSERT_FALSE(before.isEmpty());

    const QString otherTyped = QLatin1String(c.otherTyped);
    qm::test::Typist().answering([&] { qm::test::typeOver(other, otherTyped); });
    ASSERT_EQ(lineTextOf(other), otherTyped);
    qm::test::Typist().answering([&] { qm::test::typeOver(box, QLatin1String(c.typed)); });
    ASSERT_TRUE(qm::test::focusIn(box));

    for (const ui::MsgBoxResult answer : {ui::vbCancel, ui::vbNo}) {
        SCOPED_TRACE(answer == ui::vbCancel ? "Cancel" : "No");
        dialogs_->expect(QLatin1String(c.message), QLatin1String(c.title), ui::vbOK);
        dialogs_->expect(ui::kRefusedEntryText, ui::kRefusedEditsTitle, answer,
                         ui::vbYesNoCancel + ui::vbExclamation);
        qm::test::Typist(Qt::Key_Return, {Qt::Key_Return, answer == ui::vbNo ? Qt::Key_N : Qt::Key_Escape})
            .answering([w] { qm::test::clickCloseBoxOf(w); });
        qm::test::flushDeletes();
        EXPECT_TRUE(allAnswered());
        EXPECT_TRUE(fileBytes() == before) << "the company file was written";
        if (answer == ui::vbCancel) {
            ASSERT_TRUE(w && !w->isUnloaded()) << "the window stays";
            EXPECT_EQ(lineTextOf(other), otherTyped);
            EXPECT_TRUE(qm::test::focusIn(box));
        }
    }
    EXPECT_TRUE(!w || w->isUnloaded()) << "the window closed";
    EXPECT_TRUE(main().isLoggedIn());
}

INSTANTIATE_TEST_SUITE_P(Windows, RefusedBesideOther, ::testing::ValuesIn(casesWithOther()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
