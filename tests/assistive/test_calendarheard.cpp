// A month as a screen reader's user opens it, over the accessibility bus:
// its name is heard, then its day, once each (before, the day came once
// before the name and once after), and Escape is heard back at the control
// it was opened from. What a key tells is taken up to the next key's own
// word, never by a clock.
#include "bus_shell.h"

#include "app/window_sweep.h"
#include "forms/reportform.h"
#include "forms/transactionform.h"
#include "platform/datepicker.h"
#include "platform/monthview.h"
#include "platform/usformat.h"
#include "support/qstring_print.h"

#include <QMdiSubWindow>

#include <functional>

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {

class CalendarHeard : public BusShellTest {
protected:
    void SetUp() override
    {
        BusShellTest::SetUp();
        sweep_.emplace(); // New's question answered Yes, refusals kept
    }
    void TearDown() override
    {
        main().closeChildWindows();
        qm::test::flushDeletes();
        sweep_.reset();
        BusShellTest::TearDown();
    }
    ui::Form* open(const char* command)
    {
        main().menuItem(QString::fromLatin1(command))->trigger();
        qm::test::flushDeletes();
        QMdiSubWindow* frame = main().mdiArea()->activeSubWindow();
        return frame ? frame->findChild<ui::Form*>() : nullptr;
    }
    void listen()
    {
        if (client_.lines().isEmpty())
            startClient();
        client_.send({QStringLiteral("listen"), QStringLiteral("object:state-changed:focused"), QStringLiteral("120")});
        ASSERT_FALSE(client_.await(QStringLiteral("listening")).isEmpty());
    }
    // Index of the first line from `from` on said focused as `told`, once it
    // came (-1 when it never did).
    qsizetype awaitFocused(qsizetype from, const QString& told)
    {
        const QString line = QStringLiteral("heard\t") + told + QStringLiteral("\t1");
        qsizetype at = -1;
        (void)QTest::qWaitFor([&] {
            at = client_.lines().indexOf(line, from);
            return at >= 0;
        }, kHeardWithinMs);
        return at;
    }
    // What was said focused from `from` up to line `to`.
    QStringList focusedBetween(qsizetype from, qsizetype to) const
    {
        QStringList told;
        const QStringList lines = client_.lines();
        for (qsizetype i = from; i < to && i < lines.size(); ++i)
            if (lines.at(i).startsWith(QLatin1String("heard\t")) && lines.at(i).endsWith(QLatin1String("\t1")))
                told << lines.at(i).section(u'\t', 1, 2);
        return told;
    }
    // What `open` tells, up to what Escape tells next, at the control the
    // focus goes back to: the month `name` and its day `day`, each once.
    void expectOpenedOnce(const std::function<void()>& openIt, const QString& name, QDate day)
    {
        const qsizetype from = client_.lines().size();
        const QString atDay = QStringLiteral("table cell\t") + us::longDate(day);
        openIt();
        ASSERT_GE(awaitFocused(from, atDay), 0) << client_.lines().mid(from).join(u'\n').toStdString();
        const qsizetype escaped = client_.lines().size();
        qm::test::keyThroughWindow(Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, kHeardWithinMs));
        QWidget* back = QApplication::focusWidget();
        ASSERT_NE(back, nullptr);
        const QString backLine = u'\t' + spokenName(back) + QStringLiteral("\t1");
        qsizetype backAt = -1;
        (void)QTest::qWaitFor([&] {
            const QStringList lines = client_.lines();
            for (qsizetype i = escaped; i < lines.size() && backAt < 0; ++i)
                if (lines.at(i).startsWith(QLatin1String("heard\t")) && lines.at(i).endsWith(backLine))
                    backAt = i;
            return backAt >= 0;
        }, kHeardWithinMs);
        ASSERT_GE(backAt, 0) << client_.lines().mid(from).join(u'\n').toStdString();
        // From the month's first word on: what the window's own last moves
        // tell may still be on its way as the month is opened.
        QStringList told = focusedBetween(from, backAt);
        const QString month = QStringLiteral("table\t") + name;
        while (!told.isEmpty() && told.front() != month && told.front() != atDay)
            told.removeFirst();
        EXPECT_EQ(told, (QStringList{month, atDay}));
    }
    // No object is said focused that is gone by the time the reader asks
    // about it. (The bus says the last focused object unfocused as the next
    // one comes, gone or not.)
    void expectNothingGoneNamed()
    {
        for (const QString& line : client_.lines())
            EXPECT_FALSE((line.startsWith(QLatin1String("heard\t?")) && line.endsWith(QLatin1String("\t1")))
                         || line.startsWith(QLatin1String("error")))
                << line.toStdString();
    }
    std::optional<SweepDialogs> sweep_;
};

// The date picker's month (F4) and a Calendar button's (its click).
TEST_F(CalendarHeard, ByItsNameThenItsDayOnceEach)
{
    auto* report = qobject_cast<forms::ReportForm*>(open("mnuGeneralJournalReport"));
    ASSERT_TRUE(report && report->DTPicker2);
    QWidget* picker = report->DTPicker2->dateEdit();
    qm::test::clickThroughWindow(picker);
    ASSERT_EQ(QApplication::focusWidget(), picker);
    listen();
    const QDate pickerDay = *report->DTPicker2->value();
    expectOpenedOnce([] { qm::test::keyThroughWindow(Qt::Key_F4); }, spokenName(picker) + QStringLiteral(" Calendar"),
                     pickerDay);
    EXPECT_EQ(QApplication::focusWidget(), picker);
    // Opened again: the same.
    expectOpenedOnce([] { qm::test::keyThroughWindow(Qt::Key_F4); }, spokenName(picker) + QStringLiteral(" Calendar"),
                     pickerDay);
    EXPECT_EQ(QApplication::focusWidget(), picker);

    auto* invoices = qobject_cast<forms::TransactionForm*>(open("mnuCustomersInvoices"));
    ASSERT_NE(invoices, nullptr);
    qm::test::fitMainWindow(*invoices);
    qm::test::clickThroughWindow(invoices->findChild<QWidget*>(QStringLiteral("CommandNew")));
    qm::test::flushDeletes();
    ASSERT_TRUE(invoices->TextDateCreated->isVisible());
    const QDate shown = us::parseBoxDate(invoices->TextDateCreated->text()).value_or(us::today());
    expectOpenedOnce([&] { qm::test::clickThroughWindow(invoices->CommandDateCreated); },
                     QStringLiteral("Date Calendar"), shown);
    expectNothingGoneNamed();
}

// Over a date the box refused: a click on the Calendar button says why no
// month comes and how to have one (before, the refusal said only that the
// date was not one, as a click elsewhere and Tab still do).
// Escape then puts back the date it held, and the click opens the month at
// it. The button pressed over the bus, which leaves the box unchecked,
// opens the month at today, and Escape is heard back in the box, which
// still holds what was typed.
TEST_F(CalendarHeard, OverARefusedDateTheButtonSaysWhyNoMonthOrOpensOne)
{
    auto* invoices = qobject_cast<forms::TransactionForm*>(open("mnuCustomersInvoices"));
    ASSERT_NE(invoices, nullptr);
    qm::test::fitMainWindow(*invoices);
    qm::test::clickThroughWindow(invoices->findChild<QWidget*>(QStringLiteral("CommandNew")));
    qm::test::flushDeletes();
    QLineEdit* box = invoices->TextDateCreated;
    ASSERT_TRUE(box->isVisible());
    qm::test::clickThroughWindow(box);
    qm::test::typeOver(box, QStringLiteral("02/10/26"));
    qm::test::keyThroughWindow(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), invoices->CommandDateCreated);
    qm::test::clickThroughWindow(box);
    qm::test::typeOver(box, QStringLiteral("13/45/26"));
    sweep_->seen.clear();

    // A click elsewhere and Tab: the plain refusal; the button's click: the
    // refusal and why no month comes.
    QWidget* notes = invoices->findChild<QWidget*>(QStringLiteral("TextNotes"));
    ASSERT_TRUE(notes && notes->isVisible());
    qm::test::clickThroughWindow(notes);
    EXPECT_EQ(sweep_->seen, QStringList{QStringLiteral("Date: ") + us::kNoDateMessage});
    EXPECT_EQ(QApplication::focusWidget(), box);
    const QString whyNoMonth =
        QStringLiteral("Date: ") + us::kNoDateMessage + QStringLiteral("\r\n") + ui::kNoMonthOverRefusedDate;
    qm::test::keyThroughWindow(Qt::Key_Tab);
    EXPECT_EQ(sweep_->seen.value(1), QStringLiteral("Date: ") + us::kNoDateMessage);
    EXPECT_EQ(QApplication::focusWidget(), box);
    qm::test::clickThroughWindow(invoices->CommandDateCreated);
    EXPECT_EQ(sweep_->seen.value(2), whyNoMonth);
    EXPECT_FALSE(invoices->MonthViewDateCreated->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->text(), QStringLiteral("13/45/26"));

    // Escape puts back the date the box held; the click opens the month
    // at it.
    qm::test::keyThroughWindow(Qt::Key_Escape);
    EXPECT_EQ(box->text(), QStringLiteral("02/10/26"));
    qm::test::clickThroughWindow(invoices->CommandDateCreated);
    EXPECT_TRUE(invoices->MonthViewDateCreated->isVisible());
    EXPECT_EQ(invoices->MonthViewDateCreated->value(), QDate(2026, 2, 10));
    EXPECT_EQ(sweep_->seen.size(), 3) << sweep_->seen.join(u'\n').toStdString();
    qm::test::keyThroughWindow(Qt::Key_Escape);
    EXPECT_FALSE(invoices->MonthViewDateCreated->isVisible());

    // Refused again, the button pressed over the bus.
    qm::test::clickThroughWindow(box);
    qm::test::typeOver(box, QStringLiteral("13/45/26"));
    qm::test::keyThroughWindow(Qt::Key_Tab);
    ASSERT_EQ(sweep_->seen.size(), 4) << sweep_->seen.join(u'\n').toStdString();
    ASSERT_EQ(QApplication::focusWidget(), box);
    startClient();
    ASSERT_TRUE(client_.find(QStringLiteral("calendar"), QStringLiteral("*"), QStringLiteral("push button"),
                             spokenName(invoices->CommandDateCreated)));
    listen();
    expectOpenedOnce(
        [&] {
            client_.send({QStringLiteral("press"), QStringLiteral("calendar")});
            client_.await(QStringLiteral("done\tcalendar"));
        },
        QStringLiteral("Date Calendar"), us::today());
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->text(), QStringLiteral("13/45/26"));
    EXPECT_EQ(sweep_->seen.size(), 4) << sweep_->seen.join(u'\n').toStdString();
    expectNothingGoneNamed();
}

// Close All over two windows: no control of a window closing is said
// focused, nor any object gone by the time the reader asks about it
// (before, each window was handed the focus as the one in front closed,
// and a closing control was told focused as it let go of it). What comes
// is taken up to the next window's own word.
TEST_F(CalendarHeard, NothingClosedIsSaidFocused)
{
    ASSERT_NE(open("mnuGeneralJournalReport"), nullptr);
    auto* invoices = qobject_cast<forms::TransactionForm*>(open("mnuCustomersInvoices"));
    ASSERT_NE(invoices, nullptr);
    qm::test::clickThroughWindow(invoices->findChild<QWidget*>(QStringLiteral("CommandNew")));
    qm::test::flushDeletes();
    qm::test::clickThroughWindow(invoices->TextDateCreated);
    ASSERT_EQ(QApplication::focusWidget(), invoices->TextDateCreated);
    listen();
    const qsizetype from = client_.lines().size();
    main().menuItem(QStringLiteral("mnuWindowClose"))->trigger();
    qm::test::flushDeletes();
    ASSERT_TRUE(main().mdiArea()->subWindowList().isEmpty());
    auto* report = qobject_cast<forms::ReportForm*>(open("mnuCustomerReports"));
    ASSERT_NE(report, nullptr);
    QWidget* reached = QApplication::focusWidget();
    ASSERT_TRUE(reached && report->isAncestorOf(reached));
    const QString sentinel = spokenName(reached);
    qsizetype at = -1;
    (void)QTest::qWaitFor([&] {
        const QStringList lines = client_.lines();
        for (qsizetype i = from; i < lines.size() && at < 0; ++i)
            if (lines.at(i).startsWith(QLatin1String("heard\t")) && lines.at(i).endsWith(u'\t' + sentinel + QStringLiteral("\t1")))
                at = i;
        return at >= 0;
    }, kHeardWithinMs);
    ASSERT_GE(at, 0) << client_.lines().mid(from).join(u'\n').toStdString();
    EXPECT_EQ(focusedBetween(from, at), QStringList()) << client_.lines().mid(from).join(u'\n').toStdString();
    expectNothingGoneNamed();
}

} // namespace
