/*
 * Keeps one pointer shape for the whole program, which a scope object saves and puts back.
 */
#include "platform/waitcursor.h"

#include <QApplication>

namespace qm::ui {

namespace {
MousePointer g_pointer = MousePointer::Default;
}

void setMousePointer(MousePointer pointer)
{
    // Without this, repeated Hourglass calls would stack cursors that one Default could not undo.
    if (pointer == g_pointer)
        return;
    if (pointer == MousePointer::Hourglass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    g_pointer = pointer;
}

MousePointer mousePointer()
{
    return g_pointer;
}

WaitCursor::WaitCursor()
    : before_(g_pointer)
{
    setMousePointer(MousePointer::Hourglass);
}

WaitCursor::~WaitCursor()
{
    setMousePointer(before_);
}

} // namespace qm::ui
