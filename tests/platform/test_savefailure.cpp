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

// A change met by a save is said as made in another window of this
// workstation only when what is stored now is all its own sets' writing; a
// write made elsewhere (here a statement of its own, as another program's),
// alone or beside one made here, is another workstation's. Typing kept over
// either is named with the value stored there (TypedRows).
TEST_F(SaveFailureTest, AChangeIsSaidAsThisWorkstationsOnlyWhenItsOwnSetsWroteIt)
{
    const QString here = QStringLiteral("1 record(s) were changed or deleted in another window of this workstation "
                                        "after they were read.");
    const QString elsewhere = QStringLiteral("1 record(s) were changed or deleted at another workstation after "
                                             "they were read.");
    const struct {
        const char* name;
        const char* windowWrites; // a set of another window writes Amount so, or nothing
        const char* statement;    // another workstation's statement, or none
        QString said;
        const char* typedOver;    // the Amount this set typed over, as named
    } cases[] = {
        {"another window's amount", "7.00", nullptr, here, "7.00"},
        {"another workstation's amount", nullptr, "UPDATE Lines SET Amount = '8.00'", elsewhere, "8.00"},
        {"another window's, then another workstation's", "7.00", "UPDATE Lines SET Amount = '8.00'", elsewhere,
         "8.00"},
        {"another window's amount, another workstation's number", "7.00",
         "UPDATE Lines SET strNumber = '0000000009'", elsewhere, "7.00"},
    };
    // Each window and the other workstation on a connection of its own.
    Connection mine = Connection::openFile(path);
    Connection window = Connection::openFile(path);
    Connection other = Connection::openFile(path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        other.execute(QStringLiteral("UPDATE Lines SET strNumber = '0000000001', Amount = '5.00'"));
        Recordset rs;
        rs.open(mine, QStringLiteral("SELECT * FROM Lines"));
        if (c.windowWrites) {
            Recordset theirs;
            theirs.open(window, QStringLiteral("SELECT * FROM Lines"));
            theirs.setField(QStringLiteral("Amount"), QString::fromLatin1(c.windowWrites));
            theirs.updateBatch();
        }
        if (c.statement)
            other.execute(QString::fromLatin1(c.statement));
        rs.setField(QStringLiteral("Amount"), QStringLiteral("6.00"));
        const ui::TypedRows typed(rs);
        try {
            rs.updateBatch();
            ADD_FAILURE() << "the save went through";
        } catch (const DataError& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Conflict);
            EXPECT_EQ(e.message(), c.said);
        }
        const QList<ui::TypedOverTheirs> over = typed.typedOver(rs, [&rs](int row, int column) {
            return QStringLiteral("Row %1 %2").arg(row + 1).arg(rs.fieldName(column));
        });
        ASSERT_EQ(over.size(), 1);
        EXPECT_EQ(over.at(0).box, QStringLiteral("Row 1 Amount"));
        EXPECT_EQ(over.at(0).theirs, QString::fromLatin1(c.typedOver));
        // The typing stays, and the next save stores it over theirs.
        EXPECT_EQ(rs.field(QStringLiteral("Amount")), QStringLiteral("6.00"));
        rs.updateBatch();
        EXPECT_EQ(other.query(QStringLiteral("SELECT Amount FROM Lines")).rows.at(0).at(0).toString(),
                  QStringLiteral("6.00"));
    }
}

} // namespace
