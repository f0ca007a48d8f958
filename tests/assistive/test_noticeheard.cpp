// A save refused by another workstation's lock and a key typed into a box
// it locked, as a screen reader's user meets them: each notice that says
// why nothing is taken (the wait's, then the locked box's) is heard over
// the accessibility bus as it comes, a notification with the notice's
// text, which screen readers speak (before, only a label came on show and
// took a name, which they pass over: the user typed and heard nothing).
// Typed on, the locked box's notice is not told again at every key.
#include "app/typed_invoice.h"
#include "bus_shell.h"

#include "forms/cardfileform.h"
#include "platform/lockednotice.h"
#include "platform/lockwaitnotice.h"
#include "platform/savefailure.h"
#include "platform/tabstrip.h"
#include "support/qstring_print.h"
#include "support/write_lock.h"

#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>
#include <functional>

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {

enum class Locked { Document, Card };

const char* lockedName(Locked l) { return l == Locked::Document ? "Document" : "Card"; }
void PrintTo(Locked l, std::ostream* os) { *os << lockedName(l); }

class LockedNoticeHeard : public BusShellTest, public ::testing::WithParamInterface<Locked> {
protected:
    void SetUp() override
    {
        BusShellTest::SetUp();
        addTypedInvoice([this](const QString& sql) { execute(sql); });
        execute(QStringLiteral("INSERT INTO Customers (strNumber, CustomerName) VALUES ('0000000001', 'Acme Supply')"));
    }

    // A window with a change typed and the box whose click saves it: the
    // invoice's quantity and its notes (the grid left), or the customer
    // card's name and its list tab.
    QWidget* typedWindow(QWidget*& saves)
    {
        if (GetParam() == Locked::Document) {
            auto& w = invoiceWithQuantityTyped(main());
            saves = w.TextNotes;
            return w.TextNotes;
        }
        auto* w = qobject_cast<forms::CardFileForm*>(open("mnuCustomersList"));
        if (!w)
            return nullptr;
        qm::test::fitMainWindow(*w);
        qm::test::clickTab(w->TabStrip1, 1);
        QWidget* name = w->editField(w->config().nameColumn);
        QWidget* notes = w->editField(QStringLiteral("Notes"));
        if (!name || !notes)
            return nullptr;
        qm::test::typeOver(name, QStringLiteral("Carter"));
        saves = w->TabStrip1;
        return notes;
    }

    // What the assistive program heard come on show from `typed` on, as
    // "role\tname": once it heard `until` (or gave up waiting), and the
    // program answered a call made after the keys.
    QStringList shownBy(const std::function<void()>& typed, const QString& until)
    {
        const qsizetype from = client_.lines().size();
        typed();
        std::function<bool(const QString&)> heard;
        if (!until.isEmpty())
            heard = [&](const QString& l) { return l.contains(until); };
        return heardSince(from, heard);
    }
};

TEST_P(LockedNoticeHeard, AsANotificationWithItsText)
{
    LockWaitsOf waits(1000); // long enough for the waiting notice to come
    QWidget* saves = nullptr;
    QPointer<QWidget> box = typedWindow(saves);
    ASSERT_TRUE(box && saves);
    startClient();
    client_.send({QStringLiteral("listen"), QStringLiteral("object:state-changed:showing"), QStringLiteral("60")});
    ASSERT_FALSE(client_.await(QStringLiteral("listening")).isEmpty());

    // The save waits, and is refused: the boxes lock.
    qm::test::WriteLock lock(dbPath);
    ASSERT_TRUE(lock.isHeld());
    dialogs_->expect(ui::kLockedMessage, QStringLiteral("Database Locked"), ui::vbOK);
    const QString waiting = QStringLiteral("notification\t") + ui::LockWaitNotice::text().replace(u'\n', u' ');
    const QStringList whileSaved = shownBy(
        [&] {
            if (auto* tabs = qobject_cast<ui::TabStrip*>(saves))
                qm::test::clickTab(tabs, 0);
            else
                qm::test::clickThroughWindow(saves);
            qm::test::flushDeletes();
        },
        waiting.section(u'\t', 1));
    EXPECT_TRUE(whileSaved.contains(waiting)) << whileSaved.join(u'\n').toStdString();
    ASSERT_TRUE(dialogs_->allAnswered()) << dialogs_->shown().join(u'\n').toStdString();
    if (!qm::test::focusIn(box))
        qm::test::clickThroughWindow(box);
    ASSERT_TRUE(qm::test::focusIn(box)) << "the box the user types into";

    // A key typed into the locked box.
    const QString locked = QStringLiteral("notification\t") + ui::kRefusedEditsLockedText;
    EXPECT_EQ(shownBy([&] { qm::test::typeKeys(box, QStringLiteral("z")); }, ui::kRefusedEditsLockedText),
              QStringList{locked});
    ASSERT_NE(ui::LockedNotice::shownFor(box), nullptr) << "the notice on screen";
    // The keys typed on are refused under the notice already heard.
    EXPECT_EQ(shownBy([&] { qm::test::typeKeys(box, QStringLiteral("zz")); }, QString()), QStringList());
    client_.send({QStringLiteral("stop")});
    EXPECT_FALSE(client_.await(QStringLiteral("listened")).isEmpty());
    for (const QString& line : client_.lines())
        EXPECT_FALSE(line.startsWith(QLatin1String("error"))) << line.toStdString();

    // The lock gone, the list tab stores what was refused: the window
    // closes with the rest.
    lock.release();
    ui::Form* form = nullptr;
    for (QWidget* w = box; w && !form; w = w->parentWidget())
        form = qobject_cast<ui::Form*>(w);
    ASSERT_TRUE(form);
    auto* tabs = form->findChild<ui::TabStrip*>(QStringLiteral("TabStrip1"));
    ASSERT_TRUE(tabs);
    qm::test::clickTab(tabs, 0);
    EXPECT_FALSE(form->hasRefusedEdits());
}

INSTANTIATE_TEST_SUITE_P(Table, LockedNoticeHeard, ::testing::Values(Locked::Document, Locked::Card),
                         [](const auto& info) { return std::string(lockedName(info.param)); });

} // namespace
