// Another workstation's lock met while the user works, with the wait a
// workstation really has: the window stays painted and its event loop keeps
// turning (it ticks inside the wait, and never stands still for half the
// lock's hold), it says that it is waiting, and it goes on once the lock is
// gone or says "Database Locked" when it is not.
#include "invoices_fixture.h"

#include "platform/lockwait.h"
#include "platform/lockwaitnotice.h"
#include "platform/savefailure.h"
#include "support/event_loop_watch.h"
#include "support/wait_watch.h"
#include "support/notice_at.h"
#include "support/write_lock.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <optional>

namespace qm::sales::test {

namespace {

using qm::test::EventLoopWatch;
using qm::test::kLockHeldMs;
using qm::test::NoticeAt;
using qm::test::noticeShown;
using qm::test::ScriptedDialogs;
using qm::test::WriteLock;

constexpr qint64 kLongestMs = qm::test::kLoopStillMs;
// A statement's wait: past every hold below, and what a lock held throughout
// is tried for before "Database Locked".
constexpr int kWaitMs = kLockHeldMs + 1000;

class LockWaits : public InvoiceWindowTest {
protected:
    qm::test::RealLockWaits realWaits{kWaitMs};

    void addInvoiceWithItem()
    {
        addInvoice("1", "03/01/26", "Acme Supply");
        db.execute(QStringLiteral("INSERT INTO InvoiceItems (strNumber, InvoiceNumber, ItemName, Quantity) "
                                  "VALUES ('0001', '0000000001', 'Widget', '3')"));
    }

    // The invoice on File/Edit with a note typed, not yet saved.
    frmInvoices& noteTyped()
    {
        addInvoiceWithItem();
        frmInvoices& w = openWindow();
        qm::test::clickTab(w.TabStrip1, 1);
        EXPECT_EQ(w.TabStrip1->selectedIndex(), 1);
        qm::test::typeOver(w.TextNotes, QStringLiteral("call first"));
        return w;
    }

    QString storedNote()
    {
        return stored(QStringLiteral("SELECT Notes FROM Invoices WHERE strNumber = '0000000001'"));
    }
};

TEST_F(LockWaits, ASaveMeetingALockWaitsWithTheWindowAliveAndSavesOnceTheLockIsGone)
{
    ScriptedDialogs dialogs;
    frmInvoices& w = noteTyped();
    WriteLock lock(dbPath);
    lock.releaseOnceWaited(kLockHeldMs);
    NoticeAt during(kLockHeldMs / 2);
    // Closing the window meanwhile (its title bar, the main window's) is
    // refused while its save is under way, and done once the save is stored.
    QPointer<frmInvoices> open = &w;
    // What the window showed as it closed.
    std::optional<int> tabAtClose;
    std::optional<bool> refusedAtClose;
    QObject::connect(&w, &ui::Form::unloaded, [&] {
        tabAtClose = w.TabStrip1->selectedIndex();
        refusedAtClose = w.hasRefusedEdits();
    });
    std::optional<bool> closed;
    qm::test::WhenWaited closing(500, [&] {
        if (open && data::LockWait::active())
            closed = open->close();
    });
    EventLoopWatch watch;
    qm::test::clickTab(w.TabStrip1, 0);
    const qint64 took = watch.elapsedMs();
    EXPECT_EQ(closed, false);

    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_GE(took, kLockHeldMs) << "the save waited for the lock";
    EXPECT_GT(watch.ticksInWaits(), 0);
    EXPECT_LT(watch.longestInWaitsMs(), kLongestMs);
    EXPECT_EQ(during.seen(), ui::LockWaitNotice::text());
    EXPECT_EQ(storedNote(), QStringLiteral("call first"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            qm::test::flushDeletes();
            return !open;
        },
        30000))
        << "closed once its save was stored";
    EXPECT_EQ(tabAtClose, 0);
    EXPECT_EQ(refusedAtClose, false);
    // The notice goes a few slices after the wait, by the program's timer:
    // late on a busy machine, so it is waited for.
    EXPECT_TRUE(QTest::qWaitFor([] { return noticeShown().isEmpty(); }, 30000))
        << "the notice goes with the wait: " << noticeShown().toStdString();
}

TEST_F(LockWaits, ASaveUnderALockHeldThroughoutKeepsTryingThenSaysDatabaseLockedAndKeepsTheText)
{
    ScriptedDialogs dialogs;
    frmInvoices& w = noteTyped();
    WriteLock lock(dbPath);
    NoticeAt during(2000);
    EventLoopWatch watch;
    dialogs.expect(ui::kLockedMessage, QStringLiteral("Database Locked"), ui::vbOK, ui::vbOKOnly + ui::vbInformation);
    qm::test::clickTab(w.TabStrip1, 0);
    const qint64 took = watch.elapsedMs();

    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_GE(took, kWaitMs) << "the whole wait of trying first";
    EXPECT_GT(watch.ticksInWaits(), 0);
    EXPECT_LT(watch.longestInWaitsMs(), kLongestMs);
    EXPECT_EQ(during.seen(), ui::LockWaitNotice::text());
    EXPECT_EQ(storedNote(), QString());
    EXPECT_EQ(w.TabStrip1->selectedIndex(), 1);
    EXPECT_EQ(w.TextNotes->text(), QStringLiteral("call first"));
    EXPECT_TRUE(w.hasRefusedEdits());

    lock.release();
    qm::test::clickTab(w.TabStrip1, 0);
    EXPECT_EQ(storedNote(), QStringLiteral("call first"));
}

TEST_F(LockWaits, ATabChangeUnderALockThatStopsReadsWaitsWithTheWindowAliveAndOpensTheDocument)
{
    ScriptedDialogs dialogs;
    addInvoiceWithItem();
    frmInvoices& w = openWindow();
    WriteLock lock(dbPath, WriteLock::Exclusive);
    lock.releaseOnceWaited(kLockHeldMs);
    NoticeAt during(kLockHeldMs / 2);
    EventLoopWatch watch;
    qm::test::clickTab(w.TabStrip1, 1);

    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_GE(watch.elapsedMs(), kLockHeldMs) << "the page waited for the lock";
    EXPECT_GT(watch.ticksInWaits(), 0);
    EXPECT_LT(watch.longestInWaitsMs(), kLongestMs);
    EXPECT_EQ(during.seen(), ui::LockWaitNotice::text());
    EXPECT_EQ(w.frontPage(), w.FrameFile);
    EXPECT_EQ(cell(w.DataGrid2, 0, QStringLiteral("ItemName")), QStringLiteral("Widget"));
}


// Presses as an assistive program does, through the accessibility interface.
void pressByAccessibility(QAccessibleInterface* control)
{
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->actionInterface(), nullptr);
    control->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

TEST_F(LockWaits, CommandsArrivingDuringASaveWaitRunOnceAfterItAndTheSaveStores)
{
    ScriptedDialogs dialogs;
    addInvoiceWithItem();
    frmInvoices& w = openWindow();
    qm::test::clickTab(w.TabStrip1, 1);
    ASSERT_EQ(w.TabStrip1->selectedIndex(), 1);
    // A quantity typed in the item grid is saved as the focus leaves the
    // grid for the notes box.
    typeCell(w.DataGrid2, 0, QStringLiteral("Quantity"), QStringLiteral("5"));
    WriteLock lock(dbPath);
    lock.releaseOnceWaited(kLockHeldMs);

    // An assistive program presses Delete and picks the item grid's Delete
    // Item; a call posted from elsewhere clicks New.
    QMenu itemMenu;
    itemMenu.addAction(w.ActionDeleteItem);
    QStringList ranInside;
    // Given once the save waits, by its own count.
    qm::test::WhenWaited button(200, [&] {
        pressByAccessibility(QAccessible::queryAccessibleInterface(w.CommandDelete));
    });
    qm::test::WhenWaited menuItem(600, [&] {
        if (data::LockWait::active())
            ranInside << QStringLiteral("menu item delivered inside");
        pressByAccessibility(QAccessible::queryAccessibleInterface(&itemMenu)->child(0));
    });
    qm::test::WhenWaited posted(900, [&] { w.CommandNew->click(); });

    // Each asks its question once, after the save, in the order they came.
    dialogs.expect(w.spec().deleteLine1 + QStringLiteral("\r\n") + w.spec().deleteLine2, w.spec().deleteTitle,
                   ui::vbCancel);
    dialogs.expect(w.spec().deleteItemLine1 + QStringLiteral("\r\n") + w.spec().deleteItemLine2,
                   w.spec().deleteItemTitle, ui::vbCancel);
    dialogs.expect(w.spec().newLine1 + QStringLiteral("\r\n") + w.spec().newLine2, w.spec().newTitle, ui::vbCancel);
    EventLoopWatch watch;
    qm::test::clickThroughWindow(w.TextNotes);
    EXPECT_GE(watch.elapsedMs(), kLockHeldMs) << "the save waited for the lock";
    EXPECT_EQ(stored(QStringLiteral("SELECT Quantity FROM InvoiceItems WHERE InvoiceNumber = '0000000001'")),
              QStringLiteral("5"));

    QElapsedTimer after;
    after.start();
    while (!dialogs.allAnswered() && after.elapsed() < 60000)
        QTest::qWait(20);
    QTest::qWait(100); // a fourth box, were there one, would have come
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.shown().size(), 3) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(ranInside, QStringList{QStringLiteral("menu item delivered inside")});
    EXPECT_LT(watch.longestInWaitsMs(), kLongestMs);
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM Invoices")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM InvoiceItems")), QStringLiteral("1"));
    EXPECT_FALSE(w.hasRefusedEdits());
}

// A box's text set by an assistive program while a save waits: the box
// keeps what it showed meanwhile, and nothing is taken for stored that is
// not. Once the wait is over the box gets it, as typed, and the next save
// stores it, a multi-line box as a one-line box. (tests/assistive sets it
// over a real bus.)
TEST_F(LockWaits, TextSetThroughTheAccessibilityBusDuringAWaitIsHeldAndStoredByTheNextSave)
{
    struct Case {
        const char* name;
        const char* box;
        const char* column;
        bool replace; // the editable text's replace rather than a set value
    } cases[] = {
        {"several lines, set value", "TextNotes", "Notes", false},
        {"several lines, text replaced", "TextNotes", "Notes", true},
        {"one line, set value", "TextShipCity", "ShipCity", false},
        {"one line, text replaced", "TextShipCity", "ShipCity", true},
    };
    addInvoiceWithItem();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs dialogs;
        db.execute(QStringLiteral("UPDATE Invoices SET %1 = 'as stored'").arg(QLatin1String(c.column)));
        frmInvoices& w = openWindow();
        qm::test::clickTab(w.TabStrip1, 1);
        auto* box = w.findChild<QWidget*>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(spoken, nullptr);
        auto setByBus = [&](const QString& text) {
            if (c.replace) {
                ASSERT_NE(spoken->editableTextInterface(), nullptr);
                spoken->editableTextInterface()->replaceText(0, spoken->textInterface()->characterCount(), text);
            } else {
                spoken->setText(QAccessible::Value, text);
            }
        };
        auto storedText = [&] {
            return stored(QStringLiteral("SELECT %1 FROM Invoices WHERE strNumber = '0000000001'")
                              .arg(QLatin1String(c.column)));
        };
        typeCell(w.DataGrid2, 0, QStringLiteral("Quantity"), QStringLiteral("5"));

        std::optional<QString> shownInside;
        std::optional<QString> noticeInside;
        {
            WriteLock lock(dbPath);
            lock.releaseOnceWaited(1500);
            qm::test::WhenWaited set(500, [&] {
                if (!data::LockWait::active())
                    return;
                setByBus(QStringLiteral("left at the door"));
                shownInside = spoken->text(QAccessible::Value);
                noticeInside = noticeShown();
            });
            // Leaving the grid for another box saves its row, under the lock.
            qm::test::clickThroughWindow(w.TextShipName);
            EXPECT_EQ(stored(QStringLiteral("SELECT Quantity FROM InvoiceItems")), QStringLiteral("5"));
        }
        qm::test::heldWorkDone();
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(shownInside, QStringLiteral("as stored")) << "not taken during the wait, the box as it was";
        EXPECT_EQ(noticeInside, ui::LockWaitNotice::text()) << "the notice said why";
        EXPECT_EQ(spoken->text(QAccessible::Value), QStringLiteral("left at the door"));
        EXPECT_EQ(storedText(), QStringLiteral("as stored"));
        EXPECT_FALSE(w.hasRefusedEdits());

        qm::test::clickTab(w.TabStrip1, 0);
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(storedText(), QStringLiteral("left at the door"));
        ui::closeAll();
        qm::test::flushDeletes();
    }
}

TEST_F(LockWaits, KeysAndClicksGivenDuringAWaitThatEndsLockedReachNoBoxAndTheMessageStaysToBeRead)
{
    ScriptedDialogs dialogs;
    frmInvoices& w = noteTyped();
    // Another window with a box of its own.
    QWidget other;
    auto* otherBox = new QLineEdit(&other);
    otherBox->setObjectName(QStringLiteral("OtherBox"));
    other.show();
    WriteLock lock(dbPath);
    qm::test::WhenWaited typed(800, [&] {
        QTest::mouseClick(other.windowHandle(), Qt::LeftButton, Qt::NoModifier, otherBox->geometry().center());
        QTest::keyClicks(otherBox, QStringLiteral("JUNK"));
        if (QWidget* focus = QApplication::focusWidget())
            QTest::keyClicks(focus, QStringLiteral("JUNK"));
        QTest::keyClick(w.window()->windowHandle(), Qt::Key_Return);
    });
    NoticeAt during(1500);
    dialogs.expect(ui::kLockedMessage, QStringLiteral("Database Locked"), ui::vbOK, ui::vbOKOnly + ui::vbInformation);
    qm::test::clickTab(w.TabStrip1, 0);

    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.inputAtBoxes(), 0) << "no key typed during the wait answered the box";
    EXPECT_EQ(during.seen(), ui::LockWaitNotice::text());
    EXPECT_TRUE(ui::LockWaitNotice::text().contains(QStringLiteral("Keys and clicks are not taken")));
    EXPECT_EQ(w.TextNotes->text(), QStringLiteral("call first"));
    EXPECT_EQ(otherBox->text(), QString());
    EXPECT_EQ(w.TabStrip1->selectedIndex(), 1);
    EXPECT_TRUE(w.hasRefusedEdits());

    lock.release();
    qm::test::clickTab(w.TabStrip1, 0);
    EXPECT_EQ(storedNote(), QStringLiteral("call first"));
}

} // namespace

} // namespace qm::sales::test
