#pragma once
// A refusal said once for one key or click of the user's: what that action
// sets going afterwards (the click it came with, a box left on the way to
// the refused field, a check run later) is refused with it and not said
// again. The user's next key or click, not one given to a message box, is a
// new action that may be told again.
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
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
    // A new action of the user's that reaches no widget as a key or click
    // (a window closed by the box of its frame): told again.
    void forget() { told_ = false; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        const bool press = type == QEvent::KeyPress || type == QEvent::MouseButtonPress;
        const bool release = type == QEvent::KeyRelease || type == QEvent::MouseButtonRelease;
        // A double click is one action: its second press, and the double
        // click it brings, are not told again what the first was refused.
        const bool second = type == QEvent::MouseButtonDblClick
                            || (type == QEvent::MouseButtonPress && secondOfDoubleClick(event));
        // A key or click from the window system reaches its window first and
        // is then handed on to a widget, after the focus has moved (and a
        // refusal may have been told): that copy is the same action.
        if (watched->isWindowType()) {
            if (press || second) {
                fromWindow_ = true;
                rememberPress(event);
                if (!second)
                    newAction();
            } else if (release) {
                fromWindow_ = false;
            }
        } else if (press && !fromWindow_) {
            // Given to a widget directly.
            rememberPress(event);
            if (!second)
                newAction();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void newAction()
    {
        if (told_ && !QApplication::activeModalWidget() && !ui::Dialogs::isShowing())
            told_ = false;
    }

    bool secondOfDoubleClick(QEvent* event) const
    {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        return lastPressAt_ != 0 && mouse->button() == lastButton_
               && mouse->timestamp() - lastPressAt_ < quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    }

    void rememberPress(QEvent* event)
    {
        if (event->type() != QEvent::MouseButtonPress) {
            if (event->type() == QEvent::KeyPress)
                lastPressAt_ = 0; // a key between two clicks parts them
            return;
        }
        const auto* mouse = static_cast<QMouseEvent*>(event);
        lastPressAt_ = mouse->timestamp();
        lastButton_ = mouse->button();
    }

    quint64 lastPressAt_ = 0;
    Qt::MouseButton lastButton_ = Qt::NoButton;
    bool told_ = false;
    bool fromWindow_ = false;
};

} // namespace qm::forms
