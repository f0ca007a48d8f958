#include <QDialog>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/controls.h"
#include "platform/data.h"
#include "platform/lockwait.h"
#include "platform/forms.h"
#include "platform/refusedentry.h"
#include "platform/validate.h"
#include "app/frame_clicks.h"
#include "ui_helpers.h"
#include "support/scripted_dialogs.h"
#include "support/write_lock.h"

using namespace qm::ui;
using qm::test::clickThroughWindow;
using qm::test::showActive;

namespace {

// Two text boxes and a button; the first box refuses to be left while
// `refuse` is set.
struct FieldWindow : ::testing::Test {
    QWidget window;
    TextBox* first = new TextBox(QStringLiteral("TextFirst"), &window);
    TextBox* second = new TextBox(QStringLiteral("TextSecond"), &window);
    CommandButton* button = new CommandButton(QStringLiteral("CommandEnter"), QStringLiteral("&Enter"), &window);
    bool refuse = true;
    int validates = 0;
    int clicks = 0;

    void SetUp() override
    {
        window.resize(300, 120);
        first->setGeometry(10, 10, 120, 24);
        second->setGeometry(10, 40, 120, 24);
        button->setGeometry(10, 80, 100, 28);
        QObject::connect(first, &TextBox::Validate, [this](bool& cancel) {
            ++validates;
            cancel = refuse;
        });
        QObject::connect(button, &CommandButton::Click, [this] { ++clicks; });
        showActive(window);
        first->setFocus();
        QApplication::processEvents();
        validates = 0;
    }
};

TEST_F(FieldWindow, CancelKeepsFocusAndTheButtonGetsNoClick)
{
    clickThroughWindow(button);
    EXPECT_EQ(validates, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(QApplication::focusWidget(), first);
}

TEST_F(FieldWindow, AcceptedValidateLetsTheClickThroughOnce)
{
    refuse = false;
    clickThroughWindow(button);
    EXPECT_EQ(validates, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(QApplication::focusWidget(), button);
}

TEST_F(FieldWindow, ClickInsideTheSameFieldDoesNotValidate)
{
    clickThroughWindow(first);
    EXPECT_EQ(validates, 0);
}

TEST_F(FieldWindow, TabIsBlockedWhileValidateCancels)
{
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(validates, 1);
    EXPECT_EQ(QApplication::focusWidget(), first);

    refuse = false;
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(validates, 2);
    EXPECT_EQ(QApplication::focusWidget(), second);
}

TEST_F(FieldWindow, TargetThatCausesNoValidationIsReachedWithoutValidate)
{
    button->setCausesValidation(false);
    clickThroughWindow(button);
    EXPECT_EQ(validates, 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FieldWindow, FocusMovedFromCodeIsValidatedAndPutBack)
{
    second->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(validates, 1);
    EXPECT_EQ(QApplication::focusWidget(), first);

    refuse = false;
    second->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(validates, 2);
    EXPECT_EQ(QApplication::focusWidget(), second);
}

// The box gaining the focus reads the company file at once and meets
// another workstation's lock: the check of the box left comes once the
// wait is over, not never.
TEST_F(FieldWindow, TheCheckOfTheBoxLeftWaitsForAStatementWaitingForALock)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DB.mdb"));
    qm::data::createDatabase(path, {qm::data::TableDef{QStringLiteral("Notes"), {{QStringLiteral("Note"), 20}}}});
    qm::test::RealLockWaits realWaits;
    qm::data::Connection c = qm::data::Connection::openFile(path);
    int validatesInWait = -1;
    QObject::connect(second, &TextBox::GotFocus, [&] {
        qm::test::WriteLock lock(path, qm::test::WriteLock::Exclusive);
        lock.releaseOnceWaited(300);
        c.query(QStringLiteral("SELECT count(*) FROM Notes"));
        validatesInWait = validates;
    });
    second->setFocus();
    EXPECT_EQ(validatesInWait, 0) << "nothing runs beneath the statement";
    QElapsedTimer after;
    after.start();
    while (validates == 0 && after.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    QApplication::processEvents();
    EXPECT_EQ(validates, 1);
    EXPECT_EQ(QApplication::focusWidget(), first);
}

TEST_F(FieldWindow, ModalBoxShownFromValidateDoesNotValidateAgain)
{
    // The handler shows a modal window, as a message box would; it takes
    // the focus and gives it back.
    QObject::disconnect(first, &TextBox::Validate, nullptr, nullptr);
    QObject::connect(first, &TextBox::Validate, [this](bool& cancel) {
        ++validates;
        QDialog box(&window);
        QTimer::singleShot(0, &box, [&box] {
            // A click inside the box and a Tab there must pass untouched.
            QTest::keyClick(&box, Qt::Key_Tab);
            box.accept();
        });
        box.exec();
        cancel = true;
    });
    clickThroughWindow(button);
    QApplication::processEvents();
    EXPECT_EQ(validates, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(ValidateFilter::isValidating());
}

// A window manager hands the pointer to the box a refusal puts up: the
// refused press's release lands there, never on the window pressed. The
// next click acts all the same; in the offscreen order (the release after
// the box) only the refused press's own release is taken.
TEST_F(FieldWindow, ARefusedPressEatsNoLaterClickWhereverItsReleaseWent)
{
    QObject::disconnect(first, &TextBox::Validate, nullptr, nullptr);
    QObject::connect(first, &TextBox::Validate, [this](bool& cancel) {
        ++validates;
        QDialog box(&window);
        box.exec();
        cancel = true;
    });
    button->setCausesValidation(false);
    qm::test::pressReleasedOnBox(second, second->rect().center(), Qt::Key_Escape);
    EXPECT_EQ(validates, 1);
    clickThroughWindow(button);
    EXPECT_EQ(clicks, 1) << "the click after the refusal acted";

    first->setFocus();
    QApplication::processEvents();
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            QTest::keyClick(box, Qt::Key_Escape);
    });
    clickThroughWindow(second);
    EXPECT_EQ(validates, 2);
    clickThroughWindow(button);
    EXPECT_EQ(clicks, 2);
}

TEST_F(FieldWindow, ValidateFocusedRunsTheFieldsCheckForACommand)
{
    EXPECT_FALSE(ValidateFilter::validateFocused());
    refuse = false;
    EXPECT_TRUE(ValidateFilter::validateFocused());
    EXPECT_EQ(validates, 2);
}

// What the user typed stays unchecked until its check passes; a text written
// from code is no typing.
TEST_F(FieldWindow, TypedTextIsUncheckedUntilItsCheckPasses)
{
    EXPECT_FALSE(first->isUnchecked());
    QTest::keyClicks(first, QStringLiteral("12x"));
    EXPECT_TRUE(first->isUnchecked());
    first->setText(QStringLiteral("7"));
    EXPECT_FALSE(first->isUnchecked());

    // A Change handler that rewrites the typed text leaves it the user's.
    QObject::connect(first, &TextBox::Change, [this] {
        if (first->text() != first->text().toUpper())
            first->setText(first->text().toUpper());
    });
    QTest::keyClicks(first, QStringLiteral("x"));
    EXPECT_EQ(first->text(), QStringLiteral("7X"));
    EXPECT_TRUE(first->isUnchecked());

    // Refused, it stays unchecked; passed, it is checked.
    EXPECT_FALSE(ValidateFilter::validateWindow(&window));
    EXPECT_TRUE(first->isUnchecked());
    refuse = false;
    EXPECT_TRUE(ValidateFilter::validateWindow(&window));
    EXPECT_FALSE(first->isUnchecked());
    EXPECT_EQ(validates, 2);
    // Nothing unchecked: a save runs no check.
    EXPECT_TRUE(ValidateFilter::validateWindow(&window));
    EXPECT_EQ(validates, 2);
}

// A box left for a control that causes no validation is checked by the
// next save, which brings the focus back to it.
TEST_F(FieldWindow, ASaveChecksABoxLeftUnchecked)
{
    button->setCausesValidation(false);
    QTest::keyClicks(first, QStringLiteral("12x"));
    clickThroughWindow(button);
    EXPECT_EQ(validates, 0);
    EXPECT_EQ(QApplication::focusWidget(), button);

    EXPECT_FALSE(ValidateFilter::validateWindow(button));
    EXPECT_EQ(validates, 1);
    EXPECT_EQ(QApplication::focusWidget(), first);

    // An untouched box is not asked.
    second->setFocus();
    QTest::keyClicks(second, QStringLiteral("9"));
    refuse = false;
    EXPECT_TRUE(ValidateFilter::validateWindow(&window));
    EXPECT_EQ(validates, 2);
}

// A tab strip shows another page only when every box of its window passes:
// by a click and by the tab's access key, whichever box was left unchecked.
struct PagedWindow : ::testing::Test {
    QWidget window;
    TabStrip* tabs = new TabStrip(QStringLiteral("TabStrip1"), &window);
    TextBox* box = new TextBox(QStringLiteral("TextPrice"), &window);
    CommandButton* button = new CommandButton(QStringLiteral("CommandOther"), QStringLiteral("Other"), &window);
    int validates = 0;
    int clicks = 0;

    void SetUp() override
    {
        window.resize(300, 160);
        tabs->addTab(QStringLiteral("&List"));
        tabs->addTab(QStringLiteral("&File/Edit"));
        tabs->setGeometry(0, 0, 300, 30);
        tabs->setCurrentIndex(1);
        box->setGeometry(10, 50, 120, 24);
        button->setGeometry(10, 90, 100, 28);
        button->setCausesValidation(false);
        QObject::connect(box, &TextBox::Validate, [this](bool& cancel) {
            ++validates;
            cancel = box->text().contains(u'x');
        });
        QObject::connect(tabs, &TabStrip::Click, [this] { ++clicks; });
        showActive(window);
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("12x"));
    }
};

TEST_F(PagedWindow, AnotherPageWaitsForTheBoxesOfTheWindow)
{
    // The box holding the focus: the click is checked before it lands.
    qm::test::clickTab(tabs, 0);
    EXPECT_EQ(validates, 1);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(QApplication::focusWidget(), box);

    // Left unchecked for a control that causes no validation.
    clickThroughWindow(button);
    EXPECT_EQ(validates, 1);
    qm::test::clickTab(tabs, 0);
    EXPECT_EQ(validates, 2);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(QApplication::focusWidget(), box);

    clickThroughWindow(button);
    QTest::keyClick(button, Qt::Key_L, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(validates, 3);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), box);

    QTest::keyClick(box, Qt::Key_Backspace);
    qm::test::clickTab(tabs, 0);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(clicks, 1);
}

// Closing a window leaves the box being edited: a text it refuses is said,
// and the question about the change follows, whichever way the window is
// closed. Cancel keeps the window with the text and the focus, Yes tries the
// save (whose check refuses again), No puts back what the box held and the
// window's own close runs over that.
struct CloseLog {
    int validates = 0;
    int queries = 0;
    QString closedOver; // what the box held when the window's own close ran
};

class FieldForm : public Form {
public:
    TextBox* box = new TextBox(QStringLiteral("TextAmount"), this);
    CloseLog* log = nullptr;

protected:
    void Form_QueryUnload(bool&, UnloadMode) override
    {
        ++log->queries;
        log->closedOver = box->text();
    }
};

// Shown and active, the focus in its box, whose check refuses a text
// holding an x.
FieldForm& showFieldForm(CloseLog& log, const QString& text)
{
    FieldForm& form = createNew<FieldForm>();
    form.log = &log;
    QObject::connect(form.box, &TextBox::Validate, [&log, &form](bool& cancel) {
        ++log.validates;
        cancel = form.box->text().contains(u'x');
    });
    form.box->setText(text);
    form.setTopLevel(true);
    form.showForm();
    QApplication::setActiveWindow(&form);
    form.box->setFocus();
    return form;
}

TEST(ValidateOnClose, ARefusedBoxAsksAndNeverKeepsTheWindow)
{
    qm::test::ScriptedDialogs dialogs;
    CloseLog log;
    FieldForm& form = showFieldForm(log, QStringLiteral("12"));
    QTest::keyClick(form.box, Qt::Key_End);
    QTest::keyClicks(form.box, QStringLiteral("3x"));
    QPointer<FieldForm> alive(&form);
    const auto ask = [&dialogs](MsgBoxResult answer) {
        dialogs.expect(kRefusedEntryText, kRefusedEditsTitle, answer, vbYesNoCancel + vbExclamation);
    };
    for (UnloadMode mode : {UnloadMode::ControlMenu, UnloadMode::Code, UnloadMode::MdiForm}) {
        ask(vbCancel);
        EXPECT_FALSE(form.unload(mode));
        qm::test::flushDeletes();
        ASSERT_FALSE(alive.isNull());
        EXPECT_EQ(QApplication::focusWidget(), form.box);
    }
    EXPECT_EQ(log.validates, 3);
    EXPECT_EQ(log.queries, 0);
    EXPECT_EQ(form.box->text(), QStringLiteral("123x"));

    // Yes: the save's check refuses the text again, and the window stays.
    ask(vbYes);
    EXPECT_FALSE(form.unload(UnloadMode::Code));
    qm::test::flushDeletes();
    ASSERT_FALSE(alive.isNull());
    EXPECT_EQ(log.validates, 5);
    EXPECT_EQ(log.queries, 0);
    EXPECT_EQ(QApplication::focusWidget(), form.box);

    // No: the box holds what it held before the typing when the window's
    // own close runs, and the window goes.
    ask(vbNo);
    EXPECT_TRUE(form.unload(UnloadMode::ControlMenu));
    qm::test::flushDeletes();
    EXPECT_EQ(log.validates, 6);
    EXPECT_EQ(log.queries, 1);
    EXPECT_EQ(log.closedOver, QStringLiteral("12"));
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
}

// A check that refuses and puts back itself what the box showed before (a
// list's entry shown again) leaves no refused text in the box, but the way
// out never stops at it in silence: the question comes, by the window's own
// close and by its owner's, which meets the box first. Cancel stays with
// every edit; Yes (nothing refused now) and No go on, No without the edits.
TEST(ValidateOnClose, ARefusalThatPutsBackWhatWasShownStillAsks)
{
    struct Case {
        const char* name;
        bool editsBeside;
        bool byOwner;
        MsgBoxResult answer;
    } cases[] = {
        {"alone, its own close, Yes", false, false, vbYes},
        {"alone, its owner's close, Yes", false, true, vbYes},
        {"beside other edits, its own close, No", true, false, vbNo},
        {"beside other edits, its owner's close, No", true, true, vbNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qm::test::ScriptedDialogs dialogs;
        CloseLog log;
        FieldForm& form = createNew<FieldForm>();
        form.log = &log;
        bool edited = c.editsBeside;
        form.unsavedEdits().addPart([&edited] { return edited; }, [&edited] { edited = false; });
        QObject::connect(form.box, &TextBox::Validate, [&log, &form](bool& cancel) {
            ++log.validates;
            if (form.box->text().contains(u'x')) {
                form.box->setText(QStringLiteral("12"));
                cancel = true;
            }
        });
        form.box->setText(QStringLiteral("12"));
        form.setTopLevel(true);
        form.showForm();
        QApplication::setActiveWindow(&form);
        form.box->setFocus();
        QPointer<FieldForm> alive(&form);
        const auto close = [&] {
            return c.byOwner ? form.settleRefusedTextBeforeClosing(UnloadMode::Code) : form.unload(UnloadMode::Code);
        };
        for (const MsgBoxResult answer : {vbCancel, c.answer}) {
            QTest::keyClick(form.box, Qt::Key_End);
            QTest::keyClicks(form.box, QStringLiteral("3x"));
            dialogs.expect(kRefusedEntryText, kRefusedEditsTitle, answer, vbYesNoCancel + vbExclamation);
            EXPECT_EQ(close(), answer != vbCancel);
            EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
            ASSERT_FALSE(alive.isNull());
            EXPECT_EQ(form.box->text(), QStringLiteral("12"));
            EXPECT_FALSE(form.box->isUnchecked()) << "nothing refused waits in the box";
            if (answer == vbCancel) {
                EXPECT_EQ(edited, c.editsBeside);
                EXPECT_EQ(log.queries, 0);
                EXPECT_EQ(QApplication::focusWidget(), form.box);
            }
        }
        EXPECT_FALSE(edited);
        EXPECT_EQ(log.validates, 2);
        if (c.byOwner) {
            EXPECT_TRUE(form.unload(UnloadMode::Code));
        }
        qm::test::flushDeletes();
        EXPECT_TRUE(alive.isNull());
        // The answer runs the window's close over what is shown, and the
        // owner's close then closes it.
        EXPECT_EQ(log.queries, c.byOwner ? 2 : 1);
        EXPECT_EQ(log.closedOver, QStringLiteral("12"));
    }
}

// A text the box's check passes closes the window without a question.
TEST(ValidateOnClose, ATextTheCheckPassesClosesAsItIs)
{
    qm::test::ScriptedDialogs dialogs;
    CloseLog log;
    FieldForm& form = showFieldForm(log, QString());
    QTest::keyClicks(form.box, QStringLiteral("12"));
    EXPECT_TRUE(form.unload(UnloadMode::ControlMenu));
    qm::test::flushDeletes();
    EXPECT_EQ(log.validates, 1);
    EXPECT_EQ(log.queries, 1);
    EXPECT_EQ(log.closedOver, QStringLiteral("12"));
    EXPECT_EQ(dialogs.shown(), QStringList());
}

// Escape in a box holding a text not checked yet puts back what it held
// before the typing: what was written from code, or what its check last
// passed; never what its check wrote while refusing. Nothing else sees the
// key then; a box holding nothing to take back leaves Escape to its window.
TEST_F(FieldWindow, EscapePutsBackWhatTheBoxHeldBeforeTheTyping)
{
    int escapesToWindow = 0;
    struct EscapeCounter : QObject {
        int* count;
        explicit EscapeCounter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
                ++*count;
            return false;
        }
    } counter(&escapesToWindow);
    window.installEventFilter(&counter);
    // The check cleans what it refuses too: that is no text to go back to.
    QObject::disconnect(first, &TextBox::Validate, nullptr, nullptr);
    QObject::connect(first, &TextBox::Validate, [this](bool& cancel) {
        ++validates;
        first->setText(first->text().trimmed());
        cancel = first->text().contains(u'x');
    });
    first->setText(QStringLiteral("stored"));

    QTest::keyClick(first, Qt::Key_End);
    QTest::keyClicks(first, QStringLiteral(" x "));
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(validates, 1);
    EXPECT_EQ(first->text(), QStringLiteral("stored x"));
    ASSERT_EQ(QApplication::focusWidget(), first);
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_EQ(first->text(), QStringLiteral("stored"));
    EXPECT_FALSE(first->isUnchecked());
    EXPECT_EQ(escapesToWindow, 0);
    // Left now as any box is.
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), second);

    // What the check passed is what Escape then puts back.
    first->setFocus();
    QTest::keyClick(first, Qt::Key_End);
    QTest::keyClicks(first, QStringLiteral(" 2 "));
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(first->text(), QStringLiteral("stored 2"));
    first->setFocus();
    QTest::keyClick(first, Qt::Key_End);
    QTest::keyClicks(first, QStringLiteral("x"));
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_EQ(first->text(), QStringLiteral("stored 2"));

    // Nothing typed: Escape goes on to the window.
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_EQ(escapesToWindow, 1);
}

// An untouched box is not checked on the way out.
TEST(ValidateOnClose, AnUntouchedBoxLetsTheWindowClose)
{
    CloseLog log;
    FieldForm& form = createNew<FieldForm>();
    form.log = &log;
    QObject::connect(form.box, &TextBox::Validate, [&log](bool& cancel) {
        ++log.validates;
        cancel = true;
    });
    form.setTopLevel(true);
    form.showForm();
    QApplication::setActiveWindow(&form);
    form.box->setFocus();
    form.box->setText(QStringLiteral("12x"));
    EXPECT_TRUE(form.unload(UnloadMode::ControlMenu));
    qm::test::flushDeletes();
    EXPECT_EQ(log.validates, 0);
    EXPECT_EQ(log.queries, 1);
}

// Two windows in an MDI area; the box of the first saves on LostFocus what
// its Validate accepted.
class SavingForm : public Form {
public:
    SavingForm()
    {
        box->setGeometry(10, 10, 120, 24);
        setClientSizeTwips(3000, 1200);
    }
    TextBox* box = new TextBox(QStringLiteral("TextAmount"), this);
};

struct TwoWindows : ::testing::Test {
    QWidget main;
    QMdiArea* area = new QMdiArea(&main);
    QPointer<SavingForm> first;
    SavingForm* second = nullptr;
    QStringList saved;
    int validates = 0;

    void SetUp() override
    {
        main.resize(700, 500);
        area->setGeometry(0, 0, 700, 500);
        Form::setMdiHost(area);
        showActive(main);
        first = &createNew<SavingForm>();
        second = &createNew<SavingForm>();
        first->setObjectName(QStringLiteral("First"));
        first->showForm();
        second->showForm();
        QObject::connect(first->box, &TextBox::Validate, [this](bool& cancel) {
            ++validates;
            cancel = first->box->text().contains(u'x');
        });
        QObject::connect(first->box, &TextBox::LostFocus, [this] { saved << first->box->text(); });
        area->setActiveSubWindow(first->subWindow());
        first->box->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(first->box, QStringLiteral("12x"));
    }
    void TearDown() override
    {
        // What the first box refuses goes, so that the windows close
        // without the question about it.
        if (first)
            QTest::keyClick(first->box, Qt::Key_Escape);
        closeAll();
        qm::test::flushDeletes();
        Form::setMdiHost(nullptr);
    }
};

TEST_F(TwoWindows, AClickIntoAnotherWindowIsRefusedWhileTheBoxRefuses)
{
    qm::test::clickIntoWindow(second->box);
    EXPECT_EQ(validates, 1);
    EXPECT_EQ(QApplication::focusWidget(), first->box);
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_EQ(first->box->text(), QStringLiteral("12x"));

    QTest::keyClick(first->box, Qt::Key_Backspace);
    qm::test::clickIntoWindow(second->box);
    EXPECT_EQ(validates, 2);
    EXPECT_EQ(QApplication::focusWidget(), second->box);
    EXPECT_EQ(saved, QStringList{"12"});
}

TEST_F(TwoWindows, AnotherWindowBroughtForwardWaitsForTheCheck)
{
    area->setActiveSubWindow(second->subWindow());
    // Nothing saved before the check has run.
    EXPECT_TRUE(saved.isEmpty());
    QApplication::processEvents();
    EXPECT_EQ(validates, 1);
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_EQ(area->activeSubWindow(), first->subWindow());
    EXPECT_EQ(QApplication::focusWidget(), first->box);

    QTest::keyClick(first->box, Qt::Key_Backspace);
    area->setActiveSubWindow(second->subWindow());
    QApplication::processEvents();
    EXPECT_EQ(validates, 2);
    EXPECT_EQ(saved, QStringList{"12"});
    EXPECT_EQ(area->activeSubWindow(), second->subWindow());
}

// The window brought forward (by the keyboard, a menu of the main window),
// the check of the box left refuses: what it says comes over the box's own
// window, brought back first, never over the window the user went to.
// The other window's close box, shown beside, still closes it after.
TEST_F(TwoWindows, ARefusalOfTheBoxLeftIsSaidOverItsOwnWindow)
{
    qm::test::ScriptedDialogs dialogs;
    QObject::connect(first->box, &TextBox::Validate, [](bool& cancel) {
        if (cancel)
            msgBox(QStringLiteral("Not an amount."), vbOKOnly, QStringLiteral("Amount"));
    });
    QMdiSubWindow* sub = second->subWindow();
    sub->move(first->subWindow()->geometry().right() + 8, 0);
    dialogs.expect(QStringLiteral("Not an amount."), QStringLiteral("Amount"), vbOK).whileShown([this] {
        EXPECT_EQ(area->activeSubWindow(), first->subWindow()) << "said over the window of the box";
    });
    area->setActiveSubWindow(sub);
    QApplication::processEvents();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(area->activeSubWindow(), first->subWindow());
    EXPECT_EQ(QApplication::focusWidget(), first->box);
    EXPECT_TRUE(saved.isEmpty());

    QPointer<SavingForm> other(second);
    qm::test::clickAt(sub, qm::test::closeButtonOf(sub));
    qm::test::flushDeletes();
    EXPECT_TRUE(!other || other->isUnloaded()) << "the next press acts";
    EXPECT_EQ(first->box->text(), QStringLiteral("12x"));
}

TEST_F(TwoWindows, TabOutOfTheLastBoxOfAWindowRunsTheCheck)
{
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        QTest::keyClick(first->box, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), first->box);
        EXPECT_TRUE(saved.isEmpty());
    }
    EXPECT_EQ(validates, 2);
}

TEST_F(TwoWindows, AClickOnAnotherWindowsTitleBarRunsTheCheck)
{
    QMdiSubWindow* sub = second->subWindow();
    sub->move(sub->x(), 0);
    const int title = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    const QPoint bar(sub->width() / 2, qMax(2, title / 2));
    qm::test::clickAt(sub, bar);
    QApplication::processEvents();
    EXPECT_EQ(validates, 1);
    EXPECT_EQ(area->activeSubWindow(), first->subWindow());
    EXPECT_EQ(QApplication::focusWidget(), first->box);
    EXPECT_TRUE(saved.isEmpty());

    QTest::keyClick(first->box, Qt::Key_Backspace);
    qm::test::clickAt(sub, bar);
    QApplication::processEvents();
    EXPECT_EQ(validates, 2);
    EXPECT_EQ(area->activeSubWindow(), sub);
    EXPECT_EQ(saved, QStringList{"12"});
}

// The close box of the window being typed in, clicked where its frame
// paints it: the box is not left for the frame (its LostFocus saves
// nothing), the close meets its check and asks about the change. Cancel
// keeps the window as it was; No closes it, the box as it was before the
// typing: nothing of the refused text is saved.
TEST_F(TwoWindows, ItsCloseBoxOverARefusedTextAsksAndSavesNothing)
{
    qm::test::ScriptedDialogs dialogs;
    QPointer<SavingForm> alive(first);
    QMdiSubWindow* sub = first->subWindow();
    for (const MsgBoxResult answer : {vbCancel, vbNo}) {
        dialogs.expect(kRefusedEntryText, kRefusedEditsTitle, answer, vbYesNoCancel + vbExclamation);
        qm::test::clickAt(sub, qm::test::closeButtonOf(sub));
        qm::test::flushDeletes();
        EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
        EXPECT_EQ(saved.filter(QStringLiteral("x")), QStringList());
        if (answer == vbCancel) {
            EXPECT_TRUE(saved.isEmpty()) << saved.join(u',').toStdString();
            ASSERT_TRUE(alive && !alive->isUnloaded());
            EXPECT_EQ(QApplication::focusWidget(), first->box);
            EXPECT_EQ(first->box->text(), QStringLiteral("12x"));
        }
    }
    EXPECT_TRUE(!alive || alive->isUnloaded());
    EXPECT_EQ(validates, 2);
}

TEST_F(TwoWindows, AKeyInTheOtherWindowRunsTheCheckFirst)
{
    area->setActiveSubWindow(second->subWindow());
    // A key typed there before the event loop turns: the check comes first
    // and the key is dropped.
    QTest::keyClick(second->box, Qt::Key_A);
    EXPECT_EQ(validates, 1);
    EXPECT_TRUE(second->box->text().isEmpty());
    EXPECT_TRUE(saved.isEmpty());
    QApplication::processEvents();
    EXPECT_EQ(validates, 1);
}

} // namespace
