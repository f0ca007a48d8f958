/*
 * Turns the signals and events of a QListWidget into Click, DblClick, MouseUp and focus signals.
 * In a single-selection list Click follows the current row, in a multi-selection list the mouse
 * click on an item. Mouse presses, writes from code and pick lists each set a flag, which the
 * row-change slot reads to send Click now, after the press or not at all.
 */
#include "platform/listbox.h"

#include "platform/application.h"
#include "platform/controlevents.h"

#include <QFocusEvent>
#include <QKeyEvent>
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
    connect(this, &QListWidget::currentRowChanged, &life_, [this] {
        if (multi_)
            return;
        // A mouse press makes the row current before it selects it; Click
        // waits until the clicked row is both.
        if (pressing_) {
            clickPending_ = true;
            return;
        }
        // Arrow keys only move through a pick list; of the changes that get here, only
        // setListIndex's clicks.
        if (pickList_ && !fromCode_)
            return;
        emit Click();
    });
    connect(this, &QListWidget::itemClicked, &life_, [this] {
        // A click on the current row can toggle its selection without a row change, so the row
        // signal would miss it.
        if (multi_)
            emit Click();
    });
    connect(this, &QListWidget::itemDoubleClicked, &life_, [this] { runHandler([this] { emit DblClick(); }); });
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
    // The row-change signal arrives inside setCurrentRow, so the flag covers just this call; a row
    // already current sends no Click.
    fromCode_ = true;
    setCurrentRow(index);
    fromCode_ = false;
}

QString ListBox::text() const
{
    const QListWidgetItem* it = currentItem();
    // In a single-selection list a row can be current yet unselected, which counts as none; a
    // multi-selection list returns its current row either way.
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
        // The base class, which would select the row, does not get this press, so the focus is
        // taken here.
        if (focusPolicy() != Qt::NoFocus)
            setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    pressing_ = true;
    clickPending_ = false;
    // Read before the base class moves the current row: when row 2 is current and pressed again,
    // no row change comes, and the test below asks for the Click.
    const QListWidgetItem* before = currentItem();
    QListWidget::mousePressEvent(event);
    pressing_ = false;
    // In a pick list the row the keys went to is picked by a click too.
    if (pickList_ && before && before == itemAt(event->position().toPoint()) && before == currentItem())
        clickPending_ = true;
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

void ListBox::keyPressEvent(QKeyEvent* event)
{
    const bool pick = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (pickList_ && pick && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        event->accept();
        if (QListWidgetItem* it = currentItem()) {
            // Selected before Click, so that a handler calling text() gets this entry, not an
            // empty string.
            it->setSelected(true);
            emit Click();
        }
        return;
    }
    QListWidget::keyPressEvent(event);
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
