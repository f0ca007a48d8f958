#include "platform/listbox.h"

#include "platform/controlevents.h"

#include <QFocusEvent>
#include <QMouseEvent>

namespace qm::ui {

using namespace detail;

ListBox::ListBox(QWidget* parent, bool multiSelect)
    : QListWidget(parent)
{
    init(multiSelect);
}

ListBox::ListBox(const QString& objectName, bool multiSelect, QWidget* parent)
    : QListWidget(parent)
{
    setObjectName(objectName);
    init(multiSelect);
}

void ListBox::init(bool multiSelect)
{
    multi_ = multiSelect;
    setSelectionMode(multiSelect ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        if (multi_)
            return;
        // A mouse press makes the row current before it selects it; Click
        // waits until the clicked row is both.
        if (pressing_) {
            clickPending_ = true;
            return;
        }
        emit Click();
    });
    connect(this, &QListWidget::itemClicked, this, [this] {
        if (multi_)
            emit Click();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit DblClick(); });
}

void ListBox::addItem(const QString& text)
{
    QListWidget::addItem(text);
}

QString ListBox::list(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

void ListBox::setListIndex(int index)
{
    if (index < 0) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(index);
}

QString ListBox::text() const
{
    const QListWidgetItem* it = currentItem();
    if (!it || (!multi_ && !it->isSelected()))
        return {};
    return it->text();
}

bool ListBox::isSelected(int index) const
{
    const QListWidgetItem* it = item(index);
    return it && it->isSelected();
}

void ListBox::setSelected(int index, bool selected)
{
    if (QListWidgetItem* it = item(index))
        it->setSelected(selected);
}

QVariant ListBox::itemData(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->data(Qt::UserRole) : QVariant();
}

void ListBox::setItemData(int index, const QVariant& data)
{
    if (QListWidgetItem* it = item(index))
        it->setData(Qt::UserRole, data);
}

void ListBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        if (focusPolicy() != Qt::NoFocus)
            setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    pressing_ = true;
    clickPending_ = false;
    QListWidget::mousePressEvent(event);
    pressing_ = false;
    if (clickPending_) {
        clickPending_ = false;
        emit Click();
    }
}

void ListBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton)
        QListWidget::mouseReleaseEvent(event);
    const QPoint p = event->position().toPoint();
    emit MouseUp(event->button(), event->modifiers(), p.x(), p.y());
}

void ListBox::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    if (isFieldFocusChange(event->reason()))
        emit GotFocus();
}

void ListBox::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    if (isFieldFocusChange(event->reason()))
        emit LostFocus();
}

} // namespace qm::ui
