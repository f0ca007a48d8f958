#pragma once
// The picture buttons that move a window's list to its first, previous, next
// and last row, as the card-file windows and the payroll window show them.
#include <QBoxLayout>
#include <QStyle>

#include "platform/commandbutton.h"

namespace qm::ui {

// A picture button with its tip, added to `bar` when there is one.
CommandButton* addPictureButton(QBoxLayout* bar, QWidget* parent, const char* name, const char* tip,
                                QStyle::StandardPixmap pixmap);

struct NavigationButtons {
    CommandButton* first = nullptr;
    CommandButton* previous = nullptr;
    CommandButton* next = nullptr;
    CommandButton* last = nullptr;
};
NavigationButtons addNavigationButtons(QBoxLayout* bar, QWidget* parent);

} // namespace qm::ui
