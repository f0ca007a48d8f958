#pragma once
// What the windows show while a statement waits for another workstation's
// lock: a notice on the window in front, announced to assistive programs,
// gone once the wait is over.
#include <QLabel>
#include <QtGlobal>

namespace qm::ui {

class LockWaitNotice : public QLabel {
    Q_OBJECT
public:
    // The lock wait's observer (lockwait.h), installed by the application.
    static void waiting(qint64 waitedMs);
    static QString text();
    // A wait shorter than this shows nothing.
    static constexpr int kShowAfterMs = 150;

private:
    explicit LockWaitNotice(QWidget* window);
    void placeOn(QWidget* window);
};

} // namespace qm::ui
