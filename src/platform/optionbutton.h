#pragma once
#include <QRadioButton>
#include "platform/lifetime.h"

namespace qm::ui {

class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(QWidget* parent = nullptr);
    OptionButton(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    bool value() const { return isChecked(); }
    void setValue(bool value) { setChecked(value); }

signals:
    // Became the chosen option, by the user or from code.
    void Click();

private:
    Lifetime life_; // last: ends first (lifetime.h)
};

} // namespace qm::ui
