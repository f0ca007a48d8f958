// A card file's save refused under another workstation's lock keeps the
// window on its page with what was typed; the same click after the lock is
// gone stores it; a new card too, which New itself never writes. Over every
// card-file window, which share their form.
#include "masters/frmcustomers.h"
#include "masters/frmemployees.h"
#include "masters/frminventoryitems.h"
#include "masters/frmpayee.h"
#include "masters/frmvendors.h"
#include "masters_fixture.h"
#include "platform/savefailure.h"
#include "platform/lockwait.h"
#include "platform/lockwaitnotice.h"
#include "support/long_lock.h"
#include "support/wait_counter.h"
#include "support/write_lock.h"

using namespace qm::test;

namespace {

template <class W>
struct RefusedCardSave : MastersWindowTest {
    void SetUp() override
    {
        MastersWindowTest::SetUp();
        const qm::forms::CardFileConfig c = W().config();
        insert(c.table, {{"strNumber", "0000000001"}, {c.nameColumn, "Baker"}});
    }

    QString storedName(const W& w) const
    {
        return cell(QStringLiteral("SELECT %1 FROM %2 WHERE strNumber = '0000000001'")
                        .arg(w.config().nameColumn, w.config().table));
    }
    int rows(const W& w) const { return count(QStringLiteral("SELECT count(*) FROM %1").arg(w.config().table)); }

    void expectLocked() { boxes->expect(qm::ui::kLockedMessage, "Database Locked", qm::ui::vbOK, kLocked); }
    void expectNew(const W& w)
    {
        const qm::forms::Confirmation c = qm::forms::newRecordConfirmation(w.config().recordNoun);
        boxes->expect(c.text, c.title, qm::ui::vbOK, kConfirm);
    }
    void expectDelete(const W& w)
    {
        const qm::forms::Confirmation c = qm::forms::deleteRecordConfirmation(w.config().recordNoun);
        boxes->expect(c.text, c.title, qm::ui::vbOK, kConfirm);
    }
};

using CardWindows = ::testing::Types<qm::masters::frmCustomers, qm::masters::frmVendors,
                                     qm::masters::frmInventoryItems, qm::masters::frmPayee,
                                     qm::masters::frmEmployees>;
TYPED_TEST_SUITE(RefusedCardSave, CardWindows);

TYPED_TEST(RefusedCardSave, ASaveUnderALockStaysOnTheCardAndTheSameClickLaterStoresIt)
{
    auto& w = this->template open<TypeParam>();
    QWidget* name = w.editField(w.config().nameColumn);
    clickTab(w.TabStrip1, 1);
    replaceText(name, "Carter");
    WriteLock lock(this->dbPath);

    for (const int tab : {0, w.TabStrip1->count() - 1}) {
        SCOPED_TRACE(tab);
        this->expectLocked();
        clickTab(w.TabStrip1, tab);
        EXPECT_TRUE(this->boxes->allAnswered()) << this->boxes->shown().join(u'\n').toStdString();
        EXPECT_EQ(w.TabStrip1->selectedIndex(), 1);
        EXPECT_EQ(w.framePage(), w.FrameFile);
        EXPECT_EQ(textOf(name), "Carter");
        EXPECT_EQ(this->storedName(w), "Baker");
    }

    lock.release();
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(this->boxes->allAnswered()) << this->boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(w.framePage(), w.FrameList);
    EXPECT_EQ(this->storedName(w), "Carter");
    EXPECT_FALSE(w.hasRefusedEdits());
}

TYPED_TEST(RefusedCardSave, ClosingAfterARefusedSaveAsksAndYesStoresOnceTheLockIsGone)
{
    auto& w = this->template open<TypeParam>();
    QWidget* name = w.editField(w.config().nameColumn);
    clickTab(w.TabStrip1, 1);
    replaceText(name, "Carter");
    WriteLock lock(this->dbPath);
    this->expectLocked();
    clickTab(w.TabStrip1, 0);

    // Stay, then save again while the lock is still held: refused, open.
    this->boxes->expect(qm::ui::kRefusedEditsText, qm::ui::kRefusedEditsTitle, qm::ui::vbCancel);
    EXPECT_FALSE(w.unload(qm::ui::UnloadMode::ControlMenu));
    this->boxes->expect(qm::ui::kRefusedEditsText, qm::ui::kRefusedEditsTitle, qm::ui::vbYes);
    this->expectLocked();
    EXPECT_FALSE(w.unload(qm::ui::UnloadMode::ControlMenu));
    EXPECT_EQ(textOf(name), "Carter");
    EXPECT_EQ(this->storedName(w), "Baker");

    lock.release();
    this->boxes->expect(qm::ui::kRefusedEditsText, qm::ui::kRefusedEditsTitle, qm::ui::vbYes);
    EXPECT_TRUE(w.unload(qm::ui::UnloadMode::ControlMenu));
    EXPECT_TRUE(this->boxes->allAnswered()) << this->boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(this->storedName(w), "Carter");
}

TYPED_TEST(RefusedCardSave, ANewCardUnderALockIsRefusedAtItsSaveAndTheSameClickLaterStoresItOnce)
{
    auto& w = this->template open<TypeParam>();
    QWidget* name = w.editField(w.config().nameColumn);
    ASSERT_EQ(w.LabelRecordCount->caption(), "1 of 1");
    WriteLock lock(this->dbPath);
    // New writes nothing: the lock is met by the save of the card.
    this->expectNew(w);
    clickThroughWindow(w.CommandNew);
    EXPECT_TRUE(this->boxes->allAnswered()) << this->boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(w.framePage(), w.FrameFile);
    EXPECT_EQ(w.LabelRecordCount->caption(), "1 of 2");
    typeInto(name, "Carter");
    this->expectLocked();
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(this->boxes->allAnswered()) << this->boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(w.framePage(), w.FrameFile);
    EXPECT_EQ(textOf(name), "Carter");
    EXPECT_EQ(this->rows(w), 1);

    lock.release();
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(this->boxes->allAnswered()) << this->boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(w.framePage(), w.FrameList);
    EXPECT_EQ(this->rows(w), 2);
    EXPECT_EQ(this->count(QStringLiteral("SELECT count(*) FROM %1 WHERE strNumber = '0000000002' AND %2 = 'Carter'")
                              .arg(w.config().table, w.config().nameColumn)),
              1);
    EXPECT_FALSE(w.listRecordset().hasPendingChanges());
}

// A refused delete is taken back at once: a later save, made for another
// edit, must not carry it out without the user asking again.
TYPED_TEST(RefusedCardSave, ARefusedDeleteIsTakenBackAndALaterSaveKeepsTheRow)
{
    auto& w = this->template open<TypeParam>();
    QWidget* name = w.editField(w.config().nameColumn);
    ASSERT_EQ(w.LabelRecordCount->caption(), "1 of 1");
    WriteLock lock(this->dbPath);
    this->expectDelete(w);
    this->expectLocked();
    clickThroughWindow(w.CommandDelete);
    EXPECT_TRUE(this->boxes->allAnswered()) << this->boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(w.LabelRecordCount->caption(), "1 of 1");
    EXPECT_EQ(textOf(name), "Baker");
    EXPECT_FALSE(w.listRecordset().hasPendingChanges());
    EXPECT_FALSE(w.hasRefusedEdits());

    lock.release();
    clickTab(w.TabStrip1, 1);
    replaceText(name, "Carter");
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(this->boxes->allAnswered()) << this->boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(this->rows(w), 1);
    EXPECT_EQ(this->storedName(w), "Carter");
}

} // namespace

namespace {

using EmployeeSaveWait = RefusedCardSave<qm::masters::frmEmployees>;

// A save under a lock that stops reads too: the user name's check before
// it, its check as the box is left and the save itself each meet the lock,
// and the user waits once, then hears it once.
TEST_F(EmployeeSaveWait, ASaveUnderALockWaitsOnceAndSaysSoOnce)
{
    auto& w = open<qm::masters::frmEmployees>();
    clickTab(w.TabStrip1, 1);
    replaceText(w.editField(w.config().nameColumn), "Carter");
    replaceText(w.editField("UserName"), "carter");
    WriteLock lock(dbPath, WriteLock::Exclusive);
    // The next click is a command of its own: it waits again, once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        WaitCounter counted;
        expectLocked();
        clickTab(w.TabStrip1, 0);
        EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        EXPECT_EQ(WaitCounter::waits, 1);
        EXPECT_EQ(textOf(w.editField(w.config().nameColumn)), "Carter");
    }

    // Once the lock is gone the same click stores it.
    lock.release();
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(storedName(w), "Carter");
}

} // namespace

namespace {

// Under a lock that outlasts the connection's wait, whether it lets reads
// through or not, the save waits once and says so once, while the other
// workstation still holds the file.
class EmployeeLongLock : public RefusedCardSave<qm::masters::frmEmployees>,
                         public ::testing::WithParamInterface<WriteLock::Kind> {};

TEST_P(EmployeeLongLock, ASaveWaitsOnceAndSaysSoBeforeTheLockIsGone)
{
    RealLockWaits realWaits;
    auto& w = open<qm::masters::frmEmployees>();
    clickTab(w.TabStrip1, 1);
    replaceText(w.editField(w.config().nameColumn), "Carter");
    replaceText(w.editField("UserName"), "carter");
    qm::test::expectOneWaitSaidWhileHeld(*boxes, dbPath, GetParam(), true, [&] { clickTab(w.TabStrip1, 0); });
    EXPECT_EQ(boxes->shown().size(), 1) << boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(textOf(w.editField(w.config().nameColumn)), "Carter");
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(storedName(w), "Carter");
}

INSTANTIATE_TEST_SUITE_P(Locks, EmployeeLongLock,
                         ::testing::Values(WriteLock::Reserved, WriteLock::Exclusive,
                                           WriteLock::Reading),
                         [](const auto& info) { return std::string(lockKindName(info.param)); });

} // namespace
