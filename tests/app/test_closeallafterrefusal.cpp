// Window > Close All after Cancel to the question about totals a refused
// save could not store, by a real click on the menu and by its keys (the
// accessibility bus's action: tests/assistive): the invoice window shows
// its own invoice all along, its customer among it, asks again in the same
// words (nothing counted as typed) and leaves the file as it was.
#include "document_shell.h"
#include "overpaid_invoice.h"

#include <QMenuBar>

#include "platform/leave_paths.h"

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {

enum class Way { Click, Keys };

class CloseAllAfterCancel : public DocumentShellTest, public ::testing::WithParamInterface<Way> {};

TEST_P(CloseAllAfterCancel, TheWindowKeepsShowingItsOwnInvoiceAndAsksAgain)
{
    addOverpaidInvoice(dbPath);
    startAsAdministrator();
    QPointer<forms::TransactionForm> w;
    showOrOpen("frmInvoices", w);
    ASSERT_TRUE(w);
    openOverpaidInvoice(*w);
    expectShowsOverpaidInvoice(*w);
    const QString stored = invoicesStored(dbPath);

    dialogs()
        .expect(overpaidRefusal(), QStringLiteral("Data Edit/Save"), ui::vbOK)
        .expect(forms::kWorkedOutTotalsQuestion, ui::kRefusedEditsTitle, ui::vbCancel);
    qm::test::clickCloseBoxOf(w);
    qm::test::flushDeletes();
    ASSERT_TRUE(allAnswered());
    ASSERT_TRUE(w);
    expectShowsOverpaidInvoice(*w);

    // Said once already: the way out asks again, in the totals' words.
    dialogs().expect(forms::kWorkedOutTotalsQuestion, ui::kRefusedEditsTitle, ui::vbCancel);
    if (GetParam() == Way::Click) {
        qm::test::clickMenuItem(main().menuBar(), main().menuItem(QStringLiteral("mnuWindowClose")));
    } else {
        qm::test::keyThroughWindow(Qt::Key_W, Qt::AltModifier);
        ASSERT_TRUE(QApplication::activePopupWidget()) << "the Window menu opened";
        qm::test::keyThroughWindow(Qt::Key_A);
    }
    qm::test::flushDeletes();
    EXPECT_TRUE(allAnswered());
    ASSERT_TRUE(w);
    expectShowsOverpaidInvoice(*w);

    // Nothing typed meanwhile: the close asks in the same words, and No
    // leaves every invoice as stored.
    dialogs().expect(forms::kWorkedOutTotalsQuestion, ui::kRefusedEditsTitle, ui::vbNo);
    qm::test::clickCloseBoxOf(w);
    qm::test::flushDeletes();
    EXPECT_TRUE(allAnswered());
    EXPECT_FALSE(w);
    EXPECT_EQ(invoicesStored(dbPath), stored);
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseAllAfterCancel, ::testing::Values(Way::Click, Way::Keys),
                         [](const auto& info) { return info.param == Way::Click ? "Click" : "Keys"; });

} // namespace
