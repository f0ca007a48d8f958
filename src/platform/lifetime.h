#pragma once
// A control's filters, timers and connections die with it.
//
// QWidget's destructor takes a control's parts down (a combo box's list and
// text part, a grid's editors and scroll bars) after the control's own
// destructor has run: their last events and signals then reach an object
// that is only a QWidget. A filter or slot that reached the control through
// its own type then would call into what is already gone.
//
// Held as the control's last member, a Lifetime ends first of all, as the
// control's own destructor ends: the filters the control puts on its parts
// are made its children, and the connections and timers that call the
// control take it as their context, so that all of them are gone before
// the parts are. (A control that filters its parts itself, with its own
// eventFilter, needs none: the override is no longer called once the
// control's destructor is through.)
#include <QObject>

namespace qm::ui {

class Lifetime final : public QObject {
public:
    Lifetime() = default;
    Q_DISABLE_COPY_MOVE(Lifetime)
};

} // namespace qm::ui
