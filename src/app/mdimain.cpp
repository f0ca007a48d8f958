/*
 * Runs the program's main window: a menu bar, a toolbar and an area of child windows, all governed
 * by who is logged in. The constructor builds the items and records what they open in targets_;
 * applyRights() greys them by session, rights and visibility, and mayRun() is asked again when one
 * is triggered. MDIForm_Load() resets the state and puts up the chooser, beginSession() opens a
 * session, and LogOut() closes the windows, ends it and returns to the chooser. Changes of focus
 * reach followFocus(), which switches the Edit menu and keeps the text its undo falls back on.
 */
#include "app/mdimain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>

#include "app/credentials.h"
#include "app/defaultcache.h"
#include "app/frmhelp.h"
#include "app/frmloaddefaults.h"
#include "app/frmwelcomemessage.h"
#include "app/openers.h"
#include "app/rights.h"
#include "app/shellrules.h"
#include "database/frmdbsetup.h"
#include "database/frmdsnlist.h"
#include "platform/application.h"
#include "platform/lockwait.h"
#include "database/frmdsnsetup.h"
#include "platform/controls.h"
#include "platform/datagrid.h"
#include "platform/dialogs.h"
#include "platform/editswitch.h"
#include "platform/focustold.h"
#include "platform/forms.h"
#include "platform/textfile.h"
#include "platform/usformat.h"
#include "platform/validate.h"

namespace qm::app {

namespace {

// The main window's place when it last closed: left, top, width, height.
QString windowSizeFilePath()
{
    // Holds four whole numbers with blanks between them, as saveWindowSize() writes them and
    // restoreWindowSize() reads them back.
    return files::inProgramFolder(QStringLiteral("MDIMain.dat"));
}

// Opens at the largest size that fits the screen, frame included, unless
// it was last closed at a size of its own that still fits.
void restoreWindowSize(QMainWindow* window)
{
    // Without a primary screen a room of 1024 by 768 is assumed, so that there is still a
    // rectangle to work from.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int border = window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // setGeometry() places the inside of a window, without its frame, so the frame's share comes
    // off first. With a room of 1920 by 1040 at 0,0, a border of 4 and a title of 24, this gives
    // left 4, top 28, width 1912 and height 1008.
    const QRect largest = room.adjusted(border, title + border, -border, -border);
    // A file that can't be read counts as empty text, which splits into no parts, and the window
    // then opens at the largest size.
    const QStringList parts = files::readAll(windowSizeFilePath())
                                  .value_or(QString())
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() == 4) {
        bool ok[4];
        const QRect saved(parts[0].toInt(&ok[0]), parts[1].toInt(&ok[1]), parts[2].toInt(&ok[2]),
                          parts[3].toInt(&ok[3]));
        // Four parts that are not all whole numbers, a size under 400 by 300, or a place that
        // reaches outside the room (saved on a larger screen, say) are passed over. In the room of
        // 1912 by 1008 above, "10 40 800 600" is taken and "10 40 399 600" is not.
        if (ok[0] && ok[1] && ok[2] && ok[3] && saved.width() >= 400 && saved.height() >= 300
            && largest.contains(saved)) {
            window->setGeometry(saved);
            return;
        }
    }
    window->setGeometry(largest);
}

// Writes the inside rectangle, the same measure that setGeometry() takes on the way back, so the
// window doesn't grow by its frame from one run to the next.
void saveWindowSize(const QMainWindow* window)
{
    // While maximized, geometry() is the maximized rectangle; normalGeometry() is the one the
    // window returns to, and that is the size worth keeping.
    const QRect g = window->isMaximized() ? window->normalGeometry() : window->geometry();
    files::writeText(windowSizeFilePath(),
                     QStringLiteral("%1 %2 %3 %4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()));
}

// Set once the constructor has returned and cleared by the destructor, so hasInstance() can ask
// for the window without building it, and is still false while the constructor runs.
MDIMain* g_main = nullptr;

// The Edit items that go on and off with the focus. mnuEditRevert is left out: it works on a whole
// window and on a box still waiting for its check, even when no edit field has the focus. The
// names must match those given in buildMenus(), as setEditItemsEnabled() uses what menuItem()
// returns without a test.
const QStringList& switchedEditItems()
{
    static const QStringList names{
        QStringLiteral("mnuEditUndo"),   QStringLiteral("mnuEditCut"),
        QStringLiteral("mnuEditCopy"),   QStringLiteral("mnuEditPaste"),
        QStringLiteral("mnuEditDelete"), QStringLiteral("mnuEditSelectAll"),
        QStringLiteral("mnuEditTimeDate"),
    };
    return names;
}

// ---- The focused control as the Edit menu sees it ----------------------------

// Text, selection and replacement of whichever kind of edit control has the
// focus; positions count characters of text().
class EditTarget {
public:
    // Sets at most one of the five pointers. A null widget, or one of another kind, leaves them
    // all null and the target invalid.
    explicit EditTarget(QWidget* w)
    {
        // An editable combo box is worked on through its line edit; one that only offers a list
        // has no text to edit and gives an invalid target.
        if (auto* combo = qobject_cast<QComboBox*>(w))
            w = combo->isEditable() ? combo->lineEdit() : nullptr;
        // The platform's own boxes are tried before the Qt classes, so that they are handled
        // through their own members even where they would also pass as one of those classes.
        if (auto* box = qobject_cast<ui::MultiLineTextBox*>(w))
            multi_ = box;
        else if (auto* box = qobject_cast<ui::LongTextBox*>(w))
            long_ = box;
        else if (auto* line = qobject_cast<QLineEdit*>(w))
            line_ = line;
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
            plain_ = plain;
        else if (auto* rich = qobject_cast<QTextEdit*>(w))
            rich_ = rich;
    }

    // To be asked before readOnly(): an invalid target answers false there, as if it could be
    // written to. Otherwise it is harmless, with an empty text, a selection of 0,0 and writes that
    // do nothing.
    bool valid() const { return line_ || multi_ || long_ || plain_ || rich_; }
    bool readOnly() const
    {
        if (long_)
            return long_->isReadOnly();
        if (line_)
            return line_->isReadOnly();
        if (multi_)
            return multi_->isReadOnly();
        if (plain_)
            return plain_->isReadOnly();
        return rich_ && rich_->isReadOnly();
    }

    QString text() const
    {
        if (line_)
            return line_->text();
        if (multi_)
            return multi_->text();
        if (long_)
            return long_->text();
        if (plain_)
            return plain_->toPlainText();
        return rich_ ? rich_->toPlainText() : QString();
    }

    int selStart() const
    {
        // QLineEdit::selectionStart() gives -1 when nothing is selected, so the caret's position
        // stands in as the start of an empty selection.
        if (line_)
            return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
        if (multi_)
            return multi_->selStart();
        if (long_)
            return long_->selStart();
        const QTextCursor c = cursor();
        return c.selectionStart();
    }

    int selLength() const
    {
        if (line_)
            return line_->hasSelectedText() ? line_->selectionLength() : 0;
        if (multi_)
            return multi_->selLength();
        if (long_)
            return long_->selLength();
        const QTextCursor c = cursor();
        return c.selectionEnd() - c.selectionStart();
    }

    QString selText() const
    {
        if (line_)
            return line_->selectedText();
        if (multi_)
            return multi_->selText();
        if (long_)
            return long_->selText();
        // QTextCursor marks a paragraph break with one special character, which other programs
        // would not take for a line end. The returned text can therefore be longer than
        // selLength(): "ab" and "cd" on two lines count 5 when selected but come back as 6
        // characters.
        return cursor().selectedText().replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    }

    void select(int start, int length)
    {
        if (line_) {
            line_->setSelection(start, length);
        } else if (multi_) {
            multi_->setSelStart(start);
            multi_->setSelLength(length);
        } else if (long_) {
            long_->setSelStart(start);
            long_->setSelLength(length);
        } else if (plain_ || rich_) {
            // textCursor() hands out a copy, so the selection shows only once setCursor() gives
            // the copy back. The first setPosition() moves anchor and caret together; the second
            // leaves the anchor at start and takes the caret to start + length, which has to lie
            // within the text.
            QTextCursor c = cursor();
            c.setPosition(start);
            c.setPosition(start + length, QTextCursor::KeepAnchor);
            setCursor(c);
        }
    }

    // Replaces the selection; the caret ends after the new text. Goes through
    // the control's own editing, so its undo history keeps the change.
    void replaceSelection(const QString& text)
    {
        if (line_) {
            line_->insert(text);
        } else if (multi_) {
            multi_->setSelText(text);
        } else if (long_) {
            long_->setSelText(text);
        } else if (plain_ || rich_) {
            // insertText() removes what the cursor has selected before it inserts, so an empty
            // text is a plain deletion; cut and delete rely on that.
            QTextCursor c = cursor();
            c.insertText(text);
            setCursor(c);
        }
    }

    // A whole new text, as the window would write it.
    void setText(const QString& text)
    {
        // Unlike replaceSelection(), this doesn't extend the undo history: in the Qt controls
        // setText() and setPlainText() clear it. It serves mnuEditUndo_Click() when the field has
        // no history left.
        if (line_)
            line_->setText(text);
        else if (multi_)
            multi_->setText(text);
        else if (long_)
            long_->setText(text);
        else if (plain_)
            plain_->setPlainText(text);
        else if (rich_)
            rich_->setPlainText(text);
    }

    bool undoAvailable() const
    {
        if (line_)
            return line_->isUndoAvailable();
        if (multi_)
            return multi_->document()->isUndoAvailable();
        if (long_)
            return long_->isUndoAvailable();
        if (plain_)
            return plain_->document()->isUndoAvailable();
        return rich_ && rich_->document()->isUndoAvailable();
    }

    void undo()
    {
        if (line_)
            line_->undo();
        else if (multi_)
            multi_->undo();
        else if (long_)
            long_->undo();
        else if (plain_)
            plain_->undo();
        else if (rich_)
            rich_->undo();
    }

private:
    // A null cursor comes back when neither Qt text editor is set; its positions are 0 and its
    // selected text is empty, which the selection readers pass on.
    QTextCursor cursor() const
    {
        if (plain_)
            return plain_->textCursor();
        return rich_ ? rich_->textCursor() : QTextCursor();
    }
    void setCursor(const QTextCursor& c)
    {
        if (plain_)
            plain_->setTextCursor(c);
        else if (rich_)
            rich_->setTextCursor(c);
    }

    // Borrowed pointers, not owned. A target is made on the spot for one command or one look at
    // the focus and isn't kept, as the widget may be gone afterwards.
    QLineEdit* line_ = nullptr;
    ui::MultiLineTextBox* multi_ = nullptr;
    ui::LongTextBox* long_ = nullptr;
    QPlainTextEdit* plain_ = nullptr;
    QTextEdit* rich_ = nullptr;
};

// Reads the focus at the moment of the command. With nothing focused the target is invalid, and
// the callers return without touching the clipboard or a field.
EditTarget focusedTarget()
{
    return EditTarget(QApplication::focusWidget());
}

// The field whose focus switches the Edit menu on, or nullptr: a control the
// Edit commands work on, or a grid the user types into (its open cell editor
// counts as the grid), unless it or its window keeps the menu off. A dialog
// box's own boxes are no fields: the menu cannot be reached while it is up.
QWidget* editField(QWidget* w)
{
    // w must not be null; followFocus() tests that before it calls.
    if (ui::keepsEditMenuOff(w) || qobject_cast<QDialog*>(w->window()))
        return nullptr;
    // Looks for the nearest grid above w. If w is that grid's open cell editor, the grid itself is
    // the field, so going from cell to cell stays within one field. For another control inside a
    // grid the search ends here and w is judged on its own below.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto* grid = qobject_cast<ui::DataGrid*>(p)) {
            if (grid->editor() == w)
                return grid;
            break;
        }
    }
    if (qobject_cast<ui::DataGrid*>(w))
        return w;
    // The focus may sit on the line edit inside an editable combo box. The combo box is given
    // instead, so that both count as the same field and undoField_ doesn't change between them.
    if (auto* combo = qobject_cast<QComboBox*>(w->parentWidget()); combo && combo->lineEdit() == w)
        w = combo;
    // EditTarget knows which kinds can be edited, so its test is used here rather than a second
    // list of types.
    return EditTarget(w).valid() ? w : nullptr;
}

// ---- Toolbar pictures -----------------------------------------------------------

enum class Glyph { Page, NewPage, Person, Building, Box, VendorBox, Envelope, Text, Calculator,
                   Cheque, Register };

// Paints one toolbar picture on a clear square of 20 by 20, the space in which the coordinates
// below are given. The colour fills the body of the shape; the letter shows on the pages, the
// building and the boxes, while the other shapes take no notice of it.
QIcon drawIcon(Glyph glyph, const QString& letter, const QColor& colour)
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(40, 40, 40));
    pen.setWidthF(1.2);
    p.setPen(pen);
    // A sheet with its top right corner cut off, from 12.5,1.5 to 16,5. fillPath() takes its fill
    // directly, so the painter's brush stays as it was for whatever is drawn next.
    auto page = [&](const QColor& fill) {
        QPainterPath path;
        path.moveTo(4, 1.5);
        path.lineTo(12.5, 1.5);
        path.lineTo(16, 5);
        path.lineTo(16, 18.5);
        path.lineTo(4, 18.5);
        path.closeSubpath();
        p.fillPath(path, fill);
        p.drawPath(path);
    };
    // Writes the letter in the middle of r with the current pen. An empty letter leaves the shape
    // bare, as with the toolbar's building.
    auto mark = [&](const QRectF& r) {
        if (letter.isEmpty())
            return;
        QFont f = p.font();
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, letter);
    };
    switch (glyph) {
    case Glyph::Page:
        page(colour);
        mark(QRectF(4, 6, 12, 12));
        break;
    case Glyph::NewPage:
        page(colour);
        mark(QRectF(4, 6, 12, 12));
        // The badge for "new": a yellow disc of radius 4 with a plus sign, over the cut corner. It
        // comes after the page and its letter because later strokes cover earlier ones.
        p.setBrush(QColor(250, 210, 60));
        p.drawEllipse(QPointF(14.5, 4.5), 4, 4);
        p.drawLine(QPointF(14.5, 2.5), QPointF(14.5, 6.5));
        p.drawLine(QPointF(12.5, 4.5), QPointF(16.5, 4.5));
        break;
    case Glyph::Person:
        p.setBrush(colour);
        p.drawEllipse(QPointF(10, 6), 3.5, 3.5);
        p.drawRoundedRect(QRectF(4, 11, 12, 7.5), 3, 3);
        break;
    case Glyph::Building:
        p.setBrush(colour);
        p.drawRect(QRectF(3, 5, 14, 13.5));
        p.setBrush(Qt::white);
        // Three windows, 2 wide, at x = 5, 9 and 13, inside the block that runs from 3 to 17.
        for (int x = 0; x < 3; ++x)
            p.drawRect(QRectF(5 + x * 4, 8, 2, 3));
        mark(QRectF(3, 11, 14, 8));
        break;
    // Both boxes have the same shape; what tells them apart on the toolbar is the colour and the
    // letter passed in.
    case Glyph::Box:
    case Glyph::VendorBox:
        p.setBrush(colour);
        p.drawRect(QRectF(3, 6, 14, 12.5));
        p.drawLine(QPointF(3, 6), QPointF(6, 2.5));
        p.drawLine(QPointF(17, 6), QPointF(14, 2.5));
        p.drawLine(QPointF(6, 2.5), QPointF(14, 2.5));
        mark(QRectF(3, 7, 14, 11));
        break;
    case Glyph::Envelope:
        p.setBrush(colour);
        p.drawRect(QRectF(2, 5, 16, 11));
        p.drawLine(QPointF(2, 5), QPointF(10, 11.5));
        p.drawLine(QPointF(18, 5), QPointF(10, 11.5));
        break;
    case Glyph::Text:
        page(colour);
        for (int y = 0; y < 4; ++y)
            p.drawLine(QPointF(6, 7 + y * 3), QPointF(14, 7 + y * 3));
        break;
    case Glyph::Calculator:
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(4, 1.5, 12, 17), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 3.5, 8, 3.5));
        // Nine keys in a square: columns at x = 6, 9 and 12, rows at y = 9, 12 and 15, below the
        // white display.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                p.drawRect(QRectF(6 + c * 3, 9 + r * 3, 1.5, 1.5));
        break;
    case Glyph::Cheque:
        p.setBrush(colour);
        p.drawRect(QRectF(1.5, 5, 17, 10));
        p.drawLine(QPointF(4, 12.5), QPointF(11, 12.5));
        p.drawLine(QPointF(13, 8), QPointF(16, 8));
        break;
    case Glyph::Register:
        p.setBrush(colour);
        p.drawRect(QRectF(3, 2, 14, 16.5));
        for (int y = 0; y < 4; ++y)
            p.drawLine(QPointF(5, 6 + y * 3), QPointF(15, 6 + y * 3));
        // The painter holds its own copy of the pen, so a changed pen counts only after setPen().
        // The green tick is drawn last, and the ruled lines above keep the thin dark pen.
        pen.setColor(QColor(0, 130, 0));
        pen.setWidthF(2);
        p.setPen(pen);
        p.drawLine(QPointF(9, 13), QPointF(11.5, 16));
        p.drawLine(QPointF(11.5, 16), QPointF(18, 8));
        break;
    }
    // The painter has to let go of the pixmap before it is copied into the icon; p itself lives on
    // until the function returns.
    p.end();
    return QIcon(pm);
}

} // namespace

// ---- The window ------------------------------------------------------------------

MDIMain& MDIMain::instance()
{
    // The first call builds the window and later calls return the same one. After the destructor
    // has cleared g_main, the next call would build a new window.
    if (!g_main)
        g_main = new MDIMain();
    return *g_main;
}

bool MDIMain::hasInstance()
{
    return g_main != nullptr;
}

// Menus and toolbar come before the calls that hide or grey items, because those find the items by
// name in the maps that buildMenus() and buildToolbar() fill.
MDIMain::MDIMain()
{
    setObjectName(QStringLiteral("MDIMain"));
    setWindowTitle(kProductCaption);
    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(area_);
    qm::ui::Form::setMdiHost(area_);

    buildMenus();
    buildToolbar();

    Timer1 = new ui::TimerControl(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Stays off until MDIForm_Load() has read the backup time and set the interval.
    Timer1->setEnabled(false);
    connect(Timer1, &ui::TimerControl::Timer, this, &MDIMain::Timer1_Timer);

    // Until start-up runs, nothing of a user's is on show.
    hideRightsItems();
    // Both stay grey until beginSession() has a successful log-in; until then the way in is the
    // chooser.
    menuItem(QStringLiteral("mnuLogIn"))->setEnabled(false);
    menuItem(QStringLiteral("mnuLogOut"))->setEnabled(false);
    setEditItemsEnabled(false);
    // The signal covers the whole application, windows outside this one included. Passing this as
    // the context ends the connection together with the window.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { followFocus(now); });
    // A window larger than the area is scrolled to, never out of reach.
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    restoreWindowSize(this);
}

MDIMain::~MDIMain()
{
    // Another area may have been made the host since; that one is left in place.
    if (qm::ui::Form::mdiHost() == area_)
        qm::ui::Form::setMdiHost(nullptr);
    if (g_main == this)
        g_main = nullptr;
}

// parent must be a QMenuBar or a QMenu, since the second cast isn't checked. The name goes to the
// menu and to its action alike: needsSession() reads it from the menu, while setItemVisible()
// finds the action by it in items_.
QMenu* MDIMain::addMenu(QWidget* parent, const QString& name, const QString& caption)
{
    QMenu* menu = nullptr;
    if (auto* bar = qobject_cast<QMenuBar*>(parent))
        menu = bar->addMenu(caption);
    else
        menu = static_cast<QMenu*>(parent)->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    items_.insert(name, menu->menuAction());
    return menu;
}

// The other two forms of addItem() end here. A target names what the command opens, for the check
// of the user's rights; a command without one is held back by the session alone, where it needs
// one.
QAction* MDIMain::addItem(QMenu* menu, const QString& name, const QString& caption,
                          const QKeySequence& shortcut, Command command)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    if (!command.target.isEmpty())
        targets_.insert(a, command.target);
    if (command.run)
        connect(a, &QAction::triggered, this, [this, a, run = std::move(command.run)] {
            // Whatever triggered it (a shortcut, code, an assistive program
            // reaching a hidden item), it asks here, not the menu's looks;
            // during a lock wait, once that is over, and only for the session
            // it was given in: a log-out meanwhile takes it along.
            data::LockWait::afterWait(a, [this, a, run, session = session_] {
                // session was copied when the command was triggered, not when the wait ended.
                // Comparing the number rather than loggedIn_ matters: if one user logs out and
                // another logs in during the wait, loggedIn_ is true again but the number has
                // moved on by two, and the command is dropped.
                if (session != session_ || !mayRun(a))
                    return;
                // A box left in a window of its own is checked before the
                // command acts, as a click into this window checks it; a
                // way out closes through that check and its question.
                if (!settlesBoxesItself(a) && !ui::ValidateFilter::checkPending())
                    return;
                ui::runHandler(run);
            });
        });
    // The name is the key for menuItem(), so it has to be unique: a second item under the same
    // name would take the place of the first.
    items_.insert(name, a);
    return a;
}

QAction* MDIMain::addItem(QMenu* menu, const QString& name, const QString& caption,
                          const QKeySequence& shortcut, std::function<void()> handler)
{
    return addItem(menu, name, caption, shortcut, Command{QString(), std::move(handler)});
}

QAction* MDIMain::addItem(QMenu* menu, const QString& name, const QString& caption,
                          const QKeySequence& shortcut, void (MDIMain::*handler)(), const QString& target)
{
    return addItem(menu, name, caption, shortcut, Command{target, [this, handler] { (this->*handler)(); }});
}

// Climbs from the item through the menus that hold it. It can do so because QMenu makes its
// actions and submenus its children: mnuIncomeStatement passes mnuFinancialStatements and then
// mnuAccounting, and one listed name on the way is enough. The first parent that isn't a menu ends
// the climb.
bool MDIMain::needsSession(const QAction* item) const
{
    // Named here so that it is bound to a session whatever rightsMenus() says about the menu it
    // sits in.
    if (item->objectName() == QLatin1String("mnuDefaultsUpdate"))
        return true;
    for (const QObject* o = item->parent(); o; o = o->parent()) {
        const auto* menu = qobject_cast<const QMenu*>(o);
        if (!menu)
            break;
        if (rightsMenus().contains(menu->objectName()))
            return true;
    }
    return false;
}

// Asked twice for a command: by applyRights(), to grey the item, and again when it is triggered.
// An item without a target passes an empty name on to sessionMayOpen().
bool MDIMain::mayRun(const QAction* item) const
{
    if (needsSession(item) && !loggedIn_)
        return false;
    return sessionMayOpen(targets_.value(item));
}

// The log-in, log-out, exit and close commands unload windows, which brings their own questions.
// Revert must skip the check for another reason: the text a box refuses is just what it is there
// to put back, and the check would stop it on that very text.
bool MDIMain::settlesBoxesItself(const QAction* item)
{
    static const QStringList items{QStringLiteral("mnuLogIn"), QStringLiteral("mnuLogOut"), QStringLiteral("mnuExit"),
                                   QStringLiteral("mnuWindowClose"), QStringLiteral("mnuEditRevert")};
    return items.contains(item->objectName());
}

// Stricter than for menu items: a toolbar button needs a session without exception, so
// needsSession() isn't asked.
bool MDIMain::mayRun(const ui::CommandButton* button) const
{
    return loggedIn_ && sessionMayOpen(targets_.value(button));
}

// Separators are kept by name like other items, so they can be shown and hidden the same way. They
// have no target and no command.
QAction* MDIMain::addSeparator(QMenu* menu, const QString& name)
{
    QAction* a = menu->addSeparator();
    a->setObjectName(name);
    items_.insert(name, a);
    return a;
}

// The order of the addMenu() calls on the bar is the order of the titles, which placeTitle() later
// restores from titles_. Object names are looked up elsewhere in this class, so a renamed item has
// to be renamed there too.
void MDIMain::buildMenus()
{
    QMenuBar* bar = menuBar();
    const QKeySequence none;
    // One name serves as the target for the rights and as the window to open, so the two can't
    // drift apart. The inner function copies its values, as it runs long after buildMenus() has
    // returned.
    auto open = [](const QString& window, OpenKind kind) {
        return Command{window, [window, kind] { openWindow(window, kind); }};
    };
    // The lists of set-up names share one window and so one right, that of frmAdminSetup; the
    // caption passed along tells them apart.
    auto lookup = [](const QString& caption) {
        return Command{QStringLiteral("frmAdminSetup"),
                       [caption] { openTextWindow(QStringLiteral("frmAdminSetup"), caption); }};
    };
    const OpenKind single = OpenKind::Single;
    const OpenKind singleCascade = OpenKind::SingleCascade;
    const OpenKind fresh = OpenKind::New;
    const OpenKind freshCascade = OpenKind::NewCascade;

    // File
    QMenu* file = addMenu(bar, QStringLiteral("mnuFile"), QStringLiteral("&File"));
    QMenu* admin = addMenu(file, QStringLiteral("mnuAdministration"), QStringLiteral("&Administration"));
    // Opened by a handler of this class instead of openWindow(), so the name its right is checked
    // under has to be given separately. mnuDatabaseDBSetup and mnuCreateDSNFile do the same.
    addItem(admin, QStringLiteral("mnuLogInMessage"), QStringLiteral("Employee &Log In Message"), none,
            &MDIMain::mnuLogInMessage_Click, QStringLiteral("frmWelcomeMessage"));
    addSeparator(admin, QStringLiteral("mnuBar1"));
    addItem(admin, QStringLiteral("mnuCompany"), QStringLiteral("&Company"), none,
            open(QStringLiteral("frmCompany"), single));
    addItem(admin, QStringLiteral("mnuEmployees"), QStringLiteral("&Employees"), none,
            open(QStringLiteral("frmEmployees"), single));
    QMenu* setupInfo = addMenu(admin, QStringLiteral("mnuSetupInformation"), QStringLiteral("Setup &Information"));
    addItem(setupInfo, QStringLiteral("mnuDepartmentNames"), QStringLiteral("&Department Names"), none,
            lookup(QStringLiteral("Department Names")));
    addItem(setupInfo, QStringLiteral("mnuEmployeePositions"), QStringLiteral("Employee &Positions"), none,
            lookup(QStringLiteral("Position Titles - Employees")));
    addItem(setupInfo, QStringLiteral("mnuItemCategories"), QStringLiteral("Item &Categories"), none,
            lookup(QStringLiteral("Inventory Item Categories")));
    addItem(setupInfo, QStringLiteral("mnuPaymentMethods"), QStringLiteral("&Payment Methods"), none,
            lookup(QStringLiteral("Payment Methods")));
    addItem(setupInfo, QStringLiteral("mnuPurchaseTerms"), QStringLiteral("&Purchase Terms"), none,
            lookup(QStringLiteral("Purchase Terms")));
    addItem(setupInfo, QStringLiteral("mnuShippingMethods"), QStringLiteral("&Shipping Methods"), none,
            lookup(QStringLiteral("Shipping Methods")));
    addItem(setupInfo, QStringLiteral("mnuVendorITemCategories"), QStringLiteral("Vendor Item &Categories"),
            none, lookup(QStringLiteral("Vendor Item Categories")));
    addSeparator(admin, QStringLiteral("mnuBar5"));
    QMenu* printLists = addMenu(admin, QStringLiteral("mnuPrintLists"), QStringLiteral("&Print Lists"));
    addItem(printLists, QStringLiteral("mnuChartofAccountsPrint"), QStringLiteral("Chart of &Accounts"), none,
            open(QStringLiteral("PrintChartofAccounts"), single));
    addItem(printLists, QStringLiteral("mnuCustomersPrint"), QStringLiteral("&Customers"), none,
            open(QStringLiteral("PrintCustomers"), single));
    addItem(printLists, QStringLiteral("mnuEmployeesPrint"), QStringLiteral("&Employees"), none,
            open(QStringLiteral("PrintEmployees"), single));
    addItem(printLists, QStringLiteral("mnuItemsPrint"), QStringLiteral("&Items Invoice/Receipts"), none,
            open(QStringLiteral("PrintItems"), single));
    addItem(printLists, QStringLiteral("mnuPayeesList"), QStringLiteral("&Payees"), none,
            open(QStringLiteral("PrintPayees"), single));
    addItem(printLists, QStringLiteral("mnuVendorsPrint"), QStringLiteral("&Vendors"), none,
            open(QStringLiteral("PrintVendors"), single));
    addItem(printLists, QStringLiteral("mnuVendorItemsList"), QStringLiteral("Vendor &Items"), none,
            open(QStringLiteral("PrintVendorItems"), single));
    addSeparator(admin, QStringLiteral("mnuBar6"));
    addItem(admin, QStringLiteral("mnuDatabaseBackup"), QStringLiteral("Database &Backup"), none,
            open(QStringLiteral("frmDBArchive"), single));
    QMenu* restore = addMenu(admin, QStringLiteral("mnuSetupRestore"), QStringLiteral("&Setup && Restore"));
    addItem(restore, QStringLiteral("mnuDatabaseDBSetup"), QStringLiteral("Database Setup"), none,
            &MDIMain::mnuDatabaseDBSetup_Click, QStringLiteral("frmDBSetup"));
    addSeparator(restore, QStringLiteral("mnuBar7"));
    addItem(restore, QStringLiteral("mnuCreateDSNFile"), QStringLiteral("&Create DSN Connection"), none,
            &MDIMain::mnuCreateDSNFile_Click, QStringLiteral("frmDSNSetup"));
    addItem(restore, QStringLiteral("mnuRestoreDatabase"), QStringLiteral("&Restore Database"), none,
            open(QStringLiteral("frmDBRestore"), single));
    addSeparator(restore, QStringLiteral("mnuBar8"));
    addItem(restore, QStringLiteral("mnuImportQuickBooks"), QStringLiteral("Import QuickBooks .IIF Export File"),
            none, open(QStringLiteral("frmDBImportQB"), single));
    // Has no target, so no right is named for it; what holds it back is the session, through its
    // own line in needsSession().
    addItem(file, QStringLiteral("mnuDefaultsUpdate"), QStringLiteral("&Defaults Update"), none,
            &MDIMain::mnuDefaultsUpdate_Click);
    addSeparator(file, QStringLiteral("mnuBar9"));
    addItem(file, QStringLiteral("mnuLogIn"), QStringLiteral("&Log In"), none, &MDIMain::mnuLogIn_Click);
    addItem(file, QStringLiteral("mnuLogOut"), QStringLiteral("&Log Out"), none, &MDIMain::mnuLogOut_Click);
    addSeparator(file, QStringLiteral("mnuBar10"));
    addItem(file, QStringLiteral("mnuExit"), QStringLiteral("&Exit"), QKeySequence(Qt::CTRL | Qt::Key_F4),
            &MDIMain::mnuExit_Click);

    // Edit
    QMenu* edit = addMenu(bar, QStringLiteral("mnuEdit"), QStringLiteral("&Edit"));
    addItem(edit, QStringLiteral("mnuEditUndo"), QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
            &MDIMain::mnuEditUndo_Click);
    addItem(edit, QStringLiteral("mnuEditRevert"), QStringLiteral("&Revert"), none, &MDIMain::mnuEditRevert_Click);
    addSeparator(edit, QStringLiteral("mnuBar11"));
    addItem(edit, QStringLiteral("mnuEditCut"), QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X),
            &MDIMain::mnuEditCut_Click);
    addItem(edit, QStringLiteral("mnuEditCopy"), QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
            &MDIMain::mnuEditCopy_Click);
    addItem(edit, QStringLiteral("mnuEditPaste"), QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
            &MDIMain::mnuEditPaste_Click);
    addItem(edit, QStringLiteral("mnuEditDelete"), QStringLiteral("De&lete"), QKeySequence(Qt::Key_Delete),
            &MDIMain::mnuEditDelete_Click);
    addSeparator(edit, QStringLiteral("mnuBar12"));
    addItem(edit, QStringLiteral("mnuEditSelectAll"), QStringLiteral("Select &All"),
            QKeySequence(Qt::CTRL | Qt::Key_A), &MDIMain::mnuEditSelectAll_Click);
    addItem(edit, QStringLiteral("mnuEditTimeDate"), QStringLiteral("Time\\&Date"), QKeySequence(Qt::Key_F5),
            &MDIMain::mnuEditTimeDate_Click);

    // Customers
    QMenu* customers = addMenu(bar, QStringLiteral("mnuCustomers"), QStringLiteral("&Customers"));
    addItem(customers, QStringLiteral("mnuNewInvoice"), QStringLiteral("New &Invoice"),
            QKeySequence(Qt::CTRL | Qt::Key_I),
            Command{QStringLiteral("NewInvoice"),
                    [this] { newDocument(QStringLiteral("Invoice"), QStringLiteral("NewInvoice")); }});
    addItem(customers, QStringLiteral("mnuNewReceipt"), QStringLiteral("New &Receipt"),
            QKeySequence(Qt::CTRL | Qt::Key_R),
            Command{QStringLiteral("NewReceipt"),
                    [this] { newDocument(QStringLiteral("Receipt"), QStringLiteral("NewReceipt")); }});
    addSeparator(customers, QStringLiteral("mnuBar13"));
    addItem(customers, QStringLiteral("mnuCustomersList"), QStringLiteral("&Customers"), none,
            open(QStringLiteral("frmCustomers"), single));
    addSeparator(customers, QStringLiteral("mnuBar14"));
    addItem(customers, QStringLiteral("mnuCustomersInvoices"), QStringLiteral("&Invoices - A/R"), none,
            open(QStringLiteral("frmInvoices"), singleCascade));
    addItem(customers, QStringLiteral("mnuCustomersReceipts"), QStringLiteral("&Receipts - Order Entry"), none,
            open(QStringLiteral("frmReceipts"), singleCascade));
    addItem(customers, QStringLiteral("mnuCustomersCreditMemos"), QStringLiteral("&Credit Memos - A/P"), none,
            open(QStringLiteral("frmCreditMemos"), singleCascade));
    addSeparator(customers, QStringLiteral("mnuBar15"));
    addItem(customers, QStringLiteral("mnuInventoryItems"), QStringLiteral("Inventory Items"), none,
            open(QStringLiteral("frmInventoryItems"), single));
    addSeparator(customers, QStringLiteral("mnuBar16"));
    addItem(customers, QStringLiteral("mnuCustomerReports"), QStringLiteral("&Reports - Sales Receivables"), none,
            open(QStringLiteral("frmReportsSales"), freshCascade));
    addItem(customers, QStringLiteral("mnuMonthlyBilling"), QStringLiteral("Monthly &Billing"), none,
            open(QStringLiteral("frmMonthlyBilling"), single));

    // Vendors
    QMenu* vendors = addMenu(bar, QStringLiteral("mnuVendors"), QStringLiteral("&Vendors"));
    addItem(vendors, QStringLiteral("mnuVendorsList"), QStringLiteral("&Vendors"), none,
            open(QStringLiteral("frmVendors"), single));
    addSeparator(vendors, QStringLiteral("mnuBar18"));
    addItem(vendors, QStringLiteral("mnuPurchaseOrders"), QStringLiteral("&Purchase Orders"), none,
            open(QStringLiteral("frmVendorPurchaseOrders"), singleCascade));
    addItem(vendors, QStringLiteral("mnuVendorInvoices"), QStringLiteral("Vendor &Invoices - A/P"), none,
            open(QStringLiteral("frmVendorInvoices"), singleCascade));
    addItem(vendors, QStringLiteral("mnuVendorReturns"), QStringLiteral("Vendor &Returns"), none,
            open(QStringLiteral("frmVendorReturns"), singleCascade));
    addSeparator(vendors, QStringLiteral("mnuBar19"));
    addItem(vendors, QStringLiteral("mnuVendorITems"), QStringLiteral("Vendor &Items"), none,
            open(QStringLiteral("frmVendorItems"), single));
    addSeparator(vendors, QStringLiteral("mnuBar20"));
    addItem(vendors, QStringLiteral("mnuVendorReports"), QStringLiteral("&Reports - Purchases Payable"), none,
            open(QStringLiteral("frmReportsVendors"), freshCascade));

    // Messages
    QMenu* messages = addMenu(bar, QStringLiteral("mnuMessages"), QStringLiteral("&Messages"));
    addItem(messages, QStringLiteral("mnuDailyMessages"), QStringLiteral("&Daily Messages"), none,
            open(QStringLiteral("frmDailyMessages"), single));

    // Banking
    QMenu* banking = addMenu(bar, QStringLiteral("mnuBanking"), QStringLiteral("&Banking"));
    addItem(banking, QStringLiteral("mnuRegisterReconcile"), QStringLiteral("Register / &Reconcile"), none,
            open(QStringLiteral("frmBankRegister"), singleCascade));
    addSeparator(banking, QStringLiteral("mnuBar22"));
    addItem(banking, QStringLiteral("mnuPayee"), QStringLiteral("Payee &List"), none,
            open(QStringLiteral("frmPayee"), single));

    // Payroll
    QMenu* payroll = addMenu(bar, QStringLiteral("mnuPayrollIndex"), QStringLiteral("&Payroll"));
    addItem(payroll, QStringLiteral("mnuPayroll"), QStringLiteral("&Payroll"), none,
            open(QStringLiteral("frmPayroll"), singleCascade));
    addSeparator(payroll, QStringLiteral("mnuBar22a"));
    addItem(payroll, QStringLiteral("mnuTaxInformation"), QStringLiteral("Company Tax &Information"), none,
            open(QStringLiteral("TaxInformation"), singleCascade));
    addItem(payroll, QStringLiteral("mnuTaxTableUpdate"), QStringLiteral("Tax Table &Update"), none,
            open(QStringLiteral("frmTaxTableUpdate"), single));

    // Accounting
    QMenu* accounting = addMenu(bar, QStringLiteral("mnuAccounting"), QStringLiteral("&Accounting"));
    addItem(accounting, QStringLiteral("mnuGeneralJournal"), QStringLiteral("General &Journal - Entry"), none,
            open(QStringLiteral("frmGeneralJournal"), singleCascade));
    addSeparator(accounting, QStringLiteral("mnuBar23"));
    addItem(accounting, QStringLiteral("mnuChartofAccounts"), QStringLiteral("Chart of &Accounts"), none,
            open(QStringLiteral("frmChartofAccounts"), single));
    addSeparator(accounting, QStringLiteral("mnuBar24"));
    addItem(accounting, QStringLiteral("mnuGeneralJournalReport"), QStringLiteral("General &Journal - Report"),
            none, open(QStringLiteral("frmGeneralJournalReport"), fresh));
    addItem(accounting, QStringLiteral("mnuGeneralLedger"), QStringLiteral("General &Ledger"), none,
            open(QStringLiteral("frmGeneralLedger"), fresh));
    addItem(accounting, QStringLiteral("mnuTrailBalance"), QStringLiteral("&Trail Balance"), none,
            open(QStringLiteral("frmTrialBalance"), fresh));
    QMenu* statements = addMenu(accounting, QStringLiteral("mnuFinancialStatements"),
                                QStringLiteral("&Financial Statements"));
    addItem(statements, QStringLiteral("mnuIncomeStatement"), QStringLiteral("&Income Statement"), none,
            open(QStringLiteral("frmIncomeStatement"), fresh));
    addItem(statements, QStringLiteral("mnuStatementOwnerEquity"), QStringLiteral("Statement of &Owner's Equity"),
            none, open(QStringLiteral("frmStatementOwnersEquity"), fresh));
    addItem(statements, QStringLiteral("mnuBalanceSheet"), QStringLiteral("&Balance Sheet"), none,
            open(QStringLiteral("frmBalanceSheet"), fresh));
    addSeparator(statements, QStringLiteral("mnuBar25"));
    addItem(statements, QStringLiteral("mnuStatementCashFlows"), QStringLiteral("Statement of &Cash Flows"), none,
            open(QStringLiteral("frmStatementofCashFlows"), fresh));

    // Window
    QMenu* window = addMenu(bar, QStringLiteral("mnuWindow"), QStringLiteral("&Window"));
    addItem(window, QStringLiteral("mnuWindowCascade"), QStringLiteral("&Cascade"), none,
            &MDIMain::mnuWindowCascade_Click);
    addItem(window, QStringLiteral("mnuWindowTileVert"), QStringLiteral("Tile &Vertically"), none,
            &MDIMain::mnuWindowTileVert_Click);
    addItem(window, QStringLiteral("mnuWindowTileHorizon"), QStringLiteral("Tile &Horizontally"), none,
            &MDIMain::mnuWindowTileHorizon_Click);
    addSeparator(window, QStringLiteral("mnuBar26"));
    addItem(window, QStringLiteral("mnuWindowClose"), QStringLiteral("Close &All"), none,
            &MDIMain::mnuWindowClose_Click);

    // Help
    QMenu* help = addMenu(bar, QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    addItem(help, QStringLiteral("mnuInstructionManual"), QStringLiteral("Instruction &Manual"), none,
            &MDIMain::mnuInstructionManual_Click);
    // Taken once the last title is in place and before one is hidden: placeTitle() needs the full
    // order, including titles that are off the bar at the time.
    titles_ = bar->actions();
}

// Builds the buttons from a table, left to right in its order. The gaps further down go by a
// button's position, so adding or moving a row means changing those numbers as well.
void MDIMain::buildToolbar()
{
    struct Button {
        const char* name;
        const char* tip;
        Glyph glyph;
        const char* letter;
        QColor colour;
        const char* target; // what it opens, for its right
        std::function<void()> action;
    };
    const QColor paper(255, 255, 240);
    const QList<Button> table{
        {"CommandInvoices", "Invoices", Glyph::Page, "I", paper, "frmInvoices",
         [] { openWindow(QStringLiteral("frmInvoices"), OpenKind::SingleCascade); }},
        {"CommandReceipts", "Receipts", Glyph::Page, "R", paper, "frmReceipts",
         [] { openWindow(QStringLiteral("frmReceipts"), OpenKind::SingleCascade); }},
        {"CommandNewInvoice", "New Invoice", Glyph::NewPage, "I", paper, "NewInvoice",
         [this] { newDocument(QStringLiteral("Invoice"), QStringLiteral("NewInvoice")); }},
        {"CommandNewReceipt", "New Receipt", Glyph::NewPage, "R", paper, "NewReceipt",
         [this] { newDocument(QStringLiteral("Receipt"), QStringLiteral("NewReceipt")); }},
        {"CommandCustomers", "Clients", Glyph::Person, "", QColor(120, 160, 220), "frmCustomers",
         [] { openWindow(QStringLiteral("frmCustomers"), OpenKind::Single); }},
        {"CommandVendors", "Vendors", Glyph::Building, "", QColor(200, 170, 120), "frmVendors",
         [] { openWindow(QStringLiteral("frmVendors"), OpenKind::Single); }},
        {"CommandInventoryItems", "Inventory Items", Glyph::Box, "", QColor(220, 190, 130), "frmInventoryItems",
         [] { openWindow(QStringLiteral("frmInventoryItems"), OpenKind::Single); }},
        {"CommandVendorItems", "Vendor Items", Glyph::VendorBox, "V", QColor(190, 210, 150), "frmVendorItems",
         [] { openWindow(QStringLiteral("frmVendorItems"), OpenKind::Single); }},
        {"CommandDailyMessages", "Daily Messages", Glyph::Envelope, "", QColor(250, 240, 200), "frmDailyMessages",
         [] { openWindow(QStringLiteral("frmDailyMessages"), OpenKind::Single); }},
        {"CommandTextEditor", "Rich Text Editor", Glyph::Text, "", Qt::white, "frmRTF",
         [] { openWindow(QStringLiteral("frmRTF"), OpenKind::New); }},
        {"CommandCalculator", "Calculator", Glyph::Calculator, "", QColor(170, 170, 180), "frmCalculator",
         [] { openWindow(QStringLiteral("frmCalculator"), OpenKind::New); }},
        // The two bank buttons have no action; they stand for the bank
        // register and go with its right.
        {"CommandWriteChecks", "Write Checks", Glyph::Cheque, "", QColor(180, 220, 200), "frmBankRegister", {}},
        {"CommandRegister", "Check Register/Reconcile", Glyph::Register, "", QColor(235, 235, 235),
         "frmBankRegister", {}},
    };

    // Made without a parent; addWidget() below hands it to the tool bar, which then owns it.
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("Picture1"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(1);
    // At 15 twips to the pixel, 375 gives a button of 25 pixels and an icon of 25 - 5 = 20, the
    // size drawIcon() paints, so the picture isn't scaled.
    const int side = ui::twipsToPixels(375);
    for (int i = 0; i < table.size(); ++i) {
        const Button& b = table.at(i);
        auto* button = new ui::CommandButton(QString::fromLatin1(b.name), QString(), strip);
        button->setFixedSize(side, side);
        button->setIconSize(QSize(side - 5, side - 5));
        button->setPicture(drawIcon(b.glyph, QString::fromLatin1(b.letter), b.colour));
        button->setToolTipText(QString::fromLatin1(b.tip));
        button->setFocusPolicy(Qt::NoFocus); // a toolbar press leaves the field's focus alone
        button->setAutoDefault(false);
        if (*b.target)
            targets_.insert(button, QString::fromLatin1(b.target));
        // The action is copied into the connection because the table goes when this method
        // returns. The right is asked at the press, so a button whose state is out of date still
        // can't open what the session may not.
        if (b.action)
            connect(button, &ui::CommandButton::Click, this, [this, button, action = b.action] {
                if (mayRun(button))
                    action();
            });
        row->addWidget(button);
        buttons_.insert(QString::fromLatin1(b.name), button);
        // Wider gaps after the groups 1-2, 3-4, 5-6, 7-8, 9 and 10-11.
        if (i == 1 || i == 3 || i == 5 || i == 7 || i == 8 || i == 10)
            row->addSpacing(8);
    }
    row->addStretch(1);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Picture1Bar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    // The main window's context menu lists this action; disabled, it can't be used to put the
    // toolbar away.
    bar->toggleViewAction()->setEnabled(false);
    bar->addWidget(strip);
    addToolBar(Qt::TopToolBarArea, bar);
}

// Null for an unknown name. Several callers use the result untested, which holds as long as they
// pass names that buildMenus() has registered.
QAction* MDIMain::menuItem(const QString& name) const
{
    return items_.value(name);
}

ui::CommandButton* MDIMain::toolbarButton(const QString& name) const
{
    return buttons_.value(name);
}

// Menu items are tried first, then toolbar buttons; a name found in neither is passed over.
// placeTitle() reads the item's visibility and so has to follow setVisible().
void MDIMain::setItemVisible(const QString& name, bool visible)
{
    if (QAction* a = menuItem(name)) {
        a->setVisible(visible);
        placeTitle(a);
    } else if (ui::CommandButton* b = toolbarButton(name))
        b->setVisible(visible);
}

// A hidden menu title leaves the menu bar: the bar keeps the access key of
// every title it holds, shown or not, and would take every other press of a
// window's own key that shares it.
void MDIMain::placeTitle(QAction* title)
{
    QMenuBar* bar = menuBar();
    // Items inside a menu, submenus included, aren't in titles_, and for them there is nothing to
    // move.
    const int at = titles_.indexOf(title);
    if (at < 0)
        return;
    const bool held = bar->actions().contains(title);
    if (!title->isVisible()) {
        if (held)
            bar->removeAction(title);
        return;
    }
    if (held)
        return;
    // Finds the next title to the right that is on the bar now. If Customers returns while Vendors
    // is still out, the search passes Vendors and stops at Messages, when that is held, and
    // Customers goes in before it. With none found, before stays null and insertAction() appends.
    QAction* before = nullptr;
    for (int i = at + 1; i < titles_.size() && !before; ++i)
        if (bar->actions().contains(titles_.at(i)))
            before = titles_.at(i);
    bar->insertAction(before, title);
}

// Hides first and calls applyRights() afterwards, because that reads the visibility; it also
// switches off the shortcuts of what has just been hidden.
void MDIMain::hideRightsItems()
{
    for (const QString& name : rightsMenus())
        setItemVisible(name, false);
    for (const QString& name : toolbarButtons())
        setItemVisible(name, false);
    applyRights();
}

void MDIMain::hideDatabaseSetupItems()
{
    for (const QString& name : databaseSetupItems())
        setItemVisible(name, false);
    applyRights();
}

// Works out the enabled state afresh from loggedIn_, the session's rights and the items'
// visibility. It has to run again after a change to one of them, and last when several change. The
// walk is a std::function because it calls itself for submenus.
void MDIMain::applyRights()
{
    // An item is on only while it and every menu above it are shown; the
    // hidden ones' shortcuts go with them.
    std::function<void(QMenu*, bool)> walk = [&](QMenu* menu, bool reachable) {
        for (QAction* a : menu->actions()) {
            // The result is handed down, so a hidden submenu greys everything below it, even items
            // that are visible themselves. Separators open nothing and are spared the question
            // about rights.
            const bool on = reachable && a->isVisible() && (a->isSeparator() || mayRun(a));
            a->setEnabled(on);
            if (a->menu())
                walk(a->menu(), on);
        }
    };
    for (const QString& name : rightsMenus()) {
        QAction* menu = menuItem(name);
        // The names in rightsMenus() must belong to menus built here: the item and its menu are
        // used without a test for null.
        const bool on = loggedIn_ && menu->isVisible();
        menu->setEnabled(on);
        walk(menu->menu(), on);
    }
    for (const QString& name : toolbarButtons()) {
        ui::CommandButton* button = toolbarButton(name);
        // isHidden() tells whether the button itself was hidden. isVisible() would also be false
        // while the main window isn't on screen yet, and would grey the whole toolbar then.
        button->setEnabled(!button->isHidden() && mayRun(button));
    }
}

// ---- Start-up ----------------------------------------------------------------------

void MDIMain::MDIForm_Load()
{
    ui::setMousePointer(ui::MousePointer::Hourglass);
    setCaption(kProductCaption);
    // The session and its rights are cleared before hideRightsItems(), which ends in applyRights()
    // and would otherwise grey the items by the old values.
    setLoggedIn(false);
    setSessionRights({});
    hideRightsItems();
    menuItem(QStringLiteral("mnuLogIn"))->setEnabled(false);
    menuItem(QStringLiteral("mnuLogOut"))->setEnabled(false);
    userDisplayName_.clear();
    TimeIn.clear();
    backupTime_ = readBackupTime(backupTimeFilePath());
    // Marks the cache as not loaded. Timer1_Timer() wants at least 16 entries, so no automatic
    // backup starts before a company's defaults are in.
    DefaultArrayCount = 0;
    // One tick a minute. The backup time was read above, before the first tick can ask for it.
    Timer1->setInterval(60000);
    Timer1->setEnabled(true);
    ui::setMousePointer(ui::MousePointer::Default);
    showChooser();
}

// Where start-up and a log-out both end. The window is shown and put in its place before its list
// is filled.
void MDIMain::showChooser()
{
    auto& chooser = ui::instance<database::frmDSNList>();
    chooser.showForm();
    ui::cascade();
    chooser.ListDSNFiles();
}

void MDIMain::Timer1_Timer()
{
    if (!backupTimeDue(backupTime_, us::now().time()))
        return;
    // The backup names its file after the company in the cache: before the
    // first load there is no company to back up.
    if (ConnectString.isEmpty() || DefaultArrayCount < 16)
        return;
    runOperation(QStringLiteral("AutomaticBackup"));
}

// ---- Log-in state --------------------------------------------------------------------

void MDIMain::beginSession(const LogInResult& result, const ui::Form* keep)
{
    // A failed log-in changes nothing: a session that is open stays as it was.
    if (!result.success)
        return;
    if (loggedIn_) {
        // Nothing of the previous user's stays: neither rights, menus nor
        // windows. Log In logs out first, so this is only a safety net.
        setLoggedIn(false);
        setSessionRights({});
        hideRightsItems();
        closeChildWindows(keep);
    }
    // The rights are those of this log-in, read now; menus, buttons and
    // every opener follow them until the log-out.
    setSessionRights(rightsOf(result));
    // Raises session_ as well, so a command still waiting from before this log-in is dropped.
    setLoggedIn(true);
    for (const QString& name : itemsShownBy(result))
        setItemVisible(name, true);
    // Log In is offered during a session too: it logs the present user out and leads back to the
    // chooser.
    menuItem(QStringLiteral("mnuLogIn"))->setEnabled(true);
    menuItem(QStringLiteral("mnuLogOut"))->setEnabled(true);
    userDisplayName_ = result.fullName;
    // Comes last because it needs the new rights, the session flag and the items just shown; run
    // earlier, it would leave those items grey.
    applyRights();
}

// The one place that changes loggedIn_ and numbers the sessions. The number moves only on a real
// change: a log-out and a new log-in take 4 to 6, while setting false twice counts once.
void MDIMain::setLoggedIn(bool loggedIn)
{
    if (loggedIn == loggedIn_)
        return;
    loggedIn_ = loggedIn;
    ++session_;
}

namespace {

// The focus a window kept open holds once the others closed, said once.
void tellFocusLeft()
{
    // Climbs from the focused control to the form it sits in. Nothing is said when there is no
    // focus, when it lies outside a form, or when that form is already unloaded.
    QWidget* focus = QApplication::focusWidget();
    for (QWidget* w = focus; w; w = w->parentWidget())
        if (auto* form = qobject_cast<ui::Form*>(w)) {
            if (!form->isUnloaded())
                ui::tellFocus(focus);
            return;
        }
}

} // namespace

// The inner block matters: the hush ends with it, and tellFocusLeft() has to speak after that.
// keep is left open; with null there is no exception.
void MDIMain::closeChildWindows(const ui::Form* keep)
{
    // Each window is handed the focus as the one in front closes: none of
    // them is said.
    {
        const ui::FocusHushed closing(this);
        closeChildWindowsHushed(keep);
    }
    tellFocusLeft();
}

// Goes through a copy of the list with guarded pointers, since unloading one form can delete
// others, whose entries then read as null. It runs from the end of the list. A form that refuses
// is left open and the rest still go, unlike in closeEveryWindowHushed().
void MDIMain::closeChildWindowsHushed(const ui::Form* keep)
{
    const QList<ui::Form*> forms = ui::loadedForms();
    QList<QPointer<ui::Form>> guarded(forms.begin(), forms.end());
    for (qsizetype i = guarded.size() - 1; i >= 0; --i) {
        ui::Form* f = guarded.at(i).data();
        if (!f || f == keep || f->isUnloaded())
            continue;
        f->unload(ui::UnloadMode::Code);
    }
}

// The focus is told whether or not the windows all closed: after a refusal it is in a window that
// stayed.
bool MDIMain::closeEveryWindow()
{
    bool closed = false;
    {
        const ui::FocusHushed closing(this);
        closed = closeEveryWindowHushed();
    }
    tellFocusLeft();
    return closed;
}

bool MDIMain::closeEveryWindowHushed()
{
    const QList<ui::Form*> forms = ui::loadedForms();
    QList<QPointer<ui::Form>> guarded(forms.begin(), forms.end());
    for (qsizetype i = guarded.size() - 1; i >= 0; --i) {
        ui::Form* f = guarded.at(i).data();
        if (!f || f->isUnloaded())
            continue;
        // The first refusal ends it. With A, B and C loaded in that order and B refusing, C is
        // closed already while B and A stay.
        if (!f->unload(ui::UnloadMode::Code))
            return false;
    }
    return true;
}

bool MDIMain::LogOut()
{
    // Every window goes first: one that keeps unsaved work open keeps the
    // user logged in, so nothing of this session reaches the next one.
    if (!closeEveryWindow())
        return false;
    ui::setMousePointer(ui::MousePointer::Hourglass);
    // The message needs TimeIn, which is cleared further down, so it has to come first.
    ui::msgBox(logOutMessage(TimeIn, us::longTime(us::now().time())),
               ui::vbOKOnly + ui::vbInformation, QStringLiteral("Log Out"));
    setCaption(companyPartOfCaption(caption()));
    TimeIn.clear();
    // Session and rights go before hideRightsItems(), which greys the items by them. From here on,
    // commands still waiting from this session are dropped.
    setLoggedIn(false);
    setSessionRights({});
    hideRightsItems();
    userDisplayName_.clear();
    ui::setMousePointer(ui::MousePointer::Default);
    showChooser();
    return true;
}

// Closes the windows once more even after LogOut(), because that ends by putting up the chooser.
bool MDIMain::ExitForm()
{
    // A window that keeps unsaved work open keeps the program open too.
    if (!closeEveryWindow())
        return false;
    // close() runs closeEvent() before it returns, and the flag tells it that its question isn't
    // needed. It is taken back afterwards, since the close may be refused and a later press of the
    // close box has to ask again.
    exiting_ = true;
    const bool closed = close();
    exiting_ = false;
    return closed;
}

// Ignoring the event keeps the main window open, accepting it lets it close. Reached from the
// close box and from ExitForm(), which sets exiting_ to pass over the question.
void MDIMain::closeEvent(QCloseEvent* event)
{
    // The close box or the window system's close key (Alt+F4) is given
    // by a slip as easily as on purpose: with someone logged in it asks
    // first, and No leaves the session as it was. Yes ends it as File >
    // Exit does: the log-out first, with its questions and its message; a
    // window that keeps unsaved work keeps it all open.
    if (loggedIn_ && !exiting_) {
        // No is the default button, and an answer other than Yes counts as No.
        if (ui::msgBox(exitQuestion(), ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, kExitTitle)
            != ui::vbYes) {
            event->ignore();
            return;
        }
        if (!LogOut()) {
            event->ignore();
            return;
        }
    }
    // Then every window goes, newest first, and one that refuses keeps the
    // main window open.
    const QList<ui::Form*> forms = ui::loadedForms();
    // After the log-out above, the chooser it put up is among these forms and is closed here with
    // them.
    QList<QPointer<ui::Form>> guarded(forms.begin(), forms.end());
    for (qsizetype i = guarded.size() - 1; i >= 0; --i) {
        ui::Form* f = guarded.at(i).data();
        // The mode tells the form that the main window is closing, as opposed to UnloadMode::Code
        // in the other closing loops.
        if (f && !f->isUnloaded() && !f->unload(ui::UnloadMode::MdiForm)) {
            event->ignore();
            return;
        }
    }
    // Reached only when no form has refused. The timer stops first, so no automatic backup starts
    // on the way out, and the size isn't written for a close that didn't happen.
    Timer1->setEnabled(false);
    saveWindowSize(this);
    event->accept();
}

// ---- The Edit menu follows the focus ------------------------------------------------

void MDIMain::followFocus(QWidget* now)
{
    // The menu bar and open drop-down lists borrow the focus while they are
    // in use; the field they took it from keeps the menu.
    if (now && (qobject_cast<QMenuBar*>(now) || now->window()->windowType() == Qt::Popup))
        return;
    // now is null when the focus leaves the program. The items are then greyed, but undoField_ and
    // undoText_ stay for the return.
    QWidget* field = now ? editField(now) : nullptr;
    setEditItemsEnabled(field != nullptr);
    if (field) {
        // The text is taken on entering a field, not on each return. Someone who types in a box,
        // answers a message and comes back can still undo to the text from before the typing.
        if (field != undoField_) {
            undoField_ = field;
            // Read from the control that has the focus, not from field: for a grid, field is the
            // grid while the text is in its cell editor.
            const EditTarget target(now);
            undoText_ = target.valid() ? target.text() : QString();
        }
    } else if (now && undoField_ && now->window() == undoField_->window()) {
        // Another control of the same window: coming back is a new start. A
        // message box or another program in between changes nothing.
        undoField_ = nullptr;
        undoText_.clear();
    }
}

void MDIMain::setEditItemsEnabled(bool enabled)
{
    for (const QString& name : switchedEditItems())
        menuItem(name)->setEnabled(enabled);
}

bool MDIMain::editControlsEnabled() const
{
    // One item answers for the whole group, as setEditItemsEnabled() switches them together.
    return menuItem(QStringLiteral("mnuEditUndo"))->isEnabled();
}

// ---- Commands -----------------------------------------------------------------------

void MDIMain::newDocument(const QString& noun, const QString& operation)
{
    // Tested before the question, so the user isn't asked to confirm something that can't be
    // opened.
    if (!isRegistered(operation))
        return;
    if (ui::msgBox(newDocumentQuestion(noun), ui::vbOKCancel + ui::vbExclamation, newDocumentTitle(noun))
        != ui::vbOK)
        return;
    openWindow(operation, OpenKind::SingleCascade);
}

void MDIMain::mnuDefaultsUpdate_Click()
{
    // Only for the company someone is logged in to.
    if (!loggedIn_ || ConnectString.isEmpty())
        return;
    ui::instance<frmLoadDefaults>().showForm();
}

void MDIMain::mnuLogIn_Click()
{
    // The user logged in goes first, windows and all; a window that refuses
    // to close keeps that session and its company.
    if (loggedIn_) {
        // LogOut() puts up the chooser itself when it succeeds, hence the return; when it fails,
        // the session goes on and no chooser is wanted.
        LogOut();
        return;
    }
    showChooser();
}

void MDIMain::mnuLogOut_Click()
{
    LogOut();
}

void MDIMain::mnuExit_Click()
{
    // The log-out has its message and its questions first; if a window refuses there, the program
    // stays open and the user logged in.
    if (LogOut())
        ExitForm();
}

void MDIMain::mnuInstructionManual_Click()
{
    ui::setMousePointer(ui::MousePointer::Hourglass);
    ui::instance<frmHelp>().showForm();
    ui::setMousePointer(ui::MousePointer::Default);
}

void MDIMain::mnuLogInMessage_Click()
{
    ui::setMousePointer(ui::MousePointer::Hourglass);
    ui::instance<frmWelcomeMessage>().showForm();
    ui::setMousePointer(ui::MousePointer::Default);
}

void MDIMain::mnuDatabaseDBSetup_Click()
{
    ui::setMousePointer(ui::MousePointer::Hourglass);
    ui::instance<database::frmDBSetup>().showForm();
    ui::setMousePointer(ui::MousePointer::Default);
}

void MDIMain::mnuCreateDSNFile_Click()
{
    ui::setMousePointer(ui::MousePointer::Hourglass);
    ui::instance<database::frmDSNSetup>().showForm();
    ui::setMousePointer(ui::MousePointer::Default);
}

// ---- Edit menu ----------------------------------------------------------------------

void MDIMain::mnuEditUndo_Click()
{
    EditTarget t = focusedTarget();
    if (!t.valid() || t.readOnly())
        return;
    // The field's own history first; an empty undo text never wipes a field.
    if (t.undoAvailable()) {
        t.undo();
    } else if (!undoText_.isEmpty() && undoText_ != t.text()) {
        // Puts back the text from when the field was entered. This clears the field's history in
        // the Qt controls, but a second undo does no harm: the texts are then equal and the test
        // above stops it.
        t.setText(undoText_);
    }
}

void MDIMain::mnuEditRevert_Click()
{
    // What was typed in the window being worked in and not passed (a text
    // a box refused) gives way to what was stored or last passed: the
    // window of its own the menu was come to from, when a box of it waits
    // for its check.
    QWidget* at = ui::ValidateFilter::pendingBox();
    // A pending box comes before the focus, which may have moved to another window by the time the
    // menu is used.
    if (!at)
        at = QApplication::focusWidget();
    if (at) {
        ui::ValidateFilter::putBackWindow(at);
        // Sent after the texts are back, so a receiver that reads the boxes finds the restored
        // values.
        emit EditReverted(at);
    }
}

void MDIMain::mnuEditCut_Click()
{
    EditTarget t = focusedTarget();
    if (!t.valid())
        return;
    // The selection is copied before it is removed. In a read-only field the text stays, and the
    // command amounts to a copy.
    ui::clipboard::clear();
    ui::clipboard::setText(t.selText());
    if (!t.readOnly())
        t.replaceSelection(QString());
}

void MDIMain::mnuEditCopy_Click()
{
    EditTarget t = focusedTarget();
    if (!t.valid())
        return;
    ui::clipboard::clear();
    ui::clipboard::setText(t.selText());
}

void MDIMain::mnuEditPaste_Click()
{
    EditTarget t = focusedTarget();
    if (!t.valid() || t.readOnly())
        return;
    // Replaces what is selected, or inserts at the caret when nothing is; an empty text from the
    // clipboard takes the selection out.
    t.replaceSelection(ui::clipboard::getText());
}

void MDIMain::mnuEditDelete_Click()
{
    EditTarget t = focusedTarget();
    if (!t.valid() || t.readOnly())
        return;
    // deleteRange() gets the text, the start and the length and works out what goes; without a
    // range there is nothing to do. The range is then selected and replaced by nothing, so the
    // deletion enters the field's undo history and Ctrl+Z brings it back.
    const std::optional<TextRange> range = deleteRange(t.text(), t.selStart(), t.selLength());
    if (!range)
        return;
    t.select(range->start, range->length);
    t.replaceSelection(QString());
}

void MDIMain::mnuEditSelectAll_Click()
{
    EditTarget t = focusedTarget();
    if (!t.valid())
        return;
    // The length is counted in text(), the same characters select() counts in. Read-only fields
    // aren't turned away, since selecting changes nothing and makes copying possible.
    t.select(0, static_cast<int>(t.text().size()));
}

void MDIMain::mnuEditTimeDate_Click()
{
    EditTarget t = focusedTarget();
    if (!t.valid() || t.readOnly())
        return;
    // Goes in at the caret or over the selection, like a paste, and can be undone the same way.
    t.replaceSelection(us::generalDate(us::now()));
}

// ---- Window menu ----------------------------------------------------------------------

void MDIMain::mnuWindowCascade_Click()
{
    area_->cascadeSubWindows();
}

void MDIMain::mnuWindowTileVert_Click()
{
    tile(true);
}

void MDIMain::mnuWindowTileHorizon_Click()
{
    tile(false);
}

void MDIMain::mnuWindowClose_Click()
{
    // A window that stays (its question cancelled, or its save refused
    // again) stops the command, as it stops a log-out: the user chose to
    // stay, and the older windows stay with it.
    closeEveryWindow();
}

// Divides the area into equal columns or rows for the windows that are visible and not minimized,
// the oldest first.
void MDIMain::tile(bool sideBySide)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : area_->subWindowList(QMdiArea::CreationOrder))
        if (w->isVisible() && !w->isMinimized())
            windows.append(w);
    // Also keeps n from being 0 in the divisions below.
    if (windows.isEmpty())
        return;
    // The viewport leaves out the area's scroll bars, so the windows aren't laid underneath them.
    const QRect r = area_->viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = windows.at(i);
        // A maximized window is brought back to normal size first, so that it can take up its
        // share of the area.
        if (w->isMaximized())
            w->showNormal();
        if (sideBySide) {
            // Whole-number division can leave pixels over, and the last window takes them: a width
            // of 1000 for 3 windows gives 333 each, at x = 0, 333 and 666, and the last is 1000 -
            // 666 = 334 wide. Rows work the same way with the height.
            const int width = r.width() / n;
            const int x = i * width;
            w->setGeometry(x, 0, i == n - 1 ? r.width() - x : width, r.height());
        } else {
            const int height = r.height() / n;
            const int y = i * height;
            w->setGeometry(0, y, r.width(), i == n - 1 ? r.height() - y : height);
        }
    }
}

} // namespace qm::app
