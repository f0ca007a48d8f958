#pragma once
#include <QComboBox>
#include "platform/lifetime.h"

namespace qm::ui {

// The mounted volumes, standing in for drive letters.
class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);
    QString drive() const { return currentText(); }
    void setDrive(const QString& drive); // the volume holding this path
    void refresh();

signals:
    void Change();

private:
    Lifetime life_; // last: ends first (lifetime.h)
};

} // namespace qm::ui
