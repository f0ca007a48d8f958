#pragma once
#include <QListWidget>
#include "platform/lifetime.h"

namespace qm::ui {

// The subfolders of one folder; a double click enters one ("..": up).
class DirList : public QListWidget {
    Q_OBJECT
public:
    explicit DirList(QWidget* parent = nullptr);
    QString path() const { return path_; }
    void setPath(const QString& path);

signals:
    void Change();

private:
    void refresh();
    QString path_;
    Lifetime life_; // last: ends first (lifetime.h)
};

} // namespace qm::ui
