/*
 * Shows a passing notice beside a locked box when a typing key reaches it. An application-wide
 * event filter finds the box from the widget that got the key, and showFor places the notice in
 * that box's window, reusing the one already there. One pointer tracks the notice last shown, and
 * the timer, the focus watch and unlocked all hide it through that pointer. watchTyping has to run
 * once the application object exists.
 */
#include "platform/lockednotice.h"

#include "platform/forms.h"
#include "platform/syscolor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace qm::ui {

namespace {

constexpr int kLockedNoticeMs = 5000;

// The notice belongs to its window, so this turns null when the window is destroyed.
QPointer<LockedNotice> g_lockedNotice;

// The box with the locked look that `object` is (or is part of: a combo
// box's text part, a grid's cell editor), or nullptr.
QWidget* lockedBoxOf(QObject* object)
{
    // The climb stops at the window, which is itself never tested.
    for (auto* w = qobject_cast<QWidget*>(object); w && !w->isWindow(); w = w->parentWidget())
        if (hasLockedLook(w))
            return w;
    return nullptr;
}

// A key that would put or take a character: what a locked box refuses.
bool isTypingKey(const QKeyEvent* key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
        return true;
    const QString text = key->text();
    // Arrow keys carry no text and Enter a control character, so neither brings up the notice.
    return !text.isEmpty() && text.at(0).isPrint();
}

QTimer& lockedNoticeTimer()
{
    static QTimer* timer = [] {
        auto* t = new QTimer(qApp);
        t->setSingleShot(true);
        t->setInterval(kLockedNoticeMs);
        QObject::connect(t, &QTimer::timeout, t, [] {
            if (g_lockedNotice)
                g_lockedNotice->hide();
        });
        return t;
    }();
    return *timer;
}

class LockedTypingWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && isTypingKey(static_cast<QKeyEvent*>(event)))
            if (QWidget* box = lockedBoxOf(watched))
                LockedNotice::showFor(box);
        // The key still goes its way. If a combo box's text part ignores it, its parent gets it
        // and the filter runs again for the same box; showFor then finds the notice up and does
        // not announce it twice.
        return false;
    }
};

} // namespace

QString LockedNotice::plainText()
{
    return QStringLiteral("This box is locked: it takes no typing now.");
}

QString LockedNotice::reason(const QWidget* box)
{
    for (const QWidget* w = box; w; w = w->parentWidget())
        if (const auto* form = qobject_cast<const Form*>(w))
            return form->hasRefusedEdits() ? kRefusedEditsLockedText : plainText();
    return plainText();
}

LockedNotice* LockedNotice::shownFor(const QWidget* box)
{
    if (!g_lockedNotice || !g_lockedNotice->isVisible() || g_lockedNotice->box_ != box)
        return nullptr;
    return g_lockedNotice.data();
}

void LockedNotice::watchTyping()
{
    // The static initialiser runs once, so repeated calls install a single filter.
    static LockedTypingWatch* watch = [] {
        auto* w = new LockedTypingWatch(qApp);
        qApp->installEventFilter(w);
        QObject::connect(qApp, &QApplication::focusChanged, w, [](QWidget*, QWidget* now) {
            // Focus moving between parts of the same box keeps the notice; focus leaving the
            // application gives no box and hides it.
            if (g_lockedNotice && g_lockedNotice->box_ && lockedBoxOf(now) != g_lockedNotice->box_)
                g_lockedNotice->hide();
        });
        return w;
    }();
    Q_UNUSED(watch);
}

void LockedNotice::unlocked(const QWidget* box)
{
    if (LockedNotice* n = shownFor(box))
        n->hide();
}

LockedNotice::LockedNotice(QWidget* window)
    : AlertNotice(window)
{
    setObjectName(QStringLiteral("LockedNotice"));
    setFrameShape(QFrame::Box);
    setMargin(4);
    setWordWrap(true);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LockedNotice::showFor(QWidget* box)
{
    QWidget* window = box->window();
    if (g_lockedNotice && g_lockedNotice->window() != window)
        g_lockedNotice->hide();
    auto* notice = window->findChild<LockedNotice*>(QString(), Qt::FindDirectChildrenOnly);
    if (!notice)
        notice = new LockedNotice(window);
    g_lockedNotice = notice;
    const QString text = reason(box);
    // Compared before box_ and the text are overwritten below, or it would match whenever the
    // notice is visible.
    const bool again = notice->isVisible() && notice->box_ == box && notice->text() == text;
    notice->box_ = box;
    notice->setText(text);
    notice->setAccessibleName(text);
    // A box 100 wide in a window of 800 gets 260; a window of 200 allows 192. The width is fixed
    // first because the wrapped text's height depends on it.
    notice->setFixedWidth(qMin(window->width() - 8, qMax(box->width(), 260)));
    notice->adjustSize();
    // Under the box, or over it where the window ends first; inside the window.
    QPoint at = box->mapTo(window, QPoint(0, box->height() + 2));
    // With a window 400 high, a box at 370 that is 24 high and a notice of 40, 396 + 40 passes the
    // end, so the notice goes to 370 - 40 - 2 = 328.
    if (at.y() + notice->height() > window->height())
        at.setY(box->mapTo(window, QPoint(0, 0)).y() - notice->height() - 2);
    at.setX(qBound(4, at.x(), qMax(4, window->width() - notice->width() - 4)));
    at.setY(qMax(0, at.y()));
    notice->move(at);
    notice->raise();
    // Starting a running timer restarts it, so the five seconds count from the last refused key.
    lockedNoticeTimer().start();
    // Told once for each run of keys, not at every key.
    if (!again)
        notice->announce();
}

} // namespace qm::ui
