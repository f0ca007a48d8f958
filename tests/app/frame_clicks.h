#pragma once
// Clicks on what the main window's frames and menus paint, where they paint
// it.
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/ui_helpers.h"

namespace qm::test {

// A click on a menu bar's menu, then on the item in the menu that opened.
inline void clickMenuItem(QMenuBar* bar, QAction* item)
{
    QMenu* menu = nullptr;
    for (QObject* o : item->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(o))
            menu = m;
    ASSERT_NE(menu, nullptr);
    clickAt(bar, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(menu->isVisible()) << "the menu opened";
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
    QApplication::processEvents();
}

// Where the frame of a window inside the main window paints its close
// button, in the frame's coordinates.
inline QPoint closeButtonOf(QMdiSubWindow* sub)
{
    QStyleOptionTitleBar opt;
    opt.initFrom(sub);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = sub->windowFlags();
    opt.titleBarState = sub->windowState();
    opt.text = sub->windowTitle();
    opt.state |= QStyle::State_Active;
    opt.titleBarState |= QStyle::State_Active;
    const int border = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub);
    opt.rect = QRect(border, border, sub->width() - 2 * border, height);
    const QRect box = sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton, sub);
    EXPECT_TRUE(box.isValid());
    EXPECT_EQ(sub->style()->hitTestComplexControl(QStyle::CC_TitleBar, &opt, box.center(), sub),
              QStyle::SC_TitleBarCloseButton);
    return box.center();
}

} // namespace qm::test
