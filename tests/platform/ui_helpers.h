#pragma once
// Driving real windows offscreen: clicks go through the window, as a user's
// do, so that application event filters see them first.
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace qm::test {

inline void showActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
}

inline void clickThroughWindow(QWidget* target, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget* top = target->window();
    const QPoint at = target->mapTo(top, target->rect().center());
    QTest::mouseClick(top->windowHandle(), button, Qt::NoModifier, at);
    QApplication::processEvents();
}

inline void flushDeletes()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace qm::test
