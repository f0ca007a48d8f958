#include "platform/dialogs.h"

#include "platform/lockwait.h"
#include "platform/savefailure.h"
#include "platform/validate.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QStyle>

#include <climits>

#include <utility>

namespace qm::ui {

namespace {

QtDialogs& qtDialogs()
{
    static QtDialogs d;
    return d;
}

Dialogs* g_dialogs = nullptr;

QString lineBreaks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QList<MsgBoxResult> buttonsOf(int style)
{
    switch (msgBoxButtons(style)) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    case vbRetryCancel:
        return {vbRetry, vbCancel};
    default:
        return {vbOK};
    }
}

QMessageBox::StandardButton qtButton(MsgBoxResult r)
{
    switch (r) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QWidget* dialogParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

std::optional<FileChoice> runFileDialog(const FileRequest& r, bool save)
{
    QFileDialog dlg(dialogParent(), r.title);
    // Qt's own dialog matches "*.IIF" without regard to case on every
    // platform; native ones may not.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(!save && r.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (save && !r.confirmOverwrite)
        dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList filters = qtNameFilters(r.filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        const int i = qBound(1, r.filterIndex, static_cast<int>(filters.size())) - 1;
        dlg.selectNameFilter(filters.at(i));
    }
    QString dir = r.initialDir;
    QString name = r.fileName;
    if (!name.isEmpty() && QFileInfo(name).isAbsolute()) {
        dir = QFileInfo(name).absolutePath();
        name = QFileInfo(name).fileName();
    }
    if (!dir.isEmpty())
        dlg.setDirectory(dir);
    if (!name.isEmpty())
        dlg.selectFile(name);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    FileChoice choice;
    choice.path = dlg.selectedFiles().constFirst();
    choice.filterIndex = filters.isEmpty() ? 1 : static_cast<int>(filters.indexOf(dlg.selectedNameFilter())) + 1;
    if (choice.filterIndex < 1)
        choice.filterIndex = 1;
    return choice;
}

} // namespace

bool msgBoxOffers(int style, MsgBoxResult answer)
{
    return buttonsOf(style).contains(answer);
}

MsgBoxResult msgBoxEscapeResult(int style)
{
    const QList<MsgBoxResult> buttons = buttonsOf(style);
    if (buttons.contains(vbCancel))
        return vbCancel;
    if (buttons.size() == 1)
        return vbOK;
    // Yes/No and Abort/Retry/Ignore cannot be escaped; closing them gives
    // the last button.
    return buttons.constLast();
}

QString msgBoxStyleName(int style)
{
    static const char* const buttonNames[] = {"vbOKOnly", "vbOKCancel", "vbAbortRetryIgnore",
                                              "vbYesNoCancel", "vbYesNo", "vbRetryCancel"};
    QStringList parts;
    const int b = msgBoxButtons(style);
    parts << (b < 6 ? QString::fromLatin1(buttonNames[b]) : QString::number(b));
    switch (msgBoxIcon(style)) {
    case vbCritical: parts << QStringLiteral("vbCritical"); break;
    case vbQuestion: parts << QStringLiteral("vbQuestion"); break;
    case vbExclamation: parts << QStringLiteral("vbExclamation"); break;
    case vbInformation: parts << QStringLiteral("vbInformation"); break;
    default: break;
    }
    if (const int d = msgBoxDefaultButton(style))
        parts << QStringLiteral("vbDefaultButton%1").arg(d + 1);
    return parts.join(QLatin1String(" + "));
}

QString msgBoxResultName(MsgBoxResult result)
{
    switch (result) {
    case vbOK: return QStringLiteral("vbOK");
    case vbCancel: return QStringLiteral("vbCancel");
    case vbAbort: return QStringLiteral("vbAbort");
    case vbRetry: return QStringLiteral("vbRetry");
    case vbIgnore: return QStringLiteral("vbIgnore");
    case vbYes: return QStringLiteral("vbYes");
    case vbNo: return QStringLiteral("vbNo");
    }
    return QString::number(result);
}

QStringList qtNameFilters(const QString& filter)
{
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        QString patterns = parts.at(i + 1).trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the parentheses of the name.
        if (description.endsWith(QLatin1Char(')')) && description.contains(QLatin1Char('(')))
            out << description;
        else
            out << description + QLatin1String(" (") + patterns + QLatin1Char(')');
    }
    return out;
}

QString Dialogs::applicationTitle()
{
    // The product's title, not the executable's name.
    return QStringLiteral("Quillmont");
}

namespace {
int g_showing = 0;
int g_shown = 0;

struct Showing {
    Showing() { ++g_showing, ++g_shown; }
    ~Showing() { --g_showing; }
    Showing(const Showing&) = delete;
    Showing& operator=(const Showing&) = delete;
};
} // namespace

bool Dialogs::isShowing()
{
    return g_showing > 0;
}

namespace {
bool g_refusedInWait = false;

// A box asked for while a statement waits for a lock is not shown: its loop
// would run commands inside the wait and be answered by keys typed for the
// window below. What asked for it goes on as if the box were cancelled, and
// once the wait is over one "Database Locked" says that it was refused,
// unless the wait ended in that message anyway.
bool refusedInWait()
{
    if (!data::LockWait::active())
        return false;
    if (!g_refusedInWait) {
        g_refusedInWait = true;
        data::LockWait::afterWait(qApp, [] {
            if (std::exchange(g_refusedInWait, false))
                msgBox(kLockedMessage, vbOKOnly + vbInformation, QStringLiteral("Database Locked"));
        });
    }
    return true;
}
} // namespace

int Dialogs::shownCount()
{
    return g_shown;
}

namespace {

// The window that asked keeps the front once its box is answered, and the
// control that had the focus has it again, so that the keys typed next land
// there. Left to the window system, the window coming back gives the focus
// to its first control (a tab strip), or to another window's, when the
// control it had went meanwhile (a cell's editor closed by a refusal).
class FocusKept {
public:
    FocusKept()
    {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || QApplication::activeModalWidget())
            return; // a box over a box: the one below gives it back
        // Up to its window, not the window or its frame themselves.
        for (QWidget* w = focus; w && !w->isWindow() && !w->inherits("qm::ui::Form")
                                 && !qobject_cast<QMdiSubWindow*>(w) && !qobject_cast<QMdiArea*>(w);
             w = w->parentWidget())
            chain_ << w;
        for (QWidget* w = focus; w; w = w->parentWidget())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
                sub_ = sub;
                break;
            }
        top_ = focus->window();
    }
    FocusKept(const FocusKept&) = delete;
    FocusKept& operator=(const FocusKept&) = delete;

    ~FocusKept()
    {
        if (!top_ || !top_->isVisible() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return;
        // The control, or the nearest of its parents still there to take
        // the focus (a grid for its closed cell editor).
        QWidget* target = nullptr;
        for (const QPointer<QWidget>& w : chain_) {
            if (w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus) {
                target = w;
                break;
            }
        }
        if (!target)
            return;
        // A window of its own that came up meanwhile keeps the front.
        if (QWidget* now = QApplication::focusWidget(); now && now->window() != top_ && now->window()->isVisible())
            return;
        if (sub_ && sub_->isVisible())
            if (QMdiArea* area = sub_->mdiArea(); area && area->activeSubWindow() != sub_)
                area->setActiveSubWindow(sub_);
        if (!top_->isActiveWindow()) {
            top_->activateWindow();
            QApplication::setActiveWindow(top_);
        }
        if (QApplication::focusWidget() != target)
            target->setFocus(Qt::ActiveWindowFocusReason);
    }

private:
    QList<QPointer<QWidget>> chain_; // the focused control and its parents, nearest first
    QPointer<QMdiSubWindow> sub_;
    QPointer<QWidget> top_;
};

} // namespace

MsgBoxResult Dialogs::msgBox(const QString& text, int style, const QString& title)
{
    if (refusedInWait())
        return msgBoxEscapeResult(style);
    if (text == kLockedMessage)
        g_refusedInWait = false;
    ValidateFilter::bringCheckedBoxForward();
    FocusKept kept;
    Showing showing;
    return showMessage(text, style, title.isEmpty() ? applicationTitle() : title);
}

std::optional<QString> Dialogs::inputBox(const QString& prompt, const QString& title,
                                         const QString& defaultText)
{
    if (refusedInWait())
        return std::nullopt;
    FocusKept kept;
    Showing showing;
    return showInput(prompt, title.isEmpty() ? applicationTitle() : title, defaultText);
}

std::optional<FileChoice> Dialogs::openFile(const FileRequest& request)
{
    if (refusedInWait())
        return std::nullopt;
    Showing showing;
    return showOpen(request);
}

std::optional<FileChoice> Dialogs::saveFile(const FileRequest& request)
{
    if (refusedInWait())
        return std::nullopt;
    Showing showing;
    return showSave(request);
}

namespace {

QMessageBox::Icon qtIcon(int style)
{
    switch (msgBoxIcon(style)) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// The screen's room for a box shown now.
QRect screenRoom()
{
    QScreen* screen = nullptr;
    if (QWidget* parent = dialogParent())
        screen = parent->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

// A message box grows with its text and wraps only between words: a text
// taller than half the screen, or a word nearly as wide as the screen (a
// statement without blanks), would put its title, its buttons or its words
// off the screen.
bool fitsAMessageBox(const QString& text, const QRect& room)
{
    const QFontMetrics metrics(QApplication::font("QMessageBox"));
    const int line = qMin(room.width() / 2, 500);
    const QRect used = metrics.boundingRect(QRect(0, 0, line, INT_MAX), Qt::TextWordWrap, text);
    return used.width() <= room.width() - 160 && used.height() <= room.height() / 2;
}

// A message too long for a message box is heard as a message box is: an
// alert by its title, its text its description, which screen readers read
// as it comes on show (a plain dialog they pass over until the user asks).
class ScrollingBox : public QDialog {
public:
    ScrollingBox(QWidget* parent, const QString& text);
    QString text() const { return text_; }

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        // Where the platform has an alert event of its own.
        QAccessibleEvent alert(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }

private:
    QString text_;
};

class ScrollingBoxAccessible : public QAccessibleWidget {
public:
    explicit ScrollingBoxAccessible(QWidget* box)
        : QAccessibleWidget(box, QAccessible::AlertMessage)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        // Not once the box is only a dialog, on its way down.
        if (const auto* box = dynamic_cast<const ScrollingBox*>(widget()); box && t == QAccessible::Description)
            return box->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* scrollingBoxAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("QDialog") && dynamic_cast<ScrollingBox*>(object))
        return new ScrollingBoxAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

ScrollingBox::ScrollingBox(QWidget* parent, const QString& text)
    : QDialog(parent)
    , text_(text)
{
    static const bool installed = [] {
        QAccessible::installFactory(scrollingBoxAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

// The same message in a box of a size that fits the screen: its text
// scrolls and wraps (anywhere in a word too long for a line). The keys
// start in the text, which the arrows and page keys scroll and assistive
// programs read; Return answers the default button as in a message box,
// Escape as closing it.
MsgBoxResult showScrollingMessage(const QString& text, int style, const QString& title, const QRect& room)
{
    ScrollingBox box(dialogParent(), text);
    box.setObjectName(QStringLiteral("ScrollingMessage"));
    box.setWindowTitle(title);
    box.setAccessibleName(title);
    auto* grid = new QGridLayout(&box);
    if (const QMessageBox::Icon icon = qtIcon(style); icon != QMessageBox::NoIcon) {
        const QStyle::StandardPixmap kind = icon == QMessageBox::Critical   ? QStyle::SP_MessageBoxCritical
                                            : icon == QMessageBox::Question ? QStyle::SP_MessageBoxQuestion
                                            : icon == QMessageBox::Warning  ? QStyle::SP_MessageBoxWarning
                                                                            : QStyle::SP_MessageBoxInformation;
        const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
        auto* picture = new QLabel(&box);
        picture->setPixmap(box.style()->standardIcon(kind, nullptr, &box).pixmap(size, size));
        grid->addWidget(picture, 0, 0, Qt::AlignTop);
    }
    auto* view = new QPlainTextEdit(&box);
    view->setObjectName(QStringLiteral("MessageText"));
    view->setReadOnly(true);
    view->setTabChangesFocus(true);
    view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    view->setAccessibleName(title);
    view->setPlainText(text);
    grid->addWidget(view, 0, 1);
    auto* buttons = new QDialogButtonBox(&box);
    const QList<MsgBoxResult> answers = buttonsOf(style);
    const int def = qMin(msgBoxDefaultButton(style), static_cast<int>(answers.size()) - 1);
    QList<QPushButton*> pushed;
    for (int i = 0; i < answers.size(); ++i) {
        QPushButton* b = buttons->addButton(static_cast<QDialogButtonBox::StandardButton>(qtButton(answers.at(i))));
        b->setDefault(i == def);
        pushed << b;
    }
    grid->addWidget(buttons, 1, 0, 1, 2);
    MsgBoxResult answer = msgBoxEscapeResult(style);
    QObject::connect(buttons, &QDialogButtonBox::clicked, &box, [&](QAbstractButton* clicked) {
        const qsizetype i = pushed.indexOf(static_cast<QPushButton*>(clicked));
        if (i >= 0)
            answer = answers.at(i);
        box.accept();
    });

    // About seventy characters a line, within the screen less room for the
    // frame and title.
    const QFontMetrics metrics(view->font());
    const QSize frame(48, 96);
    const int width = qMin(metrics.averageCharWidth() * 72 + 120, room.width() - frame.width());
    const int wanted = metrics.boundingRect(QRect(0, 0, width - 120, INT_MAX), Qt::TextWrapAnywhere, text).height()
                       + buttons->sizeHint().height() + 64;
    const int height = qMin(qMax(wanted, metrics.lineSpacing() * 8), room.height() * 3 / 4);
    box.resize(qMax(width, box.minimumSizeHint().width()), height);
    box.setMaximumSize(room.size() - frame);
    box.move(room.center() - QPoint(box.width() / 2, box.height() / 2));
    // Shown and made active here, the focus in the text, as a message box
    // is by the window system.
    box.setModal(true);
    view->setFocus();
    box.show();
    box.activateWindow();
    box.exec();
    return answer;
}

} // namespace

MsgBoxResult QtDialogs::showMessage(const QString& text, int style, const QString& title)
{
    if (const QRect room = screenRoom(); !fitsAMessageBox(lineBreaks(text), room))
        return showScrollingMessage(lineBreaks(text), style, title, room);
    QMessageBox box(dialogParent());
    box.setWindowTitle(title);
    box.setText(lineBreaks(text));
    box.setTextFormat(Qt::PlainText);
    box.setIcon(qtIcon(style));
    const QList<MsgBoxResult> buttons = buttonsOf(style);
    for (MsgBoxResult r : buttons)
        box.addButton(qtButton(r));
    const int def = qMin(msgBoxDefaultButton(style), static_cast<int>(buttons.size()) - 1);
    box.setDefaultButton(qtButton(buttons.at(def)));
    const MsgBoxResult escape = msgBoxEscapeResult(style);
    box.setEscapeButton(box.button(qtButton(escape)));
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (MsgBoxResult r : buttons)
        if (clicked && clicked == box.button(qtButton(r)))
            return r;
    return escape;
}

std::optional<QString> QtDialogs::showInput(const QString& prompt, const QString& title,
                                            const QString& defaultText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(dialogParent(), title, lineBreaks(prompt),
                                               QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<FileChoice> QtDialogs::showOpen(const FileRequest& request)
{
    return runFileDialog(request, false);
}

std::optional<FileChoice> QtDialogs::showSave(const FileRequest& request)
{
    return runFileDialog(request, true);
}

Dialogs& dialogs()
{
    return g_dialogs ? *g_dialogs : qtDialogs();
}

void setDialogs(Dialogs* d)
{
    g_dialogs = d;
}

} // namespace qm::ui
