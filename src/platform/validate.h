#pragma once
// Validate-before-leave for field controls. Qt moves the focus first and tells
// afterwards, so one application-wide filter runs a field's Validate before a
// mouse press or Tab is delivered, and swallows the event when Validate
// cancels: the focus stays and the clicked button never sees its click.
#include <QObject>
#include <QPointer>

class QMdiSubWindow;
class QWidget;
class QWindow;

namespace qm::ui {

// Implemented by controls that can veto losing the focus.
class Validating {
public:
    virtual ~Validating() = default;
    // True when somebody listens to the control's Validate event.
    virtual bool hasValidateHandler() const = 0;
    // Runs Validate; returns true when the handler cancelled.
    virtual bool runValidate() = 0;
    virtual QWidget* validatingWidget() = 0;
    // Fires the control's LostFocus; used for one held back while the
    // control, left for another window, is checked.
    virtual void emitLostFocus() {}
    // A press inside the control that still leaves what is being typed in
    // it (a grid's other cell while one cell is typed): its Validate runs
    // first, as for a press elsewhere.
    virtual bool pressLeavesTyping(const QWidget* hit) const
    {
        (void)hit;
        return false;
    }
    // Tab moves within the control, which checks what it leaves itself (a
    // grid's cells).
    virtual bool checksOwnTab() const { return false; }

    // True while the control holds a text the user typed that its Validate
    // has not passed since (or refused): a save must check it first. A text
    // written from code clears it; a refusal sets it.
    bool isUnchecked() const { return unchecked_; }
    void setUnchecked(bool unchecked) { unchecked_ = unchecked; }

    // A box may refuse a text but never hold the user to it: what it showed
    // before the text it holds was typed (what was stored, or what its check
    // last passed) can always be put back, by Escape, Edit > Revert and a
    // close answered No. True while it shows something else unchecked.
    virtual bool canPutBack() const { return false; }
    // Shows that text again, checked, as a write from code.
    virtual void putBack() {}
    // Shows that text already: a refusal whose handler put it back itself
    // (a combo showing its old entry again, a grid's cell emptied) left
    // nothing of itself to put back or ask about.
    virtual bool showsPassed() const { return false; }

    // True while its Validate runs: what the handler writes into it is not
    // passed yet.
    bool isBeingChecked() const { return checking_; }

protected:
    // Its Validate passed what it shows.
    virtual void checkPassed() {}

private:
    friend class ValidateFilter;
    bool unchecked_ = false;
    bool checking_ = false;
};

// True while the LostFocus of a control left for another window waits for
// its Validate: nothing the window saves on LostFocus may see the text yet.
// True too for a control of a closed window, left as the window goes.
bool isLostFocusHeld(const QWidget* widget);

// A control that receives the focus runs the Validate of the one losing it
// only when it causes validation (default true). Looked up on the widget and
// its ancestors within the window.
void setCausesValidation(QWidget* widget, bool causes);
bool causesValidation(const QWidget* widget);

// The Validating control that holds or contains `widget`, if any.
Validating* validatingControlOf(QWidget* widget);

// Whether that control holds a text its Validate has not checked yet.
bool holdsUncheckedText(QWidget* widget);

class ValidateFilter : public QObject {
    Q_OBJECT
public:
    // Installs the filter once on the application; later calls do nothing.
    static void ensureInstalled();
    static ValidateFilter* instance();

    // True while a Validate handler runs (a message box shown from it
    // included).
    static bool isValidating();
    // While a Validate handler runs for a click: the control it goes to,
    // which the refusal may name (Tab goes on to whatever is next, which the
    // user did not choose); nullptr otherwise.
    static QWidget* leavingFor();

    // Runs the Validate of the control holding the focus, as a command would
    // before acting on the fields. Returns false when it cancelled.
    static bool validateFocused();

    // Runs the Validate of a box that was left for another window and not
    // checked yet; false when it refused (its window and focus come back).
    // Clicks and keys anywhere else run it first, so does the event loop.
    static bool checkPending();

    // Runs the Validate of every control of the window holding `widget` (a
    // form or a window of its own) that holds an unchecked text, the focused one first, as a
    // save must before it stores anything. False when one refused: its
    // window comes forward with the focus in it and nothing may be stored.
    static bool validateWindow(QWidget* widget);

    // The check of the window holding `widget` being closed: the Validate of its focused
    // control when that holds an unchecked text (with the focus in another
    // window, of its box that does). False when it refused.
    static bool validateClosing(QWidget* widget);
    // The box left for another window and not checked yet, if any.
    static QWidget* pendingBox();
    // A box about to be shown: while the check of a box left for another
    // window runs, what it says comes over that box's window, brought
    // forward, not over the window the user went to.
    static void bringCheckedBoxForward();

    // Every box of the window holding `widget` that holds an unchecked text
    // shows again what it held before (Validating::putBack): Edit > Revert,
    // and a close whose question was answered No.
    static void putBackWindow(QWidget* widget);
    // Whether a shown box of that window holds a text it has not passed
    // that a put back would take away: what a refusal left in it.
    static bool holdsRefusedText(QWidget* widget);
    // Whether a shown box of that window holds a text its check has not
    // passed (refused, or not checked yet), the box left for another window
    // included.
    static bool holdsUncheckedBox(QWidget* widget);
    // How many checks have refused so far: a close tells a refusal on its
    // way from its other reasons to stay.
    static int refusals();
    // A check refused since `since` (a count of refusals()), the last of
    // them a box of `window`: a close met a refusal of its own, not one of
    // another window it closed on its way (an owner's editors).
    static bool refusedWithin(QWidget* window, int since);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ValidateFilter(QObject* parent);
    bool handleMousePress(QWidget* target, QEvent* event);
    // The frame `hit` is when it holds the box being typed in.
    static QMdiSubWindow* frameTypedIn(QWidget* hit);
    bool handleTab(QWidget* receiver, bool backward);
    void handleFocusOut(QWidget* widget, int reason);
    // The check of a box the focus was taken from within its window.
    void checkLeftBox(const QPointer<QWidget>& box);
    void holdUnchecked(QWidget* control, bool lostFocusDue);
    static bool runGuarded(Validating* control);
    static void refocusRefused(QWidget* box);

    // The press a refusal swallowed, while its button is still down: its
    // release is swallowed too, and nothing else. A release that went to
    // the refusal's box, or any other press, ends it.
    struct SwallowedPress {
        QPointer<QWindow> window;
        Qt::MouseButton button = Qt::NoButton;
    };
    void swallowReleaseOf(QWindow* window, Qt::MouseButton button);
    SwallowedPress swallowed_;
};

} // namespace qm::ui
