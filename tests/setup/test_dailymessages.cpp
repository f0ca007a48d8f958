/*
 * Tests the daily messages in two layers: the plain rules for periods, age, numbering and listing,
 * and then the window that applies them to the DailyMessages table. The window tests put rows in
 * the file, open the window, work it by keys, clicks or direct calls, and compare the grid with
 * the file. Much of the work concerns saves: a typed cell is stored when the user moves on, and a
 * second connection stands in for another workstation that locks, changes or deletes the row in
 * between. Expected boxes must be scripted before the action that raises them.
 */
#include "setup_fixture.h"

#include <QDateEdit>
#include <QTableView>
#include <QLineEdit>
#include <functional>

#include "print/frmrtf.h"
#include "setup/dailymessages.h"
#include "setup/frmdailymessages.h"
#include "platform/savefailure.h"
#include "support/write_lock.h"

using namespace qm;
using namespace qm::setup;
using namespace qm::setup::test;

// Both ends of a period belong to it, and weeks begin on Sunday. The "This" periods stop at today
// and not at the end of the week or month: Wednesday 6/17/2026 gives 6/14 to 6/17. The month cases
// start from the 31st or from December to cover short months and the change of year.
TEST(DailyMessagePresets, PeriodsFollowTheCalendar)
{
    struct Case {
        const char* preset;
        QDate today;
        QDate from;
        QDate to;
    } cases[] = {
        {"Today", {2026, 6, 17}, {2026, 6, 17}, {2026, 6, 17}},
        {"Tomorrow", {2026, 6, 30}, {2026, 7, 1}, {2026, 7, 1}},
        {"Yesterday", {2026, 1, 1}, {2025, 12, 31}, {2025, 12, 31}},
        {"This Week", {2026, 6, 14}, {2026, 6, 14}, {2026, 6, 14}},   // a Sunday lists only today
        {"This Week", {2026, 6, 17}, {2026, 6, 14}, {2026, 6, 17}},
        {"Last Week", {2026, 6, 14}, {2026, 6, 7}, {2026, 6, 13}},    // Sunday: from the Sunday before to yesterday
        {"Next Week", {2026, 6, 20}, {2026, 6, 21}, {2026, 6, 27}},   // Saturday: tomorrow to a week later
        {"This Month", {2026, 6, 17}, {2026, 6, 1}, {2026, 6, 17}},
        {"Next Month", {2026, 1, 31}, {2026, 2, 1}, {2026, 2, 28}},
        {"Last Month", {2026, 3, 31}, {2026, 2, 1}, {2026, 2, 28}},
        {"Next Month", {2026, 12, 15}, {2027, 1, 1}, {2027, 1, 31}},
        {"List All", {2026, 6, 17}, {1990, 1, 1}, {2099, 12, 31}},
    };
    for (const Case& c : cases) {
        const auto p = dailyPresetPeriod(QString::fromLatin1(c.preset), c.today);
        // The period is optional, so it must be known to exist before its ends are read below.
        ASSERT_TRUE(p.has_value()) << c.preset;
        EXPECT_EQ(p->from, c.from) << c.preset << " " << c.today.toString().toStdString();
        EXPECT_EQ(p->to, c.to) << c.preset << " " << c.today.toString().toStdString();
    }
    // The window shows "New" in the same combo after a note is added, but it stands for no range
    // of dates; an empty text gives none either.
    EXPECT_FALSE(dailyPresetPeriod(QStringLiteral("New"), QDate(2026, 6, 17)).has_value());
    EXPECT_FALSE(dailyPresetPeriod(QStringLiteral(""), QDate(2026, 6, 17)).has_value());
}

// The limits are checked from both sides. With today at 6/17/2026 a note of 4/18 is 60 days old
// and stays, while one of 4/17 is 61 days old and expires. A text that is no date never counts as
// expired, so such a note is not lost.
TEST(DailyMessageRules, PurgeAgeNumbersAndListing)
{
    const QDate today(2026, 6, 17);
    struct Age {
        QString date;
        bool expired;
    } ages[] = {
        {us::displayDate(today.addDays(-60)), false},
        {us::displayDate(today.addDays(-61)), true},
        {us::displayDate(today.addDays(5)), false},
        {QStringLiteral("soon"), false},
        {QStringLiteral(" "), false},
        {QString(), false},
    };
    for (const Age& a : ages)
        EXPECT_EQ(dailyNoteExpired(a.date, today), a.expired) << a.date.toStdString();

    // The list holds 00001 to 30000 without a gap, so it is one short of the last number that is
    // still given out.
    QStringList full;
    for (int i = 1; i <= 30000; ++i)
        full << paddedNumber(i, 5);
    EXPECT_EQ(nextDailyNumber(full).number, QStringLiteral("30001")); // the table may reach 30,001
    full << QStringLiteral("30001");
    EXPECT_TRUE(nextDailyNumber(full).refused);
    // The next number follows the one on hand and not the count of rows: a single note 00006 gives
    // 00007, and the free numbers below it are not used.
    EXPECT_EQ(nextDailyNumber({QStringLiteral("00006")}).number, QStringLiteral("00007"));
    EXPECT_EQ(nextDailyNumber({}).number, QStringLiteral("00001"));
    EXPECT_TRUE(nextDailyNumber({QStringLiteral("99999")}).refused); // numbers stay within 5 digits

    // The heading writes dates without leading zeros and with a four-digit year, while each note
    // keeps its date text as given. An empty list still gets the heading and its blank line.
    EXPECT_EQ(dailyListing(QDate(2026, 6, 1), QDate(2026, 6, 30), {}),
              QStringLiteral("Daily Messages\r\n6/1/2026 to 6/30/2026\r\n\r\n"));
    // A blank message keeps its line, with the single space after the tab.
    EXPECT_EQ(dailyListing(QDate(2026, 6, 1), QDate(2026, 6, 1), {{"06/01/26", "Call Bob"}, {"06/01/26", " "}}),
              QStringLiteral("Daily Messages\r\n6/1/2026 to 6/1/2026\r\n\r\n06/01/26\tCall Bob\r\n06/01/26\t \r\n"));
}

// Each note carries its date twice: DateMessage is the text on show, such as 06/17/26, and
// DateSort is the same day as 20260617, which sorts and compares in calendar order. Both have to
// be written together, or the list and the shown date disagree.
struct DailyMessagesWindow : SetupTest {
    void note(const QString& number, const QDate& date, const QString& message)
    {
        exec(QStringLiteral("INSERT INTO DailyMessages (strNumber, DateSort, DateMessage, Message) VALUES (?,?,?,?)"),
             {number, us::dateSort(date), us::displayDate(date), message});
    }
    QStringList stored() const
    {
        // The order by number makes last() on the result the note with the highest number, which
        // the tests use to find a new one.
        return column(QStringLiteral("SELECT strNumber || '|' || DateMessage || '|' || Message FROM DailyMessages "
                                     "ORDER BY strNumber"));
    }
    frmDailyMessages& open() { return shown(ui::instance<frmDailyMessages>()); }
};

TEST_F(DailyMessagesWindow, OpeningPurgesOldNotesAndListsToday)
{
    // Two expired notes stand next to each other, so a purge that skipped the row after a deleted
    // one would leave 00002 behind.
    note(QStringLiteral("00001"), today.addDays(-61), QStringLiteral("old"));
    note(QStringLiteral("00002"), today.addDays(-61), QStringLiteral("old too"));
    note(QStringLiteral("00003"), today.addDays(-60), QStringLiteral("sixty days"));
    note(QStringLiteral("00004"), today, QStringLiteral("today"));
    note(QStringLiteral("00005"), today.addDays(3), QStringLiteral("later"));
    // No columns are named, so the values go in by the table's own order: number, DateSort,
    // DateMessage, Message. The note gets a blank DateSort and a date text that cannot be read as
    // a date.
    exec(QStringLiteral("INSERT INTO DailyMessages VALUES (?,?,?,?)"),
         {QStringLiteral("00006"), QStringLiteral(" "), QStringLiteral("someday"), QStringLiteral("no date")});

    frmDailyMessages& w = open();
    // 00003 is exactly 60 days old and stays, and so does 00006, whose age cannot be told.
    EXPECT_EQ(column(QStringLiteral("SELECT strNumber FROM DailyMessages ORDER BY strNumber")),
              (QStringList{QStringLiteral("00003"), QStringLiteral("00004"), QStringLiteral("00005"), QStringLiteral("00006")}));
    EXPECT_EQ(w.ComboTime->text(), QStringLiteral("Today"));
    EXPECT_EQ(w.ComboTime->listCount(), 10);
    // The period on opening is today alone, so the notes of 60 days ago and of three days ahead
    // are in the file but not in the list.
    ASSERT_EQ(w.recordset().recordCount(), 1);
    EXPECT_EQ(w.recordset().field(QStringLiteral("Message")), QStringLiteral("today"));
    EXPECT_EQ(w.LabelRecordCount->caption(), QStringLiteral("1 of 1"));
    EXPECT_FALSE(w.isGridLocked());
    ui::RecordsetModel* m = w.DataGrid1->gridModel();
    EXPECT_EQ(m->columnCaption(2), QStringLiteral("Date"));
    EXPECT_EQ(m->columnCaption(3), QStringLiteral("Message"));
    // The number and the sort date are hidden from the user but remain in the recordset, where the
    // tests below find a note by column 0.
    EXPECT_TRUE(m->isColumnHidden(0));
    EXPECT_TRUE(m->isColumnHidden(1));

    w.ComboTime->setText(QStringLiteral("List All"));
    // The handler takes no argument, so the preset's name has to be in the combo before it is
    // called.
    w.ComboTime_Click();
    EXPECT_EQ(w.recordset().recordCount(), 3); // the note without a date has no DateSort to list it by
    EXPECT_EQ(w.LabelRecordCount->caption(), QStringLiteral("3 of 3")); // the latest date is current
    EXPECT_EQ(w.DTPicker1->value(), QDate(1990, 1, 1));
    // 12/31/2099 would show as 12/31/99: the picker holds the last day that
    // reads back, the last the window's date boxes take.
    EXPECT_EQ(w.DTPicker2->value(), QDate(2046, 12, 31));
    EXPECT_EQ(w.DTPicker2->dateEdit()->text(), QStringLiteral("12/31/46"));
}

TEST_F(DailyMessagesWindow, NewNoteTypedMessageAndDelete)
{
    // This note is ten days old: too young to be purged and outside today's period. The window
    // therefore opens on an empty list, yet the next number has to follow 00006.
    note(QStringLiteral("00006"), today.addDays(-10), QStringLiteral("keep"));
    frmDailyMessages& w = open();
    EXPECT_EQ(w.recordset().recordCount(), 0);
    // With no row there is nothing to type into or delete, so both are shut off until a note
    // exists.
    EXPECT_TRUE(w.isGridLocked());
    EXPECT_FALSE(w.CommandDelete->isEnabled());

    w.CommandNew->click();
    EXPECT_EQ(w.ComboTime->text(), QStringLiteral("New"));
    // The new row is in the file at once, dated today and with a single space for its message,
    // before anything is typed.
    EXPECT_EQ(stored().last(), QStringLiteral("00007|06/17/26| "));
    ASSERT_EQ(w.recordset().recordCount(), 1);
    EXPECT_FALSE(w.isGridLocked());
    EXPECT_EQ(cell(QStringLiteral("SELECT DateSort FROM DailyMessages WHERE strNumber = ?"), {QStringLiteral("00007")}),
              QStringLiteral("20260617"));

    // Three things happen to this text on its way to the file: the apostrophe becomes a backtick,
    // the bar is dropped, which leaves two spaces together, and the blank at the end is cut.
    typeIntoCell(w.DataGrid1, 0, 3, QStringLiteral("it's | done "));
    // Return ends the typing in the cell but does not store the row.
    EXPECT_TRUE(w.isEdited());
    w.CommandFirst->click(); // moving saves the row first
    EXPECT_EQ(stored().last(), QStringLiteral("00007|06/17/26|it`s  done"));

    // A 145th character is cut off, the caret at the end.
    typeIntoCell(w.DataGrid1, 0, 3, QString(145, QLatin1Char('x')), false);
    // The editor was left open on purpose, since the cut is made while typing and is read from the
    // editor itself.
    ASSERT_NE(w.DataGrid1->editor(), nullptr);
    EXPECT_EQ(w.DataGrid1->editor()->text().size(), 144);
    EXPECT_EQ(w.DataGrid1->editor()->cursorPosition(), 144);
    // Escape gives up the long text, so it plays no part in the deletes that follow.
    QTest::keyClick(w.DataGrid1->editor(), Qt::Key_Escape);

    const QString ask = QStringLiteral("WARNING: Message will be Deleted.\r\nDo you want to Delete Message?");
    boxes->expect(ask, QStringLiteral("Delete Daily Message"), ui::vbCancel, kConfirm);
    w.CommandDelete->click();
    // Cancel leaves both notes in the file, 00006 and the new 00007.
    EXPECT_EQ(stored().size(), 2);
    boxes->expect(ask, QStringLiteral("Delete Daily Message"), ui::vbOK, kConfirm);
    w.CommandDelete->click();
    EXPECT_EQ(stored(), QStringList{QStringLiteral("00006|") + us::displayDate(today.addDays(-10)) + QStringLiteral("|keep")});
    // After the delete the window leaves "New" for today's period. The remaining note is of 6/7,
    // so the list is empty and the grid is locked again.
    EXPECT_EQ(w.ComboTime->text(), QStringLiteral("Today"));
    EXPECT_TRUE(w.isGridLocked());
    // Just the total is checked; the position shown before it is left open.
    EXPECT_EQ(w.LabelRecordCount->caption().endsWith(QStringLiteral(" of 0")), true);
}

// A click on the date cell opens the month at the row's date (the date
// cannot be typed), and a day clicked there is the row's date, stored.
TEST_F(DailyMessagesWindow, ACalendarOpenedByAClickSetsTheDateOfTheRow)
{
    note(QStringLiteral("00001"), today, QStringLiteral("move me"));
    frmDailyMessages& w = open();
    ASSERT_EQ(w.recordset().recordCount(), 1);
    // Typing is barred for this cell through its model flags, so the calendar is the way to change
    // the date.
    EXPECT_FALSE(w.DataGrid1->model()->flags(w.DataGrid1->model()->index(0, 2)) & Qt::ItemIsEditable);
    qm::test::clickCell(w.DataGrid1, 0, 2);
    ASSERT_TRUE(w.MonthViewDateCreated->isVisible());
    EXPECT_EQ(w.MonthViewDateCreated->value(), today);

    // The 20th of the month shown: a number no other month's day there has.
    auto* days = w.MonthViewDateCreated->findChild<QTableView*>();
    // The day cells belong to a table view inside the calendar, which is searched by the text it
    // shows because the place of a day depends on the month.
    ASSERT_NE(days, nullptr);
    QModelIndex twentieth;
    for (int r = 0; r < days->model()->rowCount() && !twentieth.isValid(); ++r)
        for (int c = 0; c < days->model()->columnCount(); ++c)
            if (days->model()->index(r, c).data().toString() == QLatin1String("20"))
                twentieth = days->model()->index(r, c);
    ASSERT_TRUE(twentieth.isValid());
    qm::test::clickCell(days, twentieth.row(), twentieth.column());
    EXPECT_FALSE(w.MonthViewDateCreated->isVisible());
    const QDate picked(today.year(), today.month(), 20);
    // Picking the 20th has to change both date fields, giving 06/20/26 and 20260620. No further
    // click or move is needed to store it.
    EXPECT_EQ(cell(QStringLiteral("SELECT DateMessage || ' ' || DateSort FROM DailyMessages")),
              us::displayDate(picked) + u' ' + us::dateSort(picked));
}

// The date column is walked by the keys as any other (before, the month
// opened whenever the keys came into it, and had to be closed by Escape
// before each Down). F4 or Alt+Down opens it, which then takes the keys:
// Right and Return store the day after, Escape closes it leaving the date;
// the focus comes back to the grid either way.
TEST_F(DailyMessagesWindow, TheDatesCalendarOpensWhenAskedAndIsWorkedByTheKeys)
{
    note(QStringLiteral("00001"), today, QStringLiteral("first"));
    note(QStringLiteral("00002"), today, QStringLiteral("second"));
    note(QStringLiteral("00003"), today, QStringLiteral("third"));
    frmDailyMessages& w = open();
    ASSERT_EQ(w.recordset().recordCount(), 3);
    // Starting in the message column lets the first key, Left, bring the focus into the date
    // column from beside it.
    qm::test::clickCell(w.DataGrid1, 0, 3);
    for (const Qt::Key k : {Qt::Key_Left, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
        qm::test::keyThroughWindow(k);
        EXPECT_EQ(w.DataGrid1->col(), 2);
        EXPECT_FALSE(w.MonthViewDateCreated->isVisible());
        EXPECT_TRUE(qm::test::focusIn(w.DataGrid1));
    }
    // Left stays on row 0, two Downs reach row 2 and Up goes back to row 1.
    ASSERT_EQ(w.DataGrid1->row(), 1);
    // The three notes share one date, so their order in the list is not assumed; the number is
    // read from the row the keys ended on.
    const QString number = w.recordset().field(QStringLiteral("strNumber"));
    const QString storedDate =
        QStringLiteral("SELECT DateMessage || ' ' || DateSort FROM DailyMessages WHERE strNumber = '%1'").arg(number);
    const QDate next = today.addDays(1);
    struct Opening {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Qt::Key last;
    };
    // The Escape case runs first and leaves the date at 6/17, so the second opening starts from
    // the same day and Right leads to 6/18.
    for (const Opening o : {Opening{Qt::Key_F4, Qt::NoModifier, Qt::Key_Escape},
                            Opening{Qt::Key_Down, Qt::AltModifier, Qt::Key_Return}}) {
        SCOPED_TRACE(o.last == Qt::Key_Escape ? "F4, Escape" : "Alt+Down, Return");
        qm::test::keyThroughWindow(o.key, o.modifiers);
        ASSERT_TRUE(w.MonthViewDateCreated->isVisible());
        // Alt+Down contains the key that moves a row down, so the row must be seen to stay.
        EXPECT_EQ(w.DataGrid1->row(), 1) << "the key moved no row";
        EXPECT_TRUE(qm::test::focusIn(w.MonthViewDateCreated));
        // A calendar lower than its size hint would have weeks cut off.
        EXPECT_GE(w.MonthViewDateCreated->height(), w.MonthViewDateCreated->sizeHint().height());
        // Right moves the chosen day inside the calendar and stores nothing by itself; the key
        // after it decides between 6/17 and 6/18.
        qm::test::keyThroughWindow(Qt::Key_Right);
        qm::test::keyThroughWindow(o.last);
        EXPECT_FALSE(w.MonthViewDateCreated->isVisible());
        EXPECT_EQ(cell(storedDate), o.last == Qt::Key_Escape ? us::displayDate(today) + u' ' + us::dateSort(today)
                                                             : us::displayDate(next) + u' ' + us::dateSort(next));
        EXPECT_TRUE(qm::test::focusIn(w.DataGrid1));
    }
}

TEST_F(DailyMessagesWindow, ASaveRefusedByAChangeElsewhereShowsTheRowAndTheNextSaveStoresIt)
{
    note(QStringLiteral("00001"), today, QStringLiteral("first"));
    note(QStringLiteral("00002"), today, QStringLiteral("second"));
    frmDailyMessages& w = open();
    ASSERT_EQ(w.recordset().recordCount(), 2);
    // Another workstation changes the note's message and its date.
    const QDate moved = today.addDays(-1);
    // The change is made after the window read its list, so the window still holds the old message
    // and date. Moving the note to 6/16 also takes it out of the period on show.
    exec(QStringLiteral("UPDATE DailyMessages SET Message = ?, DateMessage = ?, DateSort = ? WHERE strNumber = ?"),
         {QStringLiteral("changed elsewhere"), us::displayDate(moved), us::dateSort(moved), QStringLiteral("00002")});
    // Notes of one day may come in either order, so the row is looked up by its number.
    const int row = w.recordset().valueAt(0, 0).toString() == QLatin1String("00002") ? 0 : 1;
    typeIntoCell(w.DataGrid1, row, 3, QStringLiteral("mine"));

    // The cell keeps what was typed: their message is named, not shown.
    boxes->expect(qm::test::changedElsewhereCauseText()
                      + ui::changedElsewhereAdvice(
                          {{QStringLiteral("The message of ") + us::displayDate(moved), QStringLiteral("changed elsewhere")}}),
                  QStringLiteral("Data Edit/Save"), ui::vbOK, ui::vbOKOnly + ui::vbExclamation);
    // Moving on is what tries the save, and the save finds that the row is no longer as it was
    // read.
    w.CommandFirst->click();
    EXPECT_TRUE(boxes->allAnswered());
    // The refusal leaves the refused note alone in the list, though 00001 is still in the file and
    // returns with the next preset.
    ASSERT_EQ(w.recordset().recordCount(), 1);
    // The row as stored now, with what was typed on top.
    EXPECT_EQ(w.recordset().valueAt(0, 3).toString(), QStringLiteral("mine"));
    EXPECT_EQ(w.recordset().valueAt(0, 2).toString(), us::displayDate(moved));
    // The refused save has written nothing: the other workstation's text is still the stored one.
    EXPECT_EQ(cell(QStringLiteral("SELECT Message FROM DailyMessages WHERE strNumber = ?"), {QStringLiteral("00002")}),
              QStringLiteral("changed elsewhere"));

    // A preset saves again first: stored over the other change this time,
    // and the period's rows are listed.
    ASSERT_TRUE(qm::test::pickFromList(w.ComboTime, QStringLiteral("This Month")));
    EXPECT_TRUE(boxes->allAnswered());
    EXPECT_EQ(w.ComboTime->text(), QStringLiteral("This Month"));
    EXPECT_FALSE(w.isGridLocked());
    EXPECT_EQ(cell(QStringLiteral("SELECT Message FROM DailyMessages WHERE strNumber = ?"), {QStringLiteral("00002")}),
              QStringLiteral("mine"));
    // The save puts back the message but not the old date. The day set by the other workstation,
    // 6/16, stays in both fields because the user changed nothing there.
    EXPECT_EQ(cell(QStringLiteral("SELECT DateMessage || ' ' || DateSort FROM DailyMessages WHERE strNumber = ?"),
                   {QStringLiteral("00002")}),
              us::displayDate(moved) + QLatin1Char(' ') + us::dateSort(moved));
    // This Month runs from 6/1 to 6/17, which takes in the note moved to 6/16 as well as the one
    // of today.
    EXPECT_EQ(w.recordset().recordCount(), 2);
}

// Opened while another workstation holds the file so that nothing can be
// read: said, and the grid shows no list to type into.
TEST_F(DailyMessagesWindow, NotesThatCannotBeReadAreSaidAndTakeNoTyping)
{
    note(QStringLiteral("00001"), today, QStringLiteral("first"));
    {
        // The lock lives in its own block because the check after it has to read the file, which
        // an exclusive lock would prevent.
        qm::test::WriteLock lock(dbPath, qm::test::WriteLock::Exclusive);
        boxes->expect(QStringLiteral("The list could not be read.\r\n") + ui::kLockedMessage
                          + QStringLiteral("\r\nIt is read again as soon as the company file is free."),
                      QStringLiteral("Database Locked"), ui::vbOK, ui::vbOKOnly + ui::vbInformation);
        frmDailyMessages& w = open();
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        // An unread list is treated like an empty one, with no typing and no delete, so no text
        // can be entered that has no row to go to.
        EXPECT_TRUE(w.isGridLocked());
        EXPECT_FALSE(w.CommandDelete->isEnabled());
        // The closed recordset tells this state from a period that was read and holds no notes.
        EXPECT_FALSE(w.recordset().isOpen());
    }
    EXPECT_EQ(cell(QStringLiteral("SELECT Message FROM DailyMessages WHERE strNumber = '00001'")),
              QStringLiteral("first"));
}

TEST_F(DailyMessagesWindow, ANoteRefusedUnderALockStaysAndTheNextMoveStoresIt)
{
    note(QStringLiteral("00001"), today, QStringLiteral("first"));
    note(QStringLiteral("00002"), today, QStringLiteral("second"));
    frmDailyMessages& w = open();
    ASSERT_EQ(w.recordset().recordCount(), 2);
    const int row = w.recordset().valueAt(0, 0).toString() == QLatin1String("00001") ? 0 : 1;
    {
        // This kind of lock stops writing but lets reads through; the queries inside the block
        // depend on that.
        qm::test::WriteLock lock(dbPath);
        typeIntoCell(w.DataGrid1, row, 3, QStringLiteral("call Bob"));
        // Every way on while the lock is held: the message, nothing stored,
        // nothing moved, the note on show.
        const QList<QPair<const char*, std::function<void()>>> ways = {
            {"First", [&] { qm::test::clickThroughWindow(w.CommandFirst); }},
            {"Last", [&] { qm::test::clickThroughWindow(w.CommandLast); }},
            {"a period", [&] { qm::test::pickFromList(w.ComboTime, QStringLiteral("This Week")); }},
            {"New", [&] { qm::test::clickThroughWindow(w.CommandNew); }},
        };
        // The typed note stays unsaved after each refusal, so every way tries the same save again
        // and needs its own expected box.
        for (const auto& [name, way] : ways) {
            SCOPED_TRACE(name);
            boxes->expect(kLockedText, QStringLiteral("Database Locked"), ui::vbOK, kInfo);
            way();
            EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
            EXPECT_TRUE(w.hasRefusedEdits());
            // Choosing a period or New changes nothing while the save fails: the combo is back on
            // Today, the period whose rows are still on show.
            EXPECT_EQ(w.ComboTime->text(), QStringLiteral("Today"));
            EXPECT_EQ(cell(QStringLiteral("SELECT Message FROM DailyMessages WHERE strNumber = '00001'")),
                      QStringLiteral("first"));
            // Two rows still, so New has not added a note ahead of the refused save.
            EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM DailyMessages")), QStringLiteral("2"));
            // The note is found again by its number, so the check does not rely on it keeping its
            // row.
            int shownRow = -1;
            for (int r = 0; r < w.recordset().recordCount(); ++r)
                if (w.recordset().valueAt(r, 0).toString() == QLatin1String("00001"))
                    shownRow = r;
            ASSERT_GE(shownRow, 0);
            EXPECT_EQ(w.recordset().valueAt(shownRow, 3).toString(), QStringLiteral("call Bob"));
        }
    }
    // The same click once the lock is gone stores what is shown.
    qm::test::clickThroughWindow(w.CommandFirst);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(cell(QStringLiteral("SELECT Message FROM DailyMessages WHERE strNumber = '00001'")),
              QStringLiteral("call Bob"));
    EXPECT_FALSE(w.hasRefusedEdits());
    // Once the save succeeds the grid still takes typing and the full list of two notes is on
    // show.
    EXPECT_FALSE(w.isGridLocked());
    EXPECT_EQ(w.recordset().recordCount(), 2);
}

TEST_F(DailyMessagesWindow, ClosingWithARefusedNoteAsksAndYesStoresOnceTheLockIsGone)
{
    note(QStringLiteral("00001"), today, QStringLiteral("first"));
    frmDailyMessages& w = open();
    // The lock is held by a variable of the whole test and ended by release(), because the same
    // window must be closed both under it and after it.
    qm::test::WriteLock lock(dbPath);
    typeIntoCell(w.DataGrid1, 0, 3, QStringLiteral("call Bob"));
    // Closing saves the row: refused, then the question; Cancel stays.
    boxes->expect(kLockedText, QStringLiteral("Database Locked"), ui::vbOK, kInfo);
    // The first close tries the save before it asks. Later closes find an edit already refused, so
    // they ask first and try the save after Yes, which is why the order of the boxes turns round
    // below.
    boxes->expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbCancel);
    EXPECT_FALSE(w.unload(ui::UnloadMode::ControlMenu));
    // Yes while the lock is held: refused again, the window stays.
    boxes->expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbYes);
    boxes->expect(kLockedText, QStringLiteral("Database Locked"), ui::vbOK, kInfo);
    EXPECT_FALSE(w.unload(ui::UnloadMode::ControlMenu));
    // The text survives two failed closes, so it is still there for the third to store.
    EXPECT_EQ(w.recordset().valueAt(0, 3).toString(), QStringLiteral("call Bob"));
    lock.release();
    // With the lock gone one box is enough: Yes stores the note and the window closes.
    boxes->expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbYes);
    EXPECT_TRUE(w.unload(ui::UnloadMode::ControlMenu));
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(cell(QStringLiteral("SELECT Message FROM DailyMessages")), QStringLiteral("call Bob"));
}

TEST_F(DailyMessagesWindow, PrintoutListsTheShownNotes)
{
    note(QStringLiteral("00001"), today, QStringLiteral("Call Bob"));
    frmDailyMessages& w = open();
    const int before = ui::loadedForms().size();
    w.CommandPrint->click();
    // The count must have grown by one before last() is taken, or the form examined could be one
    // that was loaded earlier.
    ASSERT_EQ(ui::loadedForms().size(), before + 1);
    auto* rtf = qobject_cast<print::frmRTF*>(ui::loadedForms().last());
    ASSERT_NE(rtf, nullptr);
    EXPECT_EQ(rtf->caption(), QStringLiteral("Daily Messages"));
    // The heading repeats the period of the combo, here a single day, and the note below it keeps
    // its short date.
    EXPECT_EQ(rtf->text(), QStringLiteral("Daily Messages\r\n6/17/2026 to 6/17/2026\r\n\r\n06/17/26\tCall Bob\r\n"));
    EXPECT_TRUE(rtf->unload()) << "the untouched listing closes without asking";
}

TEST_F(SetupTest, NewNumbersAreDrawnAndInsertedUnderOneWriteLock)
{
    // Two connections to one file play the two workstations, each with its own transaction.
    data::Connection other = db();
    data::Connection mine = db();
    // The first attempt is meant to fail, so its wait for the lock is kept to 50 milliseconds.
    mine.setBusyTimeout(50);
    const QList<QPair<QString, QString>> note{{QStringLiteral("Message"), QStringLiteral("mine")}};

    // Another workstation is inserting its note: the draw waits for it
    // instead of reading past it and taking the same number.
    other.begin();
    other.execute(QStringLiteral("INSERT INTO DailyMessages (strNumber, Message) VALUES ('00001', 'other')"));
    // The number has to be read under the write lock. Read before it, the table would look empty,
    // 00001 would be drawn and the uncommitted row of the other connection would have the same
    // number.
    EXPECT_THROW(insertNumberedRow(mine, QStringLiteral("DailyMessages"), nextDailyNumber, note), data::DataError);
    other.commit();
    // The same connection works again after the failed attempt, and now sees the committed 00001.
    EXPECT_EQ(insertNumberedRow(mine, QStringLiteral("DailyMessages"), nextDailyNumber, note), QStringLiteral("00002"));
    EXPECT_EQ(column(QStringLiteral("SELECT strNumber || Message FROM DailyMessages ORDER BY strNumber")),
              (QStringList{QStringLiteral("00001other"), QStringLiteral("00002mine")}));

    // A lookup list's first row goes in only while the list is empty; the
    // limit refuses a number and writes nothing.
    const QList<QPair<QString, QString>> name{{QStringLiteral("Department"), QStringLiteral("Sales")}};
    const QString table = QStringLiteral("DepartmentNames");
    EXPECT_EQ(insertNumberedRow(mine, table, nextLookupNumber, name, true), QStringLiteral("00001"));
    // The last argument asks for an empty table. The second call finds the row of the first and
    // returns no number, which is no error but a sign that nothing was inserted.
    EXPECT_EQ(insertNumberedRow(mine, table, nextLookupNumber, name, true), std::nullopt);
    // Two rows are enough to reach the limit, since it is the number 30000 that leaves no next one
    // and not the count of rows.
    exec(QStringLiteral("INSERT INTO DepartmentNames (strNumber, Department) VALUES ('30000', 'Last')"));
    EXPECT_EQ(insertNumberedRow(mine, table, nextLookupNumber, name), std::nullopt);
    // The two rows are Sales and Last; neither refused call has left anything behind.
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM DepartmentNames")), QStringLiteral("2"));
}

// A note of two, changed here or deleted here while another workstation
// changed or deleted it after the window read it: what is said, what the
// grid shows, what the file holds, then the user's answer. A note typed
// and deleted there comes back only when the user says so, and then at
// once; a delete takes the note only as the user has seen it.
TEST_F(DailyMessagesWindow, ANoteChangedOrDeletedElsewhereIsSaidAndNeverOverwrittenUnasked)
{
    // Each case pairs one action here with one change there. An empty text in the last three
    // fields means that note 00002 is gone, from the grid or from the file.
    const struct {
        const char* name;
        bool deleteHere;
        const char* elsewhere;
        QString said;
        ui::MsgBoxResult answer;
        int style;
        const char* shownBehind; // 00002's message on show while it is asked ("" none)
        const char* storedAfter; // 00002's message once answered and moved on ("" none)
        const char* shownAfter;  // ... as the grid shows it ("" none)
    } cases[] = {
        {"typed, deleted there, stored again", false, "DELETE FROM DailyMessages WHERE strNumber = '00002'",
         ui::deletedElsewhereQuestion(QStringLiteral("The message of 06/17/26")), ui::vbYes,
         ui::vbYesNoCancel | ui::vbExclamation, "mine", "mine", "mine"},
        {"typed, deleted there, let go", false, "DELETE FROM DailyMessages WHERE strNumber = '00002'",
         ui::deletedElsewhereQuestion(QStringLiteral("The message of 06/17/26")), ui::vbNo,
         ui::vbYesNoCancel | ui::vbExclamation, "mine", "", ""},
        {"deleted here, changed there, kept", true,
         "UPDATE DailyMessages SET Message = 'changed elsewhere' WHERE strNumber = '00002'",
         ui::changedBeforeDeleteQuestion(QStringLiteral("message")), ui::vbNo,
         ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2, "changed elsewhere", "changed elsewhere",
         "changed elsewhere"},
        {"deleted here, changed there, deleted as it is now", true,
         "UPDATE DailyMessages SET Message = 'changed elsewhere' WHERE strNumber = '00002'",
         ui::changedBeforeDeleteQuestion(QStringLiteral("message")), ui::vbYes,
         ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2, "changed elsewhere", "", ""},
        {"deleted here, deleted there", true, "DELETE FROM DailyMessages WHERE strNumber = '00002'",
         ui::deletedAlreadyText(QStringLiteral("message")), ui::vbOK, kNotice, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts again from the same two notes, whatever the one before left in the
        // file.
        exec(QStringLiteral("DELETE FROM DailyMessages"));
        note(QStringLiteral("00001"), today, QStringLiteral("first"));
        note(QStringLiteral("00002"), today, QStringLiteral("second"));
        frmDailyMessages& w = open();
        qm::test::fitMainWindow(w);
        ASSERT_EQ(w.recordset().recordCount(), 2);
        const int row = w.recordset().valueAt(0, 0).toString() == QLatin1String("00002") ? 0 : 1;
        // A missing note gives a null string, which compares equal to the empty text of the table.
        const auto shownMessage = [&w]() -> QString {
            for (int r = 0; r < w.recordset().recordCount(); ++r)
                if (w.recordset().valueAt(r, 0).toString() == QLatin1String("00002"))
                    return w.recordset().valueAt(r, 3).toString();
            return QString();
        };
        const auto storedMessage = [this] {
            return cell(QStringLiteral("SELECT Message FROM DailyMessages WHERE strNumber = '00002'"));
        };
        if (c.deleteHere)
            qm::test::clickCell(w.DataGrid1, row, 3);
        else
            typeIntoCell(w.DataGrid1, row, 3, QStringLiteral("mine"));
        // The change comes after the typing or the click, so the window works from a row it read
        // earlier.
        exec(QString::fromLatin1(c.elsewhere));

        // A delete asks its usual question first. The clash is found only after OK, so its box has
        // to be scripted second.
        if (c.deleteHere)
            boxes->expect(QStringLiteral("WARNING: Message will be Deleted.\r\nDo you want to Delete Message?"),
                          QStringLiteral("Delete Daily Message"), ui::vbOK, kConfirm);
        // The check runs while the box is up, because the user answers by what the grid shows
        // behind it: the changed text for a delete, the typed text for a save.
        boxes->expect(c.said, QStringLiteral("Data Edit/Save"), c.answer, c.style).whileShown([&] {
            EXPECT_EQ(shownMessage(), QString::fromLatin1(c.shownBehind));
        });
        qm::test::clickThroughWindow(c.deleteHere ? w.CommandDelete : w.CommandFirst);
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        // The question's answer is done at once, under the note's own number.
        if (!c.deleteHere) {
            // The first character tells whether a text is expected at all; an empty one is turned
            // into the marker that cell() returns for no row.
            EXPECT_EQ(storedMessage(), *c.storedAfter ? QString::fromLatin1(c.storedAfter) : QStringLiteral("<none>"));
        }
        // A move on stores what is shown.
        qm::test::clickThroughWindow(w.CommandLast);
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        // The same result is asked for after a further move, which would show a note let go being
        // written back or a stored one being lost.
        EXPECT_EQ(storedMessage(), *c.storedAfter ? QString::fromLatin1(c.storedAfter) : QStringLiteral("<none>"));
        EXPECT_EQ(shownMessage(), QString::fromLatin1(c.shownAfter));
        // The neighbouring note must come through every case untouched.
        EXPECT_EQ(cell(QStringLiteral("SELECT Message FROM DailyMessages WHERE strNumber = '00001'")),
                  QStringLiteral("first"));
        EXPECT_FALSE(w.hasRefusedEdits());
        // No box is scripted for this close, as nothing is left waiting to be stored.
        EXPECT_TRUE(w.unload());
        qm::test::flushDeletes();
    }
}
