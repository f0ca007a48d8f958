#pragma once
#include <QListWidget>
#include "platform/lifetime.h"

namespace qm::ui {

class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr, bool multiSelect = false);
    ListBox(const QString& objectName, bool multiSelect, QWidget* parent = nullptr);

    void addItem(const QString& text);
    int listCount() const { return count(); }
    QString list(int index) const;
    int listIndex() const { return currentRow(); }
    void setListIndex(int index); // -1 clears; runs Click when it changes
    // The selected entry's text; "" when none.
    QString text() const;
    bool isSelected(int index) const;
    void setSelected(int index, bool selected);
    QVariant itemData(int index) const;
    void setItemData(int index, const QVariant& data);
    // A list opened to pick one entry from (under a button that shows it):
    // the arrows and the focus coming in only move in it, and Enter or
    // Space picks the entry, as a click does (Click).
    void setPickList(bool pick) { pickList_ = pick; }

signals:
    void Click();
    void DblClick();
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void GotFocus();
    void LostFocus();

protected:
    // A right click leaves the selection alone.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void init(bool multiSelect);
    bool multi_ = false;
    bool pressing_ = false;     // inside a mouse press
    bool clickPending_ = false; // the press made another row current
    bool pickList_ = false;
    bool fromCode_ = false;     // setListIndex at work
    Lifetime life_; // last: ends first (lifetime.h)
};

} // namespace qm::ui
