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
        return Qt::Key_unknown;
    default: return Qt::Key_unknown;
    }
}

} // namespace

QString ShownBox::words() const
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String(" / "));
    const QString over = window.isEmpty() ? QString() : QStringLiteral(" (%1 in front)").arg(window);
    return QStringLiteral("\"%1\"%4: \"%2\" answered %3").arg(title, t, ui::msgBoxResultName(answer).mid(2), over);
}

WalkDialogs::WalkDialogs() : previous_(&ui::dialogs()) { ui::setDialogs(this); }

WalkDialogs::~WalkDialogs() { ui::setDialogs(previous_); }

void WalkDialogs::beginStep(int step, const QList<Answer>& planned, std::mt19937_64* rng)
{
    step_ = step;
    planned_ = planned;
    rng_ = rng;
    given_.clear();
}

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
        a.byKey = (*rng_)() % 2 == 0;
    } else {
        a.result = ui::msgBoxEscapeResult(style);
    }
    if (a.byKey && keyFor(a.result, style) == Qt::Key_unknown)
        a.byKey = false;
    return a;
}

namespace {

QString windowInFront()
{
    QWidget* front = QApplication::activeWindow();
    const ui::Form* form = qobject_cast<ui::Form*>(front);
    if (!form && ui::Form::mdiHost() && ui::Form::mdiHost()->window() == front)
        if (QMdiSubWindow* sub = ui::Form::mdiHost()->activeSubWindow())
            form = sub->findChild<ui::Form*>();
    return form ? QString::fromLatin1(form->metaObject()->className()).section(QStringLiteral("::"), -1) : QString();
}

} // namespace

ui::MsgBoxResult WalkDialogs::showMessage(const QString& text, int style, const QString& title)
{
    const Answer a = choose(style);
    given_ << a;
    ShownBox box{title, text, style, a.result, step_, windowInFront()};
    // Answered once it is up, as a person answers what they see.
    QTimer answerer;
    answerer.setInterval(5);
    bool done = false;
    int waited = 0;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* up = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (done)
            return;
        if (!up || up->text().isEmpty()) {
            if (++waited > 4000)
                answerer.stop();
            return;
        }
        done = true;
        answerer.stop();
        QPointer<QMessageBox> box = up;
        if (a.byKey) {
            QWidget* to = up->focusWidget() ? up->focusWidget() : up;
            QTest::keyClick(to, keyFor(a.result, style));
        } else if (QAbstractButton* b = up->button(standardButton(a.result))) {
            QTest::mouseClick(up->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              b->mapTo(up, b->rect().center()));
        }
        // A box its key or click did not close is closed so that the walk
        // goes on: far past what a loaded machine takes to handle the click.
        QTimer::singleShot(30000, box, [box] {
            if (box && box->isVisible())
                box->reject();
        });
    });
    answerer.start();
    const ui::MsgBoxResult r = QtDialogs::showMessage(text, style, title);
    answerer.stop();
    if (r != a.result)
        troubles << QStringLiteral("the box \"%1\" was answered %2 by %3 %4")
                        .arg(title, ui::msgBoxResultName(r), a.byKey ? QStringLiteral("the key for")
                                                                     : QStringLiteral("a click on"),
                             ui::msgBoxResultName(a.result));
    box.answer = r;
    shown_ << box;
    return r;
}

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
    return ui::FileChoice{QDir(saveFolder).filePath(QStringLiteral("saved%1.rtf").arg(++saved_)), 1};
}

} // namespace qm::walk
