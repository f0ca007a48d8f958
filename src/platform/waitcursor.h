#pragma once

namespace qm::ui {

// The screen's mouse pointer is a state, not a stack: one wait shape at a
// time, and Default always returns to the normal shape.
enum class MousePointer { Default, Hourglass };
void setMousePointer(MousePointer pointer);
MousePointer mousePointer();

// Wait shape for a scope; returns to the shape it found.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    MousePointer before_;
};

} // namespace qm::ui
