#pragma once
#include <QObject>
#include <QTimer>

class QWidget;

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
    // The first tick comes as soon as `window` is first painted; the
    // interval stays for a window never painted (its main window minimized).
    void tickWhenPainted(QWidget* window);

signals:
    void Timer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();
    void tick();
    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = true;
    QObject* paintWatched_ = nullptr;
    bool tickPostponed_ = false;
};

} // namespace qm::ui
