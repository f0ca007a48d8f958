// Two customer windows on their own connections, as two workstations: a
// customer deleted in one while the other edits it is never stored again
// without asking, and nothing typed for it lands on another customer, even
// one that took its place since.
#include "masters/frmcustomers.h"
#include "masters_fixture.h"

#include <memory>

using namespace qm::test;
using qm::masters::frmCustomers;

namespace {

const QString kDeletedText = "This Customer File was deleted at another workstation.\r\n"
                             "Store it again as shown, as a new Customer File with a new number?\r\n"
                             "No lets it go.";

struct CustomerDeletedElsewhere : MastersWindowTest, ::testing::WithParamInterface<qm::ui::MsgBoxResult> {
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

    // The second window's City typed and saved by the list tab: asked.
    void secondSavesAndIsAsked()
    {
        showActive(*second);
        replaceText(second->editField("City"), "Houston");
        boxes->expect(kDeletedText, "Data Edit/Save", GetParam(), qm::ui::vbYesNo | qm::ui::vbExclamation);
        clickTab(second->TabStrip1, 0);
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join('\n').toStdString();
        EXPECT_FALSE(second->hasRefusedEdits());
    }

    // Yes: stored again whole under a new number; No: let go.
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
// the new one.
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

    secondSavesAndIsAsked();
    expectAnswerDone("0000000004");
    EXPECT_EQ(stored("strNumber", "Delta Foods"), "0000000003");
    EXPECT_EQ(stored("City", "Delta Foods"), " ");
}

INSTANTIATE_TEST_SUITE_P(Answers, CustomerDeletedElsewhere, ::testing::Values(qm::ui::vbYes, qm::ui::vbNo),
                         [](const auto& info) { return std::string(info.param == qm::ui::vbYes ? "Yes" : "No"); });
