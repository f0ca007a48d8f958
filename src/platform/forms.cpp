#include "platform/forms.h"
#include "platform/savefailure.h"
#include "platform/refusedentry.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <algorithm>
#include <map>

#include "platform/controls.h"
#include "platform/dataerror.h"
#include "platform/dialogs.h"
#include "platform/droppedtriggers.h"
#include "platform/lifetime.h"
#include "platform/validate.h"

namespace qm::ui {

namespace {

QPointer<QMdiArea> g_host;
std::map<std::type_index, QPointer<Form>> g_defaults;
QList<QPointer<Form>> g_loaded; // load order

void forget(Form* form)
{
    for (auto it = g_defaults.begin(); it != g_defaults.end();) {
        if (it->second == form || it->second.isNull())
            it = g_defaults.erase(it);
        else
            ++it;
    }
    g_loaded.removeIf([form](const QPointer<Form>& f) { return f.isNull() || f == form; });
}

// What a window sits in inside its MDI frame: as large as the window while
// the frame holds it whole, scrolling when the frame is smaller (tiled, or
// made smaller by the user), so that every control stays within reach. The
// frame takes the window's caption from here and closes it through here.
class FormView : public QScrollArea {
public:
    explicit FormView(Form* form)
    {
        setObjectName(form->objectName() + QStringLiteral("View"));
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        // The control the window gave the focus before it was shown keeps it
        // (moving the window in forgets it): the frame looks for it here
        // when it is activated.
        QPointer<QWidget> focus = form->focusWidget();
        setWidget(form);
        if (focus)
            focus->setFocus();
        setWindowTitle(form->windowTitle());
        setWindowIcon(form->windowIcon());
        // A control given the focus (by Tab, an access key or from code)
        // is scrolled into sight.
        connect(qApp, &QApplication::focusChanged, &life_, [this](QWidget*, QWidget* now) { reveal(now); });
    }

    QSize sizeHint() const override
    {
        const QWidget* w = widget();
        if (!w)
            return QScrollArea::sizeHint();
        return w->sizeHint().expandedTo(w->minimumSizeHint()).expandedTo(w->minimumSize());
    }

protected:
    // Tab and Shift+Tab go round the window's controls. The frame is a
    // stop of its own at the turn, which passes the focus on to the next
    // control from inside the move: assistive programs are then told of the
    // frame after the control, and hear the window's title instead of it.
    // The frame sits out of the round while the move is made (it keeps the
    // focus a click gives it, and Tab still stays in the window).
    bool focusNextPrevChild(bool next) override
    {
        auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (!frame || !(frame->focusPolicy() & Qt::TabFocus))
            return QScrollArea::focusNextPrevChild(next);
        const Qt::FocusPolicy kept = frame->focusPolicy();
        frame->setFocusPolicy(Qt::ClickFocus);
        const bool moved = QScrollArea::focusNextPrevChild(next);
        frame->setFocusPolicy(kept);
        // A window with one stop keeps the focus there: the key, not taken,
        // would go on to the frame, which would take the focus itself.
        if (!moved && widget() && widget()->isAncestorOf(QApplication::focusWidget()))
            return true;
        return moved;
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget()) {
            switch (event->type()) {
            case QEvent::WindowTitleChange:
                setWindowTitle(widget()->windowTitle());
                break;
            case QEvent::WindowIconChange:
                setWindowIcon(widget()->windowIcon());
                break;
            case QEvent::ModifiedChange:
                setWindowModified(widget()->isWindowModified());
                break;
            default:
                break;
            }
        }
        return QScrollArea::eventFilter(watched, event);
    }

    void closeEvent(QCloseEvent* event) override
    {
        // The window's own close decides (Form_QueryUnload, refused edits).
        if (QWidget* w = widget(); w && !w->close())
            event->ignore();
        else
            event->accept();
    }

private:
    void reveal(QWidget* control)
    {
        QWidget* form = widget();
        if (!control || !form || !form->isAncestorOf(control) || !control->isVisible())
            return;
        const QRect place(control->mapTo(form, QPoint(0, 0)), control->size());
        const QRect shown(-form->pos(), viewport()->size());
        // A control larger than the view (a grid) is left where the user put it.
        if (shown.contains(place) || place.width() > shown.width() || place.height() > shown.height())
            return;
        // The whole control, not only its text cursor.
        auto bring = [](QScrollBar* bar, int from, int to, int shownFrom, int room) {
            if (from < shownFrom)
                bar->setValue(from);
            else if (to > shownFrom + room)
                bar->setValue(to - room);
        };
        bring(horizontalScrollBar(), place.left(), place.left() + place.width(), shown.left(), shown.width());
        bring(verticalScrollBar(), place.top(), place.top() + place.height(), shown.top(), shown.height());
    }

    Lifetime life_; // last: ends first (lifetime.h)
};

// A window of its own is heard as a window; inside its frame in the main
// window it is the frame's client.
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(QWidget* form)
        : QAccessibleWidget(form, QAccessible::Client)
    {
    }
    QAccessible::Role role() const override
    {
        return widget()->isWindow() ? QAccessible::Window : QAccessible::Client;
    }
};

QAccessibleInterface* formAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(Form::staticMetaObject.className()))
        if (auto* form = qobject_cast<Form*>(object))
            return new FormAccessible(form);
    return nullptr;
}

} // namespace

namespace detail {

Form* defaultInstance(std::type_index type)
{
    auto it = g_defaults.find(type);
    if (it == g_defaults.end())
        return nullptr;
    Form* f = it->second.data();
    if (!f || f->isUnloaded()) {
        g_defaults.erase(it);
        return nullptr;
    }
    return f;
}

void setDefaultInstance(std::type_index type, Form* form)
{
    g_defaults[type] = form;
}

} // namespace detail

Form::Form(QWidget* parent)
    : QWidget(parent)
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(formAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    ValidateFilter::ensureInstalled();
}

Form::~Form()
{
    forget(this);
}

void Form::setMdiHost(QMdiArea* area)
{
    g_host = area;
}

QMdiArea* Form::mdiHost()
{
    return g_host.data();
}

void Form::load()
{
    if (loaded_)
        return;
    loaded_ = true;
    g_loaded.append(this);
    try {
        Form_Load();
        // A grid the window gives no name of its own is read as the window's
        // list, by a name apart from the window's.
        for (QTableView* grid : findChildren<QTableView*>())
            if (grid->accessibleName().isEmpty())
                grid->setAccessibleName(caption() + QStringLiteral(" List"));
        // A window opens the company file as it loads: a trigger another
        // program put there since is dropped by that opening and said here.
        tellDroppedTriggers();
    } catch (const data::DataError&) {
        // Opened while another workstation holds the file (or the file is
        // gone): the half-loaded window goes without its unload handlers,
        // and whoever opened it stops with the error, which the
        // application reports.
        unloaded_ = true;
        forget(this);
        emit unloaded();
        outer()->deleteLater();
        throw;
    }
}

QWidget* Form::outer() const
{
    return sub_ ? static_cast<QWidget*>(sub_) : const_cast<Form*>(this);
}

void Form::showForm()
{
    load();
    if (unloaded_)
        return;
    QMdiArea* host = mdiHost();
    if (!topLevel_ && host) {
        if (!leaveOtherWindow(host))
            return;
        if (!sub_) {
            sub_ = host->addSubWindow(new FormView(this));
            sub_->installEventFilter(this);
            if (designSize_.isValid()) {
                // Tiling may not squeeze the layout below its opening size.
                setMinimumSize(minimumSize().expandedTo(minimumSizeHint()).expandedTo(designSize_));
                sub_->resize(sub_->sizeHint());
            }
        }
        show();
        sub_->widget()->show();
        sub_->show();
        keepInside(host);
        host->setActiveSubWindow(sub_);
    } else {
        show();
        raise();
        activateWindow();
    }
}

bool Form::leaveOtherWindow(QMdiArea* host)
{
    // The window the keys leave saves as it loses them, and that may ask
    // (a message box): let it happen here, before the area starts
    // activating this one, which a box run in its midst leaves holding
    // windows freed meanwhile.
    if (QWidget* had = QApplication::focusWidget(); had && host->isAncestorOf(had) && !outer()->isAncestorOf(had)) {
        const QPointer<Form> self(this);
        had->clearFocus();
        if (!self || unloaded_)
            return false;
    }
    return true;
}

void Form::keepInside(QMdiArea* host)
{
    // Moved back into the area where it fits; a window larger than the area
    // opens at its top left corner and the area scrolls to the rest.
    const QRect room = host->viewport()->rect();
    QRect g = sub_->geometry();
    if (room.isEmpty() || room.contains(g))
        return;
    g.moveLeft(std::max(0, std::min(g.left(), room.width() - g.width())));
    g.moveTop(std::max(0, std::min(g.top(), room.height() - g.height())));
    sub_->move(g.topLeft());
}

void Form::refit()
{
    auto* view = sub_ ? qobject_cast<QScrollArea*>(sub_->widget()) : nullptr;
    if (!view || !layout())
        return;
    const QSize before = minimumSize();
    const QSize need = before.expandedTo(minimumSizeHint());
    if (need == before)
        return;
    const QSize room = view->maximumViewportSize();
    const bool wasWhole = width() <= room.width() && height() <= room.height();
    setMinimumSize(need);
    if (!wasWhole || sub_->isMaximized() || sub_->isMinimized())
        return;
    const QSize lack = (need - room).expandedTo(QSize(0, 0));
    if (lack.width() == 0 && lack.height() == 0)
        return;
    sub_->resize(sub_->size() + lack);
    if (QMdiArea* host = mdiHost())
        keepInside(host);
}

bool Form::event(QEvent* event)
{
    // The layout has taken the change in by now (it sees the request first).
    const bool done = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest)
        refit();
    return done;
}

bool Form::unload(UnloadMode mode)
{
    if (unloaded_)
        return true;
    mode_ = mode;
    const bool closed = outer()->close();
    mode_ = UnloadMode::ControlMenu;
    return closed || unloaded_;
}

void Form::comeForwardToClose()
{
    // Its check and question would come over the window the user came
    // from, with the window they are about behind it.
    if (!sub_ && isVisible() && !isActiveWindow()
        && (hasUnsavedEdits() || hasRefusedEdits() || ValidateFilter::holdsUncheckedBox(this))) {
        raise();
        activateWindow();
        QApplication::setActiveWindow(this);
    }
}

bool Form::settleRefusedTextBeforeClosing(UnloadMode mode)
{
    if (unloaded_)
        return true;
    comeForwardToClose();
    const int refusedBefore = ValidateFilter::refusals();
    if (ValidateFilter::validateClosing(this))
        return true;
    if (!ValidateFilter::refusedWithin(this, refusedBefore))
        return false;
    const QScopedValueRollback<UnloadMode> closing(mode_, mode);
    return settleRefusedText();
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    // The frame's close box reaches us through the frame closing its widget.
    if (watched == sub_ && event->type() == QEvent::Close)
        closingViaFrame_ = true;
    // The frame acts on the title-bar button the pointer last moved over.
    // A box that covered it (the question a close asks) took that away, and
    // a press where the pointer still rests brings no move: without one the
    // next click on the close box would do nothing. The frame is told first
    // what lies under the press.
    if (watched == sub_ && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton && press->buttons() == Qt::LeftButton) {
            QMouseEvent move(QEvent::MouseMove, press->position(), press->scenePosition(), press->globalPosition(),
                             Qt::NoButton, Qt::NoButton, press->modifiers());
            QCoreApplication::sendEvent(sub_, &move);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form::closeEvent(QCloseEvent* event)
{
    const bool viaFrame = closingViaFrame_;
    closingViaFrame_ = false;
    if (unloaded_) {
        event->accept();
        return;
    }

    // Closed from elsewhere (Close All, Log Out, Exit, its owner) with
    // edits unsaved, the window comes to the front first: what its close
    // saves, says and asks is about the window the user sees.
    if (mode_ == UnloadMode::Code && sub_ && sub_->mdiArea() && sub_->mdiArea()->activeSubWindow() != sub_
        && (hasUnsavedEdits() || hasRefusedEdits())) {
        if (!leaveOtherWindow(sub_->mdiArea())) {
            event->accept();
            return;
        }
        sub_->mdiArea()->setActiveSubWindow(sub_);
    }
    comeForwardToClose();
    // Closing leaves the box being edited, and the window's own close may
    // check the others: a box refuses what it holds, but never keeps the
    // user in the window. The question about changes not saved comes.
    const int refusedBefore = ValidateFilter::refusals();
    const int stayedBefore = storeAgainCancels();
    bool cancel = !ValidateFilter::validateClosing(this);
    if (!cancel && storeAgainCancels() == stayedBefore)
        Form_QueryUnload(cancel, mode_);
    // A record deleted elsewhere, kept on show by Cancel to its question:
    // the window stays, and nothing more is asked.
    if (storeAgainCancels() != stayedBefore) {
        event->ignore();
        return;
    }
    // A refusal on the way never ends the close in silence: the question
    // comes, whatever the refusal left of itself (the text refused in its
    // box, or nothing: a combo showing its old entry again, a grid's cell
    // emptied), with or without edits beside it.
    if (cancel && ValidateFilter::refusedWithin(this, refusedBefore))
        cancel = !settleRefusedText();
    if (!cancel && hasRefusedEdits())
        cancel = !settleRefusedEdits();
    if (cancel) {
        event->ignore();
        return;
    }
    event->accept();
    finishUnload();
    if (sub_ && !viaFrame) {
        // Closed from inside: take the empty frame away as well.
        sub_->hide();
    }
}

bool Form::settleRefusedEdits()
{
    // What waits is a record deleted elsewhere: its own question is the
    // one asked, by the save, and its answer is done at once.
    if (edits_.holdsDeletedElsewhere())
        return saveRefusedEdits();
    switch (msgBox(kRefusedEditsText, vbYesNoCancel + vbExclamation, kRefusedEditsTitle)) {
    case vbYes:
        // Refused again: the window has said why and stays as it is.
        return saveRefusedEdits();
    case vbNo:
        discardRefusedEdits();
        return true;
    default:
        return false;
    }
}

bool Form::settleRefusedText()
{
    // No save was tried, unless one refused earlier still waits.
    const QString& text = hasRefusedEdits() ? kRefusedEditsText : kRefusedEntryText;
    switch (msgBox(text, vbYesNoCancel + vbExclamation, kRefusedEditsTitle)) {
    case vbYes: {
        // The save checks first: refused again, said again, the window stays.
        if (!ValidateFilter::validateWindow(this))
            return false;
        bool cancel = false;
        Form_QueryUnload(cancel, mode_);
        return !cancel;
    }
    case vbNo: {
        // Every box shows what was stored or last passed, the window drops
        // what it holds unsaved, and closes as it closes.
        ValidateFilter::putBackWindow(this);
        discardRefusedEdits();
        bool cancel = false;
        Form_QueryUnload(cancel, mode_);
        return !cancel;
    }
    default:
        return false;
    }
}

void Form::finishUnload()
{
    unloaded_ = true;
    Form_Unload();
    forget(this);
    emit unloaded();
    // Later, so that the handler that unloaded the window can finish.
    outer()->deleteLater();
}

void Form::setClientSizeTwips(int width, int height)
{
    designSize_ = QSize(twipsToPixels(width), twipsToPixels(height));
    resize(designSize_);
    if (sub_)
        sub_->resize(sub_->sizeHint());
}

QSize Form::sizeHint() const
{
    return designSize_.isValid() ? designSize_ : QWidget::sizeHint();
}

int Form::leftTwips() const
{
    return pixelsToTwips(outer()->x());
}

int Form::topTwips() const
{
    return pixelsToTwips(outer()->y());
}

void Form::moveTwips(int left, int top)
{
    outer()->move(twipsToPixels(left), twipsToPixels(top));
}

QList<Form*> loadedForms()
{
    QList<Form*> out;
    for (const QPointer<Form>& f : g_loaded)
        if (f && !f->isUnloaded())
            out.append(f.data());
    return out;
}

bool withinClosedWindow(const QObject* object)
{
    for (const QObject* o = object; o; o = o->parent())
        if (const auto* form = qobject_cast<const Form*>(o); form && form->isUnloaded())
            return true;
    return false;
}

bool closeAll(UnloadMode mode)
{
    const QList<Form*> forms = loadedForms();
    QList<QPointer<Form>> guarded(forms.begin(), forms.end());
    for (qsizetype i = guarded.size() - 1; i >= 0; --i) {
        Form* f = guarded.at(i).data();
        if (!f || f->isUnloaded())
            continue;
        if (!f->unload(mode))
            return false;
    }
    return true;
}

void cascade()
{
    if (QMdiArea* host = Form::mdiHost())
        host->cascadeSubWindows();
}

void setTabChain(const QList<QWidget*>& chain)
{
    QWidget* previous = nullptr;
    for (QWidget* w : chain) {
        if (!w)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

namespace {

// The first control of `page` that Tab stops at, as it shows now.
QWidget* firstStop(QWidget* page)
{
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisible() && w->isEnabled())
            return w;
    }
    return nullptr;
}

} // namespace

void showPage(QStackedWidget* pages, QWidget* page, QWidget* focusTo)
{
    QWidget* outgoing = pages->currentWidget();
    QWidget* focus = QApplication::focusWidget();
    if (outgoing && outgoing != page && focus && outgoing->isAncestorOf(focus)) {
        // Shown before its turn, so that a control of it can take the focus
        // before the page that holds it now hides.
        page->setGeometry(outgoing->geometry());
        page->show();
        QWidget* target = focusTo && page->isAncestorOf(focusTo) && focusTo->isVisible() && focusTo->isEnabled()
                              ? focusTo
                              : firstStop(page);
        if (target)
            target->setFocus(Qt::OtherFocusReason);
    }
    pages->setCurrentWidget(page);
}

} // namespace qm::ui
