#pragma once
#include <QObject>
#include <QTimer>

namespace qm::ui {

// The window's Timer control; its event is Timer().
class TimerControl : public QObject {
    Q_OBJECT
public:
    explicit TimerControl(QObject* parent = nullptr);
    int interval() const { return interval_; }
    void setInterval(int milliseconds); // 0 stops it
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

signals:
    void Timer();

private:
    void apply();
    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = true;
};

} // namespace qm::ui
