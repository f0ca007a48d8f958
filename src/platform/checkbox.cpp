#include "platform/checkbox.h"

#include "platform/controlevents.h"

namespace qm::ui {

CheckBox::CheckBox(QWidget* parent)
    : QCheckBox(parent)
{
    connect(this, &QCheckBox::toggled, &life_, [this](bool on) {
        // An assistive program's toggle during a lock wait is refused, as a
        // click then is.
        if (detail::textSetRefusedDuringWait(this, [this, on] { setChecked(!on); }))
            return;
        emit Click();
    });
}

CheckBox::CheckBox(const QString& objectName, const QString& caption, QWidget* parent)
    : CheckBox(parent)
{
    setObjectName(objectName);
    setText(caption);
}

} // namespace qm::ui
