#pragma once
// What the windows show while a statement waits for another workstation's
// lock, looked at from the event loop as the user sees it: the waiting
// notice and the mouse pointer.
#include "platform/lockwaitnotice.h"
#include "platform/waitcursor.h"
#include "support/from_elsewhere.h"

#include <QApplication>
#include <QString>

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

// What the notice and the pointer showed `ms` from now.
struct NoticeAt {
    QString seen = QStringLiteral("<not looked at>");
    std::optional<ui::MousePointer> pointer;
    FromElsewhere look;
    explicit NoticeAt(int ms)
        : look(ms, [this] {
            seen = noticeShown();
            pointer = ui::mousePointer();
        })
    {
    }
};

} // namespace qm::test
