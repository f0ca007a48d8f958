#pragma once
// What the windows show while a statement waits for another workstation's
// lock, looked at from the event loop as the user sees it: the waiting
// notice and the mouse pointer.
#include "platform/lockwaitnotice.h"
#include "platform/waitcursor.h"
#include "support/wait_watch.h"

#include <QApplication>
#include <QString>

#include <memory>
#include <optional>

namespace qm::test {

// The text of the waiting notice on show in any window; "" when none is.
inline QString noticeShown()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* notice : top->findChildren<ui::LockWaitNotice*>())
            if (notice->isVisible())
                return notice->accessibleName();
    return {};
}

// What the notice and the pointer showed once a wait had lasted `ms` by the
// program's own count, looked at with that slice's events; still as nothing
// looked at when no wait lasted so long.
class NoticeAt {
public:
    explicit NoticeAt(int ms)
        : look_(ms, [seen = seen_] {
            seen->notice = noticeShown();
            seen->pointer = ui::mousePointer();
        })
    {
    }
    QString seen() const { return seen_->notice; }
    std::optional<ui::MousePointer> pointer() const { return seen_->pointer; }

private:
    struct Seen {
        QString notice = QStringLiteral("<not looked at>");
        std::optional<ui::MousePointer> pointer;
    };
    std::shared_ptr<Seen> seen_ = std::make_shared<Seen>();
    WhenWaited look_;
};

} // namespace qm::test
