#pragma once
#include <QPushButton>
#include "platform/lifetime.h"
#include "platform/validate.h"

namespace qm::ui {

// Enter and Space click the focused button.
class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(QWidget* parent = nullptr);
    CommandButton(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    // A picture button is announced by its tool tip.
    void setPicture(const QIcon& icon);
    void setToolTipText(const QString& text);
    void setCausesValidation(bool causes) { qm::ui::setCausesValidation(this, causes); }

signals:
    void Click();

private:
    void init();
    Lifetime life_; // last: ends first (lifetime.h)
};

} // namespace qm::ui
