#pragma once
// What the windows show while a statement waits for another workstation's
// lock, looked at from the event loop as the user sees it: the waiting
// notice and the mouse pointer.
#include "platform/lockwaitnotice.h"
#include "platform/waitcursor.h"
#include "support/from_elsewhere.h"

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

// What the notice and the pointer showed `ms` from now; still as nothing
// looked at when the command was over sooner (the look comes later, and
// touches nothing of this then).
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
    FromElsewhere look_;
};

} // namespace qm::test
