#include "walk_session.h"

#include "app/defaultcache.h"
#include "app/frmloaddefaults.h"
#include "app/frmlogin.h"
#include "app/mdimain.h"
#include "app/openers.h"
#include "app/shell.h"
#include "app/frame_clicks.h"
#include "banking/frmbankregister.h"
#include "database/frmdsnlist.h"
#include "database/shellhooks.h"
#include "forms/transactionform.h"
#include "ledger/frmloadgjtxt.h"
#include "ledger/journalbuilder.h"
#include "platform/controls.h"
#include "platform/datagrid.h"
#include "platform/forms.h"
#include "platform/textfile.h"
#include "platform/usformat.h"
#include "platform/ui_helpers.h"
#include "print/frmrtf.h"
#include "support/write_lock.h"

#include <sqlite3.h>
#include "app/every_window.h"
#include "walk_company.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QTableView>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QThread>
#include <QPrinter>
#include <QTest>
#include <QWindow>

namespace qm::walk {

namespace {

// The windows that keep the walk's own work out of the way.
bool isShellWindow(const ui::Form* f)
{
    return qobject_cast<const app::frmLogIn*>(f) || qobject_cast<const app::frmLoadDefaults*>(f)
           || qobject_cast<const ledger::frmLoadGJtxt*>(f) || qobject_cast<const database::frmDSNList*>(f);
}

QString className(const QObject* o)
{
    return QString::fromLatin1(o->metaObject()->className()).section(QStringLiteral("::"), -1);
}

// FNV-1a: the same number for a name on every machine.
quint64 nameHash(const QString& name)
{
    quint64 h = 14695981039346656037ull;
    for (const QChar c : name) {
        h ^= c.unicode();
        h *= 1099511628211ull;
    }
    return h;
}

void waitUntil(const std::function<bool()>& done, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(5);
}

QWidget* controlIn(ui::Form* form, const QString& name)
{
    if (!form)
        return nullptr;
    for (QWidget* w : form->findChildren<QWidget*>(name))
        if (w->isVisible())
            return w;
    return nullptr;
}

// A box shown read-only: a combo's text part is its combo's.
bool lockedBox(const QWidget* box)
{
    if (box && box->parentWidget() && qobject_cast<const QLineEdit*>(box))
        if (auto* combo = qobject_cast<const ui::ComboBox*>(box->parentWidget()))
            box = combo;
    if (auto* c = qobject_cast<const ui::ComboBox*>(box))
        return c->isLocked();
    if (auto* e = qobject_cast<const QLineEdit*>(box))
        return e->isReadOnly();
    if (auto* m = qobject_cast<const ui::MultiLineTextBox*>(box))
        return m->isLocked();
    return false;
}

void typeChars(const QString& text)
{
    for (const QChar c : text) {
        QWidget* focus = QApplication::focusWidget();
        if (QWidget* modal = QApplication::activeModalWidget())
            focus = modal;
        if (!focus)
            return;
        if (c.unicode() < 0x80)
            QTest::keyClicks(focus, QString(c));
        else // a letter no key of QTest's table gives
            QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QApplication::processEvents();
    }
}

void clickCloseBox(ui::Form* f)
{
    if (QMdiSubWindow* sub = f->subWindow()) {
        const QPoint at = test::closeButtonOf(sub);
        QWidget* top = sub->window();
        QTest::mouseMove(top->windowHandle(), sub->mapTo(top, at + QPoint(-30, 4)));
        QTest::mouseMove(top->windowHandle(), sub->mapTo(top, at));
        test::clickAt(sub, at);
        return;
    }
    if (QWindow* w = f->window()->windowHandle())
        w->close();
}

// The frame whose window covers `f`'s close box, if another does.
QMdiSubWindow* coveringCloseBox(ui::Form* f)
{
    QMdiSubWindow* sub = f->subWindow();
    if (!sub || !sub->isVisible())
        return nullptr;
    QWidget* top = sub->window();
    QWidget* hit = top->childAt(sub->mapTo(top, test::closeButtonOf(sub)));
    for (QWidget* w = hit; w; w = w->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w))
            return frame == sub ? nullptr : frame;
    return nullptr;
}

// A window inside the main window that is not in front is brought forward as
// a person does: a click on a part of its title bar that shows.
bool bringForward(ui::Form* f)
{
    QMdiSubWindow* sub = f->subWindow();
    if (!sub || !sub->mdiArea() || sub->mdiArea()->activeSubWindow() == sub)
        return false;
    const int title = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    for (int x = sub->width() / 2; x > 4; x -= 12) {
        const QPoint at(x, qMax(2, title / 2));
        QWidget* hit = QApplication::widgetAt(sub->mapToGlobal(at));
        if (hit == sub) {
            test::clickAt(sub, at);
            return true;
        }
    }
    // Covered whole: Window > the window's name, as the menu lists them.
    sub->mdiArea()->setActiveSubWindow(sub);
    QApplication::processEvents();
    return true;
}

// A click on a menu of the main window, then on its item. A list left open
// takes the first click only to close itself, as it does for a person, who
// then clicks again.
void menuCommand(const QString& name)
{
    app::MDIMain& main = app::MDIMain::instance();
    QAction* item = main.menuItem(name);
    if (!item || !item->isVisible())
        return;
    QMenu* menu = nullptr;
    for (QObject* o : item->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(o))
            menu = m;
    if (!menu)
        return;
    QMenuBar* bar = main.menuBar();
    // A submenu opens from its menu's entry, that menu from the bar.
    QList<QMenu*> path = {menu};
    while (!bar->actions().contains(path.first()->menuAction())) {
        QMenu* parent = nullptr;
        for (QObject* o : path.first()->menuAction()->associatedObjects())
            if (auto* m = qobject_cast<QMenu*>(o); m && m != path.first())
                parent = m;
        if (!parent)
            return;
        path.prepend(parent);
    }
    for (int attempt = 0; attempt < 2 && !path.first()->isVisible(); ++attempt) {
        if (QApplication::activeModalWidget())
            return;
        test::clickAt(bar, bar->actionGeometry(path.first()->menuAction()).center());
    }
    for (int i = 1; i < path.size() && path.at(i - 1)->isVisible(); ++i) {
        QMenu* parent = path.at(i - 1);
        QTest::mouseClick(parent->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          parent->actionGeometry(path.at(i)->menuAction()).center());
        QApplication::processEvents();
        waitUntil([&] { return path.at(i)->isVisible(); }, 1000);
    }
    if (menu->isVisible()) {
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
        QApplication::processEvents();
    }
    // A menu left open (its item disabled) goes with Escape, as a person closes it.
    for (int i = 0; i < 3 && qobject_cast<QMenu*>(QApplication::activePopupWidget()); ++i)
        test::keyThroughWindow(Qt::Key_Escape);
}

// A menu a click opened that the step did not ask for (a calendar's month
// button under the click) holds the step in the menu's own loop: a person
// closes it with Escape, and the walk goes on.
class StrayMenuWatch {
public:
    explicit StrayMenuWatch(QStringList& transcript) : level_(QThread::currentThread()->loopLevel())
    {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [this, &transcript] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || QThread::currentThread()->loopLevel() <= level_)
                return;
            transcript << QStringLiteral("   (a menu came up under the click: Escape)");
            QTest::keyClick(menu, Qt::Key_Escape);
        });
        timer_.start();
    }

private:
    int level_;
    QTimer timer_;
};

} // namespace

// Another workstation's write lock on the company file: a connection of
// its own in a write transaction. Nothing of this program holds the file
// between two steps, so a lock that cannot be had within two seconds says
// that something does.
struct Session::OtherLock {
    sqlite3* db = nullptr;
    bool held = false;
    QString error;
    explicit OtherLock(const QString& path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            error = QString::fromUtf8(sqlite3_errmsg(db));
            return;
        }
        // The walk's own connection lets go between its statements; a busy
        // machine takes longer to get there.
        QDeadlineTimer deadline(30000);
        while (!(held = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK)
               && !deadline.hasExpired())
            QTest::qWait(20);
        if (!held)
            error = QString::fromUtf8(sqlite3_errmsg(db));
    }
    ~OtherLock()
    {
        if (held)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

Session::Session(const WalkOptions& options)
    : options_(options)
    // Each window walks its own way from one seed.
    , rng_(options.seed * 1000003u + nameHash(options.window.toLower()))
{
    target_ = findTarget(options.window);
}

Session::~Session() { end(); }

bool Session::begin(QString& error)
{
    if (!target_) {
        error = QStringLiteral("no window called ") + options_.window;
        return false;
    }
    folder_ = std::make_unique<QTemporaryDir>();
    if (!folder_->isValid() || !fillProgramFolder(folder_->path(), &error))
        return false;
    dbPath_ = QDir(folder_->path()).filePath(QStringLiteral("DB.mdb"));
    previousFolder_ = files::programFolder();
    files::setProgramFolder(folder_->path());
    setWalkClock();
    registered_ = std::make_unique<test::EveryWindowRegistered>();
    dialogs_ = std::make_unique<WalkDialogs>();
    dialogs_->saveFolder = folder_->path();
    // A printout goes to a file, as a printer that writes one.
    const QString pdf = QDir(folder_->path()).filePath(QStringLiteral("printed.pdf"));
    print::frmRTF::printDialog = [pdf](QPrinter& printer, bool, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    reader_ = data::Connection::openFile(dbPath_);
    start_ = image_ = readImage(reader_);
    journal_ = readJournalImage(reader_);
    // What Edit > Paste gives is the walk's own, not an earlier walk's.
    QGuiApplication::clipboard()->clear();
    app::startShell();
    test::showActive(app::MDIMain::instance());
    if (!logIn()) {
        error = QStringLiteral("the administrator could not log in");
        return false;
    }
    if (!openTarget()) {
        error = QStringLiteral("the window %1 did not open").arg(QLatin1String(target_->window));
        return false;
    }
    return true;
}

void Session::end()
{
    if (!registered_)
        return;
    dropLock();
    // Whatever is still open goes, every question answered so that it goes;
    // a window that keeps itself open (a trap the walk has reported) is
    // taken down, so that the next walk starts as the program starts.
    dialogs_->beginStep(-1, {}, nullptr);
    dialogs_->leaving = true;
    if (ui::hasInstance<app::frmLoadDefaults>())
        ui::instance<app::frmLoadDefaults>().prgLoad->setValue(100);
    app::MDIMain& main = app::MDIMain::instance();
    if (main.isLoggedIn())
        menuCommand(QStringLiteral("mnuLogOut"));
    for (int round = 0; round < 3 && !ui::loadedForms().isEmpty(); ++round) {
        ui::closeAll(ui::UnloadMode::Code);
        test::flushDeletes();
    }
    for (ui::Form* f : ui::loadedForms()) {
        if (f->subWindow())
            delete f->subWindow();
        else
            delete f;
    }
    test::flushDeletes();
    if (main.isLoggedIn())
        main.LogOut();
    test::flushDeletes();
    ledger::waitForJournalOnDisk();
    reader_.close();
    print::frmRTF::printDialog = nullptr;
    dialogs_.reset();
    registered_.reset();
    database::frmDSNList::onConnectString = nullptr;
    database::frmDSNList::onConnected = nullptr;
    database::ShellHooks::closeMainWindow = nullptr;
    app::DefaultArrayCount = 0;
    us::clearNow();
    files::setProgramFolder(previousFolder_);
    folder_.reset();
}

bool Session::logIn()
{
    app::MDIMain& main = app::MDIMain::instance();
    if (main.isLoggedIn())
        return true;
    waitUntil([] { return ui::hasInstance<app::frmLogIn>() && ui::instance<app::frmLogIn>().isVisible(); }, 2000);
    if (!ui::hasInstance<app::frmLogIn>())
        return false;
    app::frmLogIn& w = ui::instance<app::frmLogIn>();
    test::showActive(*w.window());
    w.TextUserName->setFocus();
    QTest::keyClicks(w.TextUserName, QStringLiteral("admin"));
    w.TextPassword->setFocus();
    QTest::keyClicks(w.TextPassword, QStringLiteral("vuzt"));
    test::clickThroughWindow(w.CommandEnter);
    QPointer<app::frmLogIn> login = &w;
    waitUntil([login] { return !login || !login->checking(); }, 60000);
    waitUntil([] { return !ui::hasInstance<app::frmLoadDefaults>(); }, 20000);
    test::flushDeletes();
    waitUntil([] { return !ui::hasInstance<ledger::frmLoadGJtxt>(); }, 30000);
    test::flushDeletes();
    return main.isLoggedIn();
}

bool Session::openTarget()
{
    const QString window = QLatin1String(target_->window);
    const bool editor = window == QLatin1String("frmBankDeposit") || window == QLatin1String("frmBankPayment");
    // The log-in message opens from its menu only.
    if (window == QLatin1String("frmWelcomeMessage")) {
        menuCommand(QStringLiteral("mnuLogInMessage"));
        settle();
        for (ui::Form* f : ui::loadedForms())
            if (className(f) == window && f->isVisible()) {
                if (!f->isTopLevelForm())
                    test::fitMainWindow(*f);
                return true;
            }
        return false;
    }
    if (!app::openWindow(editor ? QStringLiteral("frmBankRegister") : window, app::OpenKind::SingleCascade))
        return false;
    test::flushDeletes();
    for (ui::Form* f : ui::loadedForms())
        if (!f->isTopLevelForm() && f->isVisible())
            test::fitMainWindow(*f);
    if (editor) {
        // The register's New, then the kind picked from its list, its question answered Yes.
        dialogs_->beginStep(-1, {Answer{ui::vbYes, true}, Answer{ui::vbOK, true}, Answer{ui::vbYes, true}}, nullptr);
        auto& reg = ui::instance<banking::frmBankRegister>();
        test::clickThroughWindow(reg.CommandNew);
        test::flushDeletes();
        const QString kind = window == QLatin1String("frmBankDeposit") ? QStringLiteral("Deposit")
                                                                      : QStringLiteral("Payment");
        for (int r = 0; r < reg.ListNew->count(); ++r)
            if (reg.ListNew->item(r)->text().contains(kind, Qt::CaseInsensitive)) {
                test::clickCell(reg.ListNew, r);
                break;
            }
        settle();
    }
    return true;
}

bool Session::ensureSession(int step)
{
    app::MDIMain& main = app::MDIMain::instance();
    if (!main.isVisible()) {
        transcript << QStringLiteral("   (the program is started again)");
        // What was typed went with the program: a refusal now is not its.
        typedColumn_.clear();
        typedControl_.clear();
        typedText_.clear();
        app::startShell();
        test::showActive(main);
    }
    if (!main.isLoggedIn()) {
        transcript << QStringLiteral("   (log in as the administrator again)");
        if (!logIn())
            return false;
    }
    bool open = false;
    const QString window = QLatin1String(target_->window);
    for (ui::Form* f : shownForms())
        if (className(f) == window || (window.startsWith(QLatin1String("frmBank")) && className(f) == QLatin1String("frmBankRegister")))
            open = true;
    if (!open) {
        transcript << QStringLiteral("   (open %1 again)").arg(QLatin1String(target_->words));
        dialogs_->beginStep(step, {}, nullptr);
        if (!openTarget())
            return false;
    }
    return true;
}

QList<ui::Form*> Session::shownForms() const
{
    QList<ui::Form*> out;
    for (ui::Form* f : ui::loadedForms())
        if (f->isVisible() && !f->isUnloaded() && !isShellWindow(f))
            out << f;
    return out;
}

QString Session::formKey(const ui::Form* form) const
{
    const QString name = className(form);
    int n = 0;
    for (ui::Form* f : ui::loadedForms()) {
        if (className(f) != name)
            continue;
        ++n;
        if (f == form)
            return n == 1 ? name : QStringLiteral("%1#%2").arg(name).arg(n);
    }
    return name;
}

ui::Form* Session::formByKey(const QString& key) const
{
    for (ui::Form* f : ui::loadedForms())
        if (!f->isUnloaded() && formKey(f) == key)
            return f;
    return nullptr;
}

bool Session::isBeside(const ui::Form* form) const { return besideKeys_.contains(formKey(form)); }

void Session::settle()
{
    for (int i = 0; i < 4; ++i) {
        test::flushDeletes();
        QTest::qWait(3);
    }
}

void Session::releaseLockIfDue(int step)
{
    if (lock_ && step >= lockUntil_)
        dropLock();
}

bool Session::takeLock(int steps)
{
    if (lock_) {
        // Held already: held on.
        lockUntil_ = qMax(lockUntil_, stepIndex_ + steps);
        return true;
    }
    lock_ = std::make_unique<OtherLock>(dbPath_);
    if (!lock_->held) {
        lockRefused_ = lock_->error;
        lock_.reset();
        return false;
    }
    lockUntil_ = stepIndex_ + steps;
    return true;
}

void Session::dropLock()
{
    lock_.reset();
    lockUntil_ = -1;
}

bool Session::typesIntoLockedBox(const Step& s, QWidget* focus) const
{
    if (s.act == Act::TypeInto || s.act == Act::Pick)
        return lockedBox(controlIn(s.form.isEmpty() ? nullptr : formByKey(s.form), s.control));
    if (s.act == Act::TypeKeys)
        return lockedBox(focus);
    return false;
}

bool Session::perform(Step& s)
{
    const StrayMenuWatch strayMenus(transcript);
    typingFrom_ = -1;
    ui::Form* form = s.form.isEmpty() ? nullptr : formByKey(s.form);
    QWidget* w = s.control.isEmpty() ? nullptr : controlIn(form, s.control);
    const auto needs = [&](bool ok) {
        if (!ok)
            transcript << QStringLiteral("   (not done: %1 is not shown)").arg(s.control.isEmpty() ? s.form : s.control);
        return ok;
    };
    if (form && !form->isTopLevelForm())
        test::fitMainWindow(*form);
    if (form && s.act != Act::Elsewhere && bringForward(form))
        transcript << QStringLiteral("   (click the title bar of %1 first, to bring it forward)").arg(form->caption());
    switch (s.act) {
    case Act::TypeInto: {
        if (!needs(w && w->isEnabled()))
            return false;
        QWidget* at = w;
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
            at = combo->lineEdit();
        test::clickThroughWindow(at);
        typingFrom_ = dialogs_->shown().size();
        if (!QApplication::activeModalWidget() && test::focusIn(w)) {
            test::keyThroughWindow(Qt::Key_End);
            test::keyThroughWindow(Qt::Key_Home, Qt::ShiftModifier);
            if (s.text.isEmpty())
                test::keyThroughWindow(Qt::Key_Delete);
            else
                typeChars(s.text);
        }
        return true;
    }
    case Act::TypeKeys:
        typeChars(s.text);
        return true;
    case Act::Key:
        test::keyThroughWindow(Qt::Key(s.key), Qt::KeyboardModifiers(s.modifiers));
        return true;
    case Act::ClickBox:
        if (!needs(w))
            return false;
        test::clickThroughWindow(w);
        return true;
    case Act::ClickCell:
    case Act::TypeCell: {
        auto* grid = qobject_cast<ui::DataGrid*>(w);
        if (!needs(grid))
            return false;
        const int column = grid->gridModel()->columnIndex(s.field);
        if (!needs(column >= 0 && s.row >= 0 && s.row < grid->gridModel()->rowCount()
                   && !grid->gridModel()->isColumnHidden(column)))
            return false;
        if (s.act == Act::ClickCell && s.by == 1)
            test::doubleClickCell(grid, s.row, column);
        else
            test::clickCell(grid, s.row, column);
        typingFrom_ = dialogs_->shown().size();
        if (s.act == Act::TypeCell && !QApplication::activeModalWidget())
            typeChars(s.text);
        return true;
    }
    case Act::Pick: {
        auto* combo = qobject_cast<QComboBox*>(w);
        if (!needs(combo && combo->findText(s.text) >= 0))
            return false;
        test::pickBy(static_cast<test::PickBy>(s.by), combo, s.text);
        return true;
    }
    case Act::OpenList: {
        auto* combo = qobject_cast<QComboBox*>(w);
        if (!needs(combo))
            return false;
        test::clickThroughWindow(combo->lineEdit() ? static_cast<QWidget*>(combo->lineEdit()) : combo);
        if (!combo->view()->isVisible() && test::focusIn(combo)) {
            if (s.by == int(test::PickBy::F4))
                test::keyThroughWindow(Qt::Key_F4);
            else
                test::keyThroughWindow(Qt::Key_Down, Qt::AltModifier);
        }
        for (int i = 0; i < s.row && combo->view()->isVisible(); ++i)
            test::keyThroughWindow(Qt::Key_Down);
        return true;
    }
    case Act::Button:
        if (!needs(w && w->isEnabled()))
            return false;
        test::clickThroughWindow(w);
        return true;
    case Act::ListEntry: {
        auto* list = qobject_cast<QListWidget*>(w);
        // The entry of the text told, where it stands elsewhere in the list now.
        for (int r = 0; list && !s.text.isEmpty() && r < list->count(); ++r)
            if (list->item(r)->text().simplified() == s.text.simplified()) {
                s.row = r;
                break;
            }
        if (!needs(list && s.row >= 0 && s.row < list->count()))
            return false;
        if (s.by == 1)
            test::doubleClickCell(list, s.row);
        else
            test::clickCell(list, s.row);
        return true;
    }
    case Act::Tab: {
        auto* tabs = qobject_cast<QTabBar*>(w);
        if (!needs(tabs && s.row >= 0 && s.row < tabs->count()))
            return false;
        test::clickTab(tabs, s.row);
        return true;
    }
    case Act::Menu:
        menuCommand(s.control);
        return true;
    case Act::CloseBox: {
        if (!needs(form))
            return false;
        // Brought forward, then sent back behind the window whose box
        // refused to be left: its close box is under that window now, and
        // a person clicks nothing there.
        if (QWidget* over = coveringCloseBox(form)) {
            transcript << QStringLiteral("   (not done: the close box is under %1, in front again)")
                              .arg(over->windowTitle());
            return false;
        }
        const bool listOpen = QApplication::activePopupWidget() != nullptr;
        const qsizetype boxes = dialogs_->shown().size();
        QPointer<ui::Form> closing = form;
        clickCloseBox(form);
        // The open list took the click: the close box is clicked again.
        if (listOpen && closing && closing->isVisible() && !closing->isUnloaded() && dialogs_->shown().size() == boxes
            && !QApplication::activePopupWidget())
            clickCloseBox(closing);
        return true;
    }
    case Act::CloseAll:
        menuCommand(QStringLiteral("mnuWindowClose"));
        return true;
    case Act::LogOut:
        menuCommand(QStringLiteral("mnuLogOut"));
        return true;
    case Act::Exit:
        menuCommand(QStringLiteral("mnuExit"));
        return true;
    case Act::AltF4:
        if (QWindow* main = app::MDIMain::instance().windowHandle())
            main->close();
        return true;
    case Act::OpenBeside: {
        const QList<ui::Form*> before = ui::loadedForms();
        menuCommand(s.control);
        settle();
        // A document window opened so is one more to work in; a report is beside.
        for (ui::Form* f : ui::loadedForms())
            if (!before.contains(f)) {
                if (!qobject_cast<forms::TransactionForm*>(f))
                    besideKeys_.insert(formKey(f));
                if (!f->isTopLevelForm())
                    test::fitMainWindow(*f);
            }
        return true;
    }
    case Act::Elsewhere:
        return elsewhere(s);
    case Act::CalendarDay: {
        // A calendar shown in the window, or a date box's behind its arrow.
        auto* calendar = qobject_cast<QCalendarWidget*>(w);
        auto* picker = qobject_cast<ui::DatePicker*>(w);
        if (!needs((calendar && calendar->isEnabled())
                   || (picker && picker->isEnabled() && picker->dateEdit()->isEnabled())))
            return false;
        if (picker) {
            // The arrow at the box's right end opens the picker's month.
            QDateEdit* edit = picker->dateEdit();
            test::clickAt(edit, QPoint(edit->width() - 5, edit->height() / 2));
            const auto month = [picker] { return picker->findChild<ui::MonthView*>(QStringLiteral("monthView")); };
            if (!QApplication::activeModalWidget() && (!month() || !month()->isVisible()) && test::focusIn(edit))
                test::keyThroughWindow(Qt::Key_Down, Qt::AltModifier);
            calendar = month();
        }
        if (!needs(calendar && calendar->isVisible()))
            return false;
        auto* view = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
        if (!needs(view != nullptr))
            return false;
        // The day of the month shown: days of the months beside it are at
        // the grid's ends, below 15 at its foot and above 22 at its head.
        QModelIndex day;
        for (int r = 0; r < view->model()->rowCount() && !day.isValid(); ++r)
            for (int c = 0; c < view->model()->columnCount() && !day.isValid(); ++c) {
                const QModelIndex i = view->model()->index(r, c);
                if (i.data().toString() == QString::number(s.row) && (s.row > 14 || r < 3))
                    day = i;
            }
        if (!needs(day.isValid()))
            return false;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(day).center());
        QApplication::processEvents();
        return true;
    }
    }
    return false;
}

} // namespace qm::walk
