#include "support/scripted_dialogs.h"

#include "platform/forms.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QEventLoop>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace qm::test {

using namespace qm::ui;

namespace {
Dialogs* g_current = nullptr; // so that a script can hand back the one it replaced

// The platform's own message box, shown for real.
class RealBoxes : public QtDialogs {
public:
    using QtDialogs::showMessage;
};

MsgBoxResult realBox(const QString& text, int style, const QString& title)
{
    return RealBoxes().showMessage(text, style, title);
}

const char* kindName(int kind)
{
    static const char* const names[] = {"message box", "input box", "open dialog", "save dialog"};
    return names[kind];
}
} // namespace

// While it is shown, a real modal box is a window of its own that takes the
// focus from the control that showed it and runs an event loop: what was
// posted is delivered, and a window that unloaded itself before the box
// goes, so that a handler touching its window afterwards is caught. When it
// goes, the window that was active gets the focus back.
namespace {
int g_inputAtBoxes = 0;

// Counts the keys and clicks a box gets while it is up.
class BoxInput : public QObject {
public:
    explicit BoxInput(QWidget* box) : box_(box) { qApp->installEventFilter(this); }
    ~BoxInput() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if ((type == QEvent::KeyPress || type == QEvent::MouseButtonPress) && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window() == box_)
            ++g_inputAtBoxes;
        return false;
    }

private:
    QWidget* box_;
};
} // namespace

static void runModalTurn()
{
    if (!QCoreApplication::instance())
        return;
    QPointer<QWidget> active = QApplication::activeWindow();
    QPointer<QWidget> focus = QApplication::focusWidget();
    QDialog box;
    BoxInput input(&box);
    box.setModal(true);
    auto* ok = new QPushButton(QStringLiteral("OK"), &box);
    ok->setDefault(true);
    QEventLoop loop;
    // The box comes up inside its own loop, so what its coming takes away
    // (a cell editor losing the focus) goes in that loop, as it does for a
    // real box; a few turns deliver what that posted.
    QTimer::singleShot(0, &loop, [&] {
        if (ScriptedDialogs::boxesTakeFocus()) {
            box.show();
            QApplication::setActiveWindow(&box);
            ok->setFocus(Qt::ActiveWindowFocusReason);
        }
        QTimer::singleShot(0, &loop, [&] { QTimer::singleShot(0, &loop, &QEventLoop::quit); });
    });
    loop.exec();
    QList<QPointer<QWidget>> gone;
    for (QWidget* w : QApplication::allWidgets()) {
        auto* form = qobject_cast<qm::ui::Form*>(w);
        if (form && form->isUnloaded())
            gone << (form->subWindow() ? static_cast<QWidget*>(form->subWindow()) : form);
    }
    for (const QPointer<QWidget>& w : gone)
        if (w)
            QCoreApplication::sendPostedEvents(w, QEvent::DeferredDelete);
    if (box.isVisible()) {
        box.hide();
        if (active && active->isVisible())
            QApplication::setActiveWindow(active);
        if (focus && focus->isVisible() && focus->window() == QApplication::activeWindow())
            focus->setFocus(Qt::ActiveWindowFocusReason);
    }
}

namespace {
bool g_takeFocus = true;
} // namespace

bool ScriptedDialogs::boxesTakeFocus() { return g_takeFocus; }

int ScriptedDialogs::inputAtBoxes() const { return g_inputAtBoxes - inputBefore_; }

void ScriptedDialogs::setBoxesTakeFocus(bool take) { g_takeFocus = take; }

QString visibleLineBreaks(const QString& text)
{
    QString out = text;
    out.replace(QLatin1String("\r"), QLatin1String("\\r"));
    out.replace(QLatin1String("\n"), QLatin1String("\\n"));
    return out;
}

ScriptedDialogs::ScriptedDialogs()
    : previous_(g_current)
    , inputBefore_(g_inputAtBoxes)
{
    g_current = this;
    setDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    for (const Step& s : script_) {
        ADD_FAILURE() << "expected " << kindName(static_cast<int>(s.kind)) << " never shown: \""
                      << visibleLineBreaks(s.text).toStdString() << "\" / \"" << s.title.toStdString() << '"';
    }
    g_current = previous_;
    setDialogs(previous_);
}

ScriptedDialogs& ScriptedDialogs::expect(const QString& text, const QString& title, MsgBoxResult answer,
                                         std::optional<int> style)
{
    Step& s = script_.emplace_back();
    s.text = text;
    s.title = title;
    s.answer = answer;
    s.style = style;
    return *this;
}

ScriptedDialogs& ScriptedDialogs::whileShown(std::function<void()> look)
{
    if (script_.empty())
        ADD_FAILURE() << "whileShown() with no box expected";
    else
        script_.back().whileShown = std::move(look);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectInput(const QString& prompt, const QString& title,
                                              std::optional<QString> answer)
{
    Step& s = script_.emplace_back();
    s.kind = Kind::Input;
    s.text = prompt;
    s.title = title;
    s.input = std::move(answer);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectOpen(std::optional<FileChoice> answer)
{
    Step& s = script_.emplace_back();
    s.kind = Kind::Open;
    s.file = std::move(answer);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectSave(std::optional<FileChoice> answer)
{
    Step& s = script_.emplace_back();
    s.kind = Kind::Save;
    s.file = std::move(answer);
    return *this;
}

bool ScriptedDialogs::take(Kind kind, const QString& what, Step& step)
{
    shown_ << what;
    // A box answered by a key is shown for real once its step is known.
    if (!(byKeys_ && kind == Kind::Message))
        runModalTurn();
    if (script_.empty() || script_.front().kind != kind) {
        ++unexpected_;
        ADD_FAILURE() << "unexpected " << kindName(static_cast<int>(kind)) << ": "
                      << visibleLineBreaks(what).toStdString()
                      << (script_.empty() ? std::string(" (script finished)")
                                          : " (expected a " + std::string(kindName(static_cast<int>(script_.front().kind)))
                                                + ": \"" + visibleLineBreaks(script_.front().text).toStdString() + "\")");
        return false;
    }
    step = std::move(script_.front());
    script_.pop_front();
    return true;
}

MsgBoxResult ScriptedDialogs::showMessage(const QString& text, int style, const QString& title)
{
    const QString what = QStringLiteral("\"%1\" / \"%2\" [%3]").arg(text, title, msgBoxStyleName(style));
    if (answerAfterMs_ > 0) {
        // The user reads the box a while before answering it.
        QEventLoop reading;
        QTimer::singleShot(answerAfterMs_, &reading, &QEventLoop::quit);
        reading.exec();
    }
    if (script_.empty() && anyMessage_) {
        shown_ << what;
        if (byKeys_)
            return realBox(text, style, title);
        runModalTurn();
        return msgBoxOffers(style, *anyMessage_) ? *anyMessage_ : msgBoxEscapeResult(style);
    }
    Step step;
    if (!take(Kind::Message, what, step))
        return byKeys_ ? realBox(text, style, title) : msgBoxEscapeResult(style);
    const Step* s = &step;
    if (s->text != text || s->title != title) {
        ++unexpected_;
        ADD_FAILURE() << "message box differs from the script:\n  shown:    \""
                      << visibleLineBreaks(text).toStdString() << "\" / \"" << title.toStdString()
                      << "\"\n  expected: \"" << visibleLineBreaks(s->text).toStdString() << "\" / \""
                      << s->title.toStdString() << '"';
    }
    if (s->style && *s->style != style) {
        ADD_FAILURE() << "message box \"" << visibleLineBreaks(text).toStdString() << "\" shown as "
                      << msgBoxStyleName(style).toStdString() << ", expected "
                      << msgBoxStyleName(*s->style).toStdString();
    }
    if (s->whileShown)
        s->whileShown();
    if (!msgBoxOffers(style, s->answer)) {
        ADD_FAILURE() << "message box \"" << visibleLineBreaks(text).toStdString() << "\" ("
                      << msgBoxStyleName(style).toStdString() << ") has no button "
                      << msgBoxResultName(s->answer).toStdString();
        return msgBoxEscapeResult(style);
    }
    if (byKeys_) {
        const MsgBoxResult answered = realBox(text, style, title);
        if (answered != s->answer)
            ADD_FAILURE() << "message box \"" << visibleLineBreaks(text).toStdString() << "\" answered "
                          << msgBoxResultName(answered).toStdString() << " by its key, the script names "
                          << msgBoxResultName(s->answer).toStdString();
        return answered;
    }
    return s->answer;
}

std::optional<QString> ScriptedDialogs::showInput(const QString& prompt, const QString& title,
                                                  const QString&)
{
    Step step;
    if (!take(Kind::Input, QStringLiteral("\"%1\" / \"%2\"").arg(prompt, title), step))
        return std::nullopt;
    const Step* s = &step;
    if (s->text != prompt || s->title != title) {
        ++unexpected_;
        ADD_FAILURE() << "input box differs from the script: \"" << visibleLineBreaks(prompt).toStdString()
                      << "\" / \"" << title.toStdString() << "\", expected \""
                      << visibleLineBreaks(s->text).toStdString() << "\" / \"" << s->title.toStdString() << '"';
    }
    return s->input;
}

std::optional<FileChoice> ScriptedDialogs::showOpen(const FileRequest& request)
{
    lastRequest_ = request;
    Step step;
    if (!take(Kind::Open, QStringLiteral("open \"%1\" %2").arg(request.title, request.filter), step))
        return std::nullopt;
    return step.file;
}

std::optional<FileChoice> ScriptedDialogs::showSave(const FileRequest& request)
{
    lastRequest_ = request;
    Step step;
    if (!take(Kind::Save, QStringLiteral("save \"%1\" %2").arg(request.title, request.filter), step))
        return std::nullopt;
    return step.file;
}

Typist::Typist(Qt::Key answer, const QList<Qt::Key>& firstAnswers)
    : answer_(answer)
    , firstAnswers_(firstAnswers)
{
}

void Typist::type(const QString& text)
{
    QList<Keystroke> keys;
    for (const QChar c : text)
        keys.append(Keystroke{c.toLatin1(), {}});
    run(keys, {});
}

void Typist::press(const QList<QKeyCombination>& keys)
{
    QList<Keystroke> strokes;
    for (const QKeyCombination k : keys)
        strokes.append(Keystroke{0, k});
    run(strokes, {});
}

void Typist::answering(const std::function<void()>& action)
{
    run({}, action);
}

void Typist::run(const QList<Keystroke>& keys, const std::function<void()>& action)
{
    keys_ = keys;
    running_ = true;
    QEventLoop loop;
    finished_ = [&loop] { loop.quit(); };
    QTimer::singleShot(0, this, &Typist::step);
    if (action) {
        acting_ = true;
        action();
        acting_ = false;
    }
    if (running_) {
        // However the keys go, the test goes on.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        guard.start(20000);
        loop.exec();
    }
    finished_ = nullptr;
    if (running_) {
        ADD_FAILURE() << "the typist never finished: " << keys_.size() << " key(s) left";
        running_ = false;
        keys_.clear();
    }
}

void Typist::step()
{
    if (!running_)
        return;
    // The next key is due whatever this one starts (a box's own loop).
    if (!keys_.isEmpty()) {
        const Keystroke key = keys_.takeFirst();
        QTimer::singleShot(0, this, &Typist::step);
        give(key);
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // A box answered goes a moment later when its key clicks a button
        // after the button's animation: it is not answered twice meanwhile.
        if (modal == answered_.data() && answeredAt_.elapsed() < 1000) {
            QTimer::singleShot(10, this, &Typist::step);
            return;
        }
        answered_ = modal;
        answeredAt_.start();
        QTimer::singleShot(0, this, &Typist::step);
        give(Keystroke{0, QKeyCombination(firstAnswers_.isEmpty() ? answer_ : firstAnswers_.takeFirst())});
        return;
    }
    // A key's handler that turns the event loop before its box comes up
    // would otherwise see the typist gone, and the box wait for ever.
    if (acting_ || giving_ > 0) {
        QTimer::singleShot(1, this, &Typist::step);
        return;
    }
    running_ = false;
    if (finished_)
        finished_();
}

void Typist::give(const Keystroke& key)
{
    QWidget* target = QApplication::focusWidget();
    // A box up takes the keys, whatever kept the focus behind it.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (!(target && (target == modal || modal->isAncestorOf(target))))
            target = modal->focusWidget() ? modal->focusWidget() : modal;
        ++keysAtBoxes_;
    }
    if (!target)
        target = QApplication::activeWindow();
    if (!target)
        return;
    QPointer<QWidget> at = target;
    ++giving_;
    const auto given = qScopeGuard([this] { --giving_; });
    if (key.ascii) {
        QTest::keyPress(target, key.ascii);
        if (at)
            QTest::keyRelease(at, key.ascii);
    } else {
        QTest::keyPress(target, key.key.key(), key.key.keyboardModifiers());
        if (at)
            QTest::keyRelease(at, key.key.key(), key.key.keyboardModifiers());
    }
}

} // namespace qm::test
