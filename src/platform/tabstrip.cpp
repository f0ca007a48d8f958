#include "platform/tabstrip.h"

#include <QAccessible>
#include <QMouseEvent>

#include "platform/accesskey.h"
#include "platform/application.h"
#include "platform/lockwait.h"
#include "platform/validate.h"

namespace qm::ui {

TabStrip::TabStrip(QWidget* parent)
    : QTabBar(parent)
{
    setExpanding(false);
    // A tab picked while a statement waits for a lock (by an assistive
    // program) is acted on once the wait is over.
    connect(this, &QTabBar::currentChanged, &life_, [this] {
        // The strip is heard by its page in front: assistive programs keep
        // a name they were told until told it changed.
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
        if (!adding_)
            data::LockWait::afterWait(this, [this] { runHandler([this] { emit Click(); }); });
    });
}

TabStrip::TabStrip(const QString& objectName, QWidget* parent)
    : TabStrip(parent)
{
    setObjectName(objectName);
}

int TabStrip::addTab(const QString& caption, const QString& toolTip, const QIcon& icon)
{
    adding_ = true;
    const int index = QTabBar::addTab(icon, caption);
    adding_ = false;
    if (!toolTip.isEmpty())
        setTabToolTip(index, toolTip);
    return index;
}

void TabStrip::tabInserted(int index)
{
    QTabBar::tabInserted(index);
    // The strip is heard by its page in front: "Customers Page", never the
    // bare caption the window and its list are named by.
    setAccessibleTabName(index, stripAccessKey(tabText(index)).trimmed() + QStringLiteral(" Page"));
}

void TabStrip::selectTab(int index)
{
    if (index == currentIndex())
        emit Click();
    else
        setCurrentIndex(index);
}

void TabStrip::restoreTab(int index)
{
    if (index == currentIndex())
        return;
    adding_ = true;
    setCurrentIndex(index);
    adding_ = false;
}

QRect TabStrip::clientRect() const
{
    const int bar = count() > 0 ? tabRect(0).height() : sizeHint().height();
    const QRect g = geometry();
    return QRect(g.x(), g.y() + bar, g.width(), qMax(0, g.height() - bar));
}

bool TabStrip::event(QEvent* event)
{
    // A tab picked by its access key leaves the page like a click does.
    if (event->type() == QEvent::Shortcut && !ValidateFilter::validateWindow(this))
        return true;
    return QTabBar::event(event);
}

void TabStrip::mousePressEvent(QMouseEvent* event)
{
    // Another page is shown only once every box of the window holds a text
    // its check passed: the page left may hold the one refused.
    if (event->button() == Qt::LeftButton && tabAt(event->position().toPoint()) != currentIndex()
        && !ValidateFilter::validateWindow(this)) {
        event->accept();
        return;
    }
    // A click on the tab already selected changes nothing in Qt, but is a
    // Click all the same.
    const bool again = event->button() == Qt::LeftButton
        && tabAt(event->position().toPoint()) == currentIndex() && currentIndex() >= 0;
    QTabBar::mousePressEvent(event);
    if (again)
        emit Click();
}

} // namespace qm::ui
