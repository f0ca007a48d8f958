// No box of a card file keeps the user in it for being empty: a new card's
// boxes are walked by clicks and Tabs, a stored card's boxes are emptied, and
// the close box and File > Exit close the window. A card without its name is
// refused at its save, naming the box, and nothing of it is stored; one stored
// under another number than it showed says so. Over
// every card-file window, opened as the program opens them, with one card on
// file.
#include <QComboBox>

#include "app/mdimain.h"
#include "app/shellrules.h"
#include "masters/frmcustomers.h"
#include "masters/frmemployees.h"
#include "masters/frminventoryitems.h"
#include "masters/frmpayee.h"
#include "masters/frmvendoritems.h"
#include "masters/frmvendors.h"
#include "masters_fixture.h"
#include "platform/accesskey.h"
#include "platform/leave_paths.h"
#include "platform/usformat.h"

using namespace qm::test;

namespace {

enum class Way { CloseBox, Exit };

const char* wayName(Way way)
{
    return way == Way::CloseBox ? "close box" : "File > Exit";
}

template <class W>
struct EmptyBoxes : MastersWindowTest {
    qm::forms::CardFileConfig config = W().config();

    void SetUp() override
    {
        MastersWindowTest::SetUp();
        // The card on file holds a text in each of its boxes.
        QList<QPair<QString, QString>> values{{"strNumber", "0000000001"}};
        for (const qm::forms::FieldConfig& f : config.fields)
            values.append({f.column, storedText(f.column)});
        insert(config.table, values);
        // The log-out notice of File > Exit tells the time.
        qm::us::setNow(QDateTime(QDate(2026, 6, 15), QTime(14, 5, 7)));
        showActive(qm::app::MDIMain::instance());
    }

    void TearDown() override
    {
        MastersWindowTest::TearDown();
        qm::us::clearNow();
    }

    static QString storedText(const QString& column)
    {
        if (column == "Account")
            return "501 Purchases";
        if (column == "UnitPrice" || column == "HourlyRate" || column == "OvertimeRate" || column == "BasePay")
            return "2.00";
        if (column.startsWith("Date"))
            return "01/02/03";
        if (column == "Allowances")
            return "1";
        return "Baker";
    }

    W& openWindow()
    {
        W& w = qm::ui::instance<W>();
        w.showForm();
        fitMainWindow(w);
        return w;
    }

    void newCard(W& w)
    {
        const qm::forms::Confirmation c = qm::forms::newRecordConfirmation(config.recordNoun);
        boxes->expect(c.text, c.title, qm::ui::vbOK, kConfirm);
        clickThroughWindow(w.CommandNew);
        ASSERT_TRUE(boxes->allAnswered()) << boxes->shown().join(u'\n').toStdString();
        ASSERT_EQ(w.framePage(), w.FrameFile);
        EXPECT_TRUE(focusIn(w.editField(config.nameColumn))) << "typing starts at the name";
    }

    // The pages holding a card's boxes: File/Edit and those a window adds
    // before Search (the employees' payroll details).
    static QList<int> cardPages(W& w)
    {
        QList<int> out{1};
        for (int tab = 2; tab < w.TabStrip1->count() - 1; ++tab)
            out << tab;
        return out;
    }

    // The boxes of the page in front.
    QList<QWidget*> fileBoxes(W& w) const
    {
        QList<QWidget*> out;
        for (const qm::forms::FieldConfig& f : config.fields)
            if (QWidget* box = w.editField(f.column); box->isVisible())
                out << box;
        return out;
    }

    static QWidget* clickable(QWidget* box)
    {
        auto* combo = qobject_cast<QComboBox*>(box);
        return combo && combo->lineEdit() ? combo->lineEdit() : box;
    }

    int cards() const { return count(QStringLiteral("SELECT count(*) FROM %1").arg(config.table)); }

    void expectNameless()
    {
        const QString caption = qm::ui::stripAccessKey(config.fields.at(fieldOf(config.nameColumn)).label).trimmed();
        const qm::forms::NamelessCard m = qm::forms::namelessCardMessage(caption, config.recordNoun);
        ASSERT_TRUE(m.text.startsWith(caption)) << "the message names the box";
        boxes->expect(m.text, m.title, qm::ui::vbOK, kNotice);
    }

    int fieldOf(const QString& column) const
    {
        for (int i = 0; i < config.fields.size(); ++i)
            if (config.fields.at(i).column == column)
                return i;
        return -1;
    }

    // Leaves the window by `way`; File > Exit ends with its log-out notice,
    // which is the only box beyond the script.
    void leave(Way way, W& w)
    {
        if (way == Way::CloseBox) {
            clickCloseBoxOf(&w);
        } else {
            auto& main = qm::app::MDIMain::instance();
            boxes->expect(qm::app::logOutMessage(main.TimeIn, qm::us::longTime(qm::us::now().time())), "Log Out",
                          qm::ui::vbOK);
            qm::app::MDIMain::instance().menuItem(QStringLiteral("mnuExit"))->trigger();
        }
        QApplication::processEvents();
        flushDeletes();
    }
};

using CardWindows = ::testing::Types<qm::masters::frmCustomers, qm::masters::frmVendors,
                                     qm::masters::frmInventoryItems, qm::masters::frmVendorItems,
                                     qm::masters::frmPayee, qm::masters::frmEmployees>;
TYPED_TEST_SUITE(EmptyBoxes, CardWindows);

TYPED_TEST(EmptyBoxes, ANewCardsBoxesAreWalkedAndTheWindowClosesLeavingNothing)
{
    for (const Way way : {Way::CloseBox, Way::Exit}) {
        SCOPED_TRACE(wayName(way));
        showActive(qm::app::MDIMain::instance());
        auto& w = this->openWindow();
        this->newCard(w);
        // Into each box by a click, which leaves the box before it (the last
        // is left for the first); then out of each by Tab: no box refuses its
        // blank, none keeps the focus.
        for (const int page : this->cardPages(w)) {
            clickTab(w.TabStrip1, page);
            ASSERT_TRUE(this->boxes->allAnswered()) << this->boxes->shown().join(u'\n').toStdString();
            const QList<QWidget*> walk = this->fileBoxes(w);
            for (QWidget* box : walk + QList<QWidget*>{walk.first()}) {
                SCOPED_TRACE(box->objectName().toStdString());
                clickThroughWindow(this->clickable(box));
                ASSERT_TRUE(focusIn(box));
                ASSERT_TRUE(this->boxes->allAnswered()) << this->boxes->shown().join(u'\n').toStdString();
            }
            for (QWidget* box : walk) {
                SCOPED_TRACE(box->objectName().toStdString());
                clickThroughWindow(this->clickable(box));
                ASSERT_TRUE(focusIn(box));
                pressKey(Qt::Key_Tab);
                EXPECT_FALSE(focusIn(box));
                ASSERT_TRUE(this->boxes->allAnswered()) << this->boxes->shown().join(u'\n').toStdString();
            }
        }
        this->leave(way, w);
        EXPECT_TRUE(this->boxes->allAnswered()) << this->boxes->shown().join(u'\n').toStdString();
        EXPECT_FALSE(qm::ui::hasInstance<TypeParam>());
        EXPECT_EQ(this->cards(), 1) << "a card left untouched is not stored";
    }
}

TYPED_TEST(EmptyBoxes, AStoredCardsBoxesAreEmptiedAndStoredBlank)
{
    auto& w = this->openWindow();
    const QString name = this->config.nameColumn;
    for (const int page : this->cardPages(w)) {
        clickTab(w.TabStrip1, page);
        ASSERT_TRUE(this->boxes->allAnswered()) << this->boxes->shown().join(u'\n').toStdString();
        for (QWidget* box : this->fileBoxes(w)) {
            if (box == w.editField(name))
                continue;
            SCOPED_TRACE(box->objectName().toStdString());
            typeOver(box, QString());
            ASSERT_TRUE(focusIn(box));
            pressKey(Qt::Key_Tab);
            EXPECT_FALSE(focusIn(box));
            ASSERT_TRUE(this->boxes->allAnswered()) << this->boxes->shown().join(u'\n').toStdString();
        }
    }
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(this->boxes->allAnswered()) << this->boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(w.framePage(), w.FrameList);
    auto c = this->db();
    const auto row = c.query(QStringLiteral("SELECT * FROM %1").arg(this->config.table));
    ASSERT_EQ(row.rows.size(), 1);
    for (const qm::forms::FieldConfig& f : this->config.fields)
        EXPECT_EQ(row.text(0, f.column), f.column == name ? "Baker" : " ") << f.column.toStdString();
}

TYPED_TEST(EmptyBoxes, ACardWithoutItsNameIsRefusedAtItsSaveAndNothingOfItIsStored)
{
    const QString other = this->config.fields.at(1).column;
    const auto typedStored = [this, &other] {
        return this->count(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = 'Typed'").arg(this->config.table, other));
    };
    for (const Way way : {Way::CloseBox, Way::Exit}) {
        SCOPED_TRACE(wayName(way));
        showActive(qm::app::MDIMain::instance());
        auto& w = this->openWindow();
        QWidget* name = w.editField(this->config.nameColumn);
        this->newCard(w);
        typeInto(w.editField(other), "Typed");

        // The list tab: refused by name, the card stays with what was typed.
        this->expectNameless();
        clickTab(w.TabStrip1, 0);
        ASSERT_TRUE(this->boxes->allAnswered()) << this->boxes->shown().join(u'\n').toStdString();
        EXPECT_EQ(w.framePage(), w.FrameFile);
        EXPECT_EQ(textOf(w.editField(other)), "Typed");
        EXPECT_TRUE(focusIn(name));
        EXPECT_EQ(this->cards(), 1);
        EXPECT_EQ(typedStored(), 0);

        // Leaving reaches the question; Cancel keeps it all open, No lets it go.
        this->expectNameless();
        this->boxes->expect(qm::ui::kRefusedEditsText, qm::ui::kRefusedEditsTitle, qm::ui::vbCancel);
        clickCloseBoxOf(&w);
        ASSERT_TRUE(this->boxes->allAnswered()) << this->boxes->shown().join(u'\n').toStdString();
        ASSERT_TRUE(qm::ui::hasInstance<TypeParam>());
        EXPECT_EQ(textOf(w.editField(other)), "Typed");
        this->expectNameless();
        this->boxes->expect(qm::ui::kRefusedEditsText, qm::ui::kRefusedEditsTitle, qm::ui::vbNo);
        this->leave(way, w);
        EXPECT_TRUE(this->boxes->allAnswered()) << this->boxes->shown().join(u'\n').toStdString();
        EXPECT_FALSE(qm::ui::hasInstance<TypeParam>());
        EXPECT_EQ(this->cards(), 1);
        EXPECT_EQ(typedStored(), 0);
    }

    // Named, the same card is stored once, with what was typed.
    showActive(qm::app::MDIMain::instance());
    auto& w = this->openWindow();
    this->newCard(w);
    typeInto(w.editField(other), "Typed");
    this->expectNameless();
    clickTab(w.TabStrip1, 0);
    typeInto(w.editField(this->config.nameColumn), "Carter");
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(this->boxes->allAnswered()) << this->boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(w.framePage(), w.FrameList);
    EXPECT_EQ(this->cards(), 2);
    EXPECT_EQ(this->count(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = 'Carter' AND %3 = 'Typed' "
                                         "AND strNumber = '0000000002'")
                              .arg(this->config.table, this->config.nameColumn, other)),
              1);
}

// New draws no number for good: the card is stored under the number drawn
// at its save, past one another workstation stored meanwhile, and says so
// once, naming both numbers. A card stored under the number it showed, and
// a later save of the same card, say nothing.
TYPED_TEST(EmptyBoxes, ANewCardWhoseNumberWasTakenMeanwhileIsStoredUnderTheNextOneAndSaysSo)
{
    auto& w = this->openWindow();
    QWidget* name = w.editField(this->config.nameColumn);
    this->newCard(w);
    ASSERT_EQ(w.LabelstrNumber->caption(), "0000000002");
    this->insert(this->config.table, {{"strNumber", "0000000002"}, {this->config.nameColumn, "Elsewhere"}});
    typeInto(name, "Carter");
    this->boxes->expect("Number 0000000002 was taken by another record meanwhile.\r\nThis " + this->config.recordNoun
                            + " was saved as number 0000000003.",
                        "Number Changed", qm::ui::vbOK, qm::ui::vbOKOnly | qm::ui::vbInformation);
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(this->boxes->allAnswered()) << this->boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(w.framePage(), w.FrameList);
    const QString named = QStringLiteral("SELECT %1 FROM %2 WHERE strNumber = ?").arg(this->config.nameColumn,
                                                                                       this->config.table);
    EXPECT_EQ(this->cell(named, {"0000000002"}), "Elsewhere");
    EXPECT_EQ(this->cell(named, {"0000000003"}), "Carter");
    EXPECT_EQ(w.LabelstrNumber->caption(), "0000000003");
    EXPECT_EQ(this->cards(), 3);

    // Saved again, the card is no new one: nothing said.
    clickTab(w.TabStrip1, 1);
    typeOver(name, "Carter Two");
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(this->boxes->allAnswered()) << this->boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(this->cell(named, {"0000000003"}), "Carter Two");

    // A new card whose number is still free at its save: nothing said.
    this->newCard(w);
    ASSERT_EQ(w.LabelstrNumber->caption(), "0000000004");
    typeInto(name, "Dunn");
    clickTab(w.TabStrip1, 0);
    EXPECT_TRUE(this->boxes->allAnswered()) << this->boxes->shown().join(u'\n').toStdString();
    EXPECT_EQ(this->cell(named, {"0000000004"}), "Dunn");
    EXPECT_EQ(this->cards(), 4);
}

} // namespace
