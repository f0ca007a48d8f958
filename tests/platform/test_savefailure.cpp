// A failed save blames another workstation only when one is to blame.
#include "platform/data.h"
#include "platform/dialogs.h"
#include "platform/savefailure.h"
#include "support/scripted_dialogs.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace qm;
using namespace qm::data;

namespace {

struct SaveFailureTest : ::testing::Test {
    QTemporaryDir dir;
    QString path;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("DB.mdb"));
        createDatabase(path, {{QStringLiteral("Lines"),
                               {{QStringLiteral("strNumber"), 10}, {QStringLiteral("Amount"), 16}}}});
        Connection c = Connection::openFile(path);
        c.execute(QStringLiteral("INSERT INTO Lines (strNumber, Amount) VALUES ('0000000001', '5.00')"));
    }

    // The error of a batch that writes `amount` into the row, after
    // `meanwhile` ran on a second connection.
    DataError failedSave(const QString& amount, const std::function<void(Connection&)>& meanwhile = {})
    {
        Connection mine = Connection::openFile(path);
        mine.setBusyTimeout(0);
        Recordset rs;
        rs.open(mine, QStringLiteral("SELECT * FROM Lines"));
        rs.setField(QStringLiteral("Amount"), amount);
        Connection other = Connection::openFile(path);
        if (meanwhile)
            meanwhile(other);
        try {
            rs.updateBatch();
        } catch (const DataError& e) {
            EXPECT_TRUE(rs.hasPendingChanges()) << "nothing typed is lost";
            if (other.inTransaction())
                other.rollback();
            return e;
        }
        ADD_FAILURE() << "the save went through";
        return DataError(ErrorKind::Other, QString());
    }
};

TEST_F(SaveFailureTest, OnlyALockBlamesAnotherWorkstation)
{
    const QString locked = QStringLiteral("Form edit commands are locked\r\nby another user workstation.");
    const struct {
        const char* name;
        DataError error;
        bool blames;
        QString text;
        QString title;
    } cases[] = {
        {"value too long for its column", failedSave(QStringLiteral("1,000,000,000,000.00")), false,
         QStringLiteral("The changes could not be saved.\r\n"
                        "The value is too long for the field Amount (16 characters at most)."),
         QStringLiteral("Data Edit/Save")},
        {"row changed by someone else",
         failedSave(QStringLiteral("6.00"),
                    [](Connection& c) { c.execute(QStringLiteral("UPDATE Lines SET Amount = '7.00'")); }),
         false,
         QStringLiteral("The changes could not be saved.\r\n"
                        "1 record(s) were changed or deleted at another workstation after they were read.\r\n"
                        "Their changes are shown now, and what you typed is kept: save again to store what is "
                        "shown."),
         QStringLiteral("Data Edit/Save")},
        {"database held by someone else",
         failedSave(QStringLiteral("6.00"), [](Connection& c) { c.begin(); }), true, locked,
         QStringLiteral("Database Locked")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::blamesAnotherWorkstation(c.error), c.blames);
        const ui::SaveFailureMessage m = ui::saveFailureMessage(c.error);
        EXPECT_EQ(m.text.toStdString(), c.text.toStdString());
        EXPECT_EQ(m.title, c.title);
        EXPECT_EQ(m.style, c.blames ? ui::vbOKOnly + ui::vbInformation : ui::vbOKOnly + ui::vbExclamation);
    }
    // A window that reads rows changed elsewhere again as stored gives the
    // cause alone; a lock and other causes read as before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ui::SaveFailureMessage m = ui::saveFailureMessage(c.error, false);
        const bool conflict = c.error.kind() == ErrorKind::Conflict;
        EXPECT_EQ(m.text, conflict ? c.text.left(c.text.lastIndexOf(QStringLiteral("\r\n"))) : c.text);
        EXPECT_EQ(m.title, c.title);
    }
}

// Whatever a window calls its other failures, a lock is said in the same
// words under "Database Locked" with the information icon; other causes
// keep the window's title and icon.
TEST_F(SaveFailureTest, ALockHasOneTitleWhereverItIsMet)
{
    const DataError locked = failedSave(QStringLiteral("6.00"), [](Connection& c) { c.begin(); });
    const DataError tooLong = failedSave(QStringLiteral("1,000,000,000,000.00"));
    const QString backupLead = QStringLiteral("WARNING: Backup was not completed.\r\n");
    const int lockStyle = ui::vbOKOnly + ui::vbInformation;
    qm::test::ScriptedDialogs boxes;
    boxes.expect(ui::kLockedMessage, QStringLiteral("Database Locked"), ui::vbOK, lockStyle)
        .expect(backupLead + ui::kLockedMessage, QStringLiteral("Database Locked"), ui::vbOK, lockStyle)
        .expect(ui::kLockedMessage, QStringLiteral("Database Locked"), ui::vbOK, lockStyle)
        .expect(tooLong.message(), QStringLiteral("General Journal"), ui::vbOK, ui::vbOKOnly + ui::vbCritical);
    ui::showFailure(locked, ui::vbOKOnly + ui::vbCritical, QStringLiteral("General Journal"));
    ui::showFailure(backupLead + ui::failureText(locked), true, ui::vbOKOnly + ui::vbExclamation,
                    QStringLiteral("Backup Data"));
    ui::showSaveFailure(locked);
    ui::showFailure(tooLong, ui::vbOKOnly + ui::vbCritical, QStringLiteral("General Journal"));
    EXPECT_TRUE(boxes.allAnswered()) << boxes.shown().join(u'\n').toStdString();
}

} // namespace
