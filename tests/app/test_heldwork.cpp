// Work given while a save waits for another workstation's lock runs once the
// wait is over, and only while what it acts on is still there: a window
// closed during the wait (Close All, Log Out, its own close, a click on its
// close button) takes its held button presses and grid commands along, a
// session ended takes the menu commands given in it, and the program goes
// on. Everything but the click
// is given as an assistive program gives it, a call posted to the interface
// thread.
#include "every_window_shell.h"
#include "frame_clicks.h"
#include "typed_invoice.h"

#include "platform/connection.h"
#include "platform/datagrid.h"
#include "platform/recordset.h"
#include "platform/lockwait.h"
#include "platform/multilinetextbox.h"
#include "platform/savefailure.h"
#include "sales/frminvoices.h"
#include "support/wait_watch.h"
#include "support/write_lock.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {

enum class Closer { CloseAll, LogOut, CloseBox, CloseButtonClick };
enum class Held { Button, MenuCommand, GridCommand };

const char* closerName(Closer c)
{
    switch (c) {
    case Closer::CloseAll: return "CloseAll";
    case Closer::LogOut: return "LogOut";
    case Closer::CloseBox: return "CloseBox";
    case Closer::CloseButtonClick: return "CloseButtonClick";
    }
    return "";
}

const char* heldName(Held h)
{
    switch (h) {
    case Held::Button: return "Button";
    case Held::MenuCommand: return "MenuCommand";
    case Held::GridCommand: return "GridCommand";
    }
    return "";
}

// How long a connection opened meanwhile waits for a lock: long enough for
// both calls below to arrive inside the wait on a busy machine.
class LockWaitsOf {
public:
    explicit LockWaitsOf(int milliseconds) : previous_(data::Connection::defaultBusyTimeout())
    {
        data::Connection::setDefaultBusyTimeout(milliseconds);
    }
    ~LockWaitsOf() { data::Connection::setDefaultBusyTimeout(previous_); }

private:
    int previous_;
};
constexpr int kWaitMs = 2500;
constexpr int kReleaseMs = 1500;

// A press as an assistive program gives it.
void pressByAccessibility(QAccessibleInterface* control)
{
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->actionInterface(), nullptr);
    control->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// An item of a menu pressed the same way; the menu need not be open.
void pressMenuItem(QMenu* menu, QAction* item)
{
    ASSERT_NE(menu, nullptr);
    const qsizetype index = menu->actions().indexOf(item);
    ASSERT_GE(index, 0);
    pressByAccessibility(QAccessible::queryAccessibleInterface(menu)->child(int(index)));
}

QMenu* menuOf(QAction* item)
{
    for (QObject* o : item->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(o))
            return menu;
    return nullptr;
}

class HeldWork : public EveryWindowShellTest,
                 public ::testing::WithParamInterface<std::tuple<Closer, Held, bool>> {
protected:
    void SetUp() override
    {
        EveryWindowShellTest::SetUp();
        dialogs_.emplace();
        start();
        logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
        qm::test::flushDeletes();
        addTypedInvoice([this](const QString& sql) { execute(sql); });
    }

    void TearDown() override
    {
        dialogs_.reset();
        EveryWindowShellTest::TearDown();
    }

    QMenu* mainMenu(const char* item) { return menuOf(main().menuItem(QString::fromLatin1(item))); }
    void pressMainItem(const char* item)
    {
        pressMenuItem(mainMenu(item), main().menuItem(QString::fromLatin1(item)));
    }

    QString storedQuantity()
    {
        const data::QueryResult r = query(QStringLiteral("SELECT Quantity FROM InvoiceItems"));
        return r.isEmpty() ? QString() : r.rows.first().first().toString();
    }

    std::optional<ShellDialogs> dialogs_;
};

TEST_P(HeldWork, AWindowClosedDuringAWaitTakesItsHeldWorkAlongAndTheSaveIsStoredOrSaidLocked)
{
    const auto [closer, held, lockGoes] = GetParam();
    ShellDialogs& dialogs = *dialogs_;
    LockWaitsOf waits(kWaitMs);
    QPointer<sales::frmInvoices> w = &invoiceWithQuantityTyped(main());
    ASSERT_TRUE(w);
    ASSERT_EQ(w->TabStrip1->selectedIndex(), 1);
    QPointer<QMdiSubWindow> frame = w->subWindow();

    // What runs against the window once it is closed.
    QStringList ranAfterClose;
    bool closed = false;
    QObject::connect(w, &ui::Form::unloaded, [&] { closed = true; });
    QObject::connect(w->TextNotes, &ui::MultiLineTextBox::Change, [&] {
        if (closed)
            ranAfterClose << QStringLiteral("the notes box changed");
    });
    // The grid command's menu, as the grid's context menu holds it.
    QMenu itemMenu;
    itemMenu.addAction(w->ActionDeleteItem);
    // The frame's own menu, whose Close is its close box's.
    QAction* closeBox = nullptr;
    for (QAction* a : frame->systemMenu()->actions())
        if (a->text().remove(u'&').startsWith(QStringLiteral("Close")))
            closeBox = a;
    ASSERT_NE(closeBox, nullptr);

    qm::test::WriteLock lock(dbPath);
    if (lockGoes)
        lock.releaseOnceWaited(kReleaseMs);
    QStringList givenOutside;
    // The close, then the command, one after the other as they come in.
    qm::test::WhenWaited given(300, [&, closer = closer, held = held] {
        if (!data::LockWait::active() || !frame || !w) {
            givenOutside << QStringLiteral("the close and the command");
            return;
        }
        switch (closer) {
        case Closer::CloseAll:
            pressMainItem("mnuWindowClose");
            break;
        case Closer::LogOut:
            pressMainItem("mnuLogOut");
            break;
        case Closer::CloseBox:
            pressMenuItem(frame->systemMenu(), closeBox);
            break;
        case Closer::CloseButtonClick: {
            // The user's own click on the frame's close button.
            QWidget* top = frame->window();
            QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              frame->mapTo(top, qm::test::closeButtonOf(frame)));
            break;
        }
        }
        switch (held) {
        case Held::Button:
            pressByAccessibility(QAccessible::queryAccessibleInterface(w->CommandNew));
            break;
        case Held::MenuCommand:
            pressMainItem("mnuEditTimeDate");
            break;
        case Held::GridCommand:
            pressMenuItem(&itemMenu, w->ActionDeleteItem);
            break;
        }
    });

    // Only what the save and the close say; nothing of the held command.
    if (!lockGoes) {
        // The save, then the close's own save under the same lock; then the
        // question about the edits refused, which lets them go.
        for (int i = 0; i < 2; ++i)
            dialogs.expect(ui::kLockedMessage, QStringLiteral("Database Locked"), ui::vbOK,
                           ui::vbOKOnly + ui::vbInformation);
        dialogs.expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbNo, ui::vbYesNoCancel + ui::vbExclamation);
    }
    if (closer == Closer::LogOut)
        dialogs.expect(QStringLiteral("User Log Off\r\nTime In: 2:05:07 PM\r\nTime Out: 2:05:07 PM"),
                       QStringLiteral("Log Out"), ui::vbOK, ui::vbOKOnly + ui::vbInformation);
    // Into the notes box: the grid is left and the row saved.
    qm::test::clickThroughWindow(w->TextNotes);

    (void)QTest::qWaitFor([&] { return !w && dialogs.allAnswered(); }, std::max(4 * kWaitMs, 30000));
    qm::test::heldWorkDone(); // the held command's turn
    qm::test::flushDeletes();

    EXPECT_EQ(givenOutside, QStringList()) << "both arrived during the wait";
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.unexpectedCount(), 0) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_FALSE(w) << "the window closed once the wait was over";
    EXPECT_FALSE(frame) << "its frame went with it";
    EXPECT_EQ(ranAfterClose, QStringList());
    EXPECT_EQ(storedQuantity(), lockGoes ? QStringLiteral("5") : QStringLiteral("3"));
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM Invoices")).rows.first().first().toInt(), 1);
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM InvoiceItems")).rows.first().first().toInt(), 1);
    if (closer == Closer::LogOut) {
        EXPECT_FALSE(main().isLoggedIn());
        EXPECT_TRUE(ui::hasInstance<frmLogIn>()) << "the log-in window is there for the next user";
    } else {
        EXPECT_TRUE(main().isLoggedIn());
    }
    EXPECT_TRUE(main().isVisible());
}

INSTANTIATE_TEST_SUITE_P(EveryCloseAndCommand, HeldWork,
                         ::testing::Combine(::testing::Values(Closer::CloseAll, Closer::LogOut, Closer::CloseBox,
                                                              Closer::CloseButtonClick),
                                            ::testing::Values(Held::Button, Held::MenuCommand, Held::GridCommand),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(closerName(std::get<0>(info.param))) + "_"
                                    + heldName(std::get<1>(info.param))
                                    + (std::get<2>(info.param) ? "_Stored" : "_Locked");
                         });

} // namespace
