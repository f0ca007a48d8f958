// Two customer windows on their own connections, as two workstations: a
// customer deleted in one while the other edits it is never stored again
// without asking, and nothing typed for it lands on another customer, even
// one that took its place since.
#include "forms/cardrules.h"
#include "masters/frmcustomers.h"
#include "masters/frmemployees.h"
#include "masters/frminventoryitems.h"
#include "masters/frmpayee.h"
#include "masters/frmvendoritems.h"
#include "masters/frmvendors.h"
#include "masters_fixture.h"
#include "platform/leave_paths.h"
#include "platform/savefailure.h"
#include "support/scripted_dialogs.h"

#include <memory>

using namespace qm::test;
using qm::masters::frmCustomers;

namespace {

// The two windows are one program's: the words say another window of this
// workstation deleted it.
const QString kDeletedText = qm::ui::deletedElsewhereQuestion("This Customer File", true);

// Three customers and two windows on them.
struct TwoCustomerWindows : MastersWindowTest {
    frmCustomers* first = nullptr;
    frmCustomers* second = nullptr;

    void SetUp() override
    {
        MastersWindowTest::SetUp();
        insert("Customers", {{"strNumber", "0000000001"}, {"CustomerName", "Acme Tools"}, {"City", "Dallas"}});
        insert("Customers", {{"strNumber", "0000000002"}, {"CustomerName", "Baker Supply"}, {"City", "Austin"}});
        insert("Customers", {{"strNumber", "0000000003"}, {"CustomerName", "Carter & Sons"}, {"City", "Waco"}});
        first = &open<frmCustomers>();
        // The second workstation: a window of its own, with its own connection.
        second = new frmCustomers();
        second->setTopLevel(true);
        second->showForm();
        showActive(*second);
    }

    QString stored(const QString& column, const QString& name) const
    {
        return cell(QStringLiteral("SELECT %1 FROM Customers WHERE CustomerName = ?").arg(column), {name});
    }

    // The second window opens the last customer in name order (Carter &
    // Sons, the newest) on its File/Edit page.
    void secondEditsCarter()
    {
        clickThroughWindow(second->CommandLast);
        clickTab(second->TabStrip1, 1);
        ASSERT_EQ(textOf(second->editField("CustomerName")), "Carter & Sons");
    }
};

struct CustomerDeletedElsewhere : TwoCustomerWindows, ::testing::WithParamInterface<qm::ui::MsgBoxResult> {
    // The first window deletes the customer it shows last.
    void firstDeletesCarter()
    {
        showActive(*first);
        clickThroughWindow(first->CommandLast);
        ASSERT_EQ(textOf(first->editField("CustomerName")), "Carter & Sons");
        boxes->expect("WARNING: Customer File will be Deleted.\r\nDo you want to Delete Customer File?",
                      "Delete Customer File", qm::ui::vbOK, kConfirm);
        clickThroughWindow(first->CommandDelete);
        ASSERT_EQ(count("SELECT COUNT(*) FROM Customers WHERE CustomerName = 'Carter & Sons'"), 0);
    }

    // The second window's City typed and saved by the list tab: asked, and
    // told after a Yes where another customer holds its number by now.
    void secondSavesAndIsAsked(const QString& numberTaken = {})
    {
        showActive(*second);
        replaceText(second->editField("City"), "Houston");
        boxes->expect(kDeletedText, "Data Edit/Save", GetParam(), qm::ui::vbYesNoCancel | qm::ui::vbExclamation);
        if (!numberTaken.isEmpty() && GetParam() == qm::ui::vbYes) {
            const qm::forms::RenumberedCard told =
                qm::forms::renumberedCardMessage("Customer File", numberTaken, "0000000004");
            boxes->expect(told.text, told.title, qm::ui::vbOK, qm::ui::vbOKOnly | qm::ui::vbInformation);
        }
        clickTab(second->TabStrip1, 0);
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join('\n').toStdString();
        EXPECT_FALSE(second->hasRefusedEdits());
    }

    // Yes: stored again whole, under its own number where that is free; No: let go.
    void expectAnswerDone(const QString& newNumber)
    {
        if (GetParam() == qm::ui::vbYes) {
            EXPECT_EQ(stored("strNumber", "Carter & Sons"), newNumber);
            EXPECT_EQ(stored("City", "Carter & Sons"), "Houston");
        } else {
            EXPECT_EQ(count("SELECT COUNT(*) FROM Customers WHERE CustomerName = 'Carter & Sons'"), 0);
            EXPECT_EQ(count("SELECT COUNT(*) FROM Customers WHERE City = 'Houston'"), 0);
        }
        EXPECT_EQ(stored("City", "Acme Tools"), "Dallas");
        EXPECT_EQ(stored("City", "Baker Supply"), "Austin");
    }
};

} // namespace

TEST_P(CustomerDeletedElsewhere, ACustomerDeletedWhileEditedIsAskedFor)
{
    secondEditsCarter();
    firstDeletesCarter();
    secondSavesAndIsAsked();
    expectAnswerDone("0000000003");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Customers"), GetParam() == qm::ui::vbYes ? 3 : 2);
}

// The newest customer deleted and a new one made in the first window draws
// the deleted one's number (and the database may give it its row): what the
// second window typed for the old customer is asked for, never stored on
// the new one; stored again, it takes the next number, and is told so.
TEST_P(CustomerDeletedElsewhere, ACustomerWhoseNumberANewOneTookIsAskedForAndTheNewOneIsUntouched)
{
    secondEditsCarter();
    firstDeletesCarter();
    boxes->expect("New Customer File will be Created.\r\nDo you want to Create Customer File?", "New Customer File",
                  qm::ui::vbOK, kConfirm);
    clickThroughWindow(first->CommandNew);
    ASSERT_EQ(first->LabelstrNumber->caption(), "0000000003");
    typeInto(first->editField("CustomerName"), "Delta Foods");
    pressTab();
    clickTab(first->TabStrip1, 0);
    ASSERT_EQ(stored("strNumber", "Delta Foods"), "0000000003");

    secondSavesAndIsAsked("0000000003");
    expectAnswerDone("0000000004");
    EXPECT_EQ(stored("strNumber", "Delta Foods"), "0000000003");
    EXPECT_EQ(stored("City", "Delta Foods"), " ");
}

INSTANTIATE_TEST_SUITE_P(Answers, CustomerDeletedElsewhere, ::testing::Values(qm::ui::vbYes, qm::ui::vbNo),
                         [](const auto& info) { return std::string(info.param == qm::ui::vbYes ? "Yes" : "No"); });

namespace {

// The first window read Carter & Sons (Waco); the second changes its City
// to Houston and saves. The first window's Delete is of what it read.
struct CustomerChangedBeforeDelete : TwoCustomerWindows, ::testing::WithParamInterface<qm::ui::MsgBoxResult> {
    void firstReadsCarter()
    {
        showActive(*first);
        clickThroughWindow(first->CommandLast);
        ASSERT_EQ(textOf(first->editField("City")), "Waco");
    }

    void secondChangesCarter(const QString& city)
    {
        showActive(*second);
        secondEditsCarter();
        replaceText(second->editField("City"), city);
        clickTab(second->TabStrip1, 0);
        ASSERT_EQ(stored("City", "Carter & Sons"), city);
    }

    void expectDelete()
    {
        boxes->expect("WARNING: Customer File will be Deleted.\r\nDo you want to Delete Customer File?",
                      "Delete Customer File", qm::ui::vbOK, kConfirm);
    }

    // The question, and what the first window shows while it is up.
    void expectAskedOn(qm::ui::MsgBoxResult answer, QStringList& shownAtQuestion)
    {
        boxes->expect(qm::ui::changedBeforeDeleteQuestion("Customer File"), "Data Edit/Save", answer,
                      qm::ui::vbYesNo | qm::ui::vbExclamation | qm::ui::vbDefaultButton2);
        boxes->whileShown([this, &shownAtQuestion] {
            shownAtQuestion << textOf(first->editField("CustomerName")) + " / " + textOf(first->editField("City"));
        });
    }
};

} // namespace

// A customer changed at another workstation after this one read it is not
// deleted on the old reading: the window shows it as stored now and asks
// again. Yes deletes it as it is now; No keeps it, shown as stored, and a
// Delete after that deletes it without asking again.
TEST_P(CustomerChangedBeforeDelete, IsShownAsStoredNowAndAskedAboutAgain)
{
    firstReadsCarter();
    secondChangesCarter("Houston");

    QStringList shownAtQuestion;
    expectDelete();
    expectAskedOn(GetParam(), shownAtQuestion);
    clickThroughWindow(first->CommandDelete);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join('\n').toStdString();
    EXPECT_EQ(shownAtQuestion, QStringList{"Carter & Sons / Houston"});
    EXPECT_FALSE(first->listRecordset().hasPendingChanges());
    if (GetParam() == qm::ui::vbYes) {
        EXPECT_EQ(count("SELECT COUNT(*) FROM Customers WHERE CustomerName = 'Carter & Sons'"), 0);
        EXPECT_EQ(first->LabelRecordCount->caption().section(' ', 1), "of 2");
    } else {
        EXPECT_EQ(stored("City", "Carter & Sons"), "Houston");
        EXPECT_EQ(textOf(first->editField("CustomerName")), "Carter & Sons");
        EXPECT_EQ(textOf(first->editField("City")), "Houston");
        EXPECT_EQ(first->LabelRecordCount->caption(), "3 of 3");
        // What is shown now is what the next Delete deletes.
        expectDelete();
        clickThroughWindow(first->CommandDelete);
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join('\n').toStdString();
        EXPECT_EQ(count("SELECT COUNT(*) FROM Customers WHERE CustomerName = 'Carter & Sons'"), 0);
    }
    EXPECT_EQ(stored("City", "Acme Tools"), "Dallas");
    EXPECT_EQ(stored("City", "Baker Supply"), "Austin");
}

// Changed there again while the question is up: the Yes meets that change,
// which is shown and asked about in turn; nothing is deleted that the user
// has not seen.
TEST_P(CustomerChangedBeforeDelete, AChangeMadeWhileAskedIsShownAndAskedAboutToo)
{
    firstReadsCarter();
    secondChangesCarter("Houston");

    QStringList shownAtQuestion;
    expectDelete();
    expectAskedOn(qm::ui::vbYes, shownAtQuestion);
    boxes->whileShown([this, &shownAtQuestion] {
        shownAtQuestion << textOf(first->editField("City"));
        db().execute("UPDATE Customers SET City = 'El Paso' WHERE CustomerName = 'Carter & Sons'");
    });
    expectAskedOn(GetParam(), shownAtQuestion);
    clickThroughWindow(first->CommandDelete);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join('\n').toStdString();
    EXPECT_EQ(shownAtQuestion, (QStringList{"Houston", "Carter & Sons / El Paso"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Customers WHERE CustomerName = 'Carter & Sons'"),
              GetParam() == qm::ui::vbYes ? 0 : 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Customers"), GetParam() == qm::ui::vbYes ? 2 : 3);
}

// Deleted there already: said so, nothing else deleted, and the list goes on
// without it.
TEST_F(TwoCustomerWindows, ADeleteOfACustomerDeletedElsewhereSaysSo)
{
    showActive(*first);
    clickThroughWindow(first->CommandLast);
    ASSERT_EQ(textOf(first->editField("CustomerName")), "Carter & Sons");
    db().execute("DELETE FROM Customers WHERE CustomerName = 'Carter & Sons'");

    boxes->expect("WARNING: Customer File will be Deleted.\r\nDo you want to Delete Customer File?",
                  "Delete Customer File", qm::ui::vbOK, kConfirm);
    boxes->expect(qm::ui::deletedAlreadyText("Customer File"), "Data Edit/Save", qm::ui::vbOK, kNotice);
    clickThroughWindow(first->CommandDelete);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join('\n').toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Customers"), 2);
    EXPECT_NE(textOf(first->editField("CustomerName")), "Carter & Sons");
    EXPECT_EQ(first->LabelRecordCount->caption().section(' ', 1), "of 2");
}

INSTANTIATE_TEST_SUITE_P(Answers, CustomerChangedBeforeDelete, ::testing::Values(qm::ui::vbYes, qm::ui::vbNo),
                         [](const auto& info) { return std::string(info.param == qm::ui::vbYes ? "Yes" : "No"); });

// The employee's payroll details changed at another workstation after this
// one read them on the Payroll page: the delete from the list shows the rate
// as stored now and asks again; No keeps the employee, and the next Delete,
// one question, deletes what is shown.
TEST_F(MastersWindowTest, AnEmployeeWhosePayWasChangedElsewhereIsShownAndAskedAboutAgain)
{
    insert("Employees", {{"strNumber", "0000000001"}, {"LastName", "Smith"}, {"FirstName", "John"},
                         {"Active", "Yes"}, {"HourlyRate", "10.00"}});
    auto& w = open<qm::masters::frmEmployees>();
    clickThroughWindow(w.CommandLast);
    clickTab(w.TabStrip1, w.payrollTabIndex());
    ASSERT_EQ(textOf(w.editField("HourlyRate")), "10.00");
    clickTab(w.TabStrip1, 0);
    db().execute("UPDATE Employees SET HourlyRate = '12.50' WHERE strNumber = '0000000001'");

    const QString deleteText = "WARNING: Employee File will be Deleted.\r\nDo you want to Delete Employee File?";
    QString shownAtQuestion;
    boxes->expect(deleteText, "Delete Employee File", qm::ui::vbOK, kConfirm);
    boxes->expect(qm::ui::changedBeforeDeleteQuestion("Employee File"), "Data Edit/Save", qm::ui::vbNo,
                  qm::ui::vbYesNo | qm::ui::vbExclamation | qm::ui::vbDefaultButton2);
    boxes->whileShown([&] { shownAtQuestion = textOf(w.editField("HourlyRate")); });
    clickThroughWindow(w.CommandDelete);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join('\n').toStdString();
    EXPECT_EQ(shownAtQuestion, "12.50");
    EXPECT_EQ(cell("SELECT HourlyRate FROM Employees WHERE strNumber = '0000000001'"), "12.50");
    EXPECT_EQ(textOf(w.editField("HourlyRate")), "12.50");

    boxes->expect(deleteText, "Delete Employee File", qm::ui::vbOK, kConfirm);
    clickThroughWindow(w.CommandDelete);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join('\n').toStdString();
    EXPECT_EQ(boxes->shown().size(), 3) << boxes->shown().join('\n').toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Employees"), 0);
}

// ---- Every card window: a card deleted elsewhere while edited ----------------

namespace {

struct CardCase {
    const char* name;
    qm::forms::CardFileForm& (*open)(MastersWindowTest& test);
    QString table;
    QString nameColumn;
    QString edited; // the column whose box the user changes
    QString text;   // typed into it, or picked from its list
    bool picked = false;
    QString noun;
};

void PrintTo(const CardCase& c, std::ostream* os)
{
    *os << c.name;
}

template <class Window>
qm::forms::CardFileForm& openWindow(MastersWindowTest& test)
{
    return test.open<Window>();
}

const CardCase kCards[] = {
    {"Customers", &openWindow<frmCustomers>, "Customers", "CustomerName", "City", "Houston", false, "Customer File"},
    {"Vendors", &openWindow<qm::masters::frmVendors>, "Vendors", "CompanyName", "City", "Houston", false,
     "Vendor File"},
    {"Items", &openWindow<qm::masters::frmInventoryItems>, "Items", "ItemName", "ItemNumber", "X-7", false,
     "Inventory Item File"},
    {"VendorItems", &openWindow<qm::masters::frmVendorItems>, "VendorItems", "ItemName", "Account",
     "105 Petty Cash", true, "Vendor Item File"},
    {"Payees", &openWindow<qm::masters::frmPayee>, "Payee", "Payee", "City", "Houston", false, "Payee File"},
    {"Employees", &openWindow<qm::masters::frmEmployees>, "Employees", "LastName", "City", "Houston", false,
     "Employee File"},
};

// Two cards, Adams (shown first) and Baker, in the window of each case;
// the boxes answered by keys, as a person answers them.
struct CardDeletedElsewhere : MastersWindowTest, ::testing::WithParamInterface<CardCase> {
    qm::forms::CardFileForm* w = nullptr;

    void SetUp() override
    {
        MastersWindowTest::SetUp();
        const CardCase& c = GetParam();
        insert(c.table, {{"strNumber", "0000000001"}, {c.nameColumn, "Adams"}});
        insert(c.table, {{"strNumber", "0000000002"}, {c.nameColumn, "Baker"}});
        boxes->answerByKeys();
        w = &c.open(*this);
    }

    QWidget* box() const { return w->editField(GetParam().edited); }
    QString stored(const QString& column, const QString& name) const
    {
        const CardCase& c = GetParam();
        return cell(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(column, c.table, c.nameColumn), {name});
    }
    int rows() const { return count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(GetParam().table)); }
    void deleteElsewhere(const QString& name) const
    {
        const CardCase& c = GetParam();
        db().execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(c.table, c.nameColumn), {name});
    }

    // The user's change of the edited box: typed, or picked with the mouse.
    void edit()
    {
        const CardCase& c = GetParam();
        if (c.picked)
            ASSERT_TRUE(pickFromList(static_cast<QComboBox*>(box()), c.text));
        else
            typeOver(box(), c.text);
    }

    void expectQuestion(qm::ui::MsgBoxResult answer)
    {
        boxes->expect(qm::ui::deletedElsewhereQuestion("This " + GetParam().noun), "Data Edit/Save", answer,
                      qm::ui::vbYesNoCancel | qm::ui::vbExclamation);
    }
};

} // namespace

// The list tab after the edit asks; No lets the card go, stores nothing and
// lists the one left. The close box after an edit of that one, deleted in
// turn, asks too; Yes stores it again, with the edit, under a number of its own.
TEST_P(CardDeletedElsewhere, AnEditOfACardDeletedElsewhereIsAskedForAtTheListTabAndTheClose)
{
    const CardCase& c = GetParam();
    clickTab(w->TabStrip1, 1);
    ASSERT_EQ(textOf(w->editField(c.nameColumn)), "Adams");
    deleteElsewhere("Adams");
    edit();
    ASSERT_EQ(textOf(box()), c.text);

    expectQuestion(qm::ui::vbNo);
    Typist(Qt::Key_N).answering([&] { clickTab(w->TabStrip1, 0); });
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join('\n').toStdString();
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(stored(c.edited, "Adams"), "<none>");
    EXPECT_NE(stored(c.edited, "Baker"), c.text);
    EXPECT_EQ(w->LabelRecordCount->caption(), "1 of 1");
    EXPECT_FALSE(w->hasRefusedEdits());

    clickTab(w->TabStrip1, 1);
    ASSERT_EQ(textOf(w->editField(c.nameColumn)), "Baker");
    deleteElsewhere("Baker");
    edit();
    expectQuestion(qm::ui::vbYes);
    Typist(Qt::Key_Y).answering([&] { clickCloseBoxOf(w); });
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join('\n').toStdString();
    flushDeletes();
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(stored(c.edited, "Baker"), c.text);
    EXPECT_NE(stored("strNumber", "Baker"), "<none>");
}

// A search that finds nothing leaves no card to edit: the File/Edit boxes
// are locked, a pick or typing there takes nothing, and the close stores
// nothing and asks nothing, whatever was deleted elsewhere before.
TEST_P(CardDeletedElsewhere, AfterASearchThatFindsNothingTheBoxesTakeNothingAndTheCloseAsksNothing)
{
    const CardCase& c = GetParam();
    deleteElsewhere("Adams");
    clickTab(w->TabStrip1, w->TabStrip1->count() - 1);
    clickThroughWindow(w->CommandSearch);
    ASSERT_EQ(w->LabelRecordCount->caption(), "0 of 0");
    clickTab(w->TabStrip1, 1);
    ASSERT_TRUE(qm::forms::CardFileForm::boxLocked(box()));
    if (c.picked)
        EXPECT_FALSE(pickFromList(static_cast<QComboBox*>(box()), c.text));
    else
        typeOver(box(), c.text);
    EXPECT_NE(textOf(box()), c.text);

    Typist().answering([&] { clickTab(w->TabStrip1, 0); });
    Typist().answering([&] { clickCloseBoxOf(w); });
    flushDeletes();
    EXPECT_TRUE(boxes->shown().isEmpty()) << boxes->shown().join('\n').toStdString();
    EXPECT_EQ(rows(), 1);
    EXPECT_NE(stored(c.edited, "Baker"), c.text);
}

INSTANTIATE_TEST_SUITE_P(Windows, CardDeletedElsewhere, ::testing::ValuesIn(kCards),
                         [](const auto& info) { return std::string(info.param.name); });
