#include "platform/label.h"

#include "platform/accesskey.h"
#include "platform/datepicker.h"

#include <QDateEdit>
#include <QMouseEvent>

namespace qm::ui {

void setBuddyLabel(QLabel* label, QWidget* input)
{
    const auto* ours = qobject_cast<Label*>(label);
    const QString caption = ours ? ours->caption() : label->text();
    input->setAccessibleName(stripAccessKey(caption).trimmed());
    if (auto* picker = qobject_cast<DatePicker*>(input))
        picker->dateEdit()->setAccessibleName(input->accessibleName());
    label->setBuddy(input);
    if (auto* l = qobject_cast<Label*>(label))
        l->render();
}

Label* labelFor(QWidget* input, const QString& objectName, const QString& caption, QWidget* parent)
{
    auto* label = new Label(objectName, caption, parent);
    setBuddyLabel(label, input);
    return label;
}

Label::Label(QWidget* parent)
    : QLabel(parent)
{
}

Label::Label(const QString& objectName, const QString& caption, QWidget* parent)
    : QLabel(parent)
{
    setObjectName(objectName);
    caption_ = caption;
    render();
}

void Label::setCaption(const QString& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    render();
    emit Change();
}

void Label::render()
{
    // With a buddy Qt draws the access key itself; without one a plain
    // label would show the "&".
    if (buddy() || !caption_.contains(QLatin1Char('&'))) {
        setTextFormat(Qt::PlainText);
        QLabel::setText(caption_);
    } else {
        setTextFormat(Qt::RichText);
        QLabel::setText(accessKeyToRichText(caption_));
    }
}

void Label::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

void Label::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    emit DblClick();
}

} // namespace qm::ui
