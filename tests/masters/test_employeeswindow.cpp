#include <QAccessible>
#include "app/credentials.h"
#include "masters/employeerules.h"
#include "masters/frmemployees.h"
#include "masters_fixture.h"
#include "app/frame_clicks.h"
#include "app/shellrules.h"
#include "platform/leave_paths.h"
#include "support/qstring_print.h"
#include "platform/datagrid.h"
#include "platform/usformat.h"

using namespace qm::test;
using qm::forms::CardFileForm;
using qm::masters::frmEmployees;

namespace {

const QString kNewText = "New Employee File will be Created.\r\nDo you want to Create Employee File?";
const QString kDeleteText = "WARNING: Employee File will be Deleted.\r\nDo you want to Delete Employee File?";
const int kStop = qm::ui::vbOKOnly | qm::ui::vbCritical;

struct EmployeeWindow : MastersWindowTest {
    QString stored(const QString& column, const QString& number) const
    {
        return cell(QStringLiteral("SELECT %1 FROM Employees WHERE strNumber = ?").arg(column), {number});
    }

    static qm::ui::ComboBox* combo(frmEmployees& w, const QString& column)
    {
        return static_cast<qm::ui::ComboBox*>(w.editField(column));
    }

    static bool hasFocus(QWidget* box)
    {
        QWidget* focus = QApplication::focusWidget();
        return focus == box || (focus && box->isAncestorOf(focus));
    }

    // A quick hash for rows a test puts in place.
    static QString quickHash(const QString& password) { return qm::app::hashPassword(password, 1, 8192); }

    qm::app::LogInResult logIn(const QString& user, const QString& password) const
    {
        auto c = db();
        return qm::app::CheckLogIn(user, password, qm::app::defaultAdminCredentials(), &c);
    }
};

TEST_F(EmployeeWindow, WindowHasFourPagesAndTheEmployeeControls)
{
    frmEmployees& w = open<frmEmployees>();
    EXPECT_EQ(w.objectName(), "frmEmployees");
    EXPECT_EQ(w.caption(), "Employees");
    ASSERT_EQ(w.TabStrip1->count(), 4);
    const QStringList tabs = {"Employees", "File/Edit", "Payroll", "Search"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w.TabStrip1->tabText(i), tabs.at(i));
    EXPECT_EQ(w.payrollTabIndex(), 2);
    EXPECT_EQ(w.FramePayroll->caption(), "&Payroll Details");
    EXPECT_EQ(w.LabelEmployee->caption(), "Employee");

    // Pick lists with their prompts; any length may be typed into them.
    struct Pick {
        QString column;
        QString prompt;
        QStringList items;
    };
    const Pick picks[] = {
        {"EmpoyeeType", "Select Employee Type", {"Employee", "Independent Contractor"}},
        {"MarriageStat", "Select Marriage Status", {"Single", "Married"}},
        {"Allowances", "Select Allowances", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {"PayPeriod", "Select Pay Period", {"Weekly", "BiWeekly", "SemiMonthly", "Monthly", "Daily"}},
    };
    for (const Pick& p : picks) {
        qm::ui::ComboBox* c = combo(w, p.column);
        ASSERT_NE(c, nullptr) << p.column.toStdString();
        EXPECT_EQ(c->objectName(), "Combo" + p.column);
        EXPECT_EQ(c->text(), p.prompt);
        QStringList items;
        for (int i = 0; i < c->listCount(); ++i)
            items << c->list(i);
        EXPECT_EQ(items, p.items);
        EXPECT_EQ(CardFileForm::boxMaxLength(c), 0) << p.column.toStdString();
        EXPECT_TRUE(w.FramePayroll->isAncestorOf(c)) << p.column.toStdString();
    }
    for (const QString column : {"HourlyRate", "OvertimeRate", "BasePay"})
        EXPECT_TRUE(w.FramePayroll->isAncestorOf(w.editField(column))) << column.toStdString();
    EXPECT_EQ(CardFileForm::boxMaxLength(w.editField("HourlyRate")), 6);
    EXPECT_EQ(CardFileForm::boxMaxLength(w.editField("BasePay")), 10);
    // A date typed with its four-digit year fits whole; the box stores MM/DD/YY.
    EXPECT_EQ(CardFileForm::boxMaxLength(w.editField("DateHired")), qm::us::kDateBoxLength);

    // The eighteen check boxes: rights on File/Edit, pay items on Payroll.
    for (const qm::masters::EmployeeFlag& f : qm::masters::employeeFlags()) {
        qm::ui::CheckBox* box = w.flagBox(f.column);
        ASSERT_NE(box, nullptr) << f.column.toStdString();
        EXPECT_EQ(box->objectName(), f.control);
        QWidget* page = f.page == qm::masters::FlagPage::File ? static_cast<QWidget*>(w.FrameFile) : w.FramePayroll;
        EXPECT_TRUE(page->isAncestorOf(box)) << f.column.toStdString();
    }
    EXPECT_EQ(w.CheckActive->text(), "&Active Employee");

    // The password box is masked and as long as a typed password may be.
    EXPECT_EQ(w.TextPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.TextPassword->maxLength(), 24);
    EXPECT_TRUE(w.FrameFile->isAncestorOf(w.TextPassword));

    // The list columns.
    const qm::ui::RecordsetModel* model = w.DataGrid1->gridModel();
    QStringList shown;
    for (int c = 0; c < model->columnCount(); ++c)
        if (!model->isColumnHidden(c))
            shown << model->columnCaption(c) + "/" + QString::number(model->columnWidthTwips(c));
    EXPECT_EQ(shown, QStringList({"Last Name/1200", "First Name/1200", "Middle Name/1200", "Address1/1100",
                                  "City/1000", "State/600"}));
}

// Assistive programs read each pay-item box by the pay item beside it, not
// by the section it stands in.
TEST_F(EmployeeWindow, EachPayItemBoxIsNamedByItsPayItem)
{
    frmEmployees& w = open<frmEmployees>();
    QStringList names;
    for (const qm::masters::EmployeeFlag& f : qm::masters::employeeFlags()) {
        if (f.page != qm::masters::FlagPage::Payroll)
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w.flagBox(f.column));
        ASSERT_NE(face, nullptr) << f.column.toStdString();
        EXPECT_EQ(face->role(), QAccessible::CheckBox) << f.column.toStdString();
        const QString name = face->text(QAccessible::Name);
        EXPECT_EQ(name, qm::ui::stripAccessKey(f.caption).trimmed()) << f.column.toStdString();
        names << name;
    }
    EXPECT_EQ(names.size(), 15);
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 15) << "every pay item says which it is";
}

TEST_F(EmployeeWindow, NewEmployeeWithRightsPayItemsAndPasswordIsSavedAndLogsIn)
{
    frmEmployees& w = open<frmEmployees>();
    EXPECT_EQ(w.LabelRecordCount->caption(), "0 of 0");

    // Cancel adds nothing.
    boxes->expect(kNewText, "New Employee File", qm::ui::vbCancel, kConfirm);
    clickThroughWindow(w.CommandNew);
    EXPECT_EQ(count("SELECT count(*) FROM Employees"), 0);

    boxes->expect(kNewText, "New Employee File", qm::ui::vbOK, kConfirm);
    clickThroughWindow(w.CommandNew);
    const QString n = "0000000001";
    EXPECT_EQ(w.LabelstrNumber->caption(), n);
    EXPECT_EQ(w.TabStrip1->selectedIndex(), 1);
    EXPECT_EQ(w.framePage(), w.FrameFile);
    EXPECT_EQ(w.ComboList->text(), "List All - Alphabetical");
    // Shown, not stored until it has a name: in the USA, one blank
    // everywhere else.
    EXPECT_EQ(count("SELECT count(*) FROM Employees"), 0);
    for (int i = 0; i < w.config().fields.size(); ++i) {
        const QString column = w.config().fields.at(i).column;
        EXPECT_EQ(textOf(w.editField(column)), column == "Country" ? "USA" : " ") << column.toStdString();
    }
    EXPECT_TRUE(w.CheckActive->isChecked());
    EXPECT_FALSE(w.CheckAdministration->isChecked());
    EXPECT_TRUE(w.CheckAdministration->isEnabled());
    EXPECT_FALSE(CardFileForm::boxLocked(w.TextPassword));

    // The personal and account fields, the rights.
    typeInto(w.editField("LastName"), "o'Hara");
    typeInto(w.editField("FirstName"), "Mary");
    typeInto(w.editField("StateProvince"), "montana");
    typeInto(w.editField("UserName"), "mohara");
    typeInto(w.TextPassword, "Summer1");
    pressTab();
    EXPECT_EQ(textOf(w.TextPassword), "Summer1"); // kept, masked, until another row is shown
    clickThroughWindow(w.CheckAdministration);
    EXPECT_TRUE(w.CheckAdministration->isChecked());
    EXPECT_TRUE(w.recordChanged());

    // The Payroll page names the employee as the boxes stand.
    clickTab(w.TabStrip1, 2);
    EXPECT_EQ(w.framePage(), w.FramePayroll);
    EXPECT_EQ(w.LabelEmployee->caption(), "Mary   o`Hara");
    EXPECT_EQ(stored("LastName", n), "o`Hara");
    EXPECT_EQ(stored("StateProvince", n), "MT");
    EXPECT_FALSE(w.recordChanged());

    // Typing into a payroll pick list marks nothing; choosing an entry does.
    replaceText(combo(w, "MarriageStat"), "Married");
    EXPECT_FALSE(w.recordChanged());
    combo(w, "PayPeriod")->setListIndex(1);
    EXPECT_TRUE(w.recordChanged());
    typeInto(w.editField("HourlyRate"), "-12.5");
    pressTab();
    EXPECT_EQ(textOf(w.editField("HourlyRate")), "12.50");
    typeInto(w.editField("BasePay"), "2000");
    pressTab();
    EXPECT_EQ(textOf(w.editField("BasePay")), "2,000.00");
    for (const char* column : {"BasePayChk", "FICAChk", "K401planChk"})
        clickThroughWindow(w.flagBox(column));
    clickTab(w.TabStrip1, 0);

    EXPECT_EQ(stored("PayPeriod", n), "BiWeekly");
    EXPECT_EQ(stored("MarriageStat", n), "Married");
    EXPECT_EQ(stored("HourlyRate", n), "12.50");
    EXPECT_EQ(stored("BasePay", n), "2,000.00");
    EXPECT_EQ(stored("UserName", n), "mohara");
    for (const qm::masters::EmployeeFlag& f : qm::masters::employeeFlags()) {
        const bool on = f.column == "Active" || f.column == "Administration" || f.column == "BasePayChk"
            || f.column == "FICAChk" || f.column == "K401planChk";
        EXPECT_EQ(stored(f.column, n), on ? f.marker : " ") << f.column.toStdString();
    }

    // The password is stored only as a hash, and the log-in takes it.
    const QString hash = stored("Password", n);
    EXPECT_NE(hash, "Summer1");
    EXPECT_TRUE(qm::app::isPasswordHash(hash));
    EXPECT_TRUE(qm::app::verifyPassword(hash, "Summer1"));
    const auto in = logIn("mohara", "Summer1");
    EXPECT_TRUE(in.success);
    EXPECT_TRUE(in.administration);
    EXPECT_EQ(in.fullName, "Mary o`Hara");
    EXPECT_FALSE(logIn("mohara", "summer1").success);
    EXPECT_FALSE(logIn("MOHARA", "Summer1").success);
}

// A new employee's number is drawn at the save: the password typed goes
// with the employee to the number drawn, not to the one first shown.
TEST_F(EmployeeWindow, APasswordGoesWithANewEmployeeWhoseNumberWasTakenMeanwhile)
{
    frmEmployees& w = open<frmEmployees>();
    boxes->expect(kNewText, "New Employee File", qm::ui::vbOK, kConfirm);
    clickThroughWindow(w.CommandNew);
    ASSERT_EQ(w.LabelstrNumber->caption(), "0000000001");
    typeInto(w.editField("LastName"), "Hara");
    typeInto(w.editField("UserName"), "mhara");
    typeInto(w.TextPassword, "Summer1");
    pressTab();
    insert("Employees", {{"strNumber", "0000000001"}, {"LastName", "Elsewhere"}, {"UserName", "else"},
                         {"Password", quickHash("Winter9")}, {"Active", "Yes"}});
    boxes->expect("Number 0000000001 was taken by another record meanwhile.\r\n"
                  "This Employee File was saved as number 0000000002.",
                  "Number Changed", qm::ui::vbOK, qm::ui::vbOKOnly | qm::ui::vbInformation);
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(stored("LastName", "0000000002"), "Hara");
    EXPECT_TRUE(qm::app::verifyPassword(stored("Password", "0000000002"), "Summer1"));
    EXPECT_TRUE(logIn("mhara", "Summer1").success);
    EXPECT_TRUE(logIn("else", "Winter9").success) << "the other workstation's employee keeps its password";
}

TEST_F(EmployeeWindow, PasswordBoxNeverShowsTheStoredHashAndEmptyKeepsIt)
{
    const QString oldHash = quickHash("Winter9");
    insert("Employees", {{"strNumber", "0000000001"}, {"LastName", "Adams"}, {"UserName", "adams"},
                         {"Password", oldHash}, {"Active", "Yes"}, {"Accounting", "Yes"}});
    insert("Employees", {{"strNumber", "0000000002"}, {"LastName", "Baker"}, {"Active", "Yes"}});
    frmEmployees& w = open<frmEmployees>();
    clickTab(w.TabStrip1, 1);
    EXPECT_EQ(textOf(w.editField("LastName")), "Adams");
    EXPECT_EQ(textOf(w.TextPassword), "");

    // An edit elsewhere, or blanks in the box, keep the stored hash.
    typeInto(w.editField("City"), "Helena");
    typeInto(w.TextPassword, "   ");
    pressTab();
    EXPECT_EQ(textOf(w.TextPassword), "");
    clickTab(w.TabStrip1, 1);
    EXPECT_EQ(stored("City", "0000000001"), "Helena");
    EXPECT_EQ(stored("Password", "0000000001"), oldHash);
    EXPECT_TRUE(logIn("adams", "Winter9").success);

    // A new password replaces it, even when the window closes before the
    // box is left.
    typeInto(w.TextPassword, "Spring3");
    EXPECT_TRUE(w.recordChanged());
    w.close();
    flushDeletes();
    const QString newHash = stored("Password", "0000000001");
    EXPECT_NE(newHash, oldHash);
    EXPECT_TRUE(qm::app::verifyPassword(newHash, "Spring3"));
    EXPECT_FALSE(logIn("adams", "Winter9").success);
    EXPECT_TRUE(logIn("adams", "Spring3").accounting);

    // Showing another row empties the box; a password typed for one row
    // never reaches another.
    frmEmployees& again = open<frmEmployees>();
    clickTab(again.TabStrip1, 1);
    typeInto(again.TextPassword, "Typed4");
    clickTab(again.TabStrip1, 0);
    clickThroughWindow(again.CommandNext);
    EXPECT_EQ(textOf(again.editField("LastName")), "Baker");
    EXPECT_EQ(textOf(again.TextPassword), "");
    clickTab(again.TabStrip1, 1);
    clickTab(again.TabStrip1, 0);
    EXPECT_EQ(stored("Password", "0000000002"), " ");
    EXPECT_TRUE(qm::app::verifyPassword(stored("Password", "0000000001"), "Typed4"));
}

// Two workstations setting one employee's password: the later save meets the
// earlier one as every other save of a stored card meets a change made
// elsewhere (said, nothing overwritten, the typed password kept for the
// next save), while a change of another column elsewhere takes nothing.
TEST_F(EmployeeWindow, APasswordSetElsewhereMeanwhileIsSaidNotOverwritten)
{
    const QString oldHash = quickHash("Winter9");
    const QString otherHash = quickHash("Other8");
    struct Case {
        const char* name;
        const char* elsewhere; // the other workstation's write, meanwhile
        bool told;
    } cases[] = {
        {"nothing elsewhere", nullptr, false},
        {"another password elsewhere", "UPDATE Employees SET Password = ? WHERE strNumber = '0000000001'", true},
        {"the city elsewhere", "UPDATE Employees SET City = 'Tulsa' WHERE strNumber = '0000000001' AND ? <> ''",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().execute("DELETE FROM Employees");
        insert("Employees", {{"strNumber", "0000000001"}, {"LastName", "Adams"}, {"UserName", "adams"},
                             {"Password", oldHash}, {"Active", "Yes"}, {"Accounting", "Yes"}});
        frmEmployees& w = open<frmEmployees>();
        clickTab(w.TabStrip1, 1);
        typeInto(w.TextPassword, "Spring3");
        pressTab();
        if (c.elsewhere)
            db().execute(c.elsewhere, {otherHash});
        if (c.told)
            boxes->expect(qm::test::changedElsewhereText(), "Data Edit/Save", qm::ui::vbOK,
                          qm::ui::vbOKOnly + qm::ui::vbExclamation);
        clickTab(w.TabStrip1, 0);
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        if (c.told) {
            EXPECT_EQ(stored("Password", "0000000001"), otherHash);
            EXPECT_EQ(w.framePage(), w.FrameFile);
            EXPECT_EQ(textOf(w.TextPassword), "Spring3");
            // Told, the same click stores what the window shows.
            clickTab(w.TabStrip1, 0);
            EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        }
        EXPECT_TRUE(logIn("adams", "Spring3").success);
        if (c.elsewhere && !c.told) {
            EXPECT_EQ(stored("City", "0000000001"), "Tulsa");
        }
        // A second password of the same window is written over its own.
        clickTab(w.TabStrip1, 1);
        typeInto(w.TextPassword, "Autumn4");
        clickTab(w.TabStrip1, 0);
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        EXPECT_TRUE(logIn("adams", "Autumn4").success);
        w.close();
        flushDeletes();
    }
}

TEST_F(EmployeeWindow, UserNameChecks)
{
    insert("Employees", {{"strNumber", "0000000001"}, {"LastName", "Adams"}, {"UserName", "Bob"}});
    insert("Employees", {{"strNumber", "0000000002"}, {"LastName", "Baker"}, {"UserName", "carol"}});
    insert("Employees", {{"strNumber", "0000000003"}, {"LastName", "Clark"}, {"UserName", "o`neil"}});
    frmEmployees& w = open<frmEmployees>();
    clickThroughWindow(w.CommandNext); // Baker
    clickTab(w.TabStrip1, 1);
    QWidget* user = w.editField("UserName");

    struct Case {
        QString typed;
        QString shown;
        bool duplicate;
    };
    // A name taken is said, and stays as typed for the user to mend: the
    // save refuses it.
    const Case cases[] = {
        {"Bob", "Bob", true},      // another employee's, exactly
        {"bob", "bob", true},      // letter case aside, the same name
        {"BOB", "BOB", true},
        {"carol", "carol", false}, // the employee's own
        {"Carol", "Carol", false},
        {"o'neil", "o`neil", true}, // stored with a backquote
        {"Admin", "Admin", true},  // the administrator's
        {"  dave  ", "dave", false},
        {"   ", " ", false},       // emptied: no look-up
    };
    for (const Case& c : cases) {
        if (c.duplicate)
            boxes->expect("Please enter different User Name.", "Duplicate User Name.", qm::ui::vbOK, kStop);
        typeInto(user, c.typed);
        pressTab();
        EXPECT_TRUE(boxes->allAnswered()) << c.typed.toStdString();
        EXPECT_EQ(textOf(user), c.shown) << c.typed.toStdString();
        // The check never keeps the focus.
        EXPECT_FALSE(hasFocus(user)) << c.typed.toStdString();
    }

    // A name refused is not stored, nor anything of the card: the save, a
    // click of its own, says so again. One accepted is stored.
    typeInto(w.editField("City"), "Helena");
    typeInto(user, "Bob");
    boxes->expect("Please enter different User Name.", "Duplicate User Name.", qm::ui::vbOK, kStop);
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(boxes->allAnswered());
    EXPECT_EQ(w.framePage(), w.FrameFile);
    EXPECT_EQ(textOf(user), "Bob");
    EXPECT_EQ(stored("UserName", "0000000002"), "carol");
    EXPECT_EQ(stored("City", "0000000002"), " ");
    EXPECT_TRUE(focusIn(user)) << "the refusal leaves the focus in the name";
    typeOver(user, "bobby");
    pressTab();
    clickTab(w.TabStrip1, 0);
    EXPECT_EQ(stored("UserName", "0000000002"), "bobby");
    EXPECT_EQ(stored("City", "0000000002"), "Helena");
}

// Another workstation stores an employee with the user name "clerk": under
// the number a new card shows (before anything is typed into it), or after
// this card's name box was left without a word. The card's "clerk", in any
// letter case, is refused by its save inside the write, whichever way it is
// saved: the message once, nothing of the card stored, every box (the
// password too) keeping what was typed. Mended, the card is stored with its
// password; No to the closing question lets it go.
TEST_F(EmployeeWindow, AUserNameTakenElsewhereIsRefusedInsideTheSave)
{
    insert("Employees", {{"strNumber", "0000000001"}, {"LastName", "Baker"}, {"City", "Dallas"}, {"Active", "Yes"}});
    enum class When { BeforeTyping, AfterLeaving };
    enum class By { ListTab, CloseBox, Exit };
    struct Case {
        bool newCard; // else Baker's stored card
        When when;
        const char* typed;
        By by;
        bool discard; // closing: No (else Cancel, then mended)
    };
    const Case cases[] = {
        {true, When::BeforeTyping, "clerk", By::ListTab, false},
        {true, When::AfterLeaving, "Clerk", By::ListTab, false},
        {true, When::BeforeTyping, "CLERK", By::CloseBox, false},
        {true, When::AfterLeaving, "clerk", By::CloseBox, true},
        {true, When::AfterLeaving, "clerk", By::Exit, false},
        {false, When::AfterLeaving, "clerk", By::ListTab, false},
        {false, When::BeforeTyping, "Clerk", By::CloseBox, false},
        {false, When::AfterLeaving, "clerk", By::Exit, false},
        {true, When::BeforeTyping, "clerk", By::Exit, true}, // last: the program exits
    };
    const char* byName[] = {"list tab", "close box", "File > Exit"};
    // File > Exit's log-out notice tells the time.
    qm::us::setNow(QDateTime(QDate(2026, 6, 15), QTime(14, 5, 7)));
    const struct ClearNow {
        ~ClearNow() { qm::us::clearNow(); }
    } clearNow;
    auto& main = qm::app::MDIMain::instance();
    const int stop = qm::ui::vbOKOnly | qm::ui::vbCritical;
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.newCard ? "new card, " : "stored card, ")
                     + (c.when == When::BeforeTyping ? "taken before typing, " : "taken after leaving, ")
                     + c.typed + ", " + byName[int(c.by)] + (c.discard ? ", No" : ""));
        const QString mended = QStringLiteral("pat%1").arg(++round);
        showActive(main);
        auto& w = qm::ui::instance<frmEmployees>();
        w.showForm();
        fitMainWindow(w);
        // The number the other workstation takes: the one the new card shows.
        QString elsewhere = "0000000009";
        const QString shown = "0000000002";
        if (c.newCard) {
            boxes->expect(kNewText, "New Employee File", qm::ui::vbOK, kConfirm);
            clickThroughWindow(w.CommandNew);
            ASSERT_EQ(w.LabelstrNumber->caption(), shown);
            elsewhere = shown;
            typeInto(w.editField("LastName"), "Typed");
        } else {
            clickTab(w.TabStrip1, 1);
            ASSERT_EQ(textOf(w.editField("LastName")), "Baker");
            typeInto(w.editField("City"), "Helena");
        }
        const auto takeIt = [&] {
            insert("Employees", {{"strNumber", elsewhere}, {"LastName", "Other"}, {"UserName", "clerk"},
                                 {"Password", quickHash("Winter9")}, {"Active", "Yes"}});
        };
        if (c.when == When::BeforeTyping)
            takeIt();
        typeInto(w.TextPassword, "Summer1");
        QWidget* user = w.editField("UserName");
        typeInto(user, QString::fromLatin1(c.typed));
        if (c.when == When::AfterLeaving) {
            pressTab(); // the name is no one's yet: nothing said
            EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
            takeIt();
        }

        // Refused once, however the card is saved.
        boxes->expect("Please enter different User Name.", "Duplicate User Name.", qm::ui::vbOK, stop);
        if (c.by != By::ListTab)
            boxes->expect(qm::ui::kRefusedEditsText, qm::ui::kRefusedEditsTitle,
                          c.discard ? qm::ui::vbNo : qm::ui::vbCancel);
        if (c.by == By::Exit && c.discard)
            boxes->expect(qm::app::logOutMessage(main.TimeIn, qm::us::longTime(qm::us::now().time())), "Log Out",
                          qm::ui::vbOK);
        switch (c.by) {
        case By::ListTab:
            clickTab(w.TabStrip1, 0);
            break;
        case By::CloseBox:
            clickCloseBoxOf(&w);
            break;
        case By::Exit:
            clickMenuItem(main.menuBar(), main.menuItem(QStringLiteral("mnuExit")));
            break;
        }
        flushDeletes();
        ASSERT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();

        // Nothing of the card is stored; the other's employee is as it was.
        EXPECT_EQ(count("SELECT count(*) FROM Employees WHERE LastName = 'Typed'"), 0);
        EXPECT_EQ(stored("City", "0000000001"), "Dallas");
        EXPECT_EQ(stored("UserName", "0000000001"), " ");
        EXPECT_EQ(count("SELECT count(*) FROM Employees WHERE UserName = 'clerk' COLLATE NOCASE"), 1);
        EXPECT_EQ(stored("LastName", elsewhere), "Other");
        EXPECT_TRUE(logIn("clerk", "Winter9").success);
        EXPECT_FALSE(logIn(QString::fromLatin1(c.typed), "Summer1").success);
        if (c.discard) {
            EXPECT_FALSE(qm::ui::hasInstance<frmEmployees>()) << "No lets the card go";
        } else {
            // Every box keeps what was typed, on the card's page.
            ASSERT_TRUE(qm::ui::hasInstance<frmEmployees>());
            EXPECT_TRUE(w.hasRefusedEdits());
            EXPECT_EQ(w.framePage(), w.FrameFile);
            EXPECT_EQ(textOf(user), QString::fromLatin1(c.typed));
            EXPECT_EQ(textOf(w.TextPassword), "Summer1");
            EXPECT_EQ(textOf(w.editField("LastName")), c.newCard ? "Typed" : "Baker");
            EXPECT_EQ(textOf(w.editField("City")), c.newCard ? " " : "Helena");
            EXPECT_EQ(w.LabelstrNumber->caption(), c.newCard ? shown : "0000000001");

            // Mended, the card is stored with all of it; a new one under the
            // next number, which it says.
            typeOver(user, mended);
            if (c.newCard)
                boxes->expect("Number 0000000002 was taken by another record meanwhile.\r\n"
                              "This Employee File was saved as number 0000000003.",
                              "Number Changed", qm::ui::vbOK, qm::ui::vbOKOnly | qm::ui::vbInformation);
            clickTab(w.TabStrip1, 0);
            ASSERT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
            EXPECT_EQ(w.framePage(), w.FrameList);
            const QString number = c.newCard ? "0000000003" : "0000000001";
            EXPECT_EQ(stored("UserName", number), mended);
            EXPECT_EQ(stored("LastName", number), c.newCard ? "Typed" : "Baker");
            EXPECT_EQ(stored("City", number), c.newCard ? " " : "Helena");
            EXPECT_TRUE(logIn(mended, "Summer1").success);
            EXPECT_TRUE(logIn("clerk", "Winter9").success);
            w.close();
            flushDeletes();
        }
        ASSERT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        // The file as it was for the next case.
        db().execute("DELETE FROM Employees WHERE strNumber <> '0000000001'");
        db().execute("UPDATE Employees SET City = 'Dallas', UserName = ' ', Password = ' '");
    }
}

// A file from an earlier version holds one user name on two cards: either
// card saved with it is refused, whatever else of it changed, until one of
// them has a name of its own; Yes to the closing question tries again, is
// told again and keeps the window open. Only looking at the cards says and stores nothing.
TEST_F(EmployeeWindow, ACardOfANameTwoCardsHoldIsRefusedUntilOneHasItsOwn)
{
    insert("Employees", {{"strNumber", "0000000001"}, {"LastName", "Adams"}, {"UserName", "clerk"}});
    insert("Employees", {{"strNumber", "0000000002"}, {"LastName", "Baker"}, {"UserName", "Clerk"}});
    // Inside the main window, for its frame's close box.
    showActive(qm::app::MDIMain::instance());
    auto& w = qm::ui::instance<frmEmployees>();
    w.showForm();
    fitMainWindow(w);
    clickTab(w.TabStrip1, 1);
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();

    clickTab(w.TabStrip1, 1);
    ASSERT_EQ(textOf(w.editField("LastName")), "Adams");
    typeInto(w.editField("City"), "Helena");
    const QString duplicate = "Please enter different User Name.";
    boxes->expect(duplicate, "Duplicate User Name.", qm::ui::vbOK, kStop);
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(w.framePage(), w.FrameFile);
    EXPECT_EQ(stored("City", "0000000001"), " ");
    EXPECT_TRUE(focusIn(w.editField("UserName"))) << "the refusal shows where to mend it";

    boxes->expect(qm::ui::kRefusedEditsText, qm::ui::kRefusedEditsTitle, qm::ui::vbYes);
    boxes->expect(duplicate, "Duplicate User Name.", qm::ui::vbOK, kStop);
    clickCloseBoxOf(&w);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    ASSERT_TRUE(qm::ui::hasInstance<frmEmployees>());
    EXPECT_EQ(stored("City", "0000000001"), " ");

    typeOver(w.editField("UserName"), "adams");
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(stored("UserName", "0000000001"), "adams");
    EXPECT_EQ(stored("City", "0000000001"), "Helena");

    // The other card's name is its own now.
    clickThroughWindow(w.CommandNext);
    clickTab(w.TabStrip1, 1);
    ASSERT_EQ(textOf(w.editField("LastName")), "Baker");
    typeInto(w.editField("City"), "Boston");
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(stored("City", "0000000002"), "Boston");
    EXPECT_EQ(stored("UserName", "0000000002"), "Clerk");
}

// The stored hash is no one's to read: the list, its grid and what the
// grid offers to assistive tools never hold the Password column.
TEST_F(EmployeeWindow, NoListOrGridHoldsThePasswordColumn)
{
    const QString hash = quickHash("Winter9");
    insert("Employees", {{"strNumber", "0000000001"}, {"LastName", "Adams"}, {"UserName", "adams"},
                         {"Password", hash}, {"Active", "Yes"}});
    frmEmployees& w = open<frmEmployees>();
    auto noHash = [&](const char* where) {
        SCOPED_TRACE(where);
        EXPECT_EQ(w.listRecordset().fieldIndex("Password"), -1);
        EXPECT_FALSE(w.listStatementText().contains("*"));
        QAbstractItemModel* model = w.DataGrid1->model();
        ASSERT_NE(model, nullptr);
        for (int col = 0; col < model->columnCount(); ++col) {
            EXPECT_NE(model->headerData(col, Qt::Horizontal).toString(), "Password");
            for (int row = 0; row < model->rowCount(); ++row)
                for (int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::AccessibleTextRole)})
                    EXPECT_FALSE(model->index(row, col).data(role).toString().contains("$argon2"));
        }
    };
    noHash("list");
    // A search reads the table too.
    clickTab(w.TabStrip1, w.TabStrip1->count() - 1);
    typeInto(w.searchField("LastName"), "Ada");
    clickThroughWindow(w.CommandSearch);
    noHash("search");

    // A password typed for the shown employee still reaches the log-in,
    // and nothing else of the row changes.
    clickTab(w.TabStrip1, 1);
    typeInto(w.TextPassword, "Spring3");
    w.close();
    flushDeletes();
    EXPECT_TRUE(logIn("adams", "Spring3").success);
    EXPECT_EQ(stored("UserName", "0000000001"), "adams");

    // A new employee gets a row without any password.
    frmEmployees& again = open<frmEmployees>();
    boxes->expect(kNewText, "New Employee File", qm::ui::vbOK, kConfirm);
    clickThroughWindow(again.CommandNew);
    typeInto(again.editField("LastName"), "Baker");
    clickTab(again.TabStrip1, 0);
    EXPECT_EQ(count("SELECT count(*) FROM Employees"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM Employees WHERE LastName = 'Baker' AND Active = 'Yes'"), 1);
    EXPECT_FALSE(logIn(" ", " ").success);
}

TEST_F(EmployeeWindow, NoAllowancesArePickedFromTheListAndStored)
{
    insert("Employees", {{"strNumber", "0000000001"}, {"LastName", "Adams"}, {"Allowances", "2"}});
    frmEmployees& w = open<frmEmployees>();
    clickTab(w.TabStrip1, 2);
    ASSERT_TRUE(pickFromList(combo(w, "Allowances"), "0"));
    EXPECT_EQ(textOf(combo(w, "Allowances")), "0");
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(boxes->allAnswered());
    EXPECT_EQ(stored("Allowances", "0000000001"), "0");
}

TEST_F(EmployeeWindow, PayrollFieldsAreCheckedWhenLeft)
{
    insert("Employees", {{"strNumber", "0000000001"}, {"LastName", "Adams"}});
    frmEmployees& w = open<frmEmployees>();
    clickTab(w.TabStrip1, 2);

    struct Case {
        QString column;
        QString typed;
        QString shown;
        QString message; // "" when accepted
        QString title;
    };
    const QString money = "Please enter a valid currency amount.";
    // An amount its column cannot hold is refused with the largest it holds.
    const QString rateLimit = "Hourly Rate cannot be larger than 999.99.";
    const Case cases[] = {
        {"HourlyRate", "-12.5", "12.50", "", ""},
        {"OvertimeRate", "999.99", "999.99", "", ""},
        {"OvertimeRate", "1000.5", "1000.5", "Overtime Hourly Rate cannot be larger than 999.99.", "Currency"},
        {"OvertimeRate", "7", "7.00", "", ""},
        {"BasePay", "2000", "2,000.00", "", ""},
        {"BasePay", "999999.99", "999,999.99", "", ""},
        {"BasePay", "1000000", "1000000", "Amount cannot be larger than 999,999.99.", "Currency"},
        {"HourlyRate", "ten", "ten", money, "Currency"},
        {"HourlyRate", "1000", "1000", rateLimit, "Currency"},
        {"HourlyRate", "$1,000", "$1,000", rateLimit, "Currency"},
        {"HourlyRate", "999.99", "999.99", "", ""},
        {"BasePay", "  ", " ", "", ""},
        {"Allowances", "10", "10", "Please select 0 - 9", "Allowances"},
        {"Allowances", "-1", "-1", "Please select 0 - 9", "Allowances"},
        {"Allowances", "0", "0", "", ""},
        {"Allowances", "3", "3", "", ""},
        {"PayPeriod", "weekly", "weekly", "Please select a valid Pay Period", "Pay Period"},
        {"PayPeriod", " Weekly ", "Weekly", "", ""},
        {"EmpoyeeType", "Seasonal Agricultural Worker", "Seasonal Agricultural ", "", ""},
        {"MarriageStat", "Separated", "Separat", "", ""},
    };
    for (const Case& c : cases) {
        const std::string what = (c.column + " '" + c.typed + "'").toStdString();
        QWidget* box = w.editField(c.column);
        replaceText(box, c.typed);
        if (!c.message.isEmpty())
            boxes->expect(c.message, c.title, qm::ui::vbOK, kNotice);
        pressTab();
        EXPECT_TRUE(boxes->allAnswered()) << what;
        EXPECT_EQ(textOf(box), c.shown) << what;
        EXPECT_EQ(hasFocus(box), !c.message.isEmpty()) << what;
        if (!c.message.isEmpty()) {
            replaceText(box, " ");
            pressTab();
        }
    }
    replaceText(w.editField("HourlyRate"), "9.5");
    pressTab();
    EXPECT_TRUE(w.recordChanged());
    clickTab(w.TabStrip1, 0);
    EXPECT_EQ(stored("HourlyRate", "0000000001"), "9.50");
    EXPECT_EQ(stored("OvertimeRate", "0000000001"), "7.00");
    EXPECT_EQ(stored("BasePay", "0000000001"), " ");
    EXPECT_EQ(stored("Allowances", "0000000001"), "3");
    EXPECT_EQ(stored("PayPeriod", "0000000001"), "Weekly");
    EXPECT_EQ(stored("EmpoyeeType", "0000000001"), "Seasonal Agricultural");
    EXPECT_EQ(stored("MarriageStat", "0000000001"), "Separat");
}

// A type or status typed (not picked from the list) is the employee's edit
// as any other: stored by the next page, the list tab or the close box,
// whether its box was left or still holds the focus.
TEST_F(EmployeeWindow, ATypeOrStatusTypedIsStoredByEveryWayOut)
{
    insert("Employees", {{"strNumber", "0000000001"}, {"LastName", "Adams"}, {"EmpoyeeType", "Employee"},
                         {"MarriageStat", "Single"}});
    enum class Way { OtherPage, ListTab, CloseBox };
    struct Case {
        QString column;
        QString typed;
        bool left; // Tab pressed before the way out
        Way way;
        QString stored;
    };
    const Case cases[] = {
        {"EmpoyeeType", "Contractor", true, Way::OtherPage, "Contractor"},
        {"EmpoyeeType", "Seasonal Agricultural Worker", false, Way::CloseBox, "Seasonal Agricultural"},
        {"MarriageStat", "Widowed", false, Way::ListTab, "Widowed"},
        {"MarriageStat", "Separated", true, Way::CloseBox, "Separat"},
        {"MarriageStat", "Widowed", false, Way::OtherPage, "Widowed"},
    };
    for (const Case& c : cases) {
        const std::string what = (c.column + " '" + c.typed + "' way " + QString::number(int(c.way))).toStdString();
        const QString before = stored(c.column, "0000000001");
        frmEmployees& w = open<frmEmployees>();
        clickTab(w.TabStrip1, 2);
        replaceText(w.editField(c.column), c.typed);
        if (c.left)
            pressTab();
        switch (c.way) {
        case Way::OtherPage: clickTab(w.TabStrip1, 1); break;
        case Way::ListTab: clickTab(w.TabStrip1, 0); break;
        case Way::CloseBox: clickCloseBoxOf(&w); break;
        }
        flushDeletes();
        EXPECT_TRUE(boxes->shown().isEmpty()) << what << boxes->shown().join('\n').toStdString();
        EXPECT_EQ(stored(c.column, "0000000001"), c.stored) << what;
        if (qm::ui::hasInstance<frmEmployees>()) {
            EXPECT_FALSE(w.hasUnsavedEdits()) << what;
            w.close();
            flushDeletes();
        }
        db().execute(QStringLiteral("UPDATE Employees SET %1 = ?").arg(c.column), {before});
    }
}

TEST_F(EmployeeWindow, DatesAreCheckedAndShowTheirLongFormAsTip)
{
    insert("Employees", {{"strNumber", "0000000001"}, {"LastName", "Adams"}, {"DateHired", "04/18/06"}});
    frmEmployees& w = open<frmEmployees>();
    QWidget* hired = w.editField("DateHired");
    EXPECT_EQ(hired->toolTip(), "Tuesday, April 18, 2006");
    clickTab(w.TabStrip1, 1);

    struct Case {
        QString column;
        QString typed;
        QString shown;
        bool refused;
    };
    const Case cases[] = {
        {"DateOfBirth", "1/1/2006", "01/01/06", false},
        {"DateHired", "5/2/07", "05/02/07", false},
        {"DateReleased", "abc", "abc", true},
        {"DateReleased", "   ", " ", false},
    };
    for (const Case& c : cases) {
        QWidget* box = w.editField(c.column);
        typeInto(box, c.typed);
        if (c.refused)
            boxes->expect("Please enter a valid date.", "Date", qm::ui::vbOK, kNotice);
        pressTab();
        EXPECT_TRUE(boxes->allAnswered()) << c.typed.toStdString();
        EXPECT_EQ(textOf(box), c.shown) << c.typed.toStdString();
        EXPECT_EQ(hasFocus(box), c.refused) << c.typed.toStdString();
        if (c.refused) {
            replaceText(box, " ");
            pressTab();
        }
    }
    EXPECT_EQ(hired->toolTip(), "Wednesday, May 2, 2007");
    clickTab(w.TabStrip1, 0);
    EXPECT_EQ(stored("DateOfBirth", "0000000001"), "01/01/06");
    EXPECT_EQ(stored("DateHired", "0000000001"), "05/02/07");
    EXPECT_EQ(stored("DateReleased", "0000000001"), " ");
}

TEST_F(EmployeeWindow, CheckBoxesFollowTheExactFlagTextsAndMarkOnlyOnTheirPage)
{
    insert("Employees", {{"strNumber", "0000000001"}, {"LastName", "Adams"}, {"Active", "Yes"},
                         {"FICAChk", "Y"}, {"DentalChk", "y"}});
    insert("Employees", {{"strNumber", "0000000002"}, {"LastName", "Baker"}, {"Active", "yes"},
                         {"Accounting", "Y"}});
    frmEmployees& w = open<frmEmployees>();
    EXPECT_TRUE(w.CheckActive->isChecked());
    EXPECT_TRUE(w.flagBox("FICAChk")->isChecked());
    EXPECT_FALSE(w.flagBox("DentalChk")->isChecked()); // the marker in other capitals

    // A rights box changed on the list page writes the row, marks nothing.
    w.CheckAdministration->setChecked(true);
    EXPECT_FALSE(w.recordChanged());
    EXPECT_EQ(w.listRecordset().field("Administration"), "Yes");

    // Baker's "yes" reads unchecked; the box's change writes the blank back.
    clickThroughWindow(w.CommandNext);
    EXPECT_FALSE(w.CheckActive->isChecked());
    EXPECT_FALSE(w.CheckAccounting->isChecked());
    EXPECT_EQ(w.listRecordset().field("Active"), " ");
    EXPECT_EQ(w.listRecordset().field("Accounting"), "Y"); // unchanged box: row untouched
    EXPECT_FALSE(w.recordChanged());

    // Pay items mark on the Payroll page, not on File/Edit.
    clickTab(w.TabStrip1, 1);
    w.flagBox("BonusChk")->setChecked(true);
    EXPECT_FALSE(w.recordChanged());
    clickTab(w.TabStrip1, 2);
    clickThroughWindow(w.flagBox("MedicalChk"));
    EXPECT_TRUE(w.recordChanged());
    clickTab(w.TabStrip1, 0);

    EXPECT_EQ(stored("Active", "0000000002"), " ");
    EXPECT_EQ(stored("Accounting", "0000000002"), " ");
    EXPECT_EQ(stored("BonusChk", "0000000002"), "Y");
    EXPECT_EQ(stored("MedicalChk", "0000000002"), "Y");
    // Every pending change goes with the batch, Adams's right included.
    EXPECT_EQ(stored("Administration", "0000000001"), "Yes");
}

TEST_F(EmployeeWindow, EmptyListLocksFileEditButNotPayroll)
{
    frmEmployees& w = open<frmEmployees>();

    // The Payroll page locks nothing; edits there have no row to go to.
    clickTab(w.TabStrip1, 2);
    EXPECT_FALSE(CardFileForm::boxLocked(w.editField("BasePay")));
    typeInto(w.editField("BasePay"), "100");
    pressTab();
    clickThroughWindow(w.flagBox("FICAChk"));
    EXPECT_TRUE(w.recordChanged());

    clickTab(w.TabStrip1, 1);
    EXPECT_TRUE(CardFileForm::boxLocked(w.editField("LastName")));
    EXPECT_TRUE(CardFileForm::boxLocked(w.TextPassword));
    EXPECT_TRUE(CardFileForm::boxLocked(w.editField("BasePay")));
    for (const qm::masters::EmployeeFlag& f : qm::masters::employeeFlags())
        EXPECT_FALSE(w.flagBox(f.column)->isEnabled()) << f.column.toStdString();
    clickTab(w.TabStrip1, 0);
    EXPECT_EQ(count("SELECT count(*) FROM Employees"), 0);
}

TEST_F(EmployeeWindow, SearchListsTheEmployeesMatchingEveryFilledBox)
{
    insert("Employees", {{"strNumber", "0000000001"}, {"LastName", "Smith"}, {"City", "Billings"},
                         {"StateProvince", "MT"}, {"DateHired", "04/18/06"}});
    insert("Employees", {{"strNumber", "0000000002"}, {"LastName", "Goldsmith"}, {"City", "Helena"},
                         {"StateProvince", "MT"}, {"DateHired", "05/02/07"}});
    insert("Employees", {{"strNumber", "0000000003"}, {"LastName", "smithers"}, {"City", "Bill`s Creek"},
                         {"StateProvince", "WY"}});
    insert("Employees", {{"strNumber", "0000000004"}, {"LastName", "Jones"}, {"City", "Butte"},
                         {"UserName", "smith"}});
    frmEmployees& w = open<frmEmployees>();
    // The list starts on the first name in order, whatever the stored order.
    EXPECT_EQ(w.LabelRecordCount->caption(), "1 of 4");
    EXPECT_EQ(textOf(w.editField("LastName")), "Goldsmith");

    // A lower-case last name is listed under its capital.
    w.ComboList->setListIndex(w.ComboList->findText("S"));
    EXPECT_EQ(w.LabelRecordCount->caption(), "1 of 2");

    struct Case {
        QList<QPair<QString, QString>> boxes; // column, typed
        QString found;                        // last names in list order
    };
    const QList<Case> cases = {
        {{{"LastName", "mit"}}, "Goldsmith,Smith,smithers"},
        {{{"LastName", "smi"}, {"City", "Bill"}}, "Smith,smithers"},
        {{{"City", "Bill"}, {"StateProvince", "montana"}}, "Smith"},
        {{{"City", "bill's"}}, "smithers"},
        {{{"DateHired", "4/18/06"}}, "Smith"},
        {{{"DateHired", "07"}}, "Goldsmith"},
        {{{"LastName", "s_ith"}}, ""}, // "_" is the character typed, never any one
        {{{"LastName", "   "}}, ""}, // nothing filled: nothing listed
        {{{"LastName", "Zed"}}, ""},
    };
    for (const Case& c : cases) {
        clickTab(w.TabStrip1, 3);
        for (const auto& [column, typed] : c.boxes)
            typeInto(w.searchField(column), typed);
        clickThroughWindow(w.CommandSearch);
        QStringList names;
        const auto& rs = w.listRecordset();
        const int col = rs.fieldIndex("LastName");
        for (int r = 0; r < rs.recordCount(); ++r)
            names << rs.valueAt(r, col).toString();
        EXPECT_EQ(names.join(','), c.found) << c.boxes.first().second.toStdString();
        EXPECT_EQ(w.framePage(), w.FrameList);
        EXPECT_EQ(w.LabelRecordCount->caption(),
                  (names.isEmpty() ? "0 of 0" : "1 of " + QString::number(names.size())));
        for (const auto& [column, typed] : c.boxes)
            EXPECT_EQ(textOf(w.searchField(column)), "");
    }
    EXPECT_EQ(w.ComboList->text(), "S"); // the search leaves the list mode alone
}

TEST_F(EmployeeWindow, DeleteAsksAndRemovesTheShownEmployee)
{
    insert("Employees", {{"strNumber", "0000000001"}, {"LastName", "Adams"}, {"UserName", "adams"}});
    insert("Employees", {{"strNumber", "0000000002"}, {"LastName", "Baker"}});
    frmEmployees& w = open<frmEmployees>();

    boxes->expect(kDeleteText, "Delete Employee File", qm::ui::vbCancel, kConfirm);
    clickThroughWindow(w.CommandDelete);
    EXPECT_EQ(count("SELECT count(*) FROM Employees"), 2);

    boxes->expect(kDeleteText, "Delete Employee File", qm::ui::vbOK, kConfirm);
    clickThroughWindow(w.CommandDelete);
    EXPECT_TRUE(boxes->allAnswered());
    EXPECT_EQ(stored("LastName", "0000000001"), "<none>");
    EXPECT_EQ(count("SELECT count(*) FROM Employees"), 1);
    EXPECT_FALSE(w.recordChanged());

    // The next number is drawn from what is left.
    boxes->expect(kNewText, "New Employee File", qm::ui::vbOK, kConfirm);
    clickThroughWindow(w.CommandNew);
    EXPECT_EQ(w.LabelstrNumber->caption(), "0000000003");
}

TEST_F(EmployeeWindow, PayAmountTypedWhenTheWindowClosesIsStoredAsLeavingWouldStoreIt)
{
    insert("Employees", {{"strNumber", "0000000001"}, {"LastName", "Adams"}});
    const auto clear = [this](const QString& column) {
        db().execute(QStringLiteral("UPDATE Employees SET %1 = ' '").arg(column));
    };
    struct Case {
        QString column;
        QString typed;
        QString stored;
    };
    const Case cases[] = {
        {"HourlyRate", "-12.50", "12.50"},
        {"HourlyRate", "12.50", "12.50"},
        {"OvertimeRate", "(7)", "7.00"},
        {"BasePay", "-2000", "2,000.00"},
    };
    for (const Case& c : cases) {
        const std::string what = (c.column + " '" + c.typed + "'").toStdString();
        // Left, then saved by a change of page.
        frmEmployees& left = open<frmEmployees>();
        clickTab(left.TabStrip1, 2);
        replaceText(left.editField(c.column), c.typed);
        pressTab();
        clickTab(left.TabStrip1, 0);
        const QString whenLeft = stored(c.column, "0000000001");
        left.close();
        flushDeletes();
        clear(c.column);

        // Still in the box when the window closes.
        frmEmployees& w = open<frmEmployees>();
        clickTab(w.TabStrip1, 2);
        replaceText(w.editField(c.column), c.typed);
        EXPECT_TRUE(w.recordChanged()) << what;
        w.close();
        flushDeletes();
        EXPECT_TRUE(boxes->allAnswered()) << what;
        EXPECT_EQ(whenLeft, c.stored) << what;
        EXPECT_EQ(stored(c.column, "0000000001"), whenLeft) << what;
        clear(c.column);
    }
}

} // namespace
