// A statement of the interface thread waiting for another workstation's
// lock: the events handled between its slices start nothing that would use
// a connection meanwhile, and the waiting connection refuses other use.
#include "platform/data.h"
#include "platform/lockwait.h"
#include "platform/timercontrol.h"
#include "support/write_lock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

using namespace qm::data;

TEST(LockWait, WhatItsEventsStartWaitsForTheStatementAndTheWaitingConnectionTakesNoOtherUse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DB.mdb"));
    createDatabase(path, {TableDef{QStringLiteral("Notes"), {{QStringLiteral("Note"), 20}}}});
    Connection c = Connection::openFile(path);
    c.setBusyTimeout(3000);

    bool inStatement = false;
    int ticksInStatement = 0, ticks = 0;
    qm::ui::TimerControl timer;
    timer.setInterval(10);
    QObject::connect(&timer, &qm::ui::TimerControl::Timer, [&] {
        ++ticks;
        ticksInStatement += inStatement;
    });
    bool activeSeen = false;
    std::optional<ErrorKind> nested, nestedElsewhere;
    qint64 nestedElsewhereMs = -1;
    QTimer::singleShot(100, [&] {
        activeSeen = LockWait::active();
        try {
            c.query(QStringLiteral("SELECT count(*) FROM Notes"));
        } catch (const DataError& e) {
            nested = e.kind();
        }
        // Another connection's write begun there meets the lock too: it
        // does not wait beneath the waiting one.
        QElapsedTimer t;
        t.start();
        try {
            Connection other = Connection::openFile(path);
            other.setBusyTimeout(3000);
            other.execute(QStringLiteral("INSERT INTO Notes (Note) VALUES ('nested')"));
        } catch (const DataError& e) {
            nestedElsewhere = e.kind();
        }
        nestedElsewhereMs = t.elapsed();
    });

    qm::test::WriteLock lock(path);
    lock.releaseAfter(400);
    QElapsedTimer took;
    took.start();
    inStatement = true;
    c.execute(QStringLiteral("INSERT INTO Notes (Note) VALUES (?)"), {QStringLiteral("typed")});
    inStatement = false;
    EXPECT_GE(took.elapsed(), 350) << "the insert waited for the lock";
    EXPECT_TRUE(activeSeen);
    EXPECT_EQ(nested, ErrorKind::Locked) << "no statement inside the waiting one";
    EXPECT_EQ(nestedElsewhere, ErrorKind::Locked);
    EXPECT_LT(nestedElsewhereMs, 200);
    EXPECT_EQ(ticksInStatement, 0);
    EXPECT_FALSE(LockWait::active());

    // The postponed tick comes once the statement is done.
    QElapsedTimer after;
    after.start();
    while (ticks == 0 && after.elapsed() < 1000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(c.query(QStringLiteral("SELECT Note FROM Notes")).rows.size(), 1);
}
