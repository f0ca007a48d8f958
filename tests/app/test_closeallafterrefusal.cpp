// Window > Close All after Cancel to the question about a save that was
// refused, by a real click on the menu and by its keys (the accessibility
// bus's action: tests/assistive): the invoice window shows its own invoice
// all along, its customer among it, asks again in the same words (nothing
// counted as typed) and leaves the file as it was. Refused two ways: the
// totals worked out again for an invoice paid past them, and a save whose
// header was written before another workstation's read made its commit
// fail, its date typed out of the month the list shows.
#include "document_shell.h"
#include "overpaid_invoice.h"

#include <QMenuBar>

#include "platform/leave_paths.h"

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {

enum class Refused { WorkedOutTotals, CommitMetAReader };
enum class Way { Click, Keys };

class CloseAllAfterCancel : public DocumentShellTest, public ::testing::WithParamInterface<std::tuple<Refused, Way>> {};

TEST_P(CloseAllAfterCancel, TheWindowKeepsShowingItsOwnInvoiceAndAsksAgain)
{
    const auto [refused, way] = GetParam();
    const bool totals = refused == Refused::WorkedOutTotals;
    const int invoice = totals ? 1 : 2;
    const QString question = totals ? forms::kWorkedOutTotalsQuestion : ui::kRefusedEditsText;
    addOverpaidInvoice(dbPath);
    startAsAdministrator();
    QPointer<forms::TransactionForm> w;
    showOrOpen("frmInvoices", w);
    ASSERT_TRUE(w);
    openListedInvoice(*w, invoice);
    expectShowsInvoice(*w, invoice);
    const QString stored = invoicesStored(dbPath);

    if (totals) {
        dialogs().expect(overpaidRefusal(), QStringLiteral("Data Edit/Save"), ui::vbOK);
    } else {
        // Before the month the list shows.
        qm::test::typeOver(w->TextDateCreated, QStringLiteral("06/15/26"));
        lock_.emplace(dbPath, qm::test::WriteLock::Reading);
        dialogs().expect(ui::kLockedMessage, QStringLiteral("Database Locked"), ui::vbOK);
    }
    dialogs().expect(question, ui::kRefusedEditsTitle, ui::vbCancel);
    qm::test::clickCloseBoxOf(w);
    qm::test::flushDeletes();
    ASSERT_TRUE(allAnswered());
    ASSERT_TRUE(w);
    expectShowsInvoice(*w, invoice);

    // The way out asks again, in the same words, where the lock still held
    // has refused its save again.
    if (!totals)
        dialogs().expect(ui::kLockedMessage, QStringLiteral("Database Locked"), ui::vbOK);
    dialogs().expect(question, ui::kRefusedEditsTitle, ui::vbCancel);
    if (way == Way::Click) {
        qm::test::clickMenuItem(main().menuBar(), main().menuItem(QStringLiteral("mnuWindowClose")));
    } else {
        qm::test::keyThroughWindow(Qt::Key_W, Qt::AltModifier);
        ASSERT_TRUE(QApplication::activePopupWidget()) << "the Window menu opened";
        qm::test::keyThroughWindow(Qt::Key_A);
    }
    qm::test::flushDeletes();
    EXPECT_TRUE(allAnswered());
    ASSERT_TRUE(w);
    expectShowsInvoice(*w, invoice);
    if (!totals) {
        EXPECT_EQ(w->TextDateCreated->text(), QStringLiteral("06/15/26"));
    }

    // Nothing typed meanwhile: the close asks in the same words, and No
    // leaves every invoice as stored.
    dialogs().expect(question, ui::kRefusedEditsTitle, ui::vbNo);
    qm::test::clickCloseBoxOf(w);
    qm::test::flushDeletes();
    EXPECT_TRUE(allAnswered());
    EXPECT_FALSE(w);
    lock_.reset();
    EXPECT_EQ(invoicesStored(dbPath), stored);
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseAllAfterCancel,
                         ::testing::Combine(::testing::Values(Refused::WorkedOutTotals, Refused::CommitMetAReader),
                                            ::testing::Values(Way::Click, Way::Keys)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Refused::WorkedOutTotals ? "Totals"
                                                                                                   : "CommitMetAReader")
                                    + (std::get<1>(info.param) == Way::Click ? "Click" : "Keys");
                         });

} // namespace
