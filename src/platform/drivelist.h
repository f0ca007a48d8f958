#pragma once
#include <QComboBox>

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
};

} // namespace qm::ui
