/*
 * Sets up a percent bar without text, starting at zero.
 */
#include "platform/progressbar.h"

namespace qm::ui {

ProgressBar::ProgressBar(QWidget* parent)
    : QProgressBar(parent)
{
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
}

} // namespace qm::ui
