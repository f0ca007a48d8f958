/*
 * Draws a caption with its access key, whether or not the label has a buddy input, and can make
 * the label act as a button. caption_ holds the raw text and render() derives what QLabel shows
 * from it, so a change of caption or buddy has to be followed by render(). Mouse, keyboard,
 * shortcut and assistive programs all end in the same Click signal.
 */
#include "platform/label.h"

#include "platform/accessiblecontrol.h"
#include "platform/accesskey.h"
#include "platform/datepicker.h"

#include <QAccessibleWidget>
#include <QDateEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>

namespace qm::ui {

namespace {

class ButtonLabelAccessible : public QAccessibleWidget {
public:
    explicit ButtonLabelAccessible(Label* label)
        : QAccessibleWidget(label, QAccessible::Button)
    {
    }
    Label* label() const { return detail::controlOf<Label>(object()); }
    // The methods below use label() unchecked, so they count on this having been asked first.
    bool isValid() const override { return label() && QAccessibleWidget::isValid(); }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return stripAccessKey(label()->caption()).trimmed();
        if (t == QAccessible::Description)
            return label()->toolTip();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            emit label()->Click();
    }
};

QAccessibleInterface* labelAccessible(const QString& className, QObject* object)
{
    // Null for a label that is no button leaves it to Qt's own interface.
    if (className == QLatin1String(Label::staticMetaObject.className()))
        if (auto* label = qobject_cast<Label*>(object); label && label->actsAsButton())
            return new ButtonLabelAccessible(label);
    return nullptr;
}

} // namespace

void setBuddyLabel(QLabel* label, QWidget* input)
{
    // The raw caption is taken because text() may hold the rich text made by render().
    const auto* ours = qobject_cast<Label*>(label);
    const QString caption = ours ? ours->caption() : label->text();
    input->setAccessibleName(spokenCaption(caption));
    if (auto* picker = qobject_cast<DatePicker*>(input))
        picker->setSpokenName(input->accessibleName());
    label->setBuddy(input);
    // The buddy changes how the access key is drawn: "&Name" was rich text until now and becomes
    // plain text, with Qt underlining the N.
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
    // An unchanged caption emits nothing, so a Change handler that sets the same caption again
    // does not loop.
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

void Label::setActsAsButton()
{
    // The factory is installed once per process, by the first label made a button.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(labelAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    // Set before the query below, which may create the interface: labelAccessible() reads this
    // flag to choose the button's.
    actsAsButton_ = true;
    // A label's interface may be made already, as a label's: made again.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(this);
        made && made->role() != QAccessible::Button)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // The keyboard shows where it is.
    setStyleSheet(QStringLiteral("QLabel:focus { border: 1px dotted; }"));
    // Read from the caption as it stands now, so the caption comes first: "&Open" gives Alt+O.
    const QKeySequence key = QKeySequence::mnemonic(caption_);
    if (!key.isEmpty())
        connect(new QShortcut(key, this), &QShortcut::activated, &life_, [this] { emit Click(); });
}

void Label::keyPressEvent(QKeyEvent* event)
{
    if (actsAsButton_ && event->modifiers() == Qt::NoModifier
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        emit Click();
        // The event stays accepted, so Enter does not go on to the parent.
        return;
    }
    QLabel::keyPressEvent(event);
}

void Label::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // A press dragged off the label and released outside is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

void Label::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    // The release that follows emits Click again, so a double click gives Click, DblClick, Click.
    emit DblClick();
}

} // namespace qm::ui
