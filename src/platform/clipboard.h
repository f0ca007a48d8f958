#pragma once
#include <QString>

namespace qm::ui {

namespace clipboard {
void clear();
void setText(const QString& text);
QString getText();
} // namespace clipboard

} // namespace qm::ui
