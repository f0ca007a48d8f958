#pragma once
// The main window: the MDI frame every other window opens in, with the menus
// and toolbar that open them, the log-in state and the daily backup timer.
#include <QHash>
#include <QList>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QMdiArea;
class QMenu;
class QWidget;

namespace qm::ui {
class CommandButton;
class Form;
class TimerControl;
} // namespace qm::ui

namespace qm::app {

struct LogInResult;

class MDIMain : public QMainWindow {
    Q_OBJECT
public:
    // Created on first use; lives until the application ends.
    static MDIMain& instance();
    static bool hasInstance();

    QMdiArea* mdiArea() const { return area_; }

    // "FILEDSN=" and the full path of the data-source definition in use.
    QString ConnectString;
    // The time of the last press of the log-in window's Enter button.
    QString TimeIn;

    // Start-up: menus hidden, the backup time read, the timer started, the
    // database chooser shown.
    void MDIForm_Load();

    // The Edit menu follows the focus: its switched items are on while a
    // control the Edit commands work on has it (platform/editswitch.h).
    bool editControlsEnabled() const;

    // Closes every window, newest first, the main window last. Stops, and
    // returns false, at a window that refuses to close.
    bool ExitForm();
    // Log Out: every other window closed, newest first; then the message,
    // the caption back to the company, menus and buttons hidden, the chooser
    // shown again. A window that refuses to close stops it there: the user
    // stays logged in and false is returned.
    bool LogOut();

    QString caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }

    // The backup time read at start-up ("" when none).
    QString backupTime() const { return backupTime_; }

    // The log-in window's work on a successful press: a user still logged in
    // is first logged out of menus, buttons and windows (all but `keep`),
    // then the user's rights are shown and Log In / Log Out enabled.
    void beginSession(const LogInResult& result, const ui::Form* keep = nullptr);
    bool isLoggedIn() const { return loggedIn_; }
    // The display name of the user logged in; the defaults window writes it
    // into the caption at every rebuild. "" when nobody is logged in.
    QString userDisplayName() const { return userDisplayName_; }
    // Every press of Enter hides the database-creation commands.
    void hideDatabaseSetupItems();

    // Shows the database chooser, cascades and lists the definitions.
    void showChooser();
    // Closes every window but the main window, newest first; stops, and
    // returns false, at a window that refuses to close.
    bool closeEveryWindow();
    // Closes every window but the main window (and `keep`), newest first; a
    // window that refuses stays open and the rest go on closing.
    void closeChildWindows(const ui::Form* keep = nullptr);

    // Menu items (menus by their menu item) and toolbar buttons by name.
    QAction* menuItem(const QString& name) const;
    ui::CommandButton* toolbarButton(const QString& name) const;

    ui::TimerControl* Timer1 = nullptr;
    // Every 60 seconds: the automatic backup when its minute has come.
    void Timer1_Timer();

    // Window menu.
    void mnuWindowCascade_Click();
    void mnuWindowTileVert_Click();
    void mnuWindowTileHorizon_Click();
    void mnuWindowClose_Click();

signals:
    // Edit > Revert was given with the focus on `focus`, after its window's
    // boxes were put back: a window that holds a refused edit beyond its
    // boxes takes that back too.
    void EditReverted(QWidget* focus);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool closeEveryWindowHushed();
    void closeChildWindowsHushed(const ui::Form* keep);
    MDIMain();
    ~MDIMain() override;

    // What a menu item runs, and the name of the window or operation it
    // opens (rights.h), by which its right is found.
    struct Command {
        QString target;
        std::function<void()> run;
    };

    void buildMenus();
    void buildToolbar();
    QMenu* addMenu(QWidget* parent, const QString& name, const QString& caption);
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption,
                     const QKeySequence& shortcut, void (MDIMain::*handler)(),
                     const QString& target = QString());
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption,
                     const QKeySequence& shortcut, std::function<void()> handler);
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption,
                     const QKeySequence& shortcut, Command command);
    QAction* addSeparator(QMenu* menu, const QString& name);
    void setLoggedIn(bool loggedIn);
    void hideRightsItems();
    void setItemVisible(const QString& name, bool visible);
    void placeTitle(QAction* title);
    // Items that read or write the company: the rights menus' and Defaults
    // Update. They do nothing while nobody is logged in.
    bool needsSession(const QAction* item) const;
    // The check every command makes when triggered, by whatever route: a
    // session where one is needed, and the right of what it opens.
    bool mayRun(const QAction* item) const;
    bool mayRun(const ui::CommandButton* button) const;
    // The ways out of the windows and the session (and Revert, which puts a
    // refused box back): a box left in a window of its own is met by the
    // close's own check and its question, not refused before the command.
    static bool settlesBoxesItself(const QAction* item);
    // The rights menus' items and the toolbar buttons are enabled exactly
    // while they are shown and may run, so a hidden command is offered to
    // no assistive program either. Run whenever the session changes.
    void applyRights();

    // Menu commands with steps of their own.
    void newDocument(const QString& noun, const QString& operation);
    void mnuDefaultsUpdate_Click();
    void mnuLogIn_Click();
    void mnuLogOut_Click();
    void mnuExit_Click();
    void mnuInstructionManual_Click();
    void mnuLogInMessage_Click();
    void mnuDatabaseDBSetup_Click();
    void mnuCreateDSNFile_Click();

    // Edit menu.
    void mnuEditUndo_Click();
    void mnuEditRevert_Click();
    void mnuEditCut_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuEditDelete_Click();
    void mnuEditSelectAll_Click();
    void mnuEditTimeDate_Click();
    void followFocus(QWidget* now);
    void setEditItemsEnabled(bool enabled);

    void tile(bool sideBySide);

    QMdiArea* area_ = nullptr;
    QHash<QString, QAction*> items_;
    QList<QAction*> titles_; // the menu bar's titles in their order, hidden ones too
    QHash<QString, ui::CommandButton*> buttons_;
    // What each menu item and toolbar button opens ("" for the rest).
    QHash<const QObject*, QString> targets_;
    QString backupTime_;
    // What the field last switching the menu on held when it got the focus:
    // Undo falls back to it when the field has no edit of its own to take back.
    QPointer<QWidget> undoField_;
    QString undoText_;
    QString userDisplayName_;
    bool loggedIn_ = false;
    // Counts log-ins and log-outs: a menu command held during a lock wait
    // runs only in the session it was given in.
    quint64 session_ = 0;
    bool exiting_ = false; // ExitForm's own close: the session was dealt with
};

} // namespace qm::app
