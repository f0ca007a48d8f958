// Window > Close All given as the menu item's action over the accessibility
// bus, after Cancel to the question about a refused save (totals worked out
// again for an invoice paid past them; a save whose header was written
// before another workstation's read made its commit fail, its date typed
// out of the month the list shows): the invoice window shows its own
// invoice all along, its customer among it, and asks again in the same
// words (nothing counted as typed).
#include "app/overpaid_invoice.h"
#include "bus_shell.h"

#include "platform/datagrid.h"
#include "platform/leave_paths.h"

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {

class CloseAllOverTheBus : public BusShellTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CloseAllOverTheBus, AfterCancelTheInvoiceWindowKeepsShowingItsOwnInvoice)
{
    const bool totals = GetParam();
    const int invoice = totals ? 1 : 2;
    const QString question = totals ? forms::kWorkedOutTotalsQuestion : ui::kRefusedEditsText;
    addOverpaidInvoice(dbPath);
    QPointer<forms::TransactionForm> w = qobject_cast<forms::TransactionForm*>(open("mnuCustomersInvoices"));
    ASSERT_TRUE(w);
    qm::test::fitMainWindow(*w);
    openListedInvoice(*w, invoice);
    expectShowsInvoice(*w, invoice);
    const QString stored = invoicesStored(dbPath);
    std::optional<qm::test::WriteLock> lock;
    if (totals) {
        dialogs_->expect(overpaidRefusal(), QStringLiteral("Data Edit/Save"), ui::vbOK);
    } else {
        qm::test::typeOver(w->TextDateCreated, QStringLiteral("06/15/26"));
        lock.emplace(dbPath, qm::test::WriteLock::Reading);
        dialogs_->expect(ui::kLockedMessage, QStringLiteral("Database Locked"), ui::vbOK);
    }
    dialogs_->expect(question, ui::kRefusedEditsTitle, ui::vbCancel);
    qm::test::clickCloseBoxOf(w);
    qm::test::flushDeletes();
    ASSERT_TRUE(dialogs_->allAnswered()) << dialogs_->shown().join(u'\n').toStdString();
    ASSERT_TRUE(w);
    expectShowsInvoice(*w, invoice);

    startClient();
    ASSERT_TRUE(client_.find(QStringLiteral("item"), QStringLiteral("*"), QStringLiteral("menu item"),
                             QStringLiteral("Close All")));
    // Asked again in the same words, where the lock still held has refused
    // its save again.
    if (lock)
        dialogs_->expect(ui::kLockedMessage, QStringLiteral("Database Locked"), ui::vbOK);
    dialogs_->expect(question, ui::kRefusedEditsTitle, ui::vbCancel);
    const qsizetype from = client_.lines().size();
    client_.send({QStringLiteral("press"), QStringLiteral("item")});
    ASSERT_FALSE(client_.await(QStringLiteral("done\titem")).isEmpty());
    // Asked once the call is answered: waited for, with what was held.
    (void)QTest::qWaitFor([&] { return dialogs_->allAnswered(); }, kHeardWithinMs);
    synced(from);
    qm::test::heldWorkDone();
    EXPECT_TRUE(dialogs_->allAnswered()) << dialogs_->shown().join(u'\n').toStdString();
    ASSERT_TRUE(w);
    expectShowsInvoice(*w, invoice);

    dialogs_->expect(question, ui::kRefusedEditsTitle, ui::vbNo);
    qm::test::clickCloseBoxOf(w);
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs_->allAnswered()) << dialogs_->shown().join(u'\n').toStdString();
    EXPECT_FALSE(w);
    lock.reset();
    EXPECT_EQ(invoicesStored(dbPath), stored);
}

INSTANTIATE_TEST_SUITE_P(Refused, CloseAllOverTheBus, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Totals" : "CommitMetAReader"; });

} // namespace
