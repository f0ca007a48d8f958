// The bank editors are windows of their own beside the main window. A box
// of one that refuses what it holds never ends a way out in silence: the
// editor's close box, the register's (its owner's) close box, Window >
// Close All, File > Log Out, File > Exit and the main window's close each
// say why the text is refused and then ask about the changes not saved.
// Cancel keeps everything on show, Yes tries the save (refused again, the
// way out stops), No puts the boxes back, drops the editor's edits and the
// way out goes on: the company file holds what it held before the typing.
// Keys and clicks as a user gives them, every box answered by a key.
#include "app/every_window_shell.h"
#include "app/frame_clicks.h"
#include "app/registry_walk.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWindow>
#include <ostream>

#include "app/shellrules.h"
#include "banking/frmbankdeposit.h"
#include "banking/frmbankpayment.h"
#include "banking/frmbankregister.h"
#include "platform/leave_paths.h"
#include "support/table_rows.h"

// Named: the banking tests are compiled together, each with names of its own.
namespace bank_ways_out {

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

enum class Editor { Deposit, Payment };
enum class Way { EditorCloseBox, RegisterCloseBox, CloseAll, LogOut, Exit, MainClose };

const Way kWays[] = {Way::EditorCloseBox, Way::RegisterCloseBox, Way::CloseAll,
                     Way::LogOut,         Way::Exit,             Way::MainClose};

const char* wayName(Way w)
{
    switch (w) {
    case Way::EditorCloseBox: return "EditorCloseBox";
    case Way::RegisterCloseBox: return "RegisterCloseBox";
    case Way::CloseAll: return "CloseAll";
    case Way::LogOut: return "LogOut";
    case Way::Exit: return "Exit";
    case Way::MainClose: return "MainClose";
    }
    return "";
}

// A box of a new document of an editor, a text its check refuses, and what
// the refusal says.
struct RefusedBox {
    const char* name;
    Editor editor;
    const char* box;
    const char* typed;
    const char* message;
    const char* title;
};

const RefusedBox kBoxes[] = {
    {"DepositDate", Editor::Deposit, "TextDate", "3097.52", "Please enter a valid date.", "Date"},
    {"PaymentDate", Editor::Payment, "TextDate", "3097.52", "Please enter a valid date.", "Date"},
    {"PaymentCheckNumber", Editor::Payment, "ComboNumberTrans", "207 x", "Please enter a valid number",
     "Check Number"},
};

struct WayCase {
    const RefusedBox* box;
    Way way;
};

std::string caseName(const WayCase& c) { return std::string(c.box->name) + "_" + wayName(c.way); }

void PrintTo(const WayCase& c, std::ostream* os) { *os << caseName(c); }

std::vector<WayCase> allCases()
{
    std::vector<WayCase> out;
    for (const RefusedBox& b : kBoxes)
        for (Way w : kWays)
            out.push_back({&b, w});
    return out;
}

QString textOf(QWidget* box)
{
    if (auto* c = qobject_cast<QComboBox*>(box))
        return c->currentText();
    if (auto* t = qobject_cast<QLineEdit*>(box))
        return t->text();
    return {};
}

Qt::Key keyFor(ui::MsgBoxResult answer)
{
    return answer == ui::vbYes ? Qt::Key_Y : answer == ui::vbNo ? Qt::Key_N : Qt::Key_Escape;
}

const char* answerName(ui::MsgBoxResult answer)
{
    return answer == ui::vbYes ? "Yes" : answer == ui::vbNo ? "No" : "Cancel";
}

class BankWaysOut : public EveryWindowShellTest {
protected:
    void SetUp() override
    {
        EveryWindowShellTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(qm::test::seedRowsOfEveryWindow(dbPath));
        for (const auto& [number, balance] : {std::pair{"0000000001", "(30.00)"}, std::pair{"0000000002", "70.00"},
                                              std::pair{"0000000003", "70.00"}})
            execute(QStringLiteral("UPDATE BankTrans SET Balance = ? WHERE strNumber = ?"),
                    {QLatin1String(balance), QLatin1String(number)});
        dialogs_.emplace();
        dialogs_->answerByKeys();
        start();
        logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
        ASSERT_TRUE(main().isLoggedIn());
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

    ShellDialogs& dialogs() { return *dialogs_; }

    ::testing::AssertionResult allAnswered()
    {
        if (dialogs().allAnswered())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << dialogs().shown().join(u'\n').toStdString();
    }

    // What the file holds of the bank: the register's rows and the deposits' items.
    QStringList bankRows()
    {
        data::Connection c = data::Connection::openFile(dbPath);
        QStringList rows = qm::test::tableRows(c, QStringLiteral("BankTrans"));
        rows << qm::test::tableRows(c, QStringLiteral("BankDeposits"));
        c.close();
        return rows;
    }

    // The register open on the remembered account, as the menu opens it.
    banking::frmBankRegister* openRegister()
    {
        qm::test::Typist().answering([this] { openWindow(QStringLiteral("frmBankRegister"), OpenKind::SingleCascade); });
        qm::test::flushDeletes();
        if (!ui::hasInstance<banking::frmBankRegister>())
            return nullptr;
        auto* reg = &ui::instance<banking::frmBankRegister>();
        qm::test::fitMainWindow(*reg);
        return reg;
    }

    // New, then Payment or Deposit picked from the register's list, its
    // question answered OK by a key: the editor of the new document.
    banking::BankTransEditor* newDocument(banking::frmBankRegister* reg, Editor editor)
    {
        const bool deposit = editor == Editor::Deposit;
        dialogs().expect(deposit ? QStringLiteral("New Deposit will be Entered.\r\nDo you want to enter a deposit?")
                                 : QStringLiteral("New Payment will be Entered.\r\nDo you want to enter a payment?"),
                         deposit ? QStringLiteral("New Deposit") : QStringLiteral("New Payment"), ui::vbOK);
        qm::test::Typist().answering([&] {
            qm::test::clickThroughWindow(reg->CommandNew);
            qm::test::clickRow(reg->ListNew, deposit ? QStringLiteral("Deposit") : QStringLiteral("Payment"));
        });
        qm::test::flushDeletes();
        if (!allAnswered())
            return nullptr;
        banking::BankTransEditor* e = deposit ? static_cast<banking::BankTransEditor*>(&ui::instance<banking::frmBankDeposit>())
                                              : &ui::instance<banking::frmBankPayment>();
        return e->isVisible() ? e : nullptr;
    }

    // The text typed over the box by the keys, and Tab: refused, said, the
    // focus kept in the box with the text.
    void typeRefused(QWidget* box, const RefusedBox& b)
    {
        qm::test::showActive(*box->window());
        qm::test::typeOver(box, QLatin1String(b.typed));
        ASSERT_TRUE(qm::test::focusIn(box));
        dialogs().expect(QLatin1String(b.message), QLatin1String(b.title), ui::vbOK);
        qm::test::Typist().press({QKeyCombination(Qt::Key_Tab)});
        ASSERT_TRUE(allAnswered());
        ASSERT_TRUE(qm::test::focusIn(box));
        ASSERT_EQ(textOf(box), QLatin1String(b.typed));
    }

    void takeWay(Way way, banking::frmBankRegister* reg, banking::BankTransEditor* editor, const QList<Qt::Key>& keys)
    {
        QPointer<banking::frmBankRegister> r = reg;
        QPointer<banking::BankTransEditor> e = editor;
        const QList<Qt::Key> first = (way == Way::MainClose ? QList<Qt::Key>{Qt::Key_Y} : QList<Qt::Key>{}) + keys;
        qm::test::Typist(Qt::Key_Return, first).answering([&] {
            switch (way) {
            case Way::EditorCloseBox:
                // The window system closes a window of its own by its close box.
                if (e)
                    e->windowHandle()->close();
                break;
            case Way::RegisterCloseBox:
                if (r)
                    qm::test::clickAt(r->subWindow(), qm::test::closeButtonOf(r->subWindow()));
                break;
            case Way::CloseAll:
                qm::test::clickMenuItem(main().menuBar(), main().menuItem(QStringLiteral("mnuWindowClose")));
                break;
            case Way::LogOut:
                qm::test::clickMenuItem(main().menuBar(), main().menuItem(QStringLiteral("mnuLogOut")));
                break;
            case Way::Exit:
                qm::test::clickMenuItem(main().menuBar(), main().menuItem(QStringLiteral("mnuExit")));
                break;
            case Way::MainClose:
                main().windowHandle()->close();
                break;
            }
        });
        qm::test::flushDeletes();
    }

    std::optional<ShellDialogs> dialogs_;
};

class BankEditorWayOut : public BankWaysOut, public ::testing::WithParamInterface<WayCase> {};

TEST_P(BankEditorWayOut, SaysTheRefusalAsksAndEachAnswerDoesWhatItSays)
{
    const RefusedBox& b = *GetParam().box;
    const Way way = GetParam().way;
    QPointer<banking::frmBankRegister> reg = openRegister();
    ASSERT_TRUE(reg);
    QPointer<banking::BankTransEditor> editor = newDocument(reg, b.editor);
    ASSERT_TRUE(editor) << "the editor shows the new document";
    const QStringList before = bankRows();
    QWidget* box = editor->findChild<QWidget*>(QLatin1String(b.box));
    ASSERT_TRUE(box);
    typeRefused(box, b);
    if (HasFatalFailure())
        return;

    for (const ui::MsgBoxResult answer : {ui::vbCancel, ui::vbYes, ui::vbNo}) {
        SCOPED_TRACE(answerName(answer));
        if (way == Way::MainClose)
            dialogs().expect(app::exitQuestion(), app::kExitTitle, ui::vbYes);
        dialogs().expect(QLatin1String(b.message), QLatin1String(b.title), ui::vbOK);
        dialogs().expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, answer, ui::vbYesNoCancel + ui::vbExclamation);
        QList<Qt::Key> keys{Qt::Key_Return, keyFor(answer)};
        if (answer == ui::vbYes) {
            // The save's check refuses the text again.
            dialogs().expect(QLatin1String(b.message), QLatin1String(b.title), ui::vbOK);
            keys << Qt::Key_Return;
        }
        if (answer == ui::vbNo && (way == Way::LogOut || way == Way::Exit || way == Way::MainClose))
            dialogs().expect(QStringLiteral("User Log Off\r\nTime In: 2:05:07 PM\r\nTime Out: 2:05:07 PM"),
                             QStringLiteral("Log Out"), ui::vbOK, ui::vbOKOnly + ui::vbInformation);
        takeWay(way, reg, editor, keys);
        EXPECT_TRUE(allAnswered());
        EXPECT_EQ(bankRows(), before) << "nothing typed is stored";
        if (answer != ui::vbNo) {
            // The way out stopped: everything as it was shown.
            ASSERT_TRUE(editor && !editor->isUnloaded()) << "the editor stays";
            EXPECT_TRUE(editor->isVisible());
            EXPECT_EQ(textOf(box), QLatin1String(b.typed));
            ASSERT_TRUE(reg && !reg->isUnloaded()) << "the register stays";
            EXPECT_TRUE(main().isVisible());
            EXPECT_TRUE(main().isLoggedIn());
            continue;
        }
        // No: the editor went, and what the way closes with it.
        EXPECT_TRUE(!editor || editor->isUnloaded() || !editor->isVisible()) << "the editor went";
        EXPECT_EQ(reg && !reg->isUnloaded(), way == Way::EditorCloseBox);
        EXPECT_EQ(main().isLoggedIn(), way == Way::EditorCloseBox || way == Way::RegisterCloseBox
                                           || way == Way::CloseAll);
        EXPECT_EQ(main().isVisible(), way != Way::Exit && way != Way::MainClose);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BankEditorWayOut, ::testing::ValuesIn(allCases()),
                         [](const auto& info) { return caseName(info.param); });

} // namespace bank_ways_out
