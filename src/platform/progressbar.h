/*
 * Declares a Qt progress bar whose constructor fixes its defaults.
 */
#pragma once
#include <QProgressBar>

namespace qm::ui {

class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);
};

} // namespace qm::ui
