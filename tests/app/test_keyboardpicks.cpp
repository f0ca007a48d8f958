// Every combo box with a pick handler, in every window the menus open: an
// entry picked with the keys (the list opened with Alt+Down or F4, the
// arrows, Enter) leaves the window as the same pick with the mouse does,
// with the same messages on the way.
#include "every_window.h"
#include "shell_fixture.h"
#include "app/accountentry.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QAbstractItemView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <iostream>
#include <optional>

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {

// Answers every box as a user who declines: No where there is one, else the
// box's escape answer; input and file dialogs are cancelled. Records them.
class DecliningDialogs : public ui::Dialogs {
public:
    DecliningDialogs() : previous_(&ui::dialogs()) { ui::setDialogs(this); }
    ~DecliningDialogs() override { ui::setDialogs(previous_ == this ? nullptr : previous_); }
    DecliningDialogs(const DecliningDialogs&) = delete;
    DecliningDialogs& operator=(const DecliningDialogs&) = delete;

    QStringList shown;

protected:
    ui::MsgBoxResult showMessage(const QString& text, int style, const QString& title) override
    {
        shown << title + QStringLiteral(": ") + text;
        const int buttons = style & 0xF;
        if (buttons == ui::vbYesNo || buttons == ui::vbYesNoCancel)
            return ui::vbNo;
        if (buttons == ui::vbOKOnly)
            return ui::vbOK;
        return ui::vbCancel;
    }
    std::optional<QString> showInput(const QString& prompt, const QString& title, const QString&) override
    {
        shown << QStringLiteral("input ") + title + QStringLiteral(": ") + prompt;
        return std::nullopt;
    }
    std::optional<ui::FileChoice> showOpen(const ui::FileRequest&) override
    {
        shown << QStringLiteral("open dialog");
        return std::nullopt;
    }
    std::optional<ui::FileChoice> showSave(const ui::FileRequest&) override
    {
        shown << QStringLiteral("save dialog");
        return std::nullopt;
    }

private:
    ui::Dialogs* previous_;
};

// What a user sees of a window: every named control's text, list entries,
// rows, check state, and whether it is shown and enabled.
QStringList windowState(const QWidget* form)
{
    QStringList out;
    for (const QWidget* w : form->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (qobject_cast<const QComboBox*>(w->parentWidget()))
            continue;
        QString line = w->objectName() + (w->isVisibleTo(form) ? QStringLiteral(" shown") : QStringLiteral(" hidden"))
            + (w->isEnabled() ? QString() : QStringLiteral(" disabled")) + QStringLiteral(": ");
        if (const auto* c = qobject_cast<const QComboBox*>(w)) {
            QStringList entries;
            for (int i = 0; i < c->count(); ++i)
                entries << c->itemText(i);
            line += c->currentText() + QStringLiteral(" [") + entries.join(u'|') + u']';
        } else if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
            line += e->text();
        } else if (const auto* l = qobject_cast<const QLabel*>(w)) {
            line += l->text();
        } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            line += b->text() + (b->isChecked() ? QStringLiteral(" on") : QString());
        } else if (const auto* t = qobject_cast<const QTextEdit*>(w)) {
            line += t->toPlainText();
        } else if (const auto* p = qobject_cast<const QPlainTextEdit*>(w)) {
            line += p->toPlainText();
        } else if (const auto* v = qobject_cast<const QAbstractItemView*>(w)) {
            const QAbstractItemModel* m = v->model();
            for (int r = 0; m && r < std::min(m->rowCount(), 100); ++r)
                for (int col = 0; col < m->columnCount(); ++col)
                    line += m->index(r, col).data().toString() + u'|';
        }
        out << line;
    }
    return out;
}

// How many handlers a signal has: receivers() reached through a member
// pointer named in a class of QObject's own.
struct Receivers : QObject {
    static int of(const QObject* o, const char* signal) { return (o->*(&Receivers::receivers))(signal); }
};

// The program folder's settings files (a remembered account, a period), put
// back as they were when it goes, so that each way of picking starts alike.
class SettingsFiles {
public:
    explicit SettingsFiles(const QString& folder) : folder_(folder)
    {
        for (const QFileInfo& f : QDir(folder_).entryInfoList(QDir::Files))
            if (isSetting(f))
                files_.insert(f.fileName(), readAll(f.filePath()));
    }
    ~SettingsFiles()
    {
        for (const QFileInfo& f : QDir(folder_).entryInfoList(QDir::Files))
            if (isSetting(f) && !files_.contains(f.fileName()))
                QFile::remove(f.filePath());
        for (auto it = files_.begin(); it != files_.end(); ++it) {
            QFile out(QDir(folder_).filePath(it.key()));
            if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                out.write(it.value());
        }
    }
    SettingsFiles(const SettingsFiles&) = delete;
    SettingsFiles& operator=(const SettingsFiles&) = delete;

private:
    static bool isSetting(const QFileInfo& f) { return f.suffix().compare(QLatin1String("dat"), Qt::CaseInsensitive) == 0; }
    static QByteArray readAll(const QString& path)
    {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    QString folder_;
    QMap<QString, QByteArray> files_;
};

struct PickCase {
    QString command;  // the menu item that opens the window
    QString form;     // the window's name
    QString combo;    // the box's name
    QString entry;    // the entry picked
};

class KeyboardPicks : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        dialogs_.emplace();
        start();
        logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
        qm::test::flushDeletes();
        seed();
        // After the log-in: its progress windows stay the shell's stand-ins.
        registered_.emplace();
        baseline_ = ui::loadedForms();
    }

    void TearDown() override
    {
        closeOpened();
        registered_.reset();
        dialogs_.reset();
        ShellTest::TearDown();
    }

    // Rows that a pick shows or hides: names under two letters, and a bank
    // deposit of the owner's money in every cash account.
    void seed()
    {
        int n = 0;
        for (const char* name : {"Acme Supply", "Zeta Works"}) {
            const QString number = QString::number(++n).rightJustified(10, u'0');
            execute(QStringLiteral("INSERT INTO Customers (strNumber, CustomerName) VALUES (?, ?)"),
                    {number, QString::fromLatin1(name)});
        }
        const data::QueryResult accounts = query(QStringLiteral(
            "SELECT AccountNumber, AccountDescription FROM ChartofAccounts WHERE AccountNumber < '110' "
            "ORDER BY AccountNumber"));
        for (int r = 0; r < int(accounts.rows.size()); ++r) {
            const QString number = QString::number(++n).rightJustified(10, u'0');
            const QString account = accounts.text(r, QStringLiteral("AccountNumber")) + u' '
                + accounts.text(r, QStringLiteral("AccountDescription"));
            const QString amount = QStringLiteral("%1.00").arg(10 * (r + 1));
            execute(QStringLiteral("INSERT INTO BankTrans (strNumber, BankTrans, BankAccount, Type, DateSort, "
                                   "DateTrans, NumberTrans, VendorInvoice, Payee, Address1, Address2, City, "
                                   "StateProvince, PostalCode, Account, Notes, Reconcile, Payment, Deposit, "
                                   "AmountSort, Balance) VALUES (?, ?, ?, 'D', '20260701', '07/01/26', ' ', ' ', "
                                   "'Deposit', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ?, ?, ?)"),
                    {number, QStringLiteral("Bt-") + QString::number(n), account, amount,
                     QStringLiteral("1") + amount.rightJustified(12, u'0'), amount});
            execute(QStringLiteral("INSERT INTO BankDeposits (BankTrans, strNumber, BankAccount, DateSort, DateTrans, "
                                   "DocRef, Payee, Account, PaymentMethod, AuthorNumber, Amount) VALUES (?, '0001', ?, "
                                   "'20260701', '07/01/26', ' ', ' ', '311 Owner`s, Capital', ' ', ' ', ?)"),
                    {number, account, amount});
        }
    }

    QList<QAction*> menuCommands()
    {
        static const QStringList skip{
            QStringLiteral("mnuLogIn"),      QStringLiteral("mnuLogOut"),         QStringLiteral("mnuExit"),
            QStringLiteral("mnuWindowClose"), QStringLiteral("mnuWindowCascade"), QStringLiteral("mnuWindowTileVert"),
            QStringLiteral("mnuWindowTileHorizon"),
        };
        QList<QAction*> out;
        std::function<void(QMenu*)> walk = [&](QMenu* menu) {
            for (QAction* a : menu->actions()) {
                if (!a->isVisible() || a->isSeparator() || !a->isEnabled())
                    continue;
                if (a->menu())
                    walk(a->menu());
                else if (!skip.contains(a->objectName()) && !a->objectName().startsWith(QLatin1String("mnuEdit")))
                    out << a;
            }
        };
        for (QAction* a : main().menuBar()->actions())
            if (a->isVisible() && a->menu())
                walk(a->menu());
        return out;
    }

    QList<ui::Form*> opened() const
    {
        QList<ui::Form*> out;
        for (ui::Form* f : ui::loadedForms())
            if (!baseline_.contains(f))
                out << f;
        return out;
    }

    void run(const QString& command)
    {
        main().menuItem(command)->trigger();
        qm::test::flushDeletes();
    }

    // Progress windows do their work on their timer's ticks, then close.
    void tickTimers()
    {
        for (int round = 0; round < 3; ++round) {
            for (ui::Form* f : opened())
                for (ui::TimerControl* t : f->findChildren<ui::TimerControl*>())
                    if (t->isEnabled() && t->interval() > 0)
                        emit t->Timer();
            qm::test::flushDeletes();
        }
    }

    // Closes what the command opened, newest first; true when all went.
    bool closeOpened()
    {
        QList<QPointer<ui::Form>> forms;
        for (ui::Form* f : opened())
            forms.prepend(f);
        for (const QPointer<ui::Form>& f : forms)
            if (f && !f->isUnloaded())
                f->unload(ui::UnloadMode::ControlMenu);
        qm::test::flushDeletes();
        return opened().isEmpty();
    }

    ui::Form* openedForm(const QString& name) const
    {
        for (ui::Form* f : opened())
            if (f->objectName() == name)
                return f;
        return nullptr;
    }

    static bool pickable(const ui::ComboBox* c)
    {
        return Receivers::of(c, SIGNAL(Click())) > 0 && c->isVisible() && c->isEnabled() && !c->isLocked() && c->count() >= 2;
    }

    std::optional<DecliningDialogs> dialogs_;
    std::optional<qm::test::EveryWindowRegistered> registered_;
    QList<ui::Form*> baseline_;
};

TEST_F(KeyboardPicks, EveryPickHandlerSeesTheSameFromKeysAsFromTheMouse)
{
    // The cases: every box that handles picks in every window the menus
    // open, with its last entry (or the first when that one is current).
    QList<PickCase> cases;
    for (QAction* a : menuCommands()) {
        const QString command = a->objectName();
        run(command);
        QList<PickCase> found;
        for (ui::Form* f : opened())
            for (ui::ComboBox* c : f->findChildren<ui::ComboBox*>())
                if (pickable(c)) {
                    const int last = c->count() - 1;
                    found.append({command, f->objectName(), c->objectName(),
                                  c->itemText(c->currentIndex() == last ? 0 : last)});
                }
        // A window with work of its own (a progress window) is no case.
        if (!closeOpened()) {
            tickTimers();
            found.clear();
        }
        ASSERT_TRUE(closeOpened()) << command.toStdString();
        cases += found;
    }
    ASSERT_GE(cases.size(), 10);

    QStringList covered;
    for (const PickCase& c : cases) {
        SCOPED_TRACE((c.command + u' ' + c.form + u'.' + c.combo + QStringLiteral(" -> ") + c.entry).toStdString());
        QStringList states[3];
        QStringList boxes[3];
        const qm::test::PickBy ways[] = {qm::test::PickBy::Mouse, qm::test::PickBy::AltDown, qm::test::PickBy::F4};
        bool picked = true;
        for (int i = 0; i < 3; ++i) {
            const SettingsFiles kept(dir.path());
            run(c.command);
            ui::Form* form = openedForm(c.form);
            ASSERT_NE(form, nullptr);
            qm::test::showActive(main());
            qm::test::fitMainWindow(*form);
            auto* combo = form->findChild<ui::ComboBox*>(c.combo);
            ASSERT_NE(combo, nullptr);
            dialogs_->shown.clear();
            picked = qm::test::pickBy(ways[i], combo, c.entry) && picked;
            EXPECT_TRUE(picked) << qm::test::pickByName(ways[i]);
            states[i] = windowState(form);
            boxes[i] = dialogs_->shown;
            dialogs_->shown.clear();
            ASSERT_TRUE(closeOpened());
        }
        if (!picked)
            continue;
        for (int i = 1; i < 3; ++i) {
            EXPECT_EQ(boxes[i], boxes[0]) << qm::test::pickByName(ways[i]);
            for (qsizetype l = 0; l < std::max(states[0].size(), states[i].size()); ++l)
                EXPECT_EQ(states[i].value(l), states[0].value(l)) << qm::test::pickByName(ways[i]);
        }
        covered << c.form + u'.' + c.combo;
    }
    // The boxes of the windows the menus open that handle picks.
    for (const char* name : {"frmBankRegister.ComboAccount", "frmGeneralJournal.ComboSort"})
        EXPECT_TRUE(covered.contains(QString::fromLatin1(name))) << name << "\n"
                                                                 << covered.join(u' ').toStdString();
}

// The entry of `combo` to show before its list is opened: not its first (a
// list opened at the first entry instead would pass unseen), followed by an
// entry a pick may take (an account after an account in a chart's list, no
// separator line); -1 when the list is too short.
int entryToShow(const QComboBox* combo)
{
    const auto plain = [combo](int i) {
        const QString t = combo->itemText(i).trimmed();
        return !t.isEmpty() && t != QString(t.size(), u'-');
    };
    bool accounts = false;
    for (int i = 0; i < combo->count(); ++i)
        accounts = accounts || isAccountText(combo->itemText(i));
    for (int i = 1; i + 1 < combo->count(); ++i)
        if (plain(i) && plain(i + 1)
            && (!accounts || (isAccountText(combo->itemText(i)) && isAccountText(combo->itemText(i + 1)))))
            return i;
    return -1;
}

enum class OpenWay { ClickAltDown, ClickF4, TabAltDown };

const char* openWayName(OpenWay way)
{
    switch (way) {
    case OpenWay::ClickAltDown: return "click, Alt+Down";
    case OpenWay::ClickF4: return "click, F4";
    case OpenWay::TabAltDown: return "Tab, Alt+Down";
    }
    return "";
}

bool focusOn(const QComboBox* combo)
{
    const QWidget* f = QApplication::focusWidget();
    return f && (f == combo || f == combo->lineEdit());
}

} // namespace

// Every combo box with a list in every window the menus open, showing one of
// its entries as a window shows a stored value: come to by a click or by
// Tab, its list opens with Alt+Down as with F4 at the entry shown (a
// list-only box's click opens it there too), and Down + Enter takes the
// entry after it.
TEST_F(KeyboardPicks, EveryListOpensAtTheEntryShown)
{
    QList<PickCase> cases;
    for (QAction* a : menuCommands()) {
        const QString command = a->objectName();
        run(command);
        QList<PickCase> found;
        for (ui::Form* f : opened())
            for (ui::ComboBox* c : f->findChildren<ui::ComboBox*>())
                if (c->isVisible() && c->isEnabled() && !c->isLocked() && entryToShow(c) >= 0)
                    found.append({command, f->objectName(), c->objectName(), c->itemText(entryToShow(c))});
        if (!closeOpened()) {
            tickTimers();
            found.clear();
        }
        ASSERT_TRUE(closeOpened()) << command.toStdString();
        cases += found;
    }
    ASSERT_GE(cases.size(), 20);

    QStringList wrong;
    int opens = 0;
    for (const PickCase& c : cases) {
        for (const OpenWay way : {OpenWay::ClickAltDown, OpenWay::ClickF4, OpenWay::TabAltDown}) {
            const QString where = c.command + u' ' + c.form + u'.' + c.combo + QStringLiteral(" showing ") + c.entry
                                  + QStringLiteral(" (") + QString::fromLatin1(openWayName(way)) + u')';
            const SettingsFiles kept(dir.path());
            run(c.command);
            ui::Form* form = openedForm(c.form);
            ASSERT_NE(form, nullptr) << where.toStdString();
            qm::test::showActive(main());
            qm::test::fitMainWindow(*form);
            auto* combo = form->findChild<ui::ComboBox*>(c.combo);
            ASSERT_NE(combo, nullptr) << where.toStdString();
            const int shown = combo->findText(c.entry);
            const QString next = combo->itemText(shown + 1);
            // Shown as a window shows a stored value: the text alone.
            combo->setText(c.entry);
            dialogs_->shown.clear();
            if (way == OpenWay::TabAltDown) {
                // From the stop before it; or, where that is a grid that Tab
                // walks on in, from the stop after it by Shift+Tab.
                combo->setFocus(Qt::OtherFocusReason);
                qm::test::keyThroughWindow(Qt::Key_Backtab, Qt::ShiftModifier);
                if (!focusOn(combo))
                    qm::test::keyThroughWindow(Qt::Key_Tab);
                if (!focusOn(combo)) {
                    combo->setFocus(Qt::OtherFocusReason);
                    qm::test::keyThroughWindow(Qt::Key_Tab);
                    if (!focusOn(combo))
                        qm::test::keyThroughWindow(Qt::Key_Backtab, Qt::ShiftModifier);
                }
            } else {
                qm::test::clickThroughWindow(combo->lineEdit() ? static_cast<QWidget*>(combo->lineEdit()) : combo);
                if (combo->view()->isVisible()) {
                    if (combo->view()->currentIndex().row() != shown)
                        wrong << where + QStringLiteral(": the click opened it at ")
                                     + combo->view()->currentIndex().data().toString();
                    qm::test::keyThroughWindow(Qt::Key_Escape);
                }
            }
            if (!focusOn(combo)) {
                wrong << where + QStringLiteral(": cannot be come to");
                ASSERT_TRUE(closeOpened());
                continue;
            }
            if (way == OpenWay::ClickF4)
                qm::test::keyThroughWindow(Qt::Key_F4);
            else
                qm::test::keyThroughWindow(Qt::Key_Down, Qt::AltModifier);
            if (!combo->view()->isVisible()) {
                wrong << where + QStringLiteral(": the list did not open");
                ASSERT_TRUE(closeOpened());
                continue;
            }
            ++opens;
            if (combo->view()->currentIndex().row() != shown)
                wrong << where + QStringLiteral(": opened at ") + combo->view()->currentIndex().data().toString();
            qm::test::keyThroughWindow(Qt::Key_Down);
            qm::test::keyThroughWindow(Qt::Key_Enter);
            if (combo && combo->text() != next)
                wrong << where + QStringLiteral(": took ") + combo->text() + QStringLiteral(", not ") + next;
            if (!dialogs_->shown.isEmpty())
                wrong << where + QStringLiteral(": said ") + dialogs_->shown.join(QStringLiteral(" | "));
            ASSERT_TRUE(closeOpened()) << where.toStdString();
        }
    }
    std::cout << cases.size() << " lists, " << opens << " opened" << std::endl;
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " faults:\n" << wrong.join(u'\n').toStdString();
}
