/*
 * Turns the radio button's toggled signal into Click.
 */
#include "platform/optionbutton.h"

namespace qm::ui {

OptionButton::OptionButton(QWidget* parent)
    : QRadioButton(parent)
{
    // toggled also fires when the button goes off; only going on counts as a Click.
    connect(this, &QRadioButton::toggled, &life_, [this](bool on) {
        if (on)
            emit Click();
    });
}

OptionButton::OptionButton(const QString& objectName, const QString& caption, QWidget* parent)
    : OptionButton(parent)
{
    setObjectName(objectName);
    setText(caption);
}

} // namespace qm::ui
