// A paycheck and the bank payment that pays it are one document: every
// save stores both and the balances they move, or nothing; each message of
// a save comes once; a paycheck deleted or changed at another workstation
// is never stored over what is there now.
#include "payroll/frmpayroll.h"
#include "payroll/paycheckstore.h"
#include "payroll_fixture.h"
#include "platform/leave_paths.h"
#include "platform/savefailure.h"
#include "support/long_lock.h"
#include "support/table_rows.h"
#include "support/write_lock.h"

#include <QCalendarWidget>
#include <QElapsedTimer>
#include <QPointer>
#include <cctype>
#include <functional>

using namespace qm::test;
using qm::payroll::frmPayroll;

namespace {

const QString kPayPeriodText = "WARNING: Pay Period Dates must be entered \r\nbefore entering payroll amounts.";
const QString kDeletedText = qm::ui::deletedElsewhereQuestion("This paycheck");

QString textOfBox(const QWidget* box)
{
    if (auto* b = qobject_cast<const qm::ui::TextBox*>(box))
        return b->text();
    if (auto* b = qobject_cast<const qm::ui::ComboBox*>(box))
        return b->text();
    if (auto* b = qobject_cast<const qm::ui::Label*>(box))
        return b->caption();
    return {};
}

// A click on a day of the month a calendar shows; a day from 10 to 20, which
// no neighbouring month shows beside it.
void clickDay(QCalendarWidget* calendar, int day)
{
    auto* view = calendar->findChild<QAbstractItemView*>();
    ASSERT_NE(view, nullptr);
    for (int r = 0; r < view->model()->rowCount(); ++r)
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            const QModelIndex index = view->model()->index(r, c);
            if (view->model()->data(index).toString() == QString::number(day)) {
                clickAt(view->viewport(), view->visualRect(index).center());
                return;
            }
        }
    ADD_FAILURE() << "no day " << day;
}

struct PaycheckDocument : PayrollTest {
    frmPayroll& open()
    {
        frmPayroll& w = qm::ui::instance<frmPayroll>();
        w.setTopLevel(true);
        w.showForm();
        w.resize(1100, 800);
        showActive(w);
        return w;
    }

    // The employee picked with the mouse, Create clicked, the question answered.
    void create(frmPayroll& w)
    {
        if (w.TabStrip1->selectedIndex() != 0)
            clickTab(w.TabStrip1, 0);
        clickCell(w.ListEmployees, 0);
        boxes->expect(kNewText, "New Paycheck", qm::ui::vbOK, kConfirm);
        clickThroughWindow(w.CommandCreate);
    }

    // A click into the box, its text selected by keys and typed over a key at a time.
    static void typeInto(QWidget* box, const QString& text)
    {
        clickThroughWindow(box);
        pressKey(Qt::Key_A, Qt::ControlModifier);
        for (const QChar key : text)
            typeKeys(box, QString(key));
    }

    // The first paycheck of the company, paid from 101 Cash and stored.
    void firstPaycheck(frmPayroll& w)
    {
        create(w);
        ASSERT_TRUE(pickFromList(w.ComboBankAccount, "101 Cash"));
        typeInto(w.TextDateFrom, "1/1/26");
        typeInto(w.TextDateTo, "1/7/26");
        typeInto(w.TextHourlyHours, "40");
        boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
        clickThroughWindow(w.CommandEnterSave);
        ASSERT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        ASSERT_EQ(paycheck("HourlyHours"), "40.00");
    }

    QString paycheck(const QString& column, const QString& number = "0000000001") const
    {
        return cell(QStringLiteral("SELECT %1 FROM Paychecks WHERE strNumber = ?").arg(column), {number});
    }

    QString bank(const QString& column, const QString& number) const
    {
        return cell(QStringLiteral("SELECT %1 FROM BankTrans WHERE strNumber = ?").arg(column), {number});
    }

    // Every column of every row of the table, for "nothing changed".
    QStringList everything(const QString& table) const
    {
        auto c = db();
        return qm::test::tableRows(c, table);
    }

    int told(const QString& text) const { return int(boxes->shown().filter(text).size()); }
};

} // namespace

// The hours typed into a second paycheck, its pay period blank or given,
// and the paycheck left every way a save is made: the save's message comes
// once, the paycheck and its bank payment are stored with the hours typed,
// and leaving again says nothing, since nothing is left to store.
TEST_F(PaycheckDocument, EachWayOfLeavingSaysItsMessageOnceAndStoresTheHoursTyped)
{
    struct Way {
        const char* name;
        std::function<void(frmPayroll&)> leave;
        bool closes = false;
    };
    const Way ways[] = {
        {"the employees tab", [](frmPayroll& w) { clickTab(w.TabStrip1, 0); }},
        {"the list tab", [](frmPayroll& w) { clickTab(w.TabStrip1, 1); }},
        {"the details tab", [](frmPayroll& w) { clickTab(w.TabStrip1, 2); }},
        {"Enter/Save", [](frmPayroll& w) { clickThroughWindow(w.CommandEnterSave); }},
        {"the close box", [](frmPayroll& w) { clickCloseBoxOf(&w); }, true},
    };
    for (const bool datesGiven : {false, true}) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(way.name) + (datesGiven ? ", pay period given" : ", pay period blank"));
            {
                auto c = db();
                c.execute("DELETE FROM Paychecks");
                c.execute("DELETE FROM BankTrans");
            }
            frmPayroll& w = open();
            firstPaycheck(w);
            create(w);
            ASSERT_EQ(w.ComboBankAccount->text(), "101 Cash") << "the account last saved with";
            if (datesGiven) {
                typeInto(w.TextDateFrom, "1/8/26");
                typeInto(w.TextDateTo, "1/14/26");
            } else {
                boxes->expect(kPayPeriodText, "Pay Period", qm::ui::vbOK, qm::ui::vbOKOnly | qm::ui::vbCritical);
            }
            typeInto(w.TextHourlyHours, "10");
            ASSERT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
            ASSERT_EQ(w.LabelGrossWages->caption(), "100.00");
            const int before = told(kEditsText);

            boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
            const QPointer<frmPayroll> window(&w);
            way.leave(w);
            flushDeletes();
            EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
            EXPECT_EQ(told(kEditsText), before + 1);
            EXPECT_EQ(paycheck("HourlyHours", "0000000002"), "10.00");
            EXPECT_EQ(paycheck("GrossWages", "0000000002"), "100.00");
            EXPECT_EQ(bank("Payment", paycheck("BankNumber", "0000000002")), paycheck("NetWages", "0000000002"));
            EXPECT_EQ(!window || window->isUnloaded(), way.closes);
            if (!way.closes) {
                // Nothing is left to store: no tab says so again.
                for (int tab : {1, 2, 0}) {
                    clickTab(w.TabStrip1, tab);
                    EXPECT_EQ(told(kEditsText), before + 1) << "tab " << tab;
                }
                w.unload();
                flushDeletes();
            }
            EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        }
    }
}

// What only moves through the paycheck (a box left, a date picked in a
// calendar) writes nothing: the paycheck and its bank payment are stored by
// the save, together.
TEST_F(PaycheckDocument, NothingIsWrittenBeforeTheSaveAndTheSaveWritesBothRows)
{
    frmPayroll& w = open();
    firstPaycheck(w);
    const QStringList paychecks = everything("Paychecks");
    const QStringList bankRows = everything("BankTrans");
    typeInto(w.TextNotes, "week 2");
    pressKey(Qt::Key_Tab);
    clickThroughWindow(w.CommandDatePaycheck);
    ASSERT_TRUE(w.MonthViewDatePaycheck->isVisible());
    clickDay(w.MonthViewDatePaycheck, 16);
    EXPECT_FALSE(w.MonthViewDatePaycheck->isVisible());
    EXPECT_EQ(w.TextDatePaycheck->text(), "01/16/26");
    typeInto(w.TextHourlyHours, "35");
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(everything("Paychecks"), paychecks);
    EXPECT_EQ(everything("BankTrans"), bankRows);

    boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
    clickThroughWindow(w.CommandEnterSave);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(paycheck("Notes"), "week 2");
    EXPECT_EQ(paycheck("DatePaycheck"), "01/16/26");
    EXPECT_EQ(paycheck("DateSort"), "20260116");
    EXPECT_EQ(paycheck("HourlyHours"), "35.00");
    const QString bankNumber = paycheck("BankNumber");
    EXPECT_EQ(bank("Notes", bankNumber), "week 2");
    EXPECT_EQ(bank("DateTrans", bankNumber), "01/16/26");
    EXPECT_EQ(bank("DateSort", bankNumber), "20260116");
    EXPECT_EQ(bank("Payment", bankNumber), paycheck("NetWages"));
}

namespace {

// A paycheck saved and then met by another workstation, or by a lock.
struct PaycheckElsewhere : PaycheckDocument, ::testing::WithParamInterface<const char*> {};

} // namespace

TEST_P(PaycheckElsewhere, OneMessageNothingTornAndWhatIsStoredElsewhereKept)
{
    const QString name = QString::fromLatin1(GetParam());
    frmPayroll* w = &open();
    firstPaycheck(*w);
    const QString bankNumber = paycheck("BankNumber");
    const QString netBefore = paycheck("NetWages");
    typeInto(w->TextNotes, "mine");
    typeInto(w->TextHourlyHours, "30");
    ASSERT_NE(w->TextAmount->text(), netBefore);
    const QStringList paychecks = everything("Paychecks");
    const QStringList bankRows = everything("BankTrans");
    auto other = db(); // another workstation

    if (name.startsWith("locked")) {
        // Refused once, and nothing of the paycheck stored apart.
        {
            WriteLock lock(dbPath);
            boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
            boxes->expect(kLockedText, "Database Locked", qm::ui::vbOK, kLocked);
            clickThroughWindow(w->CommandEnterSave);
            EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
            EXPECT_EQ(everything("Paychecks"), paychecks);
            EXPECT_EQ(everything("BankTrans"), bankRows);
            EXPECT_EQ(w->TextNotes->text(), "mine");
            EXPECT_EQ(w->TextHourlyHours->text(), "30.00");
        }
        if (name == "locked, then Enter/Save") {
            boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
            clickThroughWindow(w->CommandEnterSave);
            w->unload();
        } else {
            boxes->expect(qm::ui::kRefusedEditsText, qm::ui::kRefusedEditsTitle, qm::ui::vbYes);
            clickCloseBoxOf(w);
        }
        flushDeletes();
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        EXPECT_EQ(told(kLockedText), 1);
        EXPECT_EQ(paycheck("Notes"), "mine");
        EXPECT_EQ(paycheck("HourlyHours"), "30.00");
        EXPECT_EQ(bank("Notes", bankNumber), "mine");
        EXPECT_EQ(bank("Payment", bankNumber), paycheck("NetWages"));
        EXPECT_NE(paycheck("NetWages"), netBefore);
    } else if (name == "closed and opened again") {
        boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
        clickCloseBoxOf(w);
        flushDeletes();
        w = &open();
        clickTab(w->TabStrip1, 2);
        // Shown as stored, box by box.
        const auto record = db().query("SELECT * FROM Paychecks WHERE strNumber = '0000000001'");
        ASSERT_EQ(record.rows.size(), 1);
        for (int c = 0; c < record.columns.size(); ++c) {
            if (QWidget* box = w->boundControl(record.columns.at(c))) {
                EXPECT_EQ(textOfBox(box), record.rows.at(0).at(c).toString()) << record.columns.at(c).toStdString();
            }
        }
        EXPECT_EQ(w->TextNotes->text(), "mine");
        // A save with no edit stores nothing new.
        const QStringList storedPaychecks = everything("Paychecks");
        const QStringList storedBank = everything("BankTrans");
        boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
        clickThroughWindow(w->CommandEnterSave);
        clickTab(w->TabStrip1, 1);
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        EXPECT_EQ(everything("Paychecks"), storedPaychecks);
        EXPECT_EQ(everything("BankTrans"), storedBank);
    } else if (name.startsWith("deleted elsewhere")) {
        // Deleted there with its bank payment, and that workstation's next
        // paycheck draws both numbers again.
        qm::data::Transaction t(other);
        other.execute("DELETE FROM Paychecks WHERE strNumber = '0000000001'");
        other.execute("DELETE FROM BankTrans WHERE strNumber = ?", {bankNumber});
        const qm::payroll::CreatedPaycheck theirs =
            qm::payroll::createPaycheck(other, "102 Bank Account", employeeRow(), qm::us::today());
        t.commit();
        ASSERT_EQ(theirs.strNumber, "0000000001");
        ASSERT_EQ(theirs.bankNumber, bankNumber);
        const QStringList theirPaycheck = everything("Paychecks");
        const QStringList theirBank = everything("BankTrans");

        const bool yes = name.endsWith("stored again");
        boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
        boxes->expect(kDeletedText, "Data Edit/Save", yes ? qm::ui::vbYes : qm::ui::vbNo,
                      qm::ui::vbYesNoCancel | qm::ui::vbExclamation);
        clickThroughWindow(w->CommandEnterSave);
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        // The other's paycheck and its bank payment are untouched.
        EXPECT_EQ(everything("Paychecks").first(), theirPaycheck.first());
        EXPECT_EQ(everything("BankTrans").first(), theirBank.first());
        EXPECT_EQ(paycheck("Notes"), " ");
        EXPECT_EQ(bank("BankAccount", bankNumber), "102 Bank Account");
        if (yes) {
            // Stored whole under numbers of its own, and shown.
            EXPECT_EQ(count("SELECT count(*) FROM Paychecks"), 2);
            EXPECT_EQ(paycheck("Notes", "0000000002"), "mine");
            EXPECT_EQ(paycheck("HourlyHours", "0000000002"), "30.00");
            const QString ours = paycheck("BankNumber", "0000000002");
            EXPECT_NE(ours, bankNumber);
            EXPECT_EQ(bank("Type", ours), "E");
            EXPECT_EQ(bank("Notes", ours), "mine");
            EXPECT_EQ(bank("Payment", ours), paycheck("NetWages", "0000000002"));
            EXPECT_EQ(w->LabelstrNumber->caption(), "0000000002");
            EXPECT_EQ(w->TextNotes->text(), "mine");
            EXPECT_FALSE(w->hasRefusedEdits());
        } else {
            EXPECT_EQ(everything("Paychecks"), theirPaycheck);
            EXPECT_EQ(everything("BankTrans"), theirBank);
            EXPECT_EQ(w->framePage(), w->FrameList);
            EXPECT_FALSE(w->hasRefusedEdits());
        }
        EXPECT_EQ(count("SELECT count(*) FROM (SELECT strNumber FROM BankTrans GROUP BY strNumber "
                        "HAVING count(*) > 1)"),
                  0)
            << "no two register rows share a number";
        // Nothing is left to store or to ask.
        clickTab(w->TabStrip1, 0);
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    } else {
        // Changed there in a box that shows a value or one that shows none.
        const bool filled = name.endsWith("filled box");
        const QString column = filled ? "City" : "Address2";
        ASSERT_EQ(paycheck(column) == " ", !filled);
        other.execute(QStringLiteral("UPDATE Paychecks SET %1 = 'Elsewhere' WHERE strNumber = '0000000001'")
                          .arg(column));
        boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
        boxes->expect(changedElsewhereText(), "Data Edit/Save", qm::ui::vbOK, kNotice);
        clickThroughWindow(w->CommandEnterSave);
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        EXPECT_EQ(textOfBox(w->boundControl(column)), "Elsewhere");
        EXPECT_EQ(w->TextNotes->text(), "mine");
        EXPECT_EQ(bank("Notes", bankNumber), " ") << "nothing stored apart";
        boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
        clickThroughWindow(w->CommandEnterSave);
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        EXPECT_EQ(paycheck(column), "Elsewhere");
        EXPECT_EQ(paycheck("Notes"), "mine");
        EXPECT_EQ(paycheck("HourlyHours"), "30.00");
        EXPECT_EQ(bank(column, bankNumber), "Elsewhere");
        EXPECT_EQ(bank("Notes", bankNumber), "mine");
        EXPECT_EQ(bank("Payment", bankNumber), paycheck("NetWages"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PaycheckElsewhere,
                         ::testing::Values("locked, then Enter/Save", "locked, then the close box",
                                           "closed and opened again", "deleted elsewhere, stored again",
                                           "deleted elsewhere, let go", "changed elsewhere in a filled box",
                                           "changed elsewhere in a blank box"),
                         [](const auto& info) {
                             std::string n;
                             bool up = true;
                             for (const char* p = info.param; *p; ++p) {
                                 if (std::isalnum(static_cast<unsigned char>(*p))) {
                                     n += up ? char(std::toupper(static_cast<unsigned char>(*p))) : *p;
                                     up = false;
                                 } else {
                                     up = true;
                                 }
                             }
                             return n;
                         });

// Under the real five-second wait, a save that meets a lock held longer,
// whether the other workstation lets reads through or not, waits once and
// shows it as the document windows do (the wait cursor and the notice):
// "Database Locked" comes once, while the other still holds the file, and
// nothing is stored after it lets go until the user saves again.
class PaycheckLongLock : public PaycheckDocument, public ::testing::WithParamInterface<WriteLock::Kind> {};

TEST_P(PaycheckLongLock, ASaveWaitsOnceShowingItAndSaysSoBeforeTheLockIsGone)
{
    RealLockWaits realWaits;
    frmPayroll& w = open();
    firstPaycheck(w);
    typeInto(w.TextHourlyHours, "30");
    const QStringList paychecks = everything("Paychecks");
    const QStringList bankRows = everything("BankTrans");
    boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
    expectOneWaitSaidWhileHeld(*boxes, dbPath, GetParam(), true, [&] { clickThroughWindow(w.CommandEnterSave); }, 1);
    EXPECT_EQ(everything("Paychecks"), paychecks);
    EXPECT_EQ(everything("BankTrans"), bankRows);
    boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
    clickThroughWindow(w.CommandEnterSave);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(paycheck("HourlyHours"), "30.00");
    EXPECT_EQ(told(kLockedText), 1);
}

INSTANTIATE_TEST_SUITE_P(Locks, PaycheckLongLock,
                         ::testing::Values(WriteLock::Reserved, WriteLock::Exclusive, WriteLock::Reading),
                         [](const auto& info) { return std::string(lockKindName(info.param)); });

// Each calendar worked by the keys alone, come to by Tab from its date box:
// Space opens it with the keys in it, Escape closes it leaving box and
// figures as they were and the focus on its button; Right and Return set
// the day after and put the focus into the box, and the paycheck is worked
// out for the period that makes (six days are paid as days, seven as a
// week), as a typed date does, without a word.
TEST_F(PaycheckDocument, ACalendarWorkedByTheKeysSetsItsDateAndThePeriodFollows)
{
    frmPayroll& w = open();
    create(w);
    ASSERT_TRUE(pickFromList(w.ComboBankAccount, "101 Cash"));
    typeInto(w.TextDateFrom, "1/1/26");
    typeInto(w.TextDateTo, "1/6/26");
    typeInto(w.TextHourlyHours, "40");
    pressKey(Qt::Key_Tab);
    ASSERT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    const QString byTheDay = w.TextFedIncomeTax->text();
    ASSERT_NE(byTheDay, "(36.00)");
    const qsizetype said = boxes->shown().size();

    const struct {
        qm::ui::TextBox* box;
        qm::ui::CommandButton* button;
        qm::ui::MonthView* month;
    } calendars[] = {{w.TextDateFrom, w.CommandDateFrom, w.MonthViewDateFrom},
                     {w.TextDateTo, w.CommandDateTo, w.MonthViewDateTo},
                     {w.TextDatePaycheck, w.CommandDatePaycheck, w.MonthViewDatePaycheck}};
    for (const auto& c : calendars) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        const QString before = c.box->text();
        const QString figures = w.TextFedIncomeTax->text();
        clickThroughWindow(c.box);
        keyThroughWindow(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), c.button);
        for (const Qt::Key k : {Qt::Key_Space, Qt::Key_Right, Qt::Key_Escape})
            keyThroughWindow(k);
        EXPECT_FALSE(c.month->isVisible());
        EXPECT_EQ(c.box->text(), before);
        EXPECT_EQ(w.TextFedIncomeTax->text(), figures);
        EXPECT_EQ(QApplication::focusWidget(), c.button);
    }
    const struct {
        int calendar;
        const char* date;
        const char* withheld;
    } picks[] = {{1, "01/07/26", "(36.00)"}, {2, nullptr, "(36.00)"}};
    for (const auto& p : picks) {
        const auto& c = calendars[p.calendar];
        SCOPED_TRACE(c.button->objectName().toStdString());
        const QDate shown = qm::us::parseBoxDate(c.box->text()).value_or(qm::us::today());
        clickThroughWindow(c.box);
        keyThroughWindow(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), c.button);
        keyThroughWindow(Qt::Key_Space);
        ASSERT_TRUE(c.month->isVisible());
        EXPECT_EQ(QApplication::activePopupWidget(), c.month);
        for (const Qt::Key k : {Qt::Key_Right, Qt::Key_Return})
            keyThroughWindow(k);
        EXPECT_FALSE(c.month->isVisible());
        EXPECT_EQ(c.box->text(), p.date ? QString::fromLatin1(p.date) : qm::us::displayDate(shown.addDays(1)));
        EXPECT_EQ(w.TextFedIncomeTax->text(), p.withheld);
        EXPECT_EQ(QApplication::focusWidget(), c.box);
    }
    EXPECT_EQ(boxes->shown().size(), said) << boxes->shown().join(u'\n').toStdString();
    // Stored as a typed date is.
    boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
    clickThroughWindow(w.CommandEnterSave);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(paycheck("DateTo"), "01/07/26");
    EXPECT_EQ(paycheck("FedIncomeTax"), "(36.00)");
}


// Delete under a lock, or of a paycheck deleted elsewhere meanwhile: the one
// shown stays shown with what was typed into it, nothing of it goes apart,
// and another's paycheck under its number is never deleted.
TEST_F(PaycheckDocument, ADeleteThatCannotBeDoneLeavesEveryPaycheckAsItIs)
{
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "deleted elsewhere");
        {
            auto c = db();
            c.execute("DELETE FROM Paychecks");
            c.execute("DELETE FROM BankTrans");
        }
        frmPayroll& w = open();
        firstPaycheck(w);
        create(w);
        ASSERT_TRUE(pickFromList(w.ComboBankAccount, "101 Cash"));
        typeInto(w.TextNotes, "second");
        const QString deleteText = "WARNING: Paycheck will be Deleted.\r\nDo you want to Delete Paycheck?";
        boxes->expect(deleteText, "Delete Paycheck", qm::ui::vbOK, kConfirm);
        if (locked) {
            WriteLock lock(dbPath);
            const QStringList paychecks = everything("Paychecks");
            const QStringList bankRows = everything("BankTrans");
            boxes->expect(kLockedText, "Database Locked", qm::ui::vbOK, kLocked);
            clickThroughWindow(w.CommandDelete);
            EXPECT_EQ(everything("Paychecks"), paychecks);
            EXPECT_EQ(everything("BankTrans"), bankRows);
        } else {
            // Deleted there, and its number drawn again by that workstation's next paycheck.
            auto other = db();
            other.execute("DELETE FROM BankTrans WHERE strNumber = ?", {paycheck("BankNumber", "0000000002")});
            other.execute("DELETE FROM Paychecks WHERE strNumber = '0000000002'");
            qm::payroll::createPaycheck(other, "102 Bank Account", employeeRow(), qm::us::today());
            const QStringList paychecks = everything("Paychecks");
            const QStringList bankRows = everything("BankTrans");
            boxes->expect("This paycheck was deleted at another workstation already.", "Data Edit/Save",
                          qm::ui::vbOK, kNotice);
            clickThroughWindow(w.CommandDelete);
            EXPECT_EQ(everything("Paychecks"), paychecks);
            EXPECT_EQ(everything("BankTrans"), bankRows);
        }
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        if (locked) {
            // Still the second paycheck, as typed; stored by the next save.
            EXPECT_EQ(w.LabelstrNumber->caption(), "0000000002");
            EXPECT_EQ(w.TextNotes->text(), "second");
            boxes->expect(kEditsText, "Paycheck Edits", qm::ui::vbOK, kNotice);
            clickThroughWindow(w.CommandEnterSave);
            EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
            EXPECT_EQ(paycheck("Notes", "0000000002"), "second");
            EXPECT_EQ(paycheck("Notes", "0000000001"), " ");
        } else {
            EXPECT_EQ(w.framePage(), w.FrameList);
            EXPECT_EQ(w.LabelRecordCount->caption(), "2 of 2");
            EXPECT_EQ(paycheck("BankAccount", "0000000002"), "102 Bank Account");
        }
        w.unload();
        flushDeletes();
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    }
}

namespace {

enum class Elsewhere {
    Unchanged,      // nobody else touched it
    ChangedThenNo,  // changed there; No, then Delete again
    ChangedThenYes, // changed there; Yes
    DeletedThere,   // deleted there with its bank payment: said gone
};

struct DeleteCase {
    Elsewhere elsewhere;
    bool typed; // a box typed into and not saved before the Delete
};

struct PaycheckDeleteAsSeen : PaycheckDocument, ::testing::WithParamInterface<DeleteCase> {};

std::string deleteCaseName(const ::testing::TestParamInfo<DeleteCase>& info)
{
    static const char* const elsewheres[] = {"Unchanged", "ChangedThenNo", "ChangedThenYes", "DeletedThere"};
    return std::string(elsewheres[int(info.param.elsewhere)]) + (info.param.typed ? "_Typed" : "_AsStored");
}

} // namespace

// A paycheck another workstation changed after this one read it is not
// deleted on the old reading: the window shows it as stored now (what was
// typed on top) and asks again. No keeps it as shown, and the next Delete,
// one question, deletes what is shown; Yes deletes it as it is now. Without
// a change elsewhere one question does it; one deleted there is said gone.
TEST_P(PaycheckDeleteAsSeen, NothingIsDeletedThatTheUserHasNotSeen)
{
    const auto [elsewhere, typed] = GetParam();
    const bool changed = elsewhere == Elsewhere::ChangedThenNo || elsewhere == Elsewhere::ChangedThenYes;
    frmPayroll& w = open();
    firstPaycheck(w);
    const QString bankNumber = paycheck("BankNumber");
    ASSERT_EQ(w.TextCity->text(), "Butte");
    if (typed)
        typeInto(w.TextCity, "Helena");
    auto other = db();
    if (changed)
        other.execute("UPDATE Paychecks SET Notes = 'theirs' WHERE strNumber = '0000000001'");
    if (elsewhere == Elsewhere::DeletedThere) {
        other.execute("DELETE FROM BankTrans WHERE strNumber = ?", {bankNumber});
        other.execute("DELETE FROM Paychecks WHERE strNumber = '0000000001'");
    }
    const QStringList before = everything("Paychecks") + everything("BankTrans");
    const qsizetype told = boxes->shown().size();
    const QString city = typed ? "Helena" : "Butte";

    const QString deleteText = "WARNING: Paycheck will be Deleted.\r\nDo you want to Delete Paycheck?";
    QString shownAtQuestion;
    boxes->expect(deleteText, "Delete Paycheck", qm::ui::vbOK, kConfirm);
    if (changed) {
        boxes->expect(qm::ui::changedBeforeDeleteQuestion("paycheck"), "Data Edit/Save",
                      elsewhere == Elsewhere::ChangedThenYes ? qm::ui::vbYes : qm::ui::vbNo,
                      qm::ui::vbYesNo | qm::ui::vbExclamation | qm::ui::vbDefaultButton2);
        boxes->whileShown([&] { shownAtQuestion = w.TextNotes->text() + '|' + w.TextCity->text(); });
    }
    if (elsewhere == Elsewhere::DeletedThere)
        boxes->expect(qm::ui::deletedAlreadyText("paycheck"), "Data Edit/Save", qm::ui::vbOK, kNotice);
    clickThroughWindow(w.CommandDelete);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(boxes->shown().size() - told, elsewhere == Elsewhere::Unchanged ? 1 : 2)
        << boxes->shown().join(u'\n').toStdString();
    if (changed) {
        EXPECT_EQ(shownAtQuestion, "theirs|" + city);
    }
    if (elsewhere == Elsewhere::DeletedThere) {
        EXPECT_EQ(everything("Paychecks") + everything("BankTrans"), before);
    }
    if (elsewhere == Elsewhere::ChangedThenNo) {
        // Kept as the other stored it, shown so with what was typed.
        EXPECT_EQ(everything("Paychecks") + everything("BankTrans"), before);
        EXPECT_EQ(w.TextNotes->text(), "theirs");
        EXPECT_EQ(w.TextCity->text(), city);
        EXPECT_EQ(w.LabelstrNumber->caption(), "0000000001");
        // The next Delete is of what is shown: one question, and it goes.
        boxes->expect(deleteText, "Delete Paycheck", qm::ui::vbOK, kConfirm);
        clickThroughWindow(w.CommandDelete);
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        EXPECT_EQ(boxes->shown().size() - told, 3) << boxes->shown().join(u'\n').toStdString();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Paychecks"), 0);
    EXPECT_EQ(bank("strNumber", bankNumber), "<none>");
    EXPECT_EQ(w.framePage(), w.FrameList);
    EXPECT_EQ(w.LabelRecordCount->caption(), "0 of 0");
}

INSTANTIATE_TEST_SUITE_P(Table, PaycheckDeleteAsSeen,
                         ::testing::Values(DeleteCase{Elsewhere::Unchanged, false}, DeleteCase{Elsewhere::Unchanged, true},
                                           DeleteCase{Elsewhere::ChangedThenNo, false},
                                           DeleteCase{Elsewhere::ChangedThenNo, true},
                                           DeleteCase{Elsewhere::ChangedThenYes, false},
                                           DeleteCase{Elsewhere::ChangedThenYes, true},
                                           DeleteCase{Elsewhere::DeletedThere, false},
                                           DeleteCase{Elsewhere::DeletedThere, true}),
                         deleteCaseName);
