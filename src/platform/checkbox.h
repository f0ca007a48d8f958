#pragma once
#include <QCheckBox>
#include "platform/lifetime.h"

namespace qm::ui {

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    static constexpr int Unchecked = 0;
    static constexpr int Checked = 1;
    explicit CheckBox(QWidget* parent = nullptr);
    CheckBox(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    int value() const { return isChecked() ? Checked : Unchecked; }
    void setValue(int value) { setChecked(value != Unchecked); }

signals:
    // The value changed, by the user or from code.
    void Click();

private:
    Lifetime life_; // last: ends first (lifetime.h)
};

} // namespace qm::ui
