#pragma once
#include <QLabel>
#include "platform/lifetime.h"

namespace qm::ui {

// The input is announced by its label's text, and the label's access key
// moves the focus to it.
void setBuddyLabel(QLabel* label, QWidget* input);

class Label;
// A label in `parent` that names `input` so.
Label* labelFor(QWidget* input, const QString& objectName, const QString& caption, QWidget* parent);

// A caption with "&" access keys; Change fires when the caption changes.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);

    // A label that stands for a button: a Tab stop, Enter, Space and its
    // access key click it, and assistive programs hear a button.
    void setActsAsButton();
    bool actsAsButton() const { return actsAsButton_; }

signals:
    void Change();
    void Click();
    void DblClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    friend void setBuddyLabel(QLabel*, QWidget*);
    void render();
    QString caption_;
    bool actsAsButton_ = false;
    Lifetime life_; // last: ends first (lifetime.h)
};

} // namespace qm::ui
