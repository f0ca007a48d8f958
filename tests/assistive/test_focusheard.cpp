// What a screen reader hears of the focus over the accessibility bus as its
// user goes round a window with Tab and Shift+Tab: each move's last word
// (object:state-changed:focused) names the control reached, a report's text
// box or a tab strip, never the window's frame the round turns at (a screen
// reader says the window's title for it).
#include "bus_shell.h"

#include "app/defaultcache.h"
#include "app/window_sweep.h"
#include "forms/reportform.h"
#include "forms/transactionform.h"
#include "payroll/frmpayroll.h"
#include "platform/datagrid.h"
#include "platform/usformat.h"
#include "setup/frmdailymessages.h"
#include "platform/tabstrip.h"
#include "support/qstring_print.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>

#include <algorithm>
#include <functional>

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {

class FocusHeard : public BusShellTest {
protected:
    // What the assistive program heard said focused ("role\tname") from
    // `move` on, once it heard the control the move reached said focused,
    // or its part that holds the focus (a table's cell), or gave up
    // waiting, and the program answered a call made after the move.
    QStringList focusedBy(const std::function<void()>& move)
    {
        const qsizetype from = client_.lines().size();
        move();
        // The move reaches its control once its events are handled.
        return heardSince(from, [](const QString& line) {
            QWidget* reached = QApplication::focusWidget();
            QAccessibleInterface* face = reached ? QAccessible::queryAccessibleInterface(reached) : nullptr;
            if (!face)
                return false;
            const auto said = [&](QAccessibleInterface* f) {
                return line.endsWith(u'\t' + f->text(QAccessible::Name) + QStringLiteral("\t1"));
            };
            QAccessibleInterface* part = face->focusChild();
            return said(face) || (part && part != face && said(part));
        });
    }
    static std::function<void()> key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        return [=] { keyAtDesktop(key, modifiers); };
    }
};

TEST_F(FocusHeard, IsOfTheReportBoxAndTheTabStripNotOfTheWindowsFrame)
{
    auto* report = qobject_cast<forms::ReportForm*>(open("mnuGeneralJournalReport"));
    ASSERT_NE(report, nullptr);
    ASSERT_NE(report->DTPicker2, nullptr);
    startClient();
    client_.send({QStringLiteral("listen"), QStringLiteral("object:state-changed:focused"), QStringLiteral("60")});
    ASSERT_FALSE(client_.await(QStringLiteral("listening")).isEmpty());

    // The report box follows the last date box, at the turn of the round.
    QWidget* lastDate = report->DTPicker2->dateEdit();
    focusedBy([&] { qm::test::clickThroughWindow(lastDate); });
    ASSERT_EQ(QApplication::focusWidget(), lastDate);
    EXPECT_EQ(focusedBy(key(Qt::Key_Tab)), QStringList{QStringLiteral("text\tReport Text")});
    EXPECT_EQ(QApplication::focusWidget(), report->TextReport);

    // The tab strip of a document window, its first control, from its last.
    ui::Form* invoices = nullptr;
    focusedBy([&] { invoices = open("mnuCustomersInvoices"); });
    ASSERT_NE(invoices, nullptr);
    auto* tabs = invoices->findChild<ui::TabStrip*>(QStringLiteral("TabStrip1"));
    auto* last = invoices->findChild<QWidget*>(QStringLiteral("CommandDelete"));
    ASSERT_TRUE(tabs && last);
    if (QApplication::focusWidget() != tabs)
        focusedBy([&] { qm::test::clickTab(tabs, 0); });
    ASSERT_EQ(QApplication::focusWidget(), tabs);
    EXPECT_EQ(focusedBy(key(Qt::Key_Backtab, Qt::ShiftModifier)),
              QStringList{QStringLiteral("push button\tDelete Selected File")});
    EXPECT_EQ(QApplication::focusWidget(), last);
    EXPECT_EQ(focusedBy(key(Qt::Key_Tab)), QStringList{QStringLiteral("page tab list\tInvoices Page")});
    EXPECT_EQ(QApplication::focusWidget(), tabs);

    client_.send({QStringLiteral("stop")});
    EXPECT_FALSE(client_.await(QStringLiteral("listened")).isEmpty());
    // The moves' own words are checked above; a window opening may name an
    // object of its making already gone by the time it is asked about.
    for (const QString& line : client_.lines())
        if (!line.startsWith(QLatin1String("heard\t"))) {
            EXPECT_FALSE(line.contains(QLatin1String("error"))) << line.toStdString();
        }
}

// A calendar button as a screen reader's user works it, come to by Tab
// from its date box: Space is heard in the calendar, its name then its day
// once each (before, the day came before the name and again after), the days by the
// opener's own name (payroll's three months each by its own) and last at
// its day by the whole date; each key that moves the day is heard once,
// at the day it comes to, and nothing else (before, a key into another
// month told the day twice: Page Down from February 2026, whose March puts
// the day in the same cell, an arrow over the month's end, Page Up); Return
// is heard once, at the date box, which then shows that day (before, at
// the button first). Payroll's three dates and the invoice window's; and
// payroll's ending date opened and closed by clicks.
TEST_F(FocusHeard, InACalendarAtItsDay)
{
    SweepDialogs dialogs; // New's questions answered Yes
    const auto closed = qScopeGuard([this] { closeWindows(); });
    execute(QStringLiteral("INSERT INTO Employees (strNumber, LastName, FirstName, MiddleName, Active, "
                           "MarriageStat, Allowances, HourlyRate) VALUES "
                           "('0000000009', 'Smith', 'John', ' ', 'Yes', 'Single', '1', '10.00')"));
    LoadDefaultArray(connectString);
    main().menuItem(QStringLiteral("mnuPayroll"))->trigger();
    qm::test::flushDeletes();
    auto& payroll = ui::instance<payroll::frmPayroll>();
    qm::test::fitMainWindow(payroll);
    payroll.ListEmployees->setListIndex(0);
    qm::test::clickThroughWindow(payroll.CommandCreate);
    ASSERT_TRUE(payroll.TextDateFrom->isVisible());

    startClient();
    client_.send({QStringLiteral("listen"), QStringLiteral("object:state-changed:focused"), QStringLiteral("120")});
    ASSERT_FALSE(client_.await(QStringLiteral("listening")).isEmpty());

    QStringList calendarsHeard; // the names the opened months were heard by
    const auto work = [&](QLineEdit* box, QWidget* button, QDate day, const QString& calendar,
                          const QList<std::pair<Qt::Key, QDate>>& moves) {
        ASSERT_EQ(QApplication::focusWidget(), box);
        focusedBy(key(Qt::Key_Tab));
        ASSERT_EQ(QApplication::focusWidget(), button);
        // The month by its name, then its day, once each.
        const QString atDay = QStringLiteral("table cell\t") + us::longDate(day);
        const QStringList opened = focusedBy(key(Qt::Key_Space));
        for (const QString& heard : opened)
            if (heard.startsWith(QLatin1String("table\t")))
                calendarsHeard << heard.section(u'\t', 1);
        EXPECT_EQ(opened, (QStringList{QStringLiteral("table\t") + calendar, atDay}));
        for (const auto& [k, to] : moves) {
            const QStringList heard = focusedBy(key(k));
            EXPECT_EQ(heard, QStringList{QStringLiteral("table cell\t") + us::longDate(to)})
                << "from " << day.toString(Qt::ISODate).toStdString();
            day = to;
        }
        const QStringList back = focusedBy(key(Qt::Key_Return));
        EXPECT_EQ(back, QStringList{QStringLiteral("text\t") + spokenName(box)});
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->text(), us::displayDate(day));
    };
    // Each date typed first, as a user does, and its calendar worked.
    const auto typedThenWorked = [&](QLineEdit* box, QWidget* button, QDate day, const QString& calendar,
                                     const QList<std::pair<Qt::Key, QDate>>& moves) {
        SCOPED_TRACE(calendar.toStdString());
        focusedBy([&] { qm::test::typeOver(box, us::displayDate(day)); });
        work(box, button, day, calendar, moves);
    };
    typedThenWorked(payroll.TextDateFrom, payroll.CommandDateFrom, QDate(2026, 2, 10),
                    QStringLiteral("Pay Period Calendar"),
                    {{Qt::Key_Right, QDate(2026, 2, 11)}, {Qt::Key_PageDown, QDate(2026, 3, 11)}});
    typedThenWorked(payroll.TextDateTo, payroll.CommandDateTo, QDate(2026, 3, 31),
                    QStringLiteral("Ending Date Calendar"),
                    {{Qt::Key_Right, QDate(2026, 4, 1)}, {Qt::Key_PageUp, QDate(2026, 3, 1)}});
    typedThenWorked(payroll.TextDatePaycheck, payroll.CommandDatePaycheck, QDate(2026, 4, 28),
                    QStringLiteral("Date Calendar"),
                    {{Qt::Key_Down, QDate(2026, 5, 5)}, {Qt::Key_Up, QDate(2026, 4, 28)}});
    EXPECT_EQ(calendarsHeard, (QStringList{QStringLiteral("Pay Period Calendar"), QStringLiteral("Ending Date Calendar"),
                                           QStringLiteral("Date Calendar")}));

    // Opened by a click: a second click on its button closes it (and does
    // not open it again), and so does a click elsewhere, which is lost: this
    // desktop gives popups no grab, and Qt hands nothing on then, as with
    // every drop-down list of the program.
    const QString endingDate = payroll.TextDateTo->text();
    qm::test::clickThroughWindow(payroll.CommandDateTo);
    ASSERT_TRUE(payroll.MonthViewDateTo->isVisible());
    qm::test::clickThroughWindow(payroll.CommandDateTo);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !payroll.MonthViewDateTo->isVisible(); }, kHeardWithinMs));
    EXPECT_EQ(QApplication::focusWidget(), payroll.CommandDateTo);
    qm::test::clickThroughWindow(payroll.CommandDateTo);
    ASSERT_TRUE(payroll.MonthViewDateTo->isVisible());
    qm::test::clickThroughWindow(payroll.TextNotes);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !payroll.MonthViewDateTo->isVisible(); }, kHeardWithinMs));
    EXPECT_EQ(payroll.TextDateTo->text(), endingDate) << "no day taken";

    ui::Form* invoices = nullptr;
    focusedBy([&] { invoices = open("mnuCustomersInvoices"); });
    auto* form = qobject_cast<forms::TransactionForm*>(invoices);
    ASSERT_NE(form, nullptr);
    auto* newButton = form->findChild<QWidget*>(QStringLiteral("CommandNew"));
    ASSERT_NE(newButton, nullptr);
    focusedBy([&] { qm::test::clickThroughWindow(newButton); });
    ASSERT_TRUE(form->TextDateCreated->isVisible());
    focusedBy([&] { qm::test::clickThroughWindow(form->TextDateCreated); });
    const QDate shown = us::parseDate(form->TextDateCreated->text()).value_or(us::today());
    work(form->TextDateCreated, form->CommandDateCreated, shown, QStringLiteral("Date Calendar"),
         {{Qt::Key_Right, shown.addDays(1)}});

    client_.send({QStringLiteral("stop")});
    EXPECT_FALSE(client_.await(QStringLiteral("listened")).isEmpty());
}

// Daily Messages' date column walked by the keys, as a screen reader's user
// goes down the notes: each Down is heard at the next note's date alone,
// and no month opens (before, the month opened by itself whenever the keys
// came into the column, and had to be closed by Escape before each Down).
// F4 and Alt+Down open it, heard as the date's calendar at the note's day;
// Escape and Return take the keys back to the grid, heard there once.
TEST_F(FocusHeard, DailyMessagesDatesWalkedWithoutAMonthUntilOneIsAskedFor)
{
    const QDate today = us::today();
    for (const char* number : {"00001", "00002", "00003"})
        execute(QStringLiteral("INSERT INTO DailyMessages (strNumber, DateSort, DateMessage, Message) "
                               "VALUES (?, ?, ?, ?)"),
                {QLatin1String(number), us::dateSort(today), us::displayDate(today),
                 QStringLiteral("note ") + QLatin1String(number)});
    auto* notes = qobject_cast<setup::frmDailyMessages*>(open("mnuDailyMessages"));
    ASSERT_NE(notes, nullptr);
    qm::test::fitMainWindow(*notes);
    ASSERT_EQ(notes->recordset().recordCount(), 3);
    ui::DataGrid* grid = notes->DataGrid1;
    constexpr int kDate = 2, kMessage = 3;
    qm::test::clickCell(grid, 0, kMessage);
    ASSERT_TRUE(qm::test::focusIn(grid));

    startClient();
    client_.send({QStringLiteral("listen"), QStringLiteral("object:state-changed:focused"), QStringLiteral("60")});
    ASSERT_FALSE(client_.await(QStringLiteral("listening")).isEmpty());
    const QString day = us::displayDate(today);
    // Into the column, then down its notes.
    for (const auto& [k, row] : {std::pair{Qt::Key_Left, 0}, std::pair{Qt::Key_Down, 1}, std::pair{Qt::Key_Down, 2}}) {
        SCOPED_TRACE(row);
        const QStringList heard = focusedBy(key(k));
        EXPECT_FALSE(notes->MonthViewDateCreated->isVisible());
        EXPECT_EQ(grid->row(), row);
        EXPECT_EQ(grid->col(), kDate);
        EXPECT_EQ(heard, QStringList{QStringLiteral("table cell\t") + day});
    }
    for (const auto& [k, modifiers] : {std::pair{Qt::Key_F4, Qt::KeyboardModifiers(Qt::NoModifier)},
                                       std::pair{Qt::Key_Down, Qt::KeyboardModifiers(Qt::AltModifier)}}) {
        const QStringList opened = focusedBy(key(k, modifiers));
        ASSERT_TRUE(notes->MonthViewDateCreated->isVisible());
        EXPECT_EQ(opened, (QStringList{QStringLiteral("table\tDate Calendar"),
                                       QStringLiteral("table cell\t") + us::longDate(today)}));
        const QStringList back = focusedBy(key(k == Qt::Key_F4 ? Qt::Key_Escape : Qt::Key_Return));
        EXPECT_FALSE(notes->MonthViewDateCreated->isVisible());
        EXPECT_TRUE(qm::test::focusIn(grid));
        // Once, at the grid, as any return to a grid is heard.
        EXPECT_EQ(back, QStringList{QStringLiteral("table\t") + spokenName(grid)});
        EXPECT_EQ(grid->row(), 2);
    }

    client_.send({QStringLiteral("stop")});
    EXPECT_FALSE(client_.await(QStringLiteral("listened")).isEmpty());
    main().closeChildWindows();
    qm::test::flushDeletes();
}

} // namespace

namespace {

// A tab strip as the assistive program knows it: by the page in front,
// after New brings a document's page forward from code and after the
// arrows bring another page forward; each change is told as it comes.
class TabStripHeard : public BusShellTest {
protected:
    ui::TabStrip* openStrip(const char* command)
    {
        form_ = open(command);
        auto* tabs = form_ ? form_->findChild<ui::TabStrip*>(QStringLiteral("TabStrip1")) : nullptr;
        if (!tabs || tabs->count() < 2)
            return nullptr;
        qm::test::clickTab(tabs, 0);
        if (client_.lines().isEmpty())
            startClient();
        if (!client_.find(QStringLiteral("tabs"), QStringLiteral("*"), QStringLiteral("page tab list"),
                          spokenName(tabs)))
            return nullptr;
        return tabs;
    }
    QString nameNow()
    {
        client_.send({QStringLiteral("name"), QStringLiteral("tabs")});
        return client_.await(QStringLiteral("name\ttabs\t")).section(u'\t', 2);
    }
    // The names the strip was told to have while `change` ran.
    QStringList toldBy(const std::function<void()>& change)
    {
        client_.send({QStringLiteral("listen"), QStringLiteral("object:property-change:accessible-name"),
                      QStringLiteral("30")});
        if (client_.await(QStringLiteral("listening")).isEmpty())
            return {QStringLiteral("not listening")};
        const qsizetype from = client_.lines().size();
        change();
        // Once a name is heard, and the program answered a call made after
        // the change.
        const auto heard = [&] {
            const QStringList lines = client_.lines().mid(from);
            return std::any_of(lines.begin(), lines.end(), [](const QString& l) {
                return l.startsWith(QLatin1String("heard\tpage tab list\t"));
            });
        };
        (void)QTest::qWaitFor(heard, kHeardWithinMs);
        synced(from);
        client_.send({QStringLiteral("stop")});
        client_.await(QStringLiteral("listened"));
        QStringList told;
        for (const QString& line : client_.lines().mid(from))
            if (line.startsWith(QLatin1String("heard\tpage tab list\t")))
                told << line.section(u'\t', 2, 2);
        return told;
    }
    ui::Form* form_ = nullptr;
};

TEST_F(TabStripHeard, AfterNewByTheDocumentsPage)
{
    SweepDialogs dialogs; // New's question answered Yes
    const auto closed = qScopeGuard([this] { closeWindows(); });
    for (const char* command : {"mnuCustomersCreditMemos", "mnuGeneralJournal", "mnuPurchaseOrders"}) {
        SCOPED_TRACE(command);
        ui::TabStrip* tabs = openStrip(command);
        ASSERT_NE(tabs, nullptr);
        const QString list = spokenName(tabs);
        EXPECT_EQ(nameNow(), list);
        auto* newButton = form_->findChild<QWidget*>(QStringLiteral("CommandNew"));
        ASSERT_NE(newButton, nullptr);
        const QStringList told = toldBy([&] {
            qm::test::clickThroughWindow(newButton);
            qm::test::flushDeletes();
        });
        const QString page = spokenName(tabs);
        EXPECT_NE(page, list) << "New left the list page in front";
        EXPECT_EQ(told, QStringList{page});
        EXPECT_EQ(nameNow(), page);
        main().closeChildWindows();
        qm::test::flushDeletes();
    }
}

TEST_F(TabStripHeard, AfterTheArrowsByThePageTheyBrought)
{
    ui::TabStrip* tabs = openStrip("mnuCustomersList");
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), tabs);
    const QString list = spokenName(tabs);
    const QStringList told = toldBy([] { keyAtDesktop(Qt::Key_Right); });
    ASSERT_EQ(tabs->currentIndex(), 1);
    const QString page = spokenName(tabs);
    EXPECT_NE(page, list);
    EXPECT_EQ(told, QStringList{page});
    EXPECT_EQ(nameNow(), page);
}

} // namespace

namespace {

// The journal's account list, opened by the keys on a box that shows no
// account, as a screen reader hears it: no entry is said focused until
// one is highlighted (before, the first entry, the heading "ASSETS", was
// said though none was highlighted and Return took nothing), and Down is
// heard at the first account, which Return then takes.
TEST_F(FocusHeard, APickListIsHeardAtTheEntryItHighlights)
{
    SweepDialogs dialogs; // New's question answered Yes
    // Closed while its boxes are answered: a line alone is no entry.
    const auto closed = qScopeGuard([this] { closeWindows(); });
    ui::Form* journal = open("mnuGeneralJournal");
    ASSERT_NE(journal, nullptr);
    auto* newButton = journal->findChild<QWidget*>(QStringLiteral("CommandNew"));
    auto* accounts = journal->findChild<ui::ComboBox*>(QStringLiteral("ComboChartofAccounts"));
    ASSERT_TRUE(newButton && accounts);
    qm::test::clickThroughWindow(newButton);
    qm::test::flushDeletes();
    ASSERT_TRUE(accounts->isVisible()) << dialogs.seen.join(u'\n').toStdString();
    qm::test::clickThroughWindow(accounts->lineEdit());
    ASSERT_TRUE(qm::test::focusIn(accounts));
    ASSERT_EQ(accounts->findText(accounts->text()), -1) << "the box shows an account";
    QString first; // the first account, after the chart's headings
    for (int i = 0; i < accounts->count() && first.isEmpty(); ++i)
        if (accounts->itemText(i).trimmed().front().isDigit())
            first = accounts->itemText(i);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_NE(accounts->itemText(0), first) << "no heading before the first account";

    startClient();
    client_.send({QStringLiteral("listen"), QStringLiteral("object:state-changed:focused"), QStringLiteral("60")});
    ASSERT_FALSE(client_.await(QStringLiteral("listening")).isEmpty());
    // The entries said focused while `move` ran (waiting for `until`).
    const auto itemsHeard = [&](const std::function<void()>& move, const QString& until) {
        const qsizetype from = client_.lines().size();
        move();
        const auto heard = [&] {
            const QStringList lines = client_.lines().mid(from);
            return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(until); });
        };
        (void)QTest::qWaitFor(heard, kHeardWithinMs);
        QStringList items;
        for (const QString& line : client_.lines().mid(from, synced(from) - from))
            if (line.startsWith(QLatin1String("heard\tlist item\t")) && line.endsWith(QLatin1String("\t1")))
                items << line.section(u'\t', 2, 2);
        return items;
    };
    const auto listShown = [&] { return accounts->view()->isVisible(); };
    EXPECT_EQ(itemsHeard(key(Qt::Key_Down, Qt::AltModifier), QStringLiteral("\tlist\t")), QStringList());
    ASSERT_TRUE(QTest::qWaitFor(listShown, kHeardWithinMs));
    EXPECT_EQ(itemsHeard(key(Qt::Key_Down), first), QStringList{first});
    keyAtDesktop(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !listShown(); }, kHeardWithinMs));
    EXPECT_EQ(accounts->text(), first);
    client_.send({QStringLiteral("stop")});
    EXPECT_FALSE(client_.await(QStringLiteral("listened")).isEmpty());
}

} // namespace

namespace {

// A list opened by the keys on each kind of box a window has, as a screen
// reader hears it: the entries said focused as it opens are the entry it
// highlights (the one Return takes), or none where it highlights none; a
// prompt that is no entry ("Select Report", where Qt keeps the first
// report current unseen; "Select Account") highlights none.
struct OpenedList {
    const char* command; // the menu item that opens the window
    const char* combo;
    Qt::Key key; // what opens the list
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const OpenedList& c, std::ostream* os) { *os << c.combo; }

class ListOpenedHeard : public FocusHeard, public ::testing::WithParamInterface<OpenedList> {};

TEST_P(ListOpenedHeard, AtTheEntryItHighlightsAlone)
{
    const OpenedList& c = GetParam();
    ui::Form* w = open(c.command);
    ASSERT_NE(w, nullptr);
    auto* combo = w->findChild<ui::ComboBox*>(QLatin1String(c.combo));
    ASSERT_TRUE(combo && combo->isVisible());
    // Come to by a click, as a user does; a list-only box's click opens its
    // list, which Escape closes.
    qm::test::clickThroughWindow(combo->lineEdit() ? static_cast<QWidget*>(combo->lineEdit()) : combo);
    if (combo->view()->isVisible())
        keyAtDesktop(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !combo->view()->isVisible(); }, kHeardWithinMs));
    ASSERT_TRUE(qm::test::focusIn(combo));
    const QString shown = combo->text();

    startClient();
    client_.send({QStringLiteral("listen"), QStringLiteral("object:state-changed:focused"), QStringLiteral("60")});
    ASSERT_FALSE(client_.await(QStringLiteral("listening")).isEmpty());
    // Once the list is shown and it or an entry of it is heard focused, and
    // the program answered a call made after the key.
    const qsizetype from = client_.lines().size();
    keyAtDesktop(c.key, c.modifiers);
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }, kHeardWithinMs))
        << "the list never showed; the keyboard at "
        << (QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->objectName().toStdString() : "none")
        << ", the focus at "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    const QStringList heard = heardSince(from, [](const QString& l) {
        return (l.startsWith(QLatin1String("heard\tlist\t")) || l.startsWith(QLatin1String("heard\tlist item\t")))
               && l.endsWith(QLatin1String("\t1"));
    });
    QStringList items;
    for (const QString& told : heard)
        if (told.startsWith(QLatin1String("list item\t")))
            items << told.section(u'\t', 1, 1);
    ASSERT_TRUE(combo->view()->isVisible());
    // The entry shown, or none behind a prompt.
    const QStringList expected = combo->findText(shown) >= 0 ? QStringList{shown} : QStringList();
    QStringList highlighted;
    for (const QModelIndex& at : combo->view()->selectionModel()->selectedIndexes())
        highlighted << at.data().toString();
    EXPECT_EQ(highlighted, expected);
    EXPECT_EQ(items, expected) << client_.lines().mid(from).join(u'\n').toStdString();
    keyAtDesktop(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !combo->view()->isVisible(); }, kHeardWithinMs));
    EXPECT_EQ(combo->text(), shown);
    client_.send({QStringLiteral("stop")});
    EXPECT_FALSE(client_.await(QStringLiteral("listened")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ListOpenedHeard,
    ::testing::Values(OpenedList{"mnuCustomerReports", "ComboReports", Qt::Key_Down, Qt::AltModifier},
                      OpenedList{"mnuVendorReports", "ComboReports", Qt::Key_F4, Qt::NoModifier},
                      OpenedList{"mnuCustomersList", "ComboList", Qt::Key_Down, Qt::AltModifier},
                      OpenedList{"mnuVendorsList", "ComboList", Qt::Key_F4, Qt::NoModifier},
                      OpenedList{"mnuRegisterReconcile", "ComboAccount", Qt::Key_Down, Qt::AltModifier}),
    [](const auto& info) {
        return std::string(info.param.command + 3) + info.param.combo + (info.param.key == Qt::Key_F4 ? "F4" : "AltDown");
    });

} // namespace
