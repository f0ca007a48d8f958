#include "platform/checkbox.h"

namespace qm::ui {

CheckBox::CheckBox(QWidget* parent)
    : QCheckBox(parent)
{
    connect(this, &QCheckBox::toggled, this, [this] { emit Click(); });
}

CheckBox::CheckBox(const QString& objectName, const QString& caption, QWidget* parent)
    : CheckBox(parent)
{
    setObjectName(objectName);
    setText(caption);
}

} // namespace qm::ui
