#pragma once
// What assistive programs hear of a box the user types text into (a text
// box, a multi-line box, the text part of a drop-down): its text as its
// value, read-only while it is locked (then no editable text at all), and
// an edit of theirs made as the user's typing (detail::editFromOutside).
// Each box adds how its text is laid out and how an edit is typed.
#include <QAccessibleWidget>
#include <QApplication>

#include "platform/accessiblecontrol.h"

#include <limits>

namespace qm::ui::detail {

template <class Box>
class TypedBoxAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit TypedBoxAccessible(Box* box)
        : QAccessibleWidget(box, QAccessible::EditableText)
    {
    }
    Box* box() const { return controlOf<Box>(object()); }
    bool isValid() const override { return box() && QAccessibleWidget::isValid(); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return text(0, characterCount());
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t == QAccessible::Value)
            replaceText(0, std::numeric_limits<int>::max(), text);
        else
            QAccessibleWidget::setText(t, text);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = !box()->isReadOnly();
        s.readOnly = box()->isReadOnly();
        s.selectableText = true;
        // A combo box's text part passes the focus on to its combo box.
        s.focused = QApplication::focusWidget() == box();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface && !box()->isReadOnly())
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    using QAccessibleTextInterface::text;

    QString attributes(int offset, int* start, int* end) const override
    {
        (void)offset;
        *start = 0;
        *end = characterCount();
        return {};
    }

    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
};

} // namespace qm::ui::detail
