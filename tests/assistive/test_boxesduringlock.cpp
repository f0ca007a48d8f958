// A window opened over the accessibility bus while another workstation
// holds the company file for longer than a command waits, each "Database
// Locked" answered by its OK button's press over the bus and the window
// asked for again, as its user does: the program answers every call at
// once (what a call starts runs after it is answered, so the assistive
// program is free to answer the boxes), a box comes once per wait run out,
// none comes once the lock is gone, and the window then opens.
#include "bus_shell.h"

#include "platform/dialogs.h"
#include "sales/frminvoices.h"
#include "support/write_lock.h"

#include <QElapsedTimer>
#include <QTimer>

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {

class BoxesOverTheBus : public BusShellTest {
protected:
    void SetUp() override
    {
        BusShellTest::SetUp();
        execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
            "INSERT INTO Invoices (strNumber, Invoice, DateSort, DateCreated, CustomerName, TotalAmnt) "
            "SELECT printf('%010d', i), 'I-' || i, '20260703', '07/03/26', 'Acme Supply', ' ' FROM n"));
        // The boxes are the program's own, answered over the bus.
        scripted_ = &ui::dialogs();
        ui::setDialogs(nullptr);
    }
    void TearDown() override
    {
        ui::setDialogs(scripted_);
        BusShellTest::TearDown();
    }
    ui::Dialogs* scripted_ = nullptr;
};

TEST_F(BoxesOverTheBus, EndOnceTheLockIsGoneAndTheWindowOpens)
{
    qm::test::RealLockWaits waits; // five seconds, as a workstation waits
    startClient();
    ASSERT_TRUE(client_.find(QStringLiteral("item"), QStringLiteral("*"), QStringLiteral("menu item"),
                             QStringLiteral("Invoices - A/R")));
    const auto opened = [] { return ui::hasInstance<sales::frmInvoices>() && ui::instance<sales::frmInvoices>().isVisible(); };

    qm::test::WriteLock lock(dbPath, qm::test::WriteLock::Exclusive);
    ASSERT_TRUE(lock.isHeld());
    const int boxesBefore = ui::Dialogs::shownCount();
    int boxesAtRelease = -1;
    QElapsedTimer clock;
    clock.start();
    qint64 releasedAt = -1;
    // The other workstation lets go once the program has said "Database
    // Locked" and, asked again, waits anew: however long the machine takes.
    QTimer release;
    data::LockWait::runDuringWaits(&release);
    QObject::connect(&release, &QTimer::timeout, [&] {
        if (!lock.isHeld() || ui::Dialogs::shownCount() == boxesBefore || !data::LockWait::active())
            return;
        lock.release();
        releasedAt = clock.elapsed();
        boxesAtRelease = ui::Dialogs::shownCount();
    });
    release.start(10);

    client_.send({QStringLiteral("retry"), QStringLiteral("item"), QStringLiteral("Database Locked"),
                  QStringLiteral("OK"), QStringLiteral("60")});
    qint64 openedAt = -1;
    while (clock.elapsed() < 120000) {
        QTest::qWait(50);
        if (opened()) {
            openedAt = clock.elapsed();
            break;
        }
    }
    client_.send({QStringLiteral("stop")});
    client_.await(QStringLiteral("answered"), 10000);
    const QString said = client_.lines().join(u'\n');

    ASSERT_GE(releasedAt, 0);
    EXPECT_GE(openedAt, releasedAt) << "opened once the lock was gone\n" << said.toStdString();
    // The try under way when the lock goes takes it at its next slice.
    EXPECT_LT(openedAt - releasedAt, 4000) << said.toStdString();
    EXPECT_GE(boxesAtRelease - boxesBefore, 1) << "the first try waited its time out";
    EXPECT_EQ(ui::Dialogs::shownCount(), boxesAtRelease) << "no box once the lock was gone\n" << said.toStdString();
    // Every press of the menu item was answered at once, never after a wait.
    int presses = 0;
    for (const QString& line : client_.lines())
        if (line.startsWith(QLatin1String("pressed\t"))) {
            ++presses;
            EXPECT_LT(line.section(u'\t', 1).toInt(), 2500) << line.toStdString();
        }
    EXPECT_EQ(presses, boxesAtRelease - boxesBefore + 1) << said.toStdString();
    EXPECT_FALSE(said.contains(QLatin1String("error"))) << said.toStdString();
}

} // namespace
