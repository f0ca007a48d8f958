#pragma once
#include <QListWidget>
#include "platform/lifetime.h"

namespace qm::ui {

// The files of one folder matching a pattern ("*.txt;*.dat").
class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);
    QString path() const { return path_; }
    void setPath(const QString& path);
    QString pattern() const { return pattern_; }
    void setPattern(const QString& pattern);
    QString fileName() const; // the selected file's name; "" when none
    void refresh();

signals:
    void Click();
    void DblClick();

private:
    QString path_;
    QString pattern_ = QStringLiteral("*.*");
    Lifetime life_; // last: ends first (lifetime.h)
};

} // namespace qm::ui
