/*
 * Checks how windows load, show, refuse to close and unload, inside an MDI frame or on their own,
 * and how designed sizes in twips become pixels. The LoggingForm classes override the form's hooks
 * to append to g_events, and tests compare that list, so the order of the hooks is what gets
 * verified. The Forms fixture supplies a new frame as MDI host, empties the log, and afterwards
 * lifts refusals and closes what is left. That cleanup matters because loaded windows and default
 * instances are shared across tests. Unloading and deletion are separate steps, hence the
 * flushDeletes calls before checks that an object is gone.
 */
#include <QAccessible>
#include <QFontMetricsF>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "app/mdimain.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "support/scripted_dialogs.h"
#include "ui_helpers.h"

using namespace qm::ui;
using qm::test::flushDeletes;

namespace {

// What happened to the windows, in order.
QStringList g_events;

// Writes its load, query and unload hooks to g_events under its name, and can refuse to close. A
// refused close leaves "query" without a following "unload", which is how the tests tell the two
// apart.
class LoggingForm : public Form {
public:
    // Set in the constructors of the derived classes, since the load hook already reads it: a new
    // FormA logs "load A".
    QString name;
    bool refuse = false;
    // The reason passed with the latest query: Code for a call from the program, ControlMenu for
    // the frame's close box.
    UnloadMode lastMode = UnloadMode::Code;

protected:
    void Form_Load() override { g_events << "load " + name; }
    void Form_QueryUnload(bool& cancel, UnloadMode mode) override
    {
        g_events << "query " + name;
        lastMode = mode;
        // Setting cancel keeps the window loaded; assigning it from `refuse` lets a test turn the
        // refusal on and off between attempts.
        cancel = refuse;
    }
    void Form_Unload() override { g_events << "unload " + name; }
};

// A window whose last save was refused; its next save is refused while
// `lockHeld` is true (and says so, as a real window does).
class RefusedForm : public LoggingForm {
public:
    RefusedForm() { name = "refused"; }
    // Starts true, so a new instance asks about its edits on the first attempt to close it.
    bool refused = true;
    bool lockHeld = false;
    bool hasRefusedEdits() const override { return refused; }

protected:
    // Returns whether the save worked. With lockHeld the box is shown, `refused` stays true and
    // the result is false, so the window remains; without it `refused` clears, the result is true
    // and closing goes on.
    bool saveRefusedEdits() override
    {
        g_events << "save " + name;
        if (lockHeld)
            msgBox(QStringLiteral("locked"), vbOKOnly, QStringLiteral("Database Locked"));
        refused = lockHeld;
        return !refused;
    }
    // Clears the refusal without saving, after which the window may close.
    void discardRefusedEdits() override
    {
        g_events << "discard " + name;
        refused = false;
    }
};

// Separate types, because instance<T>() keeps one default window per type; tests that need several
// windows at once use A, B and C.
class FormA : public LoggingForm {
public:
    FormA() { name = "A"; }
};
class FormB : public LoggingForm {
public:
    FormB() { name = "B"; }
};
class FormC : public LoggingForm {
public:
    FormC() { name = "C"; }
};
class Document : public LoggingForm {
public:
    Document() { name = "doc"; }
};

// A caption over a column of boxes, laid out.
class TallForm : public LoggingForm {
public:
    // Creates the caption and twelve boxes as children of the form, which owns them; `note` and
    // `boxes` merely point at them.
    TallForm()
    {
        name = "tall";
        auto* column = new QVBoxLayout(this);
        note = new Label(QStringLiteral("LabelNote"), QStringLiteral("Note"), this);
        column->addWidget(note);
        for (int i = 0; i < 12; ++i) {
            boxes << new TextBox(QStringLiteral("Text%1").arg(i), this);
            column->addWidget(boxes.last());
        }
        // At 15 twips to the pixel, the scale for a font no wider than the designed one, this is
        // 200 x 400 pixels: small enough to open whole in the 800 x 600 area.
        setClientSizeTwips(3000, 6000);
    }
    Label* note = nullptr;
    QList<TextBox*> boxes;
};

// Whether all of `w` is in sight in its window's view.
bool inSight(QScrollArea* view, QWidget* w)
{
    // Maps the widget's corner into the viewport, where a part scrolled away lies outside the
    // visible rectangle. The rectangle must hold the widget completely, so one showing by half
    // counts as out of sight.
    return view->viewport()->rect().contains(QRect(w->mapTo(view->viewport(), QPoint(0, 0)), w->size()));
}

// Each test gets an MDI frame of its own and leaves no window behind.
struct Forms : ::testing::Test {
    QWidget frame;
    // Belongs to the frame, which must therefore be declared first and deletes the area with
    // itself.
    QMdiArea* area = new QMdiArea(&frame);
    QMdiArea* previousHost = nullptr;

    void SetUp() override
    {
        g_events.clear();
        previousHost = Form::mdiHost();
        frame.resize(800, 600);
        area->resize(800, 600);
        // The host has to be set before a form is shown, because showForm places the window in the
        // host of that moment.
        Form::setMdiHost(area);
        qm::test::showActive(frame);
    }
    void TearDown() override
    {
        // Refusals are lifted first, since closeAll stops at the first window that refuses and
        // would leave the rest for the next test. A RefusedForm needs both flags cleared, or it
        // would still ask its question.
        for (Form* f : loadedForms()) {
            if (auto* l = dynamic_cast<LoggingForm*>(f))
                l->refuse = false;
            if (auto* r = dynamic_cast<RefusedForm*>(f))
                r->refused = false;
        }
        closeAll();
        // The windows are deleted while their frame still exists, and the host is put back after
        // that.
        flushDeletes();
        Form::setMdiHost(previousHost);
    }
};

TEST_F(Forms, DefaultInstanceIsCreatedOnceAndReleasedOnClose)
{
    EXPECT_FALSE(hasInstance<FormA>());
    FormA& a = instance<FormA>();
    EXPECT_EQ(&instance<FormA>(), &a);
    EXPECT_TRUE(hasInstance<FormA>());
    EXPECT_FALSE(a.isVisible()) << "loaded, not shown";
    // Two calls of instance() above left a single load in the log.
    EXPECT_EQ(g_events, QStringList{"load A"});

    a.showForm();
    ASSERT_NE(a.subWindow(), nullptr);
    EXPECT_TRUE(area->subWindowList().contains(a.subWindow()));

    // Turns null when the object is deleted, which tells a released default instance from one that
    // is really gone: unload() does the first at once, flushDeletes() the second.
    QPointer<FormA> old(&a);
    EXPECT_TRUE(a.unload());
    EXPECT_FALSE(hasInstance<FormA>()) << "released at once";
    flushDeletes();
    EXPECT_TRUE(old.isNull());
    EXPECT_TRUE(area->subWindowList().isEmpty());

    // Asking again after the close builds and loads a new window, hence the second "load A" in the
    // log.
    FormA& again = instance<FormA>();
    EXPECT_EQ(g_events, (QStringList{"load A", "query A", "unload A", "load A"}));
    EXPECT_FALSE(again.isVisible());
}

TEST_F(Forms, NewEveryUseGivesSeparateWindows)
{
    Document& one = createNew<Document>();
    Document& two = createNew<Document>();
    EXPECT_NE(&one, &two);
    one.showForm();
    two.showForm();
    EXPECT_EQ(area->subWindowList().size(), 2);
    // hasInstance looks at the default window alone; the two made by createNew do not count.
    EXPECT_FALSE(hasInstance<Document>()) << "no default instance involved";
}

TEST_F(Forms, CloseAllGoesNewestFirstAndStopsAtARefusal)
{
    instance<FormA>().showForm();
    instance<FormB>().showForm();
    instance<FormC>().showForm();
    EXPECT_EQ(loadedForms().size(), 3);
    instance<FormB>().refuse = true;
    g_events.clear();

    // Loaded as A, B, C, so C goes first, B refuses, and A is not even asked. What had closed
    // before the refusal stays closed.
    EXPECT_FALSE(closeAll());
    EXPECT_EQ(g_events, (QStringList{"query C", "unload C", "query B"}));
    EXPECT_FALSE(hasInstance<FormC>());
    EXPECT_TRUE(hasInstance<FormB>());
    EXPECT_TRUE(hasInstance<FormA>());
    // closeAll without an argument passes Code as the reason.
    EXPECT_EQ(instance<FormB>().lastMode, UnloadMode::Code);

    instance<FormB>().refuse = false;
    g_events.clear();
    EXPECT_TRUE(closeAll());
    EXPECT_EQ(g_events, (QStringList{"query B", "unload B", "query A", "unload A"}));
    EXPECT_TRUE(loadedForms().isEmpty());
}

TEST_F(Forms, ClosingWithRefusedEditsAsksToSaveAgainDiscardOrStay)
{
    // One way of answering the question: `closed` is the result expected of the close, `events`
    // the hooks that must run after the window has loaded.
    struct Case {
        const char* name;
        MsgBoxResult answer;
        bool lockHeld;
        bool closed;
        QStringList events;
    } cases[] = {
        {"Yes saves again and closes", vbYes, false, true,
         {"query refused", "save refused", "unload refused"}},
        {"Yes refused again stays", vbYes, true, false, {"query refused", "save refused"}},
        {"No discards and closes", vbNo, false, true,
         {"query refused", "discard refused", "unload refused"}},
        {"Cancel stays as it was", vbCancel, false, false, {"query refused"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qm::test::ScriptedDialogs dialogs;
        // A new window for each case, as the one before was unloaded, so `refused` is true again.
        RefusedForm& f = instance<RefusedForm>();
        f.showForm();
        f.lockHeld = c.lockHeld;
        g_events.clear();
        // The lock's box is expected second because it appears during the save, after the question
        // has been answered with Yes.
        dialogs.expect(kRefusedEditsText, kRefusedEditsTitle, c.answer, vbYesNoCancel + vbExclamation);
        if (c.lockHeld)
            dialogs.expect(QStringLiteral("locked"), QStringLiteral("Database Locked"), vbOK);
        // By the frame's close box, as the user closes it.
        EXPECT_EQ(f.subWindow()->close(), c.closed);
        EXPECT_EQ(g_events, c.events);
        EXPECT_EQ(hasInstance<RefusedForm>(), !c.closed);
        EXPECT_TRUE(dialogs.allAnswered());
        if (!c.closed) {
            EXPECT_TRUE(f.hasRefusedEdits());
            EXPECT_TRUE(f.subWindow()->isVisible());
            // With nothing refused any more, the unload needs no answer, and the next case starts
            // without this window.
            f.refused = false;
            f.unload();
        }
        flushDeletes();
    }
    // Nothing refused: no question.
    RefusedForm& f = instance<RefusedForm>();
    f.showForm();
    f.refused = false;
    EXPECT_TRUE(f.unload());
}

TEST_F(Forms, CloseAllStopsAtAWindowWhoseRefusedEditsStay)
{
    // One script serves both attempts; the second answer is added after the first has been used.
    qm::test::ScriptedDialogs dialogs;
    instance<FormA>().showForm();
    instance<RefusedForm>().showForm();
    instance<FormC>().showForm();
    g_events.clear();

    // Cancel: the windows older than the one asking stay, and so does it.
    dialogs.expect(kRefusedEditsText, kRefusedEditsTitle, vbCancel);
    // C is newer and closes before the question comes. Cancel then stops the round, so FormA gets
    // no query.
    EXPECT_FALSE(closeAll(UnloadMode::MdiForm));
    EXPECT_EQ(g_events, (QStringList{"query C", "unload C", "query refused"}));
    EXPECT_TRUE(hasInstance<RefusedForm>());
    EXPECT_TRUE(hasInstance<FormA>());

    g_events.clear();
    dialogs.expect(kRefusedEditsText, kRefusedEditsTitle, vbNo);
    EXPECT_TRUE(closeAll(UnloadMode::MdiForm));
    // No discards the edits and lets the window go, and the round carries on to A in the same
    // call.
    EXPECT_EQ(g_events, (QStringList{"query refused", "discard refused", "unload refused", "query A", "unload A"}));
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(Forms, OrderIsTheLoadOrder)
{
    // Loaded here without being shown. B is shown after A, yet must come first in the list, so
    // showing does not change the order.
    instance<FormB>();
    instance<FormA>().showForm();
    instance<FormB>().showForm();
    const QList<Form*> order = loadedForms();
    ASSERT_EQ(order.size(), 2);
    EXPECT_EQ(order.at(0), &instance<FormB>());
    EXPECT_EQ(order.at(1), &instance<FormA>());
}

TEST_F(Forms, TheFramesCloseBoxAsksAndMayBeRefused)
{
    FormA& a = instance<FormA>();
    a.showForm();
    a.refuse = true;
    EXPECT_FALSE(a.subWindow()->close());
    EXPECT_TRUE(hasInstance<FormA>());
    EXPECT_TRUE(a.subWindow()->isVisible());
    // The close box is reported as ControlMenu, unlike an unload called by the program.
    EXPECT_EQ(a.lastMode, UnloadMode::ControlMenu);

    a.refuse = false;
    EXPECT_TRUE(a.subWindow()->close());
    EXPECT_FALSE(hasInstance<FormA>());
    flushDeletes();
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

TEST_F(Forms, ShowingAgainBringsTheSameWindowForward)
{
    FormA& a = instance<FormA>();
    a.showForm();
    instance<FormB>().showForm();
    // The window shown last is active, which makes the next showForm on A a real change.
    EXPECT_EQ(area->activeSubWindow(), instance<FormB>().subWindow());
    instance<FormA>().showForm();
    EXPECT_EQ(area->activeSubWindow(), a.subWindow());
    EXPECT_EQ(area->subWindowList().size(), 2);
}

TEST_F(Forms, TopLevelWindowsAreClosedWithTheRest)
{
    FormA& a = instance<FormA>();
    // Set before showing: the form then becomes a window of its own and gets no frame in the MDI
    // area.
    a.setTopLevel(true);
    a.showForm();
    EXPECT_EQ(a.subWindow(), nullptr);
    EXPECT_TRUE(a.isWindow());
    instance<FormB>().showForm();
    g_events.clear();
    EXPECT_TRUE(closeAll());
    // B was loaded later and closes first; being top level does not move A out of the load order.
    EXPECT_EQ(g_events, (QStringList{"query B", "unload B", "query A", "unload A"}));
}

TEST_F(Forms, AWindowInASmallerFrameScrollsAndShowsTheBoxGivenTheFocus)
{
    TallForm& f = instance<TallForm>();
    f.showForm();
    QApplication::processEvents();
    QMdiSubWindow* sub = f.subWindow();
    ASSERT_NE(sub, nullptr);
    // The form is not the frame's direct content: a scroll area lies between them, which is why
    // the frame can shrink while the form keeps its size.
    auto* view = qobject_cast<QScrollArea*>(sub->widget());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->verticalScrollBar()->isVisible()) << "opened whole";
    const QSize whole = f.size();

    // Squeezed as tiling or the user's drag does: the window keeps its size.
    sub->resize(sub->width(), sub->height() / 3);
    QApplication::processEvents();
    EXPECT_EQ(f.size(), whole);
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
    TextBox* last = f.boxes.last();
    // The last box must start out of sight, or finding it in sight after the focus moves would
    // prove nothing.
    ASSERT_FALSE(inSight(view, last));
    // An access key, or a window putting the focus back into a box.
    last->setFocus(Qt::ShortcutFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(inSight(view, last));
    // Now the other way: the view has to scroll back up to the first box.
    f.boxes.first()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(inSight(view, f.boxes.first()));

    // The frame keeps showing the window's caption and closes through it.
    f.setCaption(QStringLiteral("Renamed"));
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Renamed"));
    f.refuse = true;
    EXPECT_FALSE(sub->close());
    EXPECT_TRUE(f.isVisible());
    f.refuse = false;
    EXPECT_TRUE(sub->close());
    // Two queries for one unload: the first close was refused, the second accepted. The log was
    // not cleared, so the load is still in it.
    EXPECT_EQ(g_events, (QStringList{"load tall", "query tall", "query tall", "unload tall"}));
}

TEST_F(Forms, AFrameGrowsWithItsWindowsLayoutUnlessMadeSmaller)
{
    TallForm& f = instance<TallForm>();
    f.showForm();
    QApplication::processEvents();
    QMdiSubWindow* sub = f.subWindow();
    auto* view = qobject_cast<QScrollArea*>(sub->widget());
    ASSERT_NE(view, nullptr);
    const int before = sub->width();

    // A caption set after opening needs more room than the window had.
    f.note->setCaption(QStringLiteral("A caption much wider than the column of boxes below it was made for"));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_GT(sub->width(), before);
    EXPECT_GE(f.width(), f.minimumSizeHint().width());
    // The label has room for its whole text at its font, so the caption is not cut.
    EXPECT_GE(f.note->contentsRect().width(), QFontMetrics(f.note->font()).horizontalAdvance(f.note->text()));
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());

    // Made smaller, it stays so: the window scrolls in it, never squeezed.
    sub->resize(sub->width() / 2, sub->height());
    QApplication::processEvents();
    // The width chosen by the resize, which the longer caption below must not change.
    const int squeezed = sub->width();
    f.note->setCaption(f.note->caption() + QStringLiteral(", and wider again"));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(sub->width(), squeezed);
    // The form still takes the width its layout needs and is now wider than its frame, so the
    // horizontal scroll bar has to appear.
    EXPECT_GE(f.width(), f.minimumSizeHint().width());
    EXPECT_GE(f.note->contentsRect().width(), QFontMetrics(f.note->font()).horizontalAdvance(f.note->text()));
    EXPECT_TRUE(view->horizontalScrollBar()->isVisible());
}

TEST_F(Forms, PlacementInTwips)
{
    FormA& a = instance<FormA>();
    a.setClientSizeTwips(9060, 5565);
    // At 15 twips to the pixel this is 604 x 371; with a wider application font both grow by the
    // same scale.
    EXPECT_EQ(a.size(), QSize(twipsToPixels(9060), twipsToPixels(5565)));
    a.showForm();
    a.moveTwips(1080, 3880);
    EXPECT_NEAR(a.leftTwips(), 1080, pixelsToTwips(1)) << "whole pixels";
    // 3880 twips are 258.67 pixels at that ratio. Placed at pixel 259 the window reads back as
    // 3885, which is off by 5 but within one pixel.
    EXPECT_NEAR(a.topTwips(), 3880, pixelsToTwips(1)) << "whole pixels";
}

// The designed sizes were made for a narrower font; they grow with the
// application's, by its average character width.
TEST(Twips, FollowTheWidthOfTheApplicationFont)
{
    const QFont before = QApplication::font();
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (const double points : {9.0, 14.0, 20.0}) {
        QFont font = before;
        font.setPointSizeF(points);
        QApplication::setFont(font);
        // The mean width of the 52 letters, measured with fractions because rounding would distort
        // so small a number.
        const double average = QFontMetricsF(font).horizontalAdvance(letters) / letters.size();
        // The scale does not drop below 1: a font narrower than the designed one leaves sizes as
        // they were designed.
        const double scale = std::max(1.0, average / DesignCharWidth);
        // 15000 twips are 1000 pixels at scale 1; an average width 1.4 times the designed one
        // makes them 1400.
        EXPECT_NEAR(twipsToPixels(15000), 1000 * scale, 1.0) << points;
        EXPECT_NEAR(pixelsToTwips(twipsToPixels(15000)), 15000, 15 * scale) << points;
    }
    // The font belongs to the whole application and would change sizes in later tests. The checks
    // above do not leave the test on failure, so this line is reached.
    QApplication::setFont(before);
}

TEST(MDIMain, IsTheFormHostWithTheProductCaption)
{
    auto& main = qm::app::MDIMain::instance();
    EXPECT_EQ(&qm::app::MDIMain::instance(), &main);
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Quillmont"));
    EXPECT_EQ(main.centralWidget(), main.mdiArea());
    // Holds after the Forms tests because their TearDown restores the earlier host; otherwise this
    // would still be the area of a destroyed frame.
    EXPECT_EQ(Form::mdiHost(), main.mdiArea());
    main.ConnectString = QStringLiteral("FILEDSN=/tmp/DB.dsn");
    EXPECT_EQ(qm::app::MDIMain::instance().ConnectString, QStringLiteral("FILEDSN=/tmp/DB.dsn"));
}

} // namespace

// A press an assistive program gives ends in a click a moment later; the
// window closed meanwhile, the click and a key given to it run nothing.
TEST_F(Forms, AClosedWindowRunsNoClickItStartedNorAKey)
{
    FormA& a = instance<FormA>();
    // A child of the form, so it lives until the form is deleted. The key events below are sent
    // after the unload but before flushDeletes, while the button still exists.
    auto* button = new QPushButton(QStringLiteral("New"), &a);
    int clicked = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicked; });
    a.showForm();
    QApplication::processEvents();

    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(face && face->actionInterface());
    // Begins a press whose click follows later, so the unload on the next line falls between the
    // two.
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(a.unload());
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(button, &space);
    // A push button clicks when the space bar is released, so press and release are both sent.
    QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(button, &spaceUp);
    // Handles events long enough for the pending click to come due; checking at once would pass
    // even if the click were still on its way.
    QTest::qWait(400);
    EXPECT_EQ(clicked, 0);
    flushDeletes();
}
