// The bank editors are windows of their own beside the main window. A box
// of one that refuses what it holds never ends a way out in silence: the
// editor's close box, the register's (its owner's) close box, Window >
// Close All, File > Log Out, File > Exit and the main window's close each
// say why the text is refused and then ask about the changes not saved.
// Cancel keeps everything on show, Yes tries the save (refused again, the
// way out stops), No puts the boxes back, drops the editor's edits and the
// way out goes on: the company file holds what it held before the typing.
// Keys and clicks as a user gives them, every box answered by a key.
//
// And whatever is typed wherever the keys can go (every box and cell of a
// new deposit or payment and of the register, a grid clicked below its
// rows), with every way out and every answer after it, each deposit item
// stays tied to its deposit: the link is the program's, never a text typed.
#include "app/every_window_shell.h"
#include "app/frame_clicks.h"
#include "app/registry_walk.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWindow>
#include <cctype>
#include <functional>
#include <ostream>

#include "app/accountentry.h"
#include "app/currencyentry.h"
#include "app/shellrules.h"
#include "banking/frmbankdeposit.h"
#include "banking/frmbankpayment.h"
#include "banking/frmbankregister.h"
#include "platform/datagrid.h"
#include "platform/leave_paths.h"
#include "support/table_rows.h"
#include "platform/refusedentry.h"

// Named: the banking tests are compiled together, each with names of its own.
namespace bank_ways_out {

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

// Whether the focus comes to `box` or a part of it: at once offscreen; on a
// desktop once its window manager has handed the window the keyboard again
// (after a box over it closed), which on a busy machine takes a while.
inline bool focusComesTo(QWidget* box)
{
    return QTest::qWaitFor([box] { return qm::test::focusIn(box); }, 30000);
}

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

// The events as the offscreen plugin gives them, or in a window manager's
// order: the box refused by a click into the notes whose release lands on
// the refusal's box, and the main window brought forward (the focus changing
// hands, what that sets going run) before a press on it comes.
enum class Order { Offscreen, WindowManager };

struct WayCase {
    const RefusedBox* box;
    Way way;
    Order order;
};

std::string caseName(const WayCase& c)
{
    return std::string(c.box->name) + "_" + wayName(c.way) + (c.order == Order::WindowManager ? "_WindowManager" : "");
}

void PrintTo(const WayCase& c, std::ostream* os) { *os << caseName(c); }

std::vector<WayCase> allCases()
{
    std::vector<WayCase> out;
    for (const Order order : {Order::Offscreen, Order::WindowManager})
        for (const RefusedBox& b : kBoxes)
            for (Way w : kWays)
                out.push_back({&b, w, order});
    return out;
}

using qm::test::lineTextOf;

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
        ASSERT_TRUE(focusComesTo(box));
        ASSERT_EQ(lineTextOf(box), QLatin1String(b.typed));
    }

    // The same in a window manager's order: a click into the notes, its
    // release landing on the refusal's box.
    void clickRefused(banking::BankTransEditor* editor, QWidget* box, const RefusedBox& b)
    {
        qm::test::showActive(*box->window());
        qm::test::typeOver(box, QLatin1String(b.typed));
        ASSERT_TRUE(qm::test::focusIn(box));
        dialogs().expect(QLatin1String(b.message), QLatin1String(b.title), ui::vbOK);
        qm::test::pressReleasedOnBox(editor->TextNotes, editor->TextNotes->rect().center());
        ASSERT_TRUE(allAnswered());
        ASSERT_TRUE(focusComesTo(box));
        ASSERT_EQ(lineTextOf(box), QLatin1String(b.typed));
    }

    void takeWay(Way way, banking::frmBankRegister* reg, banking::BankTransEditor* editor, const QList<Qt::Key>& keys,
                 Order order = Order::Offscreen)
    {
        QPointer<banking::frmBankRegister> r = reg;
        QPointer<banking::BankTransEditor> e = editor;
        // A press on the main window comes once the window manager has
        // brought it forward.
        if (order == Order::WindowManager && way != Way::EditorCloseBox && way != Way::MainClose)
            qm::test::activateByWindowManager(&main());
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
    const Order order = GetParam().order;
    QPointer<banking::frmBankRegister> reg = openRegister();
    ASSERT_TRUE(reg);
    QPointer<banking::BankTransEditor> editor = newDocument(reg, b.editor);
    ASSERT_TRUE(editor) << "the editor shows the new document";
    const QStringList before = bankRows();
    QWidget* box = editor->findChild<QWidget*>(QLatin1String(b.box));
    ASSERT_TRUE(box);
    // A note typed beside the refusal is one of the editor's unsaved edits.
    qm::test::showActive(*editor);
    qm::test::typeOver(editor->TextNotes, QStringLiteral("call first"));
    if (order == Order::WindowManager)
        clickRefused(editor, box, b);
    else
        typeRefused(box, b);
    if (HasFatalFailure())
        return;

    for (const ui::MsgBoxResult answer : {ui::vbCancel, ui::vbYes, ui::vbNo}) {
        SCOPED_TRACE(answerName(answer));
        if (way == Way::MainClose)
            dialogs().expect(app::exitQuestion(), app::kExitTitle, ui::vbYes);
        // Said with the editor in front, not over the window the way out
        // was taken in.
        dialogs()
            .expect(QLatin1String(b.message), QLatin1String(b.title), ui::vbOK)
            .whileShown([&] { EXPECT_EQ(QApplication::activeWindow(), editor.data()) << "the editor in front"; });
        dialogs().expect(ui::kRefusedEntryText, ui::kRefusedEditsTitle, answer, ui::vbYesNoCancel + ui::vbExclamation);
        QList<Qt::Key> keys{Qt::Key_Return, keyFor(answer)};
        if (answer == ui::vbYes) {
            // The save's check refuses the text again.
            dialogs().expect(QLatin1String(b.message), QLatin1String(b.title), ui::vbOK);
            keys << Qt::Key_Return;
        }
        if (answer == ui::vbNo && (way == Way::LogOut || way == Way::Exit || way == Way::MainClose))
            dialogs().expect(QStringLiteral("User Log Off\r\nTime In: 2:05:07 PM\r\nTime Out: 2:05:07 PM"),
                             QStringLiteral("Log Out"), ui::vbOK, ui::vbOKOnly + ui::vbInformation);
        takeWay(way, reg, editor, keys, order);
        EXPECT_TRUE(allAnswered());
        EXPECT_EQ(bankRows(), before) << "nothing typed is stored";
        if (answer != ui::vbNo) {
            // The way out stopped: everything as it was shown.
            ASSERT_TRUE(editor && !editor->isUnloaded()) << "the editor stays";
            EXPECT_TRUE(editor->isVisible());
            EXPECT_EQ(lineTextOf(box), QLatin1String(b.typed));
            EXPECT_EQ(editor->TextNotes->text(), QStringLiteral("call first"));
            EXPECT_TRUE(editor->editsPending());
            EXPECT_TRUE(focusComesTo(box)) << "the keys where they were";
            ASSERT_TRUE(reg && !reg->isUnloaded()) << "the register stays";
            EXPECT_TRUE(main().isVisible());
            EXPECT_TRUE(main().isLoggedIn());
            continue;
        }
        // No: the editor went with all it held, and what the way closes with it.
        EXPECT_TRUE(!editor || editor->isUnloaded() || !editor->isVisible()) << "the editor went";
        EXPECT_TRUE(!editor || editor->isUnloaded() || !editor->editsPending());
        EXPECT_EQ(reg && !reg->isUnloaded(), way == Way::EditorCloseBox);
        EXPECT_EQ(main().isLoggedIn(), way == Way::EditorCloseBox || way == Way::RegisterCloseBox
                                           || way == Way::CloseAll);
        EXPECT_EQ(main().isVisible(), way != Way::Exit && way != Way::MainClose);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BankEditorWayOut, ::testing::ValuesIn(allCases()),
                         [](const auto& info) { return caseName(info.param); });

} // namespace bank_ways_out

// ---- Typed into everything: the links stay the program's ----

namespace bank_ways_out {

// Every box is answered as a bookkeeper walking through would: a refusal
// OK, a question whether to make something No, the exit question Yes,
// and the question about changes not saved as the case says.
class WalkAnswers : public ShellDialogs {
public:
    ui::MsgBoxResult question = ui::vbCancel;
    int questions = 0;

protected:
    ui::MsgBoxResult showMessage(const QString& text, int style, const QString& title) override
    {
        if (title == ui::kRefusedEditsTitle) {
            ++questions;
            return question;
        }
        if (title == app::kExitTitle)
            return ui::vbYes;
        return ShellDialogs::showMessage(text, style, title);
    }
};

struct LinkCase {
    Editor editor;
    Way way;
    const char* typed;
};

std::string linkCaseName(const LinkCase& c)
{
    std::string typed;
    for (const char* t = c.typed; *t; ++t)
        typed += std::isalnum(static_cast<unsigned char>(*t)) ? *t : '_';
    return std::string(c.editor == Editor::Deposit ? "Deposit_" : "Payment_") + wayName(c.way) + "_" + typed;
}

void PrintTo(const LinkCase& c, std::ostream* os) { *os << linkCaseName(c); }

std::vector<LinkCase> linkCases()
{
    std::vector<LinkCase> out;
    // A number that is no deposit's, and (where items are typed) another
    // deposit's number.
    for (Way w : kWays) {
        out.push_back({Editor::Deposit, w, "3097.52"});
        out.push_back({Editor::Deposit, w, "0000000002"});
        out.push_back({Editor::Payment, w, "3097.52"});
    }
    return out;
}

class TypedIntoEverything : public BankWaysOut, public ::testing::WithParamInterface<LinkCase> {
protected:
    void SetUp() override
    {
        BankWaysOut::SetUp();
        if (HasFatalFailure())
            return;
        // Scripted by the walk's own rule from here on.
        dialogs_.reset();
        answers_.emplace();
        answers_->answerAnyMessage(ui::vbOK);
    }

    void TearDown() override
    {
        answers_->question = ui::vbNo;
        qm::test::Typist().answering([] { ui::closeAll(); });
        qm::test::flushDeletes();
        answers_.reset();
        dialogs_.emplace();
        BankWaysOut::TearDown();
    }

    // The text typed into `at` after a click on it, then Enter and Tab; a
    // text refused there is put back by Escape, so that the walk goes on.
    void typeAt(QWidget* window, QWidget* at, const std::function<void()>& click, const QString& text)
    {
        if (!at || !at->isVisible() || !at->isEnabled() || !window->isVisible())
            return;
        qm::test::showActive(*window->window());
        qm::test::Typist().answering(click);
        qm::test::Typist().type(text);
        qm::test::Typist().press({QKeyCombination(Qt::Key_Return)});
        QWidget* held = QApplication::focusWidget();
        qm::test::Typist().press({QKeyCombination(Qt::Key_Tab)});
        if (QApplication::focusWidget() == held && ui::holdsUncheckedText(held))
            qm::test::Typist().press({QKeyCombination(Qt::Key_Escape)});
    }

    // Every box and every cell of `window` that takes typing: each grid
    // below its rows (where a click leaves the cell current as it was), each
    // box, and each shown cell of each row of each grid.
    void typeIntoEverything(ui::Form* window, const QString& text)
    {
        for (ui::DataGrid* grid : window->findChildren<ui::DataGrid*>()) {
            QPointer<ui::DataGrid> g = grid;
            typeAt(window, g->viewport(), [g] {
                QWidget* vp = g->viewport();
                qm::test::clickAt(vp, QPoint(vp->width() / 2, vp->height() - 3));
            }, text);
        }
        QList<QPointer<QWidget>> boxes;
        for (QLineEdit* e : window->findChildren<QLineEdit*>())
            boxes << e;
        for (QAbstractSpinBox* d : window->findChildren<QAbstractSpinBox*>())
            boxes << d;
        for (const QPointer<QWidget>& box : boxes) {
            if (!box || !window || window->isUnloaded())
                return;
            auto* edit = qobject_cast<QLineEdit*>(box.data());
            if (edit && (edit->isReadOnly() || qobject_cast<QAbstractSpinBox*>(edit->parentWidget())))
                continue;
            QWidget* at = box;
            typeAt(window, at, [at] { qm::test::clickThroughWindow(at); }, text);
        }
        for (ui::DataGrid* grid : window->findChildren<ui::DataGrid*>()) {
            QPointer<ui::DataGrid> g = grid;
            for (int r = 0; g && r < g->gridModel()->rowCount(); ++r)
                for (int c = 0; g && c < g->gridModel()->columnCount(); ++c)
                    if (!g->isColumnHidden(c))
                        typeAt(window, g, [g, r, c] { qm::test::clickCell(g, r, c); }, text);
        }
    }

    // The walk: the editor's boxes and cells, the register's on both its
    // pages, and last the text typed below the deposit's items (or into the
    // payment's notes) and left there, as the way out finds it.
    void walk(QPointer<banking::frmBankRegister> reg, QPointer<banking::BankTransEditor> editor, const QString& text)
    {
        // Wherever the keys are as the editor comes up.
        typeAt(editor, editor, [] {}, text);
        typeIntoEverything(editor, text);
        typeIntoEverything(reg, text);
        for (int page : {1, 0})
            if (reg && !reg->isUnloaded()) {
                qm::test::showActive(*reg->window());
                qm::test::Typist().answering([&] { qm::test::clickTab(reg->TabStrip1, page); });
                typeIntoEverything(reg, text);
            }
        if (!editor || editor->isUnloaded() || !editor->isVisible())
            return;
        qm::test::showActive(*editor);
        if (auto* dep = qobject_cast<banking::frmBankDeposit*>(editor)) {
            QWidget* vp = dep->DataGrid1->viewport();
            qm::test::Typist().answering([vp] { qm::test::clickAt(vp, QPoint(vp->width() / 2, vp->height() - 3)); });
        } else {
            qm::test::Typist().answering([editor] { qm::test::clickThroughWindow(editor->TextNotes); });
        }
        qm::test::Typist().type(text);
        // Then over the date, which refuses it: the way out meets the question.
        qm::test::Typist().answering([editor] { qm::test::clickThroughWindow(editor->TextDate); });
        qm::test::Typist().press({QKeyCombination(Qt::ControlModifier, Qt::Key_A)});
        qm::test::Typist().type(text);
    }

    // Every item names a deposit stored now; the items read before the walk
    // keep theirs; nothing typed is a link.
    void expectLinksKept(const QStringList& itemsBefore, const QString& typed)
    {
        data::Connection c = data::Connection::openFile(dbPath);
        const data::QueryResult items =
            c.query(QStringLiteral("SELECT rowid, BankTrans FROM BankDeposits ORDER BY rowid"));
        QStringList now;
        for (const auto& row : items.rows) {
            const QString link = row.at(1).toString();
            now << row.at(0).toString() + QStringLiteral("|") + link;
            const data::QueryResult owner = c.query(
                QStringLiteral("SELECT count(*) FROM BankTrans WHERE strNumber = ? AND Type = 'D'"), {link});
            EXPECT_EQ(owner.rows.first().first().toInt(), 1) << "item " << row.at(0).toString().toStdString()
                                                             << " names " << link.toStdString();
        }
        for (const QString& item : itemsBefore)
            EXPECT_TRUE(now.contains(item)) << "item as it was: " << item.toStdString();
        const data::QueryResult deposits =
            c.query(QStringLiteral("SELECT strNumber FROM BankTrans WHERE Type = 'D'"));
        for (const auto& row : deposits.rows)
            EXPECT_GT(c.query(QStringLiteral("SELECT count(*) FROM BankDeposits WHERE BankTrans = ?"), {row.first()})
                          .rows.first()
                          .first()
                          .toInt(),
                      0)
                << "deposit " << row.first().toString().toStdString() << " keeps its items";
        EXPECT_EQ(c.query(QStringLiteral("SELECT count(*) FROM Paychecks WHERE BankNumber = ?"), {typed})
                      .rows.first()
                      .first()
                      .toInt(),
                  0);
        c.close();
    }

    QStringList itemLinks()
    {
        data::Connection c = data::Connection::openFile(dbPath);
        QStringList out;
        for (const auto& row : c.query(QStringLiteral("SELECT rowid, BankTrans FROM BankDeposits ORDER BY rowid")).rows)
            out << row.at(0).toString() + QStringLiteral("|") + row.at(1).toString();
        c.close();
        return out;
    }

    std::optional<WalkAnswers> answers_;
};

TEST_P(TypedIntoEverything, EveryWayOutKeepsEachItemOnItsDeposit)
{
    const LinkCase& c = GetParam();
    const QString typed = QLatin1String(c.typed);
    QPointer<banking::frmBankRegister> reg = openRegister();
    ASSERT_TRUE(reg);
    for (const ui::MsgBoxResult answer : {ui::vbCancel, ui::vbYes, ui::vbNo}) {
        SCOPED_TRACE(answerName(answer));
        if (!main().isLoggedIn())
            break;
        QPointer<banking::BankTransEditor> editor;
        if (c.editor == Editor::Deposit && ui::hasInstance<banking::frmBankDeposit>()
            && ui::instance<banking::frmBankDeposit>().isVisible())
            editor = &ui::instance<banking::frmBankDeposit>();
        else if (c.editor == Editor::Payment && ui::hasInstance<banking::frmBankPayment>()
                 && ui::instance<banking::frmBankPayment>().isVisible())
            editor = &ui::instance<banking::frmBankPayment>();
        if (!editor) {
            if (!reg || reg->isUnloaded())
                reg = openRegister();
            ASSERT_TRUE(reg);
            qm::test::showActive(*reg->window());
            qm::test::Typist().answering([&] {
                qm::test::clickThroughWindow(reg->CommandNew);
                qm::test::clickRow(reg->ListNew, c.editor == Editor::Deposit ? QStringLiteral("Deposit")
                                                                            : QStringLiteral("Payment"));
            });
            qm::test::flushDeletes();
            editor = c.editor == Editor::Deposit
                         ? static_cast<banking::BankTransEditor*>(&ui::instance<banking::frmBankDeposit>())
                         : &ui::instance<banking::frmBankPayment>();
            ASSERT_TRUE(editor->isVisible()) << "New shows the editor";
        }
        const QStringList before = itemLinks();
        walk(reg, editor, typed);
        answers_->question = answer;
        const int asked = answers_->questions;
        takeWay(c.way, reg, editor, {});
        // The date left refused: every way out asks.
        EXPECT_EQ(answers_->questions, asked + 1);
        EXPECT_EQ(!editor || editor->isUnloaded() || !editor->isVisible(), answer == ui::vbNo);
        expectLinksKept(before, typed);
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TypedIntoEverything, ::testing::ValuesIn(linkCases()),
                         [](const auto& info) { return linkCaseName(info.param); });

} // namespace bank_ways_out

// ---- A refusal that leaves nothing of itself ----

namespace bank_ways_out {

// A box whose check refuses and shows again what it held (the register's
// account, the old one back in the box), or a deposit item's cell that
// empties: nothing refused is left in it, but the way out never stops there
// in silence. The refusal is said, then the question: Cancel keeps
// everything where it was, Yes (nothing refused now) and No go on; the file
// holds what it held.
enum class LeftNothing { RegisterAccount, DepositItemAmount };

struct LeftNothingCase {
    LeftNothing box;
    Way way;
    ui::MsgBoxResult answer;
};

std::string leftNothingName(const LeftNothingCase& c)
{
    return std::string(c.box == LeftNothing::RegisterAccount ? "RegisterAccount_" : "DepositItemAmount_")
           + wayName(c.way) + "_" + answerName(c.answer);
}

void PrintTo(const LeftNothingCase& c, std::ostream* os) { *os << leftNothingName(c); }

std::vector<LeftNothingCase> leftNothingCases()
{
    std::vector<LeftNothingCase> out;
    for (Way w : kWays)
        for (ui::MsgBoxResult answer : {ui::vbYes, ui::vbNo}) {
            if (w != Way::EditorCloseBox)
                out.push_back({LeftNothing::RegisterAccount, w, answer});
            out.push_back({LeftNothing::DepositItemAmount, w, answer});
        }
    return out;
}

class RefusalLeavingNothing : public BankWaysOut, public ::testing::WithParamInterface<LeftNothingCase> {};

TEST_P(RefusalLeavingNothing, IsSaidThenAskedAndNeverStopsTheWayInSilence)
{
    const LeftNothingCase& c = GetParam();
    QPointer<banking::frmBankRegister> reg = openRegister();
    ASSERT_TRUE(reg);
    const QString account = reg->ComboAccount->text();
    QPointer<banking::BankTransEditor> editor;
    if (c.box == LeftNothing::DepositItemAmount) {
        editor = newDocument(reg, Editor::Deposit);
        ASSERT_TRUE(editor) << "the editor shows the new deposit";
    }
    auto* dep = static_cast<banking::frmBankDeposit*>(editor.data());
    const QStringList before = bankRows();
    const auto type = [&] {
        if (c.box == LeftNothing::RegisterAccount) {
            qm::test::showActive(*reg->window());
            qm::test::typeOver(reg->ComboAccount, QStringLiteral("Petty"));
            return qm::test::focusIn(reg->ComboAccount);
        }
        qm::test::showActive(*dep);
        const int amount = dep->items()->fieldIndex(QStringLiteral("Amount"));
        const int docRef = dep->items()->fieldIndex(QStringLiteral("DocRef"));
        qm::test::Typist().answering([dep, amount, docRef] {
            qm::test::clickCell(dep->DataGrid1, 0, docRef);
            qm::test::clickCell(dep->DataGrid1, 0, amount);
        });
        qm::test::Typist().type(QStringLiteral("abc"));
        return dep->DataGrid1->editor() != nullptr;
    };
    const bool logsOut = c.way == Way::LogOut || c.way == Way::Exit || c.way == Way::MainClose;
    for (const ui::MsgBoxResult answer : {ui::vbCancel, c.answer}) {
        SCOPED_TRACE(answerName(answer));
        ASSERT_TRUE(type()) << "typed where the keys are";
        if (c.way == Way::MainClose)
            dialogs().expect(app::exitQuestion(), app::kExitTitle, ui::vbYes);
        if (c.box == LeftNothing::RegisterAccount)
            dialogs().expect(app::kInvalidAccountMessage, app::kInvalidAccountTitle, ui::vbOK);
        else
            dialogs().expect(app::kCurrencyEntryMessage, app::kCurrencyEntryTitle, ui::vbOK);
        dialogs().expect(ui::kRefusedEntryText, ui::kRefusedEditsTitle, answer, ui::vbYesNoCancel + ui::vbExclamation);
        if (answer != ui::vbCancel && logsOut)
            dialogs().expect(QStringLiteral("User Log Off\r\nTime In: 2:05:07 PM\r\nTime Out: 2:05:07 PM"),
                             QStringLiteral("Log Out"), ui::vbOK, ui::vbOKOnly + ui::vbInformation);
        takeWay(c.way, reg, editor, {Qt::Key_Return, keyFor(answer), Qt::Key_Return});
        EXPECT_TRUE(allAnswered());
        EXPECT_EQ(bankRows(), before);
        if (answer == ui::vbCancel) {
            ASSERT_TRUE(reg && !reg->isUnloaded()) << "the register stays";
            EXPECT_EQ(reg->ComboAccount->text(), account);
            EXPECT_TRUE(main().isLoggedIn());
            EXPECT_TRUE(main().isVisible());
            if (dep) {
                ASSERT_TRUE(editor && !editor->isUnloaded() && editor->isVisible()) << "the editor stays";
                EXPECT_TRUE(focusComesTo(dep->DataGrid1)) << "the keys where they were";
            } else {
                EXPECT_TRUE(focusComesTo(reg->ComboAccount)) << "the keys where they were";
            }
            continue;
        }
        EXPECT_EQ(main().isLoggedIn(), !logsOut) << "the way out went on";
        EXPECT_EQ(main().isVisible(), c.way != Way::Exit && c.way != Way::MainClose);
        if (c.way == Way::EditorCloseBox) {
            EXPECT_TRUE(!editor || editor->isUnloaded() || !editor->isVisible()) << "the editor went";
            ASSERT_TRUE(reg && !reg->isUnloaded());
            EXPECT_EQ(reg->ComboAccount->text(), account);
        } else {
            EXPECT_TRUE(!reg || reg->isUnloaded()) << "the register went";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RefusalLeavingNothing, ::testing::ValuesIn(leftNothingCases()),
                         [](const auto& info) { return leftNothingName(info.param); });

} // namespace bank_ways_out

// ---- A write the editor's rules refuse on the way out ----

namespace bank_ways_out {

// An amount typed with no account of the chart: the editor's write refuses
// it on every way out (its own close box too) and says why, the editor in
// front; the way out then asks about the changes not saved rather than
// stopping there. Cancel keeps the amount on show,
// Yes tries the write again (refused and said again), No drops it and goes
// on, nothing of it stored.
struct RuleCase {
    Editor editor;
    Way way;
};

std::string ruleCaseName(const RuleCase& c)
{
    return std::string(c.editor == Editor::Deposit ? "DepositItem_" : "Payment_") + wayName(c.way);
}

void PrintTo(const RuleCase& c, std::ostream* os) { *os << ruleCaseName(c); }

std::vector<RuleCase> ruleCases()
{
    std::vector<RuleCase> out;
    for (Way w : kWays)
        for (Editor e : {Editor::Payment, Editor::Deposit})
            out.push_back({e, w});
    return out;
}

class RuleRefusalOnTheWayOut : public BankWaysOut, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(RuleRefusalOnTheWayOut, IsSaidThenAsked)
{
    const RuleCase& c = GetParam();
    QPointer<banking::frmBankRegister> reg = openRegister();
    ASSERT_TRUE(reg);
    QPointer<banking::BankTransEditor> editor = newDocument(reg, c.editor);
    ASSERT_TRUE(editor);
    const QStringList before = bankRows();
    qm::test::showActive(*editor);
    QString refusal;
    const auto amountShown = [&]() -> QString {
        if (!editor || editor->isUnloaded())
            return {};
        if (auto* dep = qobject_cast<banking::frmBankDeposit*>(editor.data()))
            return dep->items()->field(QStringLiteral("Amount")).trimmed();
        return editor->TextAmount->text();
    };
    if (auto* dep = qobject_cast<banking::frmBankDeposit*>(editor.data())) {
        const int amount = dep->items()->fieldIndex(QStringLiteral("Amount"));
        qm::test::Typist().answering([dep, amount] { qm::test::clickCell(dep->DataGrid1, 0, amount); });
        qm::test::Typist().type(QStringLiteral("4"));
        refusal = app::rowWithoutAccountMessage(QStringLiteral("Deposit item 1"));
    } else {
        qm::test::typeOver(editor->TextAmount, QStringLiteral("12.50"));
        refusal = app::rowWithoutAccountMessage(QStringLiteral("The payment"));
    }
    for (const ui::MsgBoxResult answer : {ui::vbCancel, ui::vbYes, ui::vbNo}) {
        SCOPED_TRACE(answerName(answer));
        if (c.way == Way::MainClose)
            dialogs().expect(app::exitQuestion(), app::kExitTitle, ui::vbYes);
        dialogs().expect(refusal, app::kInvalidAccountTitle, ui::vbOK).whileShown([&] {
            EXPECT_EQ(QApplication::activeWindow(), editor.data()) << "the editor in front";
        });
        dialogs().expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, answer, ui::vbYesNoCancel + ui::vbExclamation);
        QList<Qt::Key> keys{Qt::Key_Return, keyFor(answer)};
        if (answer == ui::vbYes) {
            dialogs().expect(refusal, app::kInvalidAccountTitle, ui::vbOK);
            keys << Qt::Key_Return;
        }
        const bool logsOut = c.way == Way::LogOut || c.way == Way::Exit || c.way == Way::MainClose;
        if (answer == ui::vbNo && logsOut)
            dialogs().expect(QStringLiteral("User Log Off\r\nTime In: 2:05:07 PM\r\nTime Out: 2:05:07 PM"),
                             QStringLiteral("Log Out"), ui::vbOK, ui::vbOKOnly + ui::vbInformation);
        takeWay(c.way, reg, editor, keys);
        EXPECT_TRUE(allAnswered());
        EXPECT_EQ(bankRows(), before) << "nothing of the amount is stored";
        if (answer != ui::vbNo) {
            ASSERT_TRUE(editor && !editor->isUnloaded() && editor->isVisible()) << "the editor stays";
            EXPECT_FALSE(amountShown().isEmpty()) << "the amount on show";
            ASSERT_TRUE(reg && !reg->isUnloaded()) << "the register stays";
            EXPECT_TRUE(main().isLoggedIn());
            continue;
        }
        EXPECT_TRUE(!editor || editor->isUnloaded() || !editor->isVisible()) << "the editor went";
        EXPECT_EQ(main().isLoggedIn(), !logsOut) << "the way out went on";
        EXPECT_EQ(main().isVisible(), c.way != Way::Exit && c.way != Way::MainClose);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RuleRefusalOnTheWayOut, ::testing::ValuesIn(ruleCases()),
                         [](const auto& info) { return ruleCaseName(info.param); });

} // namespace bank_ways_out
