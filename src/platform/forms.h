#pragma once
// Window base and the registry of loaded windows. Most windows have one
// default instance, created and loaded on first use and released when it
// closes; a few are created anew for every use. The registry keeps the load
// order, which log-out and exit walk backwards.
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <typeindex>
#include <type_traits>

#include "platform/unsavededits.h"

class QMdiArea;
class QStackedWidget;
class QMdiSubWindow;

namespace qm::ui {

// Why a window is closing, as Form_QueryUnload is told.
enum class UnloadMode {
    ControlMenu = 0, // the user closed it
    Code = 1,        // unload() from code
    AppWindows = 2,
    TaskManager = 3,
    MdiForm = 4,     // the main window is closing
};

// Asked when a window closes (by itself, or by log-out or exit) while it
// still holds edits its last save could not store: Yes saves them again, No
// discards them, Cancel keeps the window open as it is. A box that refused
// its text on the way, no save tried, is asked about in words of its own
// (refusedentry.h).
inline const QString kRefusedEditsText =
    QStringLiteral("The changes in this window could not be saved.\r\n"
                   "Do you want to save them again?\r\n\r\n"
                   "Yes saves them again, No discards them, Cancel keeps the window open.");
inline const QString kRefusedEditsTitle = QStringLiteral("Changes Not Saved");
// Said by a box the window locked meanwhile, when a key is typed into it.
inline const QString kRefusedEditsLockedText =
    QStringLiteral("Locked: the changes in this window could not be saved. Nothing can be typed here "
                   "until they are saved again or the window is closed.");

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    QString caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }

    // Shown as a window of its own instead of an MDI child. Before the
    // first showForm().
    void setTopLevel(bool topLevel) { topLevel_ = topLevel; }
    bool isTopLevelForm() const { return topLevel_ || !mdiHost(); }

    // Runs Form_Load once.
    void load();
    bool isLoaded() const { return loaded_; }
    bool isUnloaded() const { return unloaded_; }

    // Shows modeless (loading first when needed) and brings it forward.
    void showForm();
    // Closes through Form_QueryUnload; false when it refused. The object
    // is deleted once control returns to the event loop.
    bool unload(UnloadMode mode = UnloadMode::Code);
    // What a close of this window meets of a box that refuses its text,
    // met before another window whose close ends this one closes (its
    // owner): the refusal said, then the question about changes not saved.
    // False when the window stays (Cancel, or Yes refused again), and the
    // other with it.
    bool settleRefusedTextBeforeClosing(UnloadMode mode);
    // A window of its own closed from elsewhere (Log Out, Exit, its owner)
    // with something to say or ask comes to the front first.
    void comeForwardToClose();

    // The MDI frame. The window sits in a scrolling view inside it, so a
    // frame made smaller than the window (tiled, or by the user) scrolls.
    QMdiSubWindow* subWindow() const { return sub_; }

    // True while the window shows edits its last save could not store (a
    // lock, a row changed elsewhere, a value its column cannot hold). They
    // stay on show, pending, until a save stores them or the user discards
    // them on closing. By default its unsaved edits say so.
    virtual bool hasRefusedEdits() const { return edits_.refused(); }
    // Whether anything of the window waits to be stored.
    virtual bool hasUnsavedEdits() const { return edits_.any(); }
    // The window's unsaved edits, whatever part of it holds them; the
    // window registers its parts here.
    const UnsavedEdits& unsavedEdits() const { return edits_; }
    UnsavedEdits& unsavedEdits() { return edits_; }

    // Designed size of the client area; the MDI frame is fitted to it.
    void setClientSizeTwips(int width, int height);
    QSize sizeHint() const override;
    // Position of the window (its MDI frame) within the MDI client area, or
    // on the screen for a window of its own.
    int leftTwips() const;
    int topTwips() const;
    void moveTwips(int left, int top);

    // The area MDI children go to; the main window sets it.
    static void setMdiHost(QMdiArea* area);
    static QMdiArea* mdiHost();

signals:
    // After Form_Unload, before the object goes.
    void unloaded();

protected:
    virtual void Form_Load() {}
    virtual void Form_QueryUnload(bool& cancel, UnloadMode mode)
    {
        (void)cancel;
        (void)mode;
    }
    virtual void Form_Unload() {}
    // Saves the refused edits again; false when they were refused again
    // (the window has said why).
    virtual bool saveRefusedEdits() { return !hasRefusedEdits(); }
    // Drops the refused edits, and whatever else waits unsaved: the window
    // is closing without them (after a save refused, or a box's refusal
    // answered No). By default every part its unsaved edits hold.
    virtual void discardRefusedEdits() { edits_.drop(); }

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* outer() const;
    void keepInside(QMdiArea* host);
    // The keys leave another window of the area first (which may save and
    // speak). False when this window was unloaded meanwhile.
    bool leaveOtherWindow(QMdiArea* host);
    // After the layout changed (a caption set, a control shown): the window
    // never squeezes it, and a frame that showed all of it grows to.
    void refit();
    void finishUnload();
    // The question about refused edits; false keeps the window open.
    bool settleRefusedEdits();
    // The same question when a box refused its text on the way out: Yes
    // tries the save (its check refuses again), No puts every box back and
    // drops the edits, Cancel stays. False keeps the window open.
    bool settleRefusedText();

    UnsavedEdits edits_;
    QMdiSubWindow* sub_ = nullptr;
    QSize designSize_;
    UnloadMode mode_ = UnloadMode::ControlMenu;
    bool topLevel_ = false;
    bool loaded_ = false;
    bool unloaded_ = false;
    bool closingViaFrame_ = false;
};

namespace detail {
Form* defaultInstance(std::type_index type);
void setDefaultInstance(std::type_index type, Form* form);
} // namespace detail

// The window's default instance, created and loaded (not shown) on first use.
template <class T>
T& instance()
{
    static_assert(std::is_base_of_v<Form, T>);
    if (Form* f = detail::defaultInstance(typeid(T)))
        return static_cast<T&>(*f);
    T* f = new T();
    detail::setDefaultInstance(typeid(T), f);
    f->load();
    return *f;
}

template <class T>
bool hasInstance()
{
    return detail::defaultInstance(typeid(T)) != nullptr;
}

// A window created anew for every use (documents, calculator, reports).
template <class T>
T& createNew()
{
    static_assert(std::is_base_of_v<Form, T>);
    T* f = new T();
    f->load();
    return *f;
}

// Loaded windows, oldest first.
QList<Form*> loadedForms();

// Whether `object` is a window that was unloaded, or lies within one: the
// window is only waiting to be deleted, and nothing may act on it any more.
bool withinClosedWindow(const QObject* object);

// Unloads every window, newest first. Stops at a window whose
// Form_QueryUnload refuses and returns false; the older ones stay.
bool closeAll(UnloadMode mode = UnloadMode::Code);

// Cascades the MDI children.
void cascade();

// Tab goes from each control of `chain` to the next (null entries skipped).
void setTabChain(const QList<QWidget*>& chain);

// Brings `page` of a window's page stack to the front. Where the focus is
// on the page that goes, it moves once, straight to `focusTo` (a control of
// the page that comes; else that page's first Tab stop), rather than from
// control to control through the window as the page hides: assistive
// programs are told one move.
void showPage(QStackedWidget* pages, QWidget* page, QWidget* focusTo = nullptr);

} // namespace qm::ui
