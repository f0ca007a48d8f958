#pragma once
#include <QTabBar>
#include "platform/lifetime.h"

namespace qm::ui {

// Click runs for every selection: a click on any tab (the selected one
// included), a key, and selectTab() from code. It runs after the selection
// has changed.
class TabStrip : public QTabBar {
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr);
    explicit TabStrip(const QString& objectName, QWidget* parent = nullptr);

    int addTab(const QString& caption, const QString& toolTip = {}, const QIcon& icon = {});
    int selectedIndex() const { return currentIndex(); } // 0-based
    void selectTab(int index);
    // Selects a tab without a Click: a window that cannot leave its page
    // (its save was refused) puts the selection back.
    void restoreTab(int index);
    // The part below the tabs, in the parent's coordinates, where the
    // window lays its frames.
    QRect clientRect() const;

signals:
    void Click();

protected:
    void tabInserted(int index) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool adding_ = false;
    Lifetime life_; // last: ends first (lifetime.h)
};

} // namespace qm::ui
