#include "platform/validate.h"

#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/lockwait.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace qm::ui {

namespace {

const char* const kCausesValidation = "qmCausesValidation";
const char* const kLostFocusHeld = "qmLostFocusHeld";

int g_depth = 0;          // Validate handlers running (message boxes inside included)
bool g_restoring = false; // putting the focus back after a cancel
ValidateFilter* g_filter = nullptr;
QPointer<QWidget> g_pending;     // left for another window, not yet checked
bool g_pendingLostFocus = false; // its LostFocus is held back
QPointer<QWidget> g_refused;     // just refused: the click that left it is dropped, not asked again
bool g_pressAgain = false;       // a press handed on again after a box its check put up
int g_refusals = 0;              // checks that refused, ever
QPointer<QWidget> g_lastRefused; // the box of the last check that refused
QPointer<QWidget> g_leavingFor;  // the control a press or Tab being checked goes to
QPointer<QWidget> g_checkingLeft; // left for another window, its check running

struct DepthGuard {
    DepthGuard() { ++g_depth; }
    ~DepthGuard() { --g_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

bool isMdiFrame(const QWidget* w)
{
    return qobject_cast<const QMdiSubWindow*>(w) || qobject_cast<const QMdiArea*>(w);
}

// The window a control belongs to: its form, or its top-level window.
QWidget* formOf(QWidget* w)
{
    while (w) {
        if (w->inherits("qm::ui::Form") || w->isWindow())
            return w;
        w = w->parentWidget();
    }
    return nullptr;
}

// The control a mouse press would give the focus to.
QWidget* pressTarget(QWidget* w)
{
    while (w) {
        if (isMdiFrame(w))
            return nullptr;
        if (w->focusPolicy() != Qt::NoFocus)
            return w->isEnabled() ? w : nullptr;
        if (w->inherits("qm::ui::Form") || w->isWindow())
            return nullptr;
        w = w->parentWidget();
    }
    return nullptr;
}

QMdiSubWindow* subWindowOf(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub;
    return nullptr;
}

bool within(const QWidget* outer, const QWidget* w)
{
    return w && (w == outer || outer->isAncestorOf(w));
}

QWidget* tabTarget(QWidget* focus, QWidget* control, bool backward)
{
    QWidget* w = focus;
    for (int guard = 0; guard < 10000; ++guard) {
        w = backward ? w->previousInFocusChain() : w->nextInFocusChain();
        if (!w || w == focus)
            return nullptr;
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisible()
            && w->isEnabled() && w->window() == focus->window() && !within(control, w))
            return w;
    }
    return nullptr;
}

// A message box is up (a real one, or one a test answers).
bool boxShowing()
{
    return QApplication::activeModalWidget() || Dialogs::isShowing();
}

// Brings the window holding `w` forward again, its MDI frame included.
void activateWindowOf(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
            if (QMdiArea* area = sub->mdiArea())
                area->setActiveSubWindow(sub);
            break;
        }
    }
    if (QWidget* top = w->window(); top && !top->isActiveWindow()) {
        top->activateWindow();
        QApplication::setActiveWindow(top);
    }
}

QWidget* topLevelOf(QWindow* window)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window)
            return w;
    return nullptr;
}

// Whether `at` (in `frame`'s coordinates) is on the close button its title
// bar paints.
bool onCloseButton(QMdiSubWindow* frame, QPoint at)
{
    QStyleOptionTitleBar title;
    title.initFrom(frame);
    title.subControls = QStyle::SC_All;
    title.titleBarFlags = frame->windowFlags();
    title.titleBarState = frame->windowState();
    const int border = frame->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, frame);
    const int height = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &title, frame);
    title.rect = QRect(border, border, frame->width() - 2 * border, height);
    return frame->style()->hitTestComplexControl(QStyle::CC_TitleBar, &title, at, frame)
        == QStyle::SC_TitleBarCloseButton;
}

// `box`, of a window of its own, was left for the main window: the window
// whose menu bar and frames' close boxes lead out.
bool switchedToMainWindow(const QWidget* box)
{
    QWidget* active = QApplication::activeWindow();
    return active && active != box->window() && active->findChild<QMdiArea*>() != nullptr;
}

// A press that starts a way out of a window or of the session: on the main
// window's menu bar (its commands check what they act on themselves, and
// its ways out close through the check and the question about changes not
// saved), or on a frame's close button. A box left for another window, or
// holding the focus in one, is not checked for it: the close that follows
// checks it and asks, where a refusal here would drop the press and end the
// way out in silence.
bool pressLeadsOut(QWidget* hit, QWidget* top, QPoint pos)
{
    bool onMenuBar = false;
    for (QWidget* w = hit; w; w = w->parentWidget()) {
        if (w->inherits("qm::ui::Form"))
            return false; // a window's own menu bar: its commands act on it
        onMenuBar = onMenuBar || qobject_cast<QMenuBar*>(w);
    }
    if (onMenuBar)
        return true;
    auto* frame = qobject_cast<QMdiSubWindow*>(hit);
    return frame && onCloseButton(frame, frame->mapFrom(top, pos));
}

} // namespace

void setCausesValidation(QWidget* widget, bool causes)
{
    widget->setProperty(kCausesValidation, causes);
}

bool causesValidation(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(kCausesValidation);
        if (v.isValid())
            return v.toBool();
        if (w->inherits("qm::ui::Form") || w->isWindow())
            break;
    }
    return true;
}

bool isLostFocusHeld(const QWidget* widget)
{
    // A box of a closed window is left as the window goes: its close has
    // decided what is stored, and nothing of it acts any more.
    return widget && (widget->property(kLostFocusHeld).toBool() || withinClosedWindow(widget));
}

Validating* validatingControlOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* v = dynamic_cast<Validating*>(w))
            return v;
        if (w->inherits("qm::ui::Form") || w->isWindow())
            break;
    }
    return nullptr;
}

bool holdsUncheckedText(QWidget* widget)
{
    const Validating* v = validatingControlOf(widget);
    return v && v->isUnchecked();
}

ValidateFilter::ValidateFilter(QObject* parent)
    : QObject(parent)
{
}

void ValidateFilter::ensureInstalled()
{
    if (g_filter || !qApp)
        return;
    g_filter = new ValidateFilter(qApp);
    qApp->installEventFilter(g_filter);
}

ValidateFilter* ValidateFilter::instance()
{
    ensureInstalled();
    return g_filter;
}

bool ValidateFilter::isValidating()
{
    return g_depth > 0;
}

QWidget* ValidateFilter::leavingFor()
{
    return g_depth > 0 ? g_leavingFor.data() : nullptr;
}

bool ValidateFilter::runGuarded(Validating* control)
{
    QPointer<QWidget> widget = control->validatingWidget();
    bool cancelled = false;
    control->checking_ = true;
    {
        DepthGuard guard;
        cancelled = control->runValidate();
    }
    if (cancelled) {
        ++g_refusals;
        g_lastRefused = widget;
    }
    // A refused text stays to be checked again by the next leave or save;
    // a passed one is what a later put back shows. (The handler may have
    // closed the control's window meanwhile.)
    if (widget) {
        control->checking_ = false;
        // A refusal that put back what was shown before leaves no text to
        // check again: a way out that meets it goes on or asks, never
        // stops at a box that holds nothing refused.
        control->setUnchecked(cancelled && !control->showsPassed());
        if (!cancelled)
            control->checkPassed();
    }
    return cancelled;
}

int ValidateFilter::refusals()
{
    return g_refusals;
}

bool ValidateFilter::refusedWithin(QWidget* window, int since)
{
    return g_refusals != since && g_lastRefused && within(window, g_lastRefused);
}

namespace {

// The boxes of the window that check what is typed into them.
QList<QPointer<QWidget>> checkedBoxesOf(QWidget* window)
{
    QList<QPointer<QWidget>> boxes;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        auto* v = dynamic_cast<Validating*>(w);
        if (v && v->validatingWidget() == w)
            boxes << w;
    }
    return boxes;
}

} // namespace

bool ValidateFilter::holdsUncheckedBox(QWidget* widget)
{
    QWidget* window = formOf(widget);
    if (!window)
        return false;
    if (g_pending && within(window, g_pending))
        return true;
    const QList<QPointer<QWidget>> boxes = checkedBoxesOf(window);
    return std::any_of(boxes.begin(), boxes.end(), [](const QPointer<QWidget>& box) {
        auto* v = box ? dynamic_cast<Validating*>(box.data()) : nullptr;
        return v && box->isVisible() && v->hasValidateHandler() && v->isUnchecked();
    });
}

void ValidateFilter::putBackWindow(QWidget* widget)
{
    QWidget* window = formOf(widget);
    if (!window)
        return;
    // A box left for another window goes back with the rest, unchecked.
    if (g_pending && within(window, g_pending)) {
        g_pending->setProperty(kLostFocusHeld, QVariant());
        g_pending.clear();
    }
    for (const QPointer<QWidget>& box : checkedBoxesOf(window)) {
        auto* v = box ? dynamic_cast<Validating*>(box.data()) : nullptr;
        if (v && v->isUnchecked())
            v->putBack();
    }
}

bool ValidateFilter::holdsRefusedText(QWidget* widget)
{
    QWidget* window = formOf(widget);
    if (!window)
        return false;
    const QList<QPointer<QWidget>> boxes = checkedBoxesOf(window);
    return std::any_of(boxes.begin(), boxes.end(), [](const QPointer<QWidget>& box) {
        auto* v = box ? dynamic_cast<Validating*>(box.data()) : nullptr;
        return v && box->isVisible() && v->hasValidateHandler() && v->canPutBack();
    });
}

void ValidateFilter::refocusRefused(QWidget* box)
{
    if (!box || !box->isVisible() || boxShowing())
        return;
    g_restoring = true;
    activateWindowOf(box);
    box->setFocus(Qt::OtherFocusReason);
    g_restoring = false;
    g_refused = box;
    QTimer::singleShot(0, g_filter, [] { g_refused.clear(); });
}

bool ValidateFilter::validateWindow(QWidget* widget)
{
    QWidget* window = formOf(widget);
    // A save made by a Validate handler: the box being checked decides.
    if (!window || g_depth > 0)
        return true;
    if (g_pending && within(window, g_pending) && !checkPending())
        return false;
    // The box being edited first, then the others in the order they were made.
    QList<QPointer<QWidget>> boxes;
    if (Validating* v = validatingControlOf(QApplication::focusWidget()); v && within(window, v->validatingWidget()))
        boxes << v->validatingWidget();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        auto* v = dynamic_cast<Validating*>(w);
        // A box on a page not shown cannot be put right: it was checked when
        // its page was left.
        if (v && v->validatingWidget() == w && v->isUnchecked() && w->isVisible() && !boxes.contains(w))
            boxes << w;
    }
    for (const QPointer<QWidget>& box : boxes) {
        auto* v = box ? dynamic_cast<Validating*>(box.data()) : nullptr;
        if (!v || !v->isUnchecked() || !v->hasValidateHandler())
            continue;
        if (!runGuarded(v))
            continue;
        refocusRefused(box);
        return false;
    }
    return true;
}

bool ValidateFilter::validateClosing(QWidget* widget)
{
    QWidget* window = formOf(widget);
    if (!window || g_depth > 0)
        return true;
    if (g_pending && within(window, g_pending) && !checkPending())
        return false;
    Validating* v = validatingControlOf(QApplication::focusWidget());
    if (!v || !within(window, v->validatingWidget())) {
        // Closed from another window (a window of its own closed by the
        // main window's menu, or by its owner): the box it was left with
        // holds what was typed there, checked or refused before; the close
        // says why it is refused, as it would with the box in the focus.
        v = nullptr;
        for (const QPointer<QWidget>& box : checkedBoxesOf(window)) {
            auto* c = box ? dynamic_cast<Validating*>(box.data()) : nullptr;
            if (c && c->isUnchecked() && c->hasValidateHandler() && box->isVisible()) {
                v = c;
                break;
            }
        }
    }
    if (!v || !within(window, v->validatingWidget()) || !v->isUnchecked() || !v->hasValidateHandler())
        return true;
    QPointer<QWidget> box = v->validatingWidget();
    if (!runGuarded(v))
        return true;
    refocusRefused(box);
    return false;
}

void ValidateFilter::bringCheckedBoxForward()
{
    // A box over a box: the one below came forward already.
    if (!g_checkingLeft || !g_checkingLeft->isVisible() || QApplication::activeModalWidget())
        return;
    const QScopedValueRollback<bool> restoring(g_restoring, true);
    activateWindowOf(g_checkingLeft);
}

QWidget* ValidateFilter::pendingBox()
{
    return g_pending.data();
}

bool ValidateFilter::validateFocused()
{
    if (g_depth > 0)
        return true;
    Validating* v = validatingControlOf(QApplication::focusWidget());
    if (!v || !v->hasValidateHandler())
        return true;
    return !runGuarded(v);
}

bool ValidateFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // Taken at the window, before QApplication hands the focus to the
        // widget under the mouse.
        auto* window = qobject_cast<QWindow*>(watched);
        // Another press: the release of one swallowed before is not coming
        // (it went to the refusal's box, or the window system dropped it
        // while the box was up), and this press's own is never swallowed
        // for it.
        if (window && event->type() == QEvent::MouseButtonPress)
            swallowed_ = {};
        if (!window || g_depth > 0 || QApplication::activePopupWidget())
            return false;
        QWidget* top = topLevelOf(window);
        if (!top)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        const QPointF scene = mouse->scenePosition();
        const QPointF global = mouse->globalPosition();
        QWidget* hit = top->childAt(pos);
        const bool leadsOut = pressLeadsOut(hit, top, pos);
        if (g_pending && !within(g_pending, hit ? hit : top) && !leadsOut && !checkPending()) {
            swallowReleaseOf(window, mouse->button());
            return true;
        }
        if (!leadsOut && handleMousePress(hit ? hit : top, event)) {
            swallowReleaseOf(window, mouse->button());
            return true;
        }
        // The frame of the window being typed in (its title bar, its close
        // box) takes no focus from a box holding a text not checked yet: the
        // box is not left, and a close the click gives meets its check and
        // the question that follows, not a save on the way out that a
        // refusal's message would cut the click short with. Nor does any
        // frame's close box: the window coming forward would act (a save as
        // its list takes the focus) before its close.
        QPointer<QMdiSubWindow> ownFrame = g_pressAgain ? nullptr : frameTypedIn(hit);
        if (!g_pressAgain && !ownFrame && leadsOut)
            ownFrame = qobject_cast<QMdiSubWindow*>(hit);
        // A box the check put up took the pointer from the window while it
        // was up, and the press came back from it without its place: it
        // goes on as the press it was, so that the click still acts.
        if (!g_pressAgain && (mouse->scenePosition() != scene || ownFrame)) {
            QMouseEvent again(event->type(), scene, scene, global, mouse->button(), mouse->buttons(),
                              mouse->modifiers(), mouse->pointingDevice());
            again.setTimestamp(mouse->timestamp());
            const Qt::FocusPolicy kept = ownFrame ? ownFrame->focusPolicy() : Qt::NoFocus;
            if (ownFrame)
                ownFrame->setFocusPolicy(Qt::NoFocus);
            {
                const QScopedValueRollback<bool> once(g_pressAgain, true);
                QCoreApplication::sendEvent(window, &again);
            }
            if (ownFrame)
                ownFrame->setFocusPolicy(kept);
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window || !swallowed_.window || static_cast<QMouseEvent*>(event)->button() != swallowed_.button)
            return false;
        // Only the swallowed press's own release, where it was pressed; one
        // landing elsewhere (on the refusal's box) was its release all the same.
        const bool own = swallowed_.window == window;
        swallowed_ = {};
        return own;
    }
    case QEvent::KeyPress: {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || g_depth > 0)
            return false;
        if (g_pending && !within(g_pending, w) && !checkPending())
            return true;
        auto* key = static_cast<QKeyEvent*>(event);
        const auto mods = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if (mods != Qt::NoModifier)
            return false;
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return handleTab(w, key->key() == Qt::Key_Backtab);
        return false;
    }
    case QEvent::FocusOut: {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w)
            handleFocusOut(w, static_cast<QFocusEvent*>(event)->reason());
        return false;
    }
    default:
        return false;
    }
}

void ValidateFilter::swallowReleaseOf(QWindow* window, Qt::MouseButton button)
{
    // A box the refusal put up may have taken the release already (a window
    // manager hands it the pointer): the button is up, nothing is left to
    // swallow, and the next release is the next press's.
    swallowed_ = {};
    if (window && (QGuiApplication::mouseButtons() & button))
        swallowed_ = {window, button};
}

QMdiSubWindow* ValidateFilter::frameTypedIn(QWidget* hit)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(hit);
    Validating* v = validatingControlOf(QApplication::focusWidget());
    if (!frame || !v || !v->isUnchecked() || !v->hasValidateHandler() || !within(frame, v->validatingWidget()))
        return nullptr;
    return frame;
}

bool ValidateFilter::handleMousePress(QWidget* hit, QEvent*)
{
    QWidget* focus = QApplication::focusWidget();
    Validating* v = validatingControlOf(focus);
    if (!v || !v->hasValidateHandler())
        return false;
    QWidget* control = v->validatingWidget();
    QWidget* target = pressTarget(hit);
    if (!target) {
        // A click on another window's frame (its title bar or border) brings
        // that window forward: the box is left for it.
        QMdiSubWindow* frame = subWindowOf(hit);
        if (!frame || within(frame, control))
            return false;
        return g_refused == control || runGuarded(v);
    }
    if (within(control, target) || target->isAncestorOf(focus))
        return v->pressLeavesTyping(hit) && runGuarded(v);
    if (g_refused && g_refused == control && formOf(target) != formOf(control))
        return true;
    // A click into another window leaves the box for good: it is checked
    // whatever the target says, or that window's saves would see the
    // unchecked text.
    QWidget* targetForm = formOf(target);
    if (targetForm != formOf(control)) {
        if (!targetForm || !targetForm->inherits("qm::ui::Form"))
            return false;
    } else if (!causesValidation(target)) {
        return false;
    }
    const QScopedValueRollback<QPointer<QWidget>> leaving(g_leavingFor, target);
    return runGuarded(v);
}

bool ValidateFilter::handleTab(QWidget* receiver, bool backward)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !within(focus, receiver))
        return false;
    Validating* v = validatingControlOf(focus);
    if (!v || !v->hasValidateHandler() || v->checksOwnTab())
        return false;
    QWidget* control = v->validatingWidget();
    QWidget* target = tabTarget(focus, control, backward);
    // Tab from the last box of a page leaves it too, wherever the focus
    // goes next.
    if (target && formOf(target) == formOf(control) && !causesValidation(target))
        return false;
    return runGuarded(v);
}

void ValidateFilter::handleFocusOut(QWidget* widget, int reason)
{
    if (g_depth > 0 || g_restoring)
        return;
    // Tab and mouse were validated before they moved the focus; popups and
    // message boxes do not validate.
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return;
    default:
        break;
    }
    Validating* v = validatingControlOf(widget);
    if (!v || !v->hasValidateHandler())
        return;
    QWidget* control = v->validatingWidget();
    QWidget* next = QApplication::focusWidget();
    if (within(control, next) || boxShowing())
        return;
    // Closing does not validate.
    if (auto* form = qobject_cast<Form*>(formOf(control)); form && form->isUnloaded())
        return;
    const bool activeWindow = reason == Qt::ActiveWindowFocusReason;
    if (!next && activeWindow)
        return; // another program came forward
    // A control's own drop-down list is no other window.
    if (QApplication::activePopupWidget() || (next && next->window()->windowType() == Qt::Popup))
        return;
    if (!next || formOf(next) != formOf(control)) {
        // Left for another window of the program (brought forward from code,
        // by the keyboard or by the window system; an MDI child gives up the
        // focus before the next one takes it): the box is checked before
        // that window acts, and its LostFocus waits for the check.
        if (!next || !next->window()->isModal())
            holdUnchecked(control, !activeWindow);
        return;
    }
    if (activeWindow || !causesValidation(next))
        return;
    // Not from inside the focus event: the handler may open a message box.
    QTimer::singleShot(0, this, [this, guarded = QPointer<QWidget>(control)] { checkLeftBox(guarded); });
}

void ValidateFilter::checkLeftBox(const QPointer<QWidget>& guarded)
{
    // Nor from the events of a statement waiting for a lock: once it is over.
    if (data::LockWait::active()) {
        data::LockWait::afterWait(this, [this, guarded] { checkLeftBox(guarded); });
        return;
    }
    if (!guarded || !guarded->isVisible() || g_depth > 0 || boxShowing())
        return;
    Validating* again = dynamic_cast<Validating*>(guarded.data());
    if (!again || !again->hasValidateHandler() || !runGuarded(again))
        return;
    if (!guarded || !guarded->isVisible() || boxShowing())
        return;
    g_restoring = true;
    guarded->setFocus(Qt::OtherFocusReason);
    g_restoring = false;
}

void ValidateFilter::holdUnchecked(QWidget* control, bool lostFocusDue)
{
    if (g_pending && g_pending != control)
        checkPending();
    g_pending = control;
    g_pendingLostFocus = lostFocusDue;
    control->setProperty(kLostFocusHeld, true);
    // Checked as soon as the switch is done, if no click or key comes first.
    // Not when a window of its own was left for the main window: a window
    // manager hands the focus over before it hands on the press that asked
    // for it, and a refusal said in between would take that press (on the
    // menu bar, a close box, which lead out and check it on their way) for
    // its own. There the next click or key, a save or a close checks it.
    QTimer::singleShot(0, this, [] {
        if (g_pending && switchedToMainWindow(g_pending))
            return;
        checkPending();
    });
}

bool ValidateFilter::checkPending()
{
    if (!g_pending)
        return true;
    // Later: the next click or key, once the box is gone (or the menu: its
    // command checks first, and a way out closes through the check).
    if (g_depth > 0 || boxShowing() || data::LockWait::active() || QApplication::activePopupWidget())
        return true;
    QPointer<QWidget> box = g_pending;
    const bool lostFocusDue = g_pendingLostFocus;
    g_pending.clear();
    box->setProperty(kLostFocusHeld, QVariant());
    Validating* v = dynamic_cast<Validating*>(box.data());
    if (!v || within(box, QApplication::focusWidget()))
        return true; // the user came back to it: still being edited
    bool refused = false;
    if (box->isVisible() && v->hasValidateHandler()) {
        const QScopedValueRollback<QPointer<QWidget>> about(g_checkingLeft, box);
        refused = runGuarded(v);
    }
    if (!box)
        return true;
    if (!refused) {
        if (lostFocusDue && !box->hasFocus())
            v->emitLostFocus();
        return true;
    }
    // Refused: no LostFocus, so nothing is saved; the box's window comes
    // back with the refused text, as after a refused Tab.
    refocusRefused(box);
    return false;
}

} // namespace qm::ui
