// A unit price the check refuses is never stored, whichever way its box is
// left, and the refusal says why: the card-file windows opened as in the
// program, among other windows.
#include "app/mdimain.h"
#include "masters/frminventoryitems.h"
#include "masters/frmvendoritems.h"
#include "masters_fixture.h"
#include "platform/leave_paths.h"

using namespace qm::test;
using namespace qm::masters;

namespace {

struct LeavingUnitPrice : MastersWindowTest {
    void SetUp() override
    {
        MastersWindowTest::SetUp();
        insert("Items", {{"strNumber", "0000000001"}, {"ItemName", "Hammer"}, {"UnitPrice", "9.00"}});
        insert("VendorItems",
               {{"strNumber", "0000000001"}, {"ItemName", "Pen"}, {"UnitPrice", "2.00"}, {"Account", "101 Cash"}});
        showActive(qm::app::MDIMain::instance());
    }

    template <class T>
    void neverStoresARefusedPrice(const QString& table, const QString& stored, const QString& mended)
    {
        SCOPED_TRACE(table.toStdString());
        T& w = qm::ui::instance<T>();
        w.showForm();
        fitMainWindow(w);
        LeaveTarget t;
        t.form = &w;
        t.box = w.editField("UnitPrice");
        t.sameWindowBox = w.editField("Description");
        t.tabs = w.TabStrip1;
        t.otherTab = 0;
        t.other = OtherWindow::open(false);
        placeBeside(t.other, &w);
        clickTab(w.TabStrip1, 1);
        const auto price = [this, &table] { return cell("SELECT UnitPrice FROM " + table); };
        ASSERT_EQ(price(), stored);

        // New sits on the list page, which a refused box never lets show. A
        // number too large for the column is refused saying so.
        const std::pair<const char*, const char*> refusals[] = {
            {"1234567890123456", "Unit Price cannot be larger than 9,999,999,999.99."},
            {"-5000000000", "Unit Price cannot be less than (999,999,999.99)."},
            {"abc", "Please enter a valid currency amount."},
        };
        for (const auto& [typed, message] : refusals) {
            SCOPED_TRACE(typed);
            // The other window goes with a run's Exit: the last run's.
            QList<Leave> ways{Leave::Tab, Leave::ShiftTab, Leave::ClickIntoBox, Leave::TabStrip};
            if (typed == refusals[std::size(refusals) - 1].first)
                ways << Leave::OtherWindowClient << Leave::OtherWindowFrame << Leave::Close << Leave::Exit;
            refusedTextIsNeverStored(t, *boxes, message, "Currency", price, typed, ways);
        }
        EXPECT_EQ(w.TabStrip1->selectedIndex(), 1);

        // Mended, it is stored on the way to the list.
        typeOver(t.box, mended);
        clickTab(w.TabStrip1, 0);
        EXPECT_EQ(w.TabStrip1->selectedIndex(), 0);
        EXPECT_EQ(price(), "12.50");
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    }
};

TEST_F(LeavingUnitPrice, InventoryItems)
{
    neverStoresARefusedPrice<frmInventoryItems>("Items", "9.00", "12.5");
}

TEST_F(LeavingUnitPrice, VendorItems)
{
    neverStoresARefusedPrice<frmVendorItems>("VendorItems", "2.00", "12.5");
}

} // namespace
