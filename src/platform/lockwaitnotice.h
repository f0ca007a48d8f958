#pragma once
// What the windows show while a statement waits for another workstation's
// lock: a notice on the window in front, announced to assistive programs,
// gone once the wait is over. It says too that keys and clicks are not taken
// meanwhile, and comes at once when one is dropped.
#include "platform/alertnotice.h"

#include <QtGlobal>

namespace qm::ui {

class LockWaitNotice : public AlertNotice {
    Q_OBJECT
public:
    // The lock wait's observer (lockwait.h), installed by the application.
    static void waiting(qint64 waitedMs);
    // A key or click given during the wait was dropped (lockwait.h).
    static void inputDropped();
    // What an assistive program gave during the wait is held for after it.
    static void inputHeld();
    // Keeps track of the windows the user works in, for a wait that comes
    // while none is active; installed by the application.
    static void followActiveWindow();
    static QString text();
    // A wait shorter than this shows nothing.
    static constexpr int kShowAfterMs = 150;

private:
    static void showNow();
    explicit LockWaitNotice(QWidget* window);
    void placeOn(QWidget* window);
};

} // namespace qm::ui
