#pragma once
// A key typed into a box locked against typing is not dropped in silence: a
// notice under the box says why (its window's changes could not be saved,
// or only that the box is locked), heard by assistive programs as it comes,
// gone once the focus moves on, the box takes typing again or a few
// seconds have passed.
#include "platform/alertnotice.h"

#include <QPointer>

namespace qm::ui {

class LockedNotice : public AlertNotice {
    Q_OBJECT
public:
    // Said when the box's window holds no refused changes.
    static QString plainText();
    static QString reason(const QWidget* box);
    // The notice shown for `box` now, or nullptr.
    static LockedNotice* shownFor(const QWidget* box);
    // Watches the keys typed into locked boxes; setLockedLook installs it.
    static void watchTyping();
    // `box` took typing again: its notice goes.
    static void unlocked(const QWidget* box);
    // A key typed into `box` was refused.
    static void showFor(QWidget* box);

private:
    explicit LockedNotice(QWidget* window);
    QPointer<QWidget> box_;
};

} // namespace qm::ui
