// A text an assistive program sets into a box, or puts into it, over the
// accessibility bus while a save waits for another workstation's lock: it is
// held and made once the wait is over (then the window takes it as typed,
// and the next save stores it), or refused with the box showing what is
// stored (any box of a window whose save the lock refused, which locks its
// boxes); never shown and lost. What the box shows after the wait is what
// the company file holds after the next save.
#include "app/frame_clicks.h"
#include "app/typed_invoice.h"
#include "bus_shell.h"

#include "platform/multilinetextbox.h"
#include "platform/savefailure.h"
#include "support/qstring_print.h"
#include "support/write_lock.h"

#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QPointer>

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {

enum class Box { Text, DropDownText, MultiLine };
const char* boxName(Box b)
{
    switch (b) {
    case Box::Text: return "TextBox";
    case Box::DropDownText: return "DropDownText";
    case Box::MultiLine: return "MultiLine";
    }
    return "";
}

// How the assistive program edits the box, whether the other workstation
// lets go once the edit is answered or holds the file past the wait, and
// what saves: leaving the item grid for the notes box, or leaving the page
// for the list (the box is hidden once the wait is over, and takes no
// typing).
enum class Given { SetLockGoes, InsertLockGoes, SetLocked, SetPageLeft };
const char* givenName(Given g)
{
    switch (g) {
    case Given::SetLockGoes: return "SetTextContents_LockGoes";
    case Given::InsertLockGoes: return "InsertText_LockGoes";
    case Given::SetLocked: return "SetTextContents_Locked";
    case Given::SetPageLeft: return "SetTextContents_PageLeft";
    }
    return "";
}

// A wait the lock outlasts runs out as a workstation's does; one the other
// workstation ends, once the assistive program's edit is answered, lasts
// far past what a loaded machine takes to answer it.
constexpr int kWaitLockHeldMs = 5000;
constexpr int kWaitLockGoesMs = 30000;
const QString kGiven = QStringLiteral("Given by bus");

class TextOverTheBus : public BusShellTest, public ::testing::WithParamInterface<std::tuple<Box, Given>> {
protected:
    void SetUp() override
    {
        BusShellTest::SetUp();
        addTypedInvoice([this](const QString& sql) { execute(sql); });
    }
    QString stored(const char* column)
    {
        const data::QueryResult r =
            query(QStringLiteral("SELECT %1 FROM Invoices").arg(QString::fromLatin1(column)));
        return r.isEmpty() ? QString() : r.rows.first().first().toString().trimmed();
    }
    QString storedQuantity()
    {
        const data::QueryResult r = query(QStringLiteral("SELECT Quantity FROM InvoiceItems"));
        return r.isEmpty() ? QString() : r.rows.first().first().toString();
    }
};

TEST_P(TextOverTheBus, IsHeldForAfterTheWaitAndStoredOrRefusedAsStoredNeverShownAndLost)
{
    const auto [kind, given] = GetParam();
    const bool lockGoes = given != Given::SetLocked;
    const int waitMs = lockGoes ? kWaitLockGoesMs : kWaitLockHeldMs;
    LockWaitsOf waits(waitMs);
    QPointer<sales::frmInvoices> w = &invoiceWithQuantityTyped(main());
    ASSERT_TRUE(w);
    QPointer<QMdiSubWindow> frame = w->subWindow();
    // The box and its column.
    QWidget* box = nullptr;
    const char* column = nullptr;
    std::function<QString()> shown;
    switch (kind) {
    case Box::Text:
        box = w->TextCity, column = "City";
        shown = [&] { return w->TextCity->text(); };
        break;
    case Box::DropDownText:
        box = w->ComboPurchaseTerms, column = "PurchaseTerms";
        shown = [&] { return w->ComboPurchaseTerms->text(); };
        break;
    case Box::MultiLine:
        box = w->TextNotes, column = "Notes";
        shown = [&] { return w->TextNotes->text(); };
        break;
    }
    const QString before = shown();
    startClient();
    const QString frameName = frame->windowTitle();
    ASSERT_TRUE(kind == Box::DropDownText ? client_.find("box", frameName, "combo box", spokenName(box), "text")
                                          : client_.find("box", frameName, "text", spokenName(box)))
        << client_.lines().join(u'\n').toStdString();

    qm::test::WriteLock lock(dbPath);
    noteAnswerDuringWait(lock, lockGoes);
    // As the waiting notice comes, the assistive program sets the text.
    AtWaitStart edit([&] {
        client_.send(given == Given::InsertLockGoes
                         ? QStringList{QStringLiteral("insert"), QStringLiteral("box"), QStringLiteral("0"), kGiven}
                         : QStringList{QStringLiteral("settext"), QStringLiteral("box"), kGiven});
    });
    if (!lockGoes)
        dialogs_->expect(ui::kLockedMessage, QStringLiteral("Database Locked"), ui::vbOK,
                         ui::vbOKOnly + ui::vbInformation);
    // Into the notes box, or onto the list's tab: the grid is left and its
    // row saved.
    if (given == Given::SetPageLeft)
        qm::test::clickTab(w->TabStrip1, 0);
    else
        qm::test::clickThroughWindow(w->TextNotes);
    expectAnsweredDuringWait(waitMs);
    if (HasFatalFailure())
        return;
    // Taken once the wait is over, or refused with the save: what the box
    // shows is what the window stores.
    const QString afterWait = shown();
    const QString typed = given == Given::InsertLockGoes ? kGiven + before : kGiven;
    const bool taken = lockGoes && given != Given::SetPageLeft;
    EXPECT_EQ(afterWait.trimmed(), taken ? typed.trimmed() : before.trimmed());
    EXPECT_EQ(storedQuantity(), lockGoes ? QStringLiteral("5") : QStringLiteral("3"));

    // The other workstation is done; the window is closed by its close box
    // and stores what it shows.
    lock.release();
    qm::test::clickAt(frame, qm::test::closeButtonOf(frame));
    QElapsedTimer closing;
    closing.start();
    while (frame && closing.elapsed() < kHeardWithinMs)
        QTest::qWait(20);
    qm::test::flushDeletes();
    EXPECT_FALSE(frame) << "the window closed";
    EXPECT_EQ(dialogs_->unexpectedCount(), 0) << dialogs_->shown().join(u'\n').toStdString();
    EXPECT_EQ(stored(column), afterWait.trimmed()) << "shown is stored";
    EXPECT_EQ(storedQuantity(), QStringLiteral("5"));
}

// A part put in is held as a whole set is; a box the refused save locked,
// or the page left hid, refuses either alike, so only the set is tried
// there (the page left with a one-line and a multi-line box).
INSTANTIATE_TEST_SUITE_P(EveryKindOfBox, TextOverTheBus,
                         ::testing::Values(std::tuple{Box::Text, Given::SetLockGoes},
                                           std::tuple{Box::Text, Given::InsertLockGoes},
                                           std::tuple{Box::Text, Given::SetLocked},
                                           std::tuple{Box::Text, Given::SetPageLeft},
                                           std::tuple{Box::DropDownText, Given::SetLockGoes},
                                           std::tuple{Box::DropDownText, Given::InsertLockGoes},
                                           std::tuple{Box::DropDownText, Given::SetLocked},
                                           std::tuple{Box::MultiLine, Given::SetLockGoes},
                                           std::tuple{Box::MultiLine, Given::InsertLockGoes},
                                           std::tuple{Box::MultiLine, Given::SetLocked},
                                           std::tuple{Box::MultiLine, Given::SetPageLeft}),
                         [](const auto& info) {
                             return std::string(boxName(std::get<0>(info.param))) + "_"
                                    + givenName(std::get<1>(info.param));
                         });

} // namespace
