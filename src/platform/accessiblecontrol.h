#pragma once
// The control an accessible interface of the program speaks for, reached as
// the kind of control it is (a combo box, a grid, a tab strip) only while it
// is one. Assistive programs may still be told of a control, and ask about
// it, while its base classes' destructors take it down: it is then no
// longer of its own type, the interface is no longer valid, and nothing is
// reached through that type.
#include <QObject>

namespace qm::ui::detail {

template <class Control>
Control* controlOf(QObject* object)
{
    return qobject_cast<Control*>(object);
}

} // namespace qm::ui::detail
