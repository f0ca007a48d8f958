// A text an assistive program sets into a box over the accessibility bus
// while a save waits for another workstation's lock: it is held and made
// once the wait is over (then the window takes it as typed, and the next
// save stores it), or refused with the box showing what is stored (a
// multi-line box; any box of a window whose save the lock refused, which
// locks its boxes); never shown and lost.
#include "app/frame_clicks.h"
#include "app/typed_invoice.h"
#include "bus_shell.h"

#include "platform/multilinetextbox.h"
#include "platform/savefailure.h"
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

constexpr int kWaitMs = 2500;
const QString kGiven = QStringLiteral("Given by bus");

class TextOverTheBus : public BusShellTest, public ::testing::WithParamInterface<std::tuple<Box, bool>> {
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
    const auto [kind, lockGoes] = GetParam();
    LockWaitsOf waits(kWaitMs);
    QPointer<sales::frmInvoices> w = &invoiceWithQuantityTyped(main());
    ASSERT_TRUE(w);
    QPointer<QMdiSubWindow> frame = w->subWindow();
    // The box, its column, and whether a text set meanwhile is held for
    // after the wait (a multi-line box refuses it at once).
    QWidget* box = nullptr;
    const char* column = nullptr;
    bool held = true;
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
        box = w->TextNotes, column = "Notes", held = false;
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
    std::optional<bool> answeredInWait;
    client_.onLine([&](const QString& line) {
        if (!line.startsWith(QLatin1String("done\tbox")))
            return;
        answeredInWait = data::LockWait::active();
        // The other workstation finishes once the text came.
        if (lockGoes)
            lock.release();
    });
    // As the waiting notice comes, the assistive program sets the text.
    AtWaitStart given([&] { client_.send({QStringLiteral("settext"), QStringLiteral("box"), kGiven}); });
    if (!lockGoes)
        dialogs_->expect(ui::kLockedMessage, QStringLiteral("Database Locked"), ui::vbOK,
                         ui::vbOKOnly + ui::vbInformation);
    // Into the notes box: the grid is left and its row saved.
    qm::test::clickThroughWindow(w->TextNotes);
    QElapsedTimer after;
    after.start();
    while ((!answeredInWait || !dialogs_->allAnswered()) && after.elapsed() < 4 * kWaitMs)
        QTest::qWait(20);
    QTest::qWait(200); // what was held has its turn

    ASSERT_TRUE(answeredInWait.has_value()) << client_.lines().join(u'\n').toStdString();
    EXPECT_TRUE(*answeredInWait) << "the program answered the call during the wait";
    EXPECT_TRUE(dialogs_->allAnswered()) << dialogs_->shown().join(u'\n').toStdString();
    // Taken once the wait is over, or refused: what the box shows is what
    // the window stores.
    const bool taken = held && lockGoes;
    EXPECT_EQ(shown().trimmed(), taken ? kGiven : before.trimmed());
    EXPECT_EQ(storedQuantity(), lockGoes ? QStringLiteral("5") : QStringLiteral("3"));

    // The other workstation is done; the window is closed by its close box
    // and stores what it shows.
    lock.release();
    qm::test::clickAt(frame, qm::test::closeButtonOf(frame));
    QElapsedTimer closing;
    closing.start();
    while (frame && closing.elapsed() < 5000)
        QTest::qWait(20);
    qm::test::flushDeletes();
    EXPECT_FALSE(frame) << "the window closed";
    EXPECT_EQ(dialogs_->unexpectedCount(), 0) << dialogs_->shown().join(u'\n').toStdString();
    EXPECT_EQ(stored(column), taken ? kGiven : before.trimmed());
    EXPECT_EQ(storedQuantity(), QStringLiteral("5"));
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfBox, TextOverTheBus,
                         ::testing::Combine(::testing::Values(Box::Text, Box::DropDownText, Box::MultiLine),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(boxName(std::get<0>(info.param)))
                                    + (std::get<1>(info.param) ? "_LockGoes" : "_Locked");
                         });

} // namespace
