#pragma once
// A refusal said once for one key or click of the user's: what that action
// sets going afterwards (the click it came with, a box left on the way to
// the refused field, a check run later) is refused with it and not said
// again. The user's next key or click, not one given to a message box, is a
// new action that may be told again.
#include <QApplication>
#include <QEvent>
#include <QObject>

#include "platform/dialogs.h"

namespace qm::forms {

class ToldOnce : public QObject {
public:
    explicit ToldOnce(QObject* parent)
        : QObject(parent)
    {
        qApp->installEventFilter(this);
    }

    bool told() const { return told_; }
    void setTold() { told_ = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (told_) {
            const QEvent::Type type = event->type();
            if ((type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
                && !QApplication::activeModalWidget() && !ui::Dialogs::isShowing())
                told_ = false;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool told_ = false;
};

} // namespace qm::forms
