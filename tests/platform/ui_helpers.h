#pragma once
// Driving real windows offscreen: clicks go through the window, as a user's
// do, so that application event filters see them first.
#include <QAbstractItemView>
#include <algorithm>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace qm::test {

inline void showActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
}

// A click on a window that is not the active one activates it first, as the
// window system does; nothing runs in between.
inline void activateForClick(QWidget* top)
{
    if (QApplication::activeWindow() == top || QApplication::activeModalWidget())
        return;
    top->activateWindow();
    QApplication::setActiveWindow(top);
}

// A press and release at `at` (in `target`'s coordinates), sent to the
// top-level window that holds it.
inline void clickAt(QWidget* target, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* top = target->window();
    activateForClick(top);
    QTest::mouseClick(top->windowHandle(), button, modifiers, target->mapTo(top, at));
    QApplication::processEvents();
}

// Two clicks in a row at `at`, the second one a double click.
inline void doubleClickAt(QWidget* target, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget* top = target->window();
    activateForClick(top);
    QTest::mouseDClick(top->windowHandle(), button, Qt::NoModifier, target->mapTo(top, at));
    QApplication::processEvents();
}

// The mouse wheel turned `steps` notches (down when negative) with the
// pointer at `at`, handed to the window as the window system hands it.
inline void wheelAt(QWidget* target, QPoint at, int steps)
{
    QWidget* top = target->window();
    activateForClick(top);
    const QPoint inTop = target->mapTo(top, at);
    QWheelEvent wheel(inTop, top->mapToGlobal(inTop), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(top->windowHandle(), &wheel);
    QApplication::processEvents();
}

// Events in a window manager's order rather than the offscreen plugin's.

// Another window of the program brought forward as a window manager does
// for a click on it: the focus changes hands, and what that set going runs,
// before the press that asked for it comes.
inline void activateByWindowManager(QWidget* top)
{
    top->raise();
    top->activateWindow();
    QApplication::setActiveWindow(top);
    QApplication::processEvents();
    QApplication::processEvents();
}

// A press at `at` whose check puts up a message box: the box takes the
// pointer, so the press's release lands on the box while it is up, never on
// the window pressed; then `answer` answers the box. Returns once the press
// is handled.
inline void pressReleasedOnBox(QWidget* target, QPoint at, Qt::Key answer = Qt::Key_Return)
{
    // Waits for the box to show, then gives it the release and the key.
    class AtTheBox : public QObject {
    public:
        explicit AtTheBox(Qt::Key answer) : answer_(answer) { qApp->installEventFilter(this); }
        ~AtTheBox() override { qApp->removeEventFilter(this); }
        bool released = false;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (!shown_ && event->type() == QEvent::Show && watched->isWidgetType()) {
                auto* box = static_cast<QWidget*>(watched);
                if (box->isWindow() && box->isModal()) {
                    shown_ = true;
                    QTimer::singleShot(0, this, [this, guarded = QPointer<QWidget>(box)] {
                        if (!guarded || !guarded->windowHandle())
                            return;
                        QTest::mouseRelease(guarded->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
                        released = true;
                        if (guarded && guarded->isVisible())
                            QTest::keyClick(guarded->focusWidget() ? guarded->focusWidget() : guarded.data(), answer_);
                    });
                }
            }
            return false;
        }

    private:
        Qt::Key answer_;
        bool shown_ = false;
    };
    AtTheBox atBox(answer);
    QWidget* top = target->window();
    if (QApplication::activeWindow() != top)
        activateByWindowManager(top);
    QTest::mousePress(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, target->mapTo(top, at));
    // No box came: the release goes where it was pressed after all.
    if (!atBox.released)
        QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, target->mapTo(top, at));
    QApplication::processEvents();
}

inline void clickThroughWindow(QWidget* target, Qt::MouseButton button = Qt::LeftButton)
{
    clickAt(target, target->rect().center(), button);
}

// A tab picked with the mouse.
inline void clickTab(QTabBar* tabs, int index)
{
    clickAt(tabs, tabs->tabRect(index).center());
}

// The centre of a row or cell as the view paints it, in its viewport; the
// view is scrolled to it first, as a user would.
inline QPoint cellCenter(QAbstractItemView* view, int row, int column = 0)
{
    const QModelIndex index = view->model()->index(row, column, view->rootIndex());
    view->scrollTo(index);
    QApplication::processEvents();
    return view->visualRect(index).center();
}

// A mouse click on a list row or a grid cell.
inline void clickCell(QAbstractItemView* view, int row, int column = 0)
{
    const QPoint at = cellCenter(view, row, column);
    clickAt(view->viewport(), at);
}

inline void doubleClickCell(QAbstractItemView* view, int row, int column = 0)
{
    const QPoint at = cellCenter(view, row, column);
    doubleClickAt(view->viewport(), at);
}

// The row of a list whose text is `text`; -1 when none.
inline int rowOf(QListWidget* list, const QString& text)
{
    for (int r = 0; r < list->count(); ++r)
        if (list->item(r)->text() == text)
            return r;
    return -1;
}

inline void clickRow(QListWidget* list, const QString& text)
{
    clickCell(list, rowOf(list, text));
}

inline void doubleClickRow(QListWidget* list, const QString& text)
{
    doubleClickCell(list, rowOf(list, text));
}

// Keys typed into whatever holds the focus of `target`'s window.
inline void typeKeys(QWidget* target, const QString& text)
{
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClicks(focus ? focus : target, text);
    QApplication::processEvents();
}

// What a text box or a drop-down's text part shows.
inline QString lineTextOf(QWidget* box)
{
    if (auto* c = qobject_cast<QComboBox*>(box))
        return c->currentText();
    if (auto* t = qobject_cast<QLineEdit*>(box))
        return t->text();
    return {};
}

// Whether the focus is on `box` or on a part of it.
inline bool focusIn(QWidget* box)
{
    QWidget* f = QApplication::focusWidget();
    return f && (f == box || box->isAncestorOf(f));
}

inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    QTest::keyClick(focus, key, modifiers);
    QApplication::processEvents();
}

// A key as the keyboard sends it: to the window that has the focus, so that
// shortcuts, an open drop-down list and the focused control each see it as
// they would.
inline void keyThroughWindow(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWindow* target = QGuiApplication::focusWindow();
    if (QWidget* popup = QApplication::activePopupWidget())
        target = popup->windowHandle();
    // A window system tells of the focus going back after a list or box
    // closed a while later, more so on a busy machine: a window hidden
    // meanwhile has no keyboard.
    if (target && !target->isVisible())
        target = nullptr;
    if (!target)
        if (QWidget* active = QApplication::activeWindow())
            target = active->windowHandle();
    if (!target)
        return;
    QTest::keyClick(target, key, modifiers);
    QApplication::processEvents();
}

// Clicks into a box (a combo box's text part), selects what it holds with
// End and Shift+Home and types `text` over it, as a user replaces a field. Whether the
// click got the focus (a Validate elsewhere may have refused it) is left to
// the test to check.
inline void typeOver(QWidget* box, const QString& text)
{
    QWidget* at = box;
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
        at = combo->lineEdit();
    clickThroughWindow(at);
    if (QApplication::focusWidget() != at && QApplication::focusWidget() != box)
        return;
    QTest::keyClick(at, Qt::Key_End);
    QTest::keyClick(at, Qt::Key_Home, Qt::ShiftModifier);
    if (text.isEmpty())
        QTest::keyClick(at, Qt::Key_Delete);
    else
        QTest::keyClicks(at, text);
    QApplication::processEvents();
}

// Picks an entry of a combo box as a user does: a click into the box, its
// list opened, a click on the entry in the list. False when the entry is
// not in the list or the list did not open.
inline bool pickFromList(QComboBox* combo, const QString& entry)
{
    const int index = combo->findText(entry);
    if (index < 0)
        return false;
    clickThroughWindow(combo->lineEdit() ? static_cast<QWidget*>(combo->lineEdit()) : combo);
    QAbstractItemView* view = combo->view();
    // A list-only box opens its list for the click itself.
    if (!view->isVisible()) {
        if (QApplication::focusWidget() != combo && QApplication::focusWidget() != combo->lineEdit())
            return false;
        combo->showPopup();
        QApplication::processEvents();
    }
    if (!view->isVisible())
        return false;
    const QModelIndex at = view->model()->index(index, combo->modelColumn(), combo->rootModelIndex());
    view->scrollTo(at);
    const QPoint p = view->visualRect(at).center();
    QWidget* popup = view->window();
    QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, Qt::NoModifier, view->viewport()->mapTo(popup, p));
    QApplication::processEvents();
    return !view->isVisible();
}

inline bool pickInOpenList(QComboBox* combo, const QString& entry);

// Picks an entry of a combo box with the keyboard: a click into the box (a
// list-only box opens its list for the click; Escape closes it again), the
// list opened with `opener` (Alt+Down or F4), the arrows to the entry and
// Enter. False when the entry is not in the list or the list did not open
// or close.
inline bool pickByKeys(QComboBox* combo, const QString& entry, QKeyCombination opener = Qt::ALT | Qt::Key_Down)
{
    const int index = combo->findText(entry);
    if (index < 0)
        return false;
    clickThroughWindow(combo->lineEdit() ? static_cast<QWidget*>(combo->lineEdit()) : combo);
    // On a desktop the window manager hands the keyboard back and the list
    // comes and goes in its own time, later on a busy machine: each is waited
    // for (the deadline only ends a failure), never a key sent into nothing.
    constexpr int kDeadlineMs = 30000;
    QAbstractItemView* view = combo->view();
    if (view->isVisible()) {
        keyThroughWindow(Qt::Key_Escape);
        (void)QTest::qWaitFor([view] { return !view->isVisible(); }, kDeadlineMs);
    }
    const auto focused = [combo] {
        return QApplication::focusWidget() == combo || QApplication::focusWidget() == combo->lineEdit();
    };
    if (!focused() && QGuiApplication::platformName() != QLatin1String("offscreen"))
        (void)QTest::qWaitFor(focused, kDeadlineMs);
    if (!focused())
        return false;
    keyThroughWindow(opener.key(), opener.keyboardModifiers());
    (void)QTest::qWaitFor([view] { return view->isVisible(); }, kDeadlineMs);
    return pickInOpenList(combo, entry);
}

// In a combo box's list opened by the keys: the arrows to the entry and
// Enter. False when the list is not open, has no such entry or stays open.
inline bool pickInOpenList(QComboBox* combo, const QString& entry)
{
    const int index = combo->findText(entry);
    QAbstractItemView* view = combo->view();
    if (index < 0 || !view->isVisible())
        return false;
    // An arrow may pass more than one row (a heading is no pick).
    const auto row = [view] { return view->currentIndex().isValid() ? view->currentIndex().row() : -1; };
    if (row() < 0)
        keyThroughWindow(Qt::Key_Home);
    for (int press = 0; press < combo->count() && row() < index; ++press)
        keyThroughWindow(Qt::Key_Down);
    for (int press = 0; press < combo->count() && row() > index; ++press)
        keyThroughWindow(Qt::Key_Up);
    if (view->currentIndex().row() != index)
        return false;
    keyThroughWindow(Qt::Key_Enter);
    return !view->isVisible();
}

// The ways a user picks an entry: the mouse, or the keys with the list
// opened by Alt+Down or by F4.
enum class PickBy { Mouse, AltDown, F4 };

inline const char* pickByName(PickBy by)
{
    switch (by) {
    case PickBy::Mouse: return "Mouse";
    case PickBy::AltDown: return "AltDown";
    case PickBy::F4: return "F4";
    }
    return "";
}

inline bool pickBy(PickBy by, QComboBox* combo, const QString& entry)
{
    switch (by) {
    case PickBy::Mouse: return pickFromList(combo, entry);
    case PickBy::AltDown: return pickByKeys(combo, entry, Qt::ALT | Qt::Key_Down);
    case PickBy::F4: return pickByKeys(combo, entry, QKeyCombination(Qt::Key_F4));
    }
    return false;
}

// Moves the focus by a click into another window (an MDI child or a window
// of its own): on `target`, one of its controls.
inline void clickIntoWindow(QWidget* target)
{
    clickThroughWindow(target);
}

// The main window keeps the size it took for the first child shown in the
// process; make it hold `form` whole, so that clicks land inside it whatever
// ran before.
inline void fitMainWindow(QWidget& form)
{
    QWidget* main = form.window();
    // The MDI frame around the form (the form sits in a view inside it).
    QWidget* frame = form.parentWidget();
    while (frame && frame != main && !frame->inherits("QMdiSubWindow"))
        frame = frame->parentWidget();
    if (main == &form || !frame || frame == main)
        return;
    const QPoint end = frame->mapTo(main, QPoint(frame->width(), frame->height()));
    const QSize need(qMax(main->width(), end.x() + 16), qMax(main->height(), end.y() + 16));
    if (need != main->size()) {
        main->resize(need);
        QApplication::processEvents();
    }
}

inline void flushDeletes()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace qm::test
