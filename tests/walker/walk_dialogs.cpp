/*
 * Takes the place of the program's dialogs during a walk and answers message boxes with real key
 * and mouse events. beginStep sets the answers planned for a step; showMessage then picks one
 * through choose, opens the base class's box, and lets a timer answer it from inside the box's own
 * event loop. Input and file prompts open no window: they are recorded and answered at once. The
 * record of boxes grows over the whole walk, while the list of given answers starts again with
 * each step.
 */
#include "walk_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "platform/forms.h"

namespace qm::walk {

namespace {

QMessageBox::StandardButton standardButton(ui::MsgBoxResult r)
{
    switch (r) {
    case ui::vbOK: return QMessageBox::Ok;
    case ui::vbCancel: return QMessageBox::Cancel;
    case ui::vbAbort: return QMessageBox::Abort;
    case ui::vbRetry: return QMessageBox::Retry;
    case ui::vbIgnore: return QMessageBox::Ignore;
    case ui::vbYes: return QMessageBox::Yes;
    case ui::vbNo: return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

// The order of this list decides which answer a random index picks, so changing it changes what a
// given seed does.
QList<ui::MsgBoxResult> offered(int style)
{
    QList<ui::MsgBoxResult> out;
    for (ui::MsgBoxResult r : {ui::vbOK, ui::vbCancel, ui::vbAbort, ui::vbRetry, ui::vbIgnore, ui::vbYes, ui::vbNo})
        if (ui::msgBoxOffers(style, r))
            out << r;
    return out;
}

// The key that gives `answer` in a box of `style`; none where only a click does.
Qt::Key keyFor(ui::MsgBoxResult answer, int style)
{
    switch (answer) {
    case ui::vbYes: return Qt::Key_Y;
    case ui::vbNo: return Qt::Key_N;
    case ui::vbCancel: return Qt::Key_Escape;
    case ui::vbOK:
        // Enter presses the default button; OK alone or first and default.
        if (ui::msgBoxButtons(style) == ui::vbOKOnly
            || (ui::msgBoxButtons(style) == ui::vbOKCancel && ui::msgBoxDefaultButton(style) == 0))
            return Qt::Key_Return;
        // With Cancel as the default button, for instance, Enter would not give OK, so that answer
        // needs a click.
        return Qt::Key_unknown;
    default: return Qt::Key_unknown;
    }
}

} // namespace

// The four values are filled in by one arg call, so a "%1" inside a title or text is left as it
// is.
QString ShownBox::words() const
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String(" / "));
    const QString over = window.isEmpty() ? QString() : QStringLiteral(" (%1 in front)").arg(window);
    return QStringLiteral("\"%1\"%4: \"%2\" answered %3").arg(title, t, ui::msgBoxResultName(answer).mid(2), over);
}

// The previous dialogs are read in the initializer, before the body replaces them. The destructor
// puts them back, so nested instances must end in reverse order.
WalkDialogs::WalkDialogs() : previous_(&ui::dialogs()) { ui::setDialogs(this); }

WalkDialogs::~WalkDialogs() { ui::setDialogs(previous_); }

// The generator is borrowed, not owned, and must outlive the boxes of the step.
void WalkDialogs::beginStep(int step, const QList<Answer>& planned, std::mt19937_64* rng)
{
    step_ = step;
    planned_ = planned;
    rng_ = rng;
    given_.clear();
}

// Planned answers are used in order, and one the box does not offer is dropped for good. With Yes
// then OK planned, an OK-only box discards Yes and gets OK.
Answer WalkDialogs::choose(int style)
{
    const QList<ui::MsgBoxResult> can = offered(style);
    while (!planned_.isEmpty()) {
        Answer a = planned_.takeFirst();
        if (can.contains(a.result)) {
            if (a.byKey && keyFor(a.result, style) == Qt::Key_unknown)
                a.byKey = false;
            return a;
        }
    }
    Answer a;
    if (leaving && !can.isEmpty()) {
        a.result = can.contains(ui::vbNo) ? ui::vbNo : (can.contains(ui::vbOK) ? ui::vbOK : can.first());
    } else if (rng_ && !can.isEmpty()) {
        a.result = can.at(int((*rng_)() % quint64(can.size())));
        // Drawn even when the answer has no key, so each random answer uses up two numbers from
        // the generator. The check below then turns such a key into a click.
        a.byKey = (*rng_)() % 2 == 0;
    } else {
        a.result = ui::msgBoxEscapeResult(style);
    }
    if (a.byKey && keyFor(a.result, style) == Qt::Key_unknown)
        a.byKey = false;
    return a;
}

namespace {

// When the main window is active, the form is looked for in its active subwindow. Gives the class
// name without its namespaces, or an empty string when no form is in front.
QString windowInFront()
{
    QWidget* front = QApplication::activeWindow();
    const ui::Form* form = qobject_cast<ui::Form*>(front);
    if (!form && ui::Form::mdiHost() && ui::Form::mdiHost()->window() == front)
        if (QMdiSubWindow* sub = ui::Form::mdiHost()->activeSubWindow())
            form = sub->findChild<ui::Form*>();
    return form ? QString::fromLatin1(form->metaObject()->className()).section(QStringLiteral("::"), -1) : QString();
}

QString nameOf(const QObject* o)
{
    if (!o)
        return QStringLiteral("none");
    const QString cls = QString::fromLatin1(o->metaObject()->className()).section(QStringLiteral("::"), -1);
    return o->objectName().isEmpty() ? cls : QStringLiteral("%1 %2").arg(cls, o->objectName());
}

// Every press and release of a click, as each receiver is handed it.
struct MouseTrail : QObject {
    QStringList seen;
    // Installed on the application, so it sees events for all its objects while the trail lives.
    // The filter returns false, which lets each event go on to its receiver.
    MouseTrail() { qApp->installEventFilter(this); }
    ~MouseTrail() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick)
            seen << QStringLiteral("%1 %2").arg(t == QEvent::MouseButtonRelease ? QStringLiteral("release") : QStringLiteral("press"), nameOf(o));
        return false;
    }
};

// The state a click on a box meets: who is active, what holds the focus
// and the pointer, where the box hangs.
QString stateAround(QMessageBox* box, QPoint at)
{
    QStringList parents;
    for (QObject* p = box->parent(); p; p = p->parent())
        parents << nameOf(p) + (ui::withinClosedWindow(p) ? QStringLiteral(" (closed)") : QString());
    return QStringLiteral("box active %1, active window %2, focus %3, popup %4, modal %5, grabber %6, parents [%7], "
                          "box %8x%9, under %10,%11 %12")
        .arg(box->isActiveWindow() ? QStringLiteral("yes") : QStringLiteral("no"), nameOf(QApplication::activeWindow()),
             nameOf(QApplication::focusWidget()), nameOf(QApplication::activePopupWidget()),
             nameOf(QApplication::activeModalWidget()), nameOf(QWidget::mouseGrabber()),
             parents.join(QStringLiteral(" < ")))
        .arg(box->width())
        .arg(box->height())
        .arg(at.x())
        .arg(at.y())
        .arg(nameOf(box->childAt(at)));
}

// An answer by key passes no button and needs only an exposed window. For a click, the widget
// found at the button's centre must be the button or a child of it, or the click would land
// elsewhere.
bool showsAtItsSize(QMessageBox* box, QAbstractButton* button)
{
    if (!box->windowHandle() || !box->windowHandle()->isExposed())
        return false;
    if (!button)
        return true;
    const QWidget* under = box->childAt(button->mapTo(box, button->rect().center()));
    return under && (under == button || button->isAncestorOf(under));
}

} // namespace

ui::MsgBoxResult WalkDialogs::showMessage(const QString& text, int style, const QString& title)
{
    const Answer a = choose(style);
    given_ << a;
    // Recorded before the box opens, since afterwards the box itself would be the active window.
    // The answer here is provisional and is replaced by the real one below.
    ShownBox box{title, text, style, a.result, step_, windowInFront()};
    // Answered once it is up, as a person answers what they see.
    QTimer answerer;
    answerer.setInterval(5);
    bool done = false;
    int waited = 0;
    QString lost;
    // The lambda uses this call's locals by reference. That holds because the timer is a local too
    // and cannot fire after the call ends.
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* up = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (done)
            return;
        QAbstractButton* b = up && !a.byKey ? up->button(standardButton(a.result)) : nullptr;
        // Up for a person once the window system shows it at its own size:
        // a window manager may first hand the box the size it was made with
        // (no button where the click goes), then the size it asked for.
        if ((!up || up->text().isEmpty() || !showsAtItsSize(up, b)) && ++waited <= 4000)
            return;
        // Reached when the box is ready or after 4000 ticks of 5 ms, some 20 seconds, when it is
        // tried as it stands. Set before the key or click, whose handling may run events and fire
        // the timer again.
        done = true;
        answerer.stop();
        if (!up)
            return;
        // The key or click may destroy the box; this pointer then becomes null and the later
        // checks see it.
        QPointer<QMessageBox> box = up;
        if (a.byKey) {
            QWidget* to = up->focusWidget() ? up->focusWidget() : up;
            QTest::keyClick(to, keyFor(a.result, style));
        } else if (b) {
            const QPoint at = b->mapTo(up, b->rect().center());
            // Taken before the click, which can move the focus or close the box.
            const QString before = stateAround(up, at);
            MouseTrail trail;
            // Sent to the window rather than to the button, so Qt works out the receiver and
            // whatever stands in the way shows up in the trail.
            QTest::mouseClick(up->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
            // What stood around a click the box did not take, for the report.
            if (box && box->isVisible() && !box->clickedButton())
                lost = QStringLiteral(" (the box took no click: %1; the click met %2)")
                           .arg(before, trail.seen.join(QStringLiteral(", ")));
        }
        // A box its key or click did not close is closed so that the walk
        // goes on: far past what a loaded machine takes to handle the click.
        QTimer::singleShot(30000, box, [box] {
            if (box && box->isVisible())
                box->reject();
        });
    });
    answerer.start();
    // Blocks until the box closes; the timer runs meanwhile.
    const ui::MsgBoxResult r = QtDialogs::showMessage(text, style, title);
    answerer.stop();
    // A different result is noted as trouble, not corrected: shown_ keeps what the box returned,
    // given_ what was meant.
    if (r != a.result)
        troubles << QStringLiteral("the box \"%1\" was answered %2 by %3 %4")
                        .arg(title, ui::msgBoxResultName(r), a.byKey ? QStringLiteral("the key for")
                                                                     : QStringLiteral("a click on"),
                             ui::msgBoxResultName(a.result))
                    + lost;
    box.answer = r;
    shown_ << box;
    return r;
}

// Recorded as cancelled, and the empty optional tells the caller so.
std::optional<QString> WalkDialogs::showInput(const QString& prompt, const QString& title, const QString&)
{
    shown_ << ShownBox{title, prompt, ui::vbOKCancel, ui::vbCancel, step_, windowInFront()};
    return std::nullopt;
}

std::optional<ui::FileChoice> WalkDialogs::showOpen(const ui::FileRequest& request)
{
    shown_ << ShownBox{request.title, QStringLiteral("(open a file)"), ui::vbOKCancel, ui::vbCancel, step_, windowInFront()};
    return std::nullopt;
}

std::optional<ui::FileChoice> WalkDialogs::showSave(const ui::FileRequest& request)
{
    shown_ << ShownBox{request.title, QStringLiteral("(save a file)"), ui::vbOKCancel, ui::vbOK, step_, windowInFront()};
    if (saveFolder.isEmpty())
        return std::nullopt;
    // The counter goes up before use, so the names run saved1.rtf, saved2.rtf and no two saves of
    // one walk share a file.
    return ui::FileChoice{QDir(saveFolder).filePath(QStringLiteral("saved%1.rtf").arg(++saved_)), 1};
}

} // namespace qm::walk
