#pragma once
// Another workstation's lock met by a statement of the interface thread: the
// statement waits for it in short slices, and between them the windows are
// kept painted (paint, timers and other non-input events; no click or key is
// taken, and no window closes). Whatever those events start checks active()
// and postpones itself, so nothing uses a connection in the middle of a
// statement; a statement begun there all the same does not wait. Other
// threads simply sleep between their tries.
#include <QObject>
#include <QtGlobal>
#include <functional>

namespace qm::data {

class LockWait {
public:
    // True while the events between two slices of a wait are handled.
    static bool active();
    // Runs `work` now when no wait is under way, else from the event loop
    // once it is over (unless `context` is gone by then).
    static void afterWait(QObject* context, std::function<void()> work);

    // Told on the interface thread, slice after slice, how long a statement
    // has waited so far, before the events of that slice are handled.
    using Observer = void (*)(qint64 waitedMs);
    static void setObserver(Observer observer);

    // One slice of a wait that has lasted `waitedMs`; false, without
    // waiting, once `limitMs` is spent.
    static bool waitSlice(qint64 waitedMs, qint64 limitMs);

    // The longest a slice sleeps before the events are handled again.
    static constexpr int kSliceMs = 20;
};

} // namespace qm::data
