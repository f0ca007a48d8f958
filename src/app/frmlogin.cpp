#include "app/frmlogin.h"

#include <QGridLayout>
#include <QMdiSubWindow>
#include <QThread>

#include "app/frmloaddefaults.h"
#include "app/mdimain.h"
#include "platform/data.h"
#include "platform/dialogs.h"
#include "platform/editswitch.h"
#include "platform/lockwait.h"
#include "platform/savefailure.h"
#include "platform/usformat.h"

namespace qm::app {

// What a press gave the check, and what the check found.
struct frmLogIn::Check {
    QString userName;
    QString password;
    LogInResult result;
    std::optional<data::DataError> failure;
};

frmLogIn::frmLogIn()
{
    setObjectName(QStringLiteral("frmLogIn"));
    setCaption(QStringLiteral("Log In"));
    // Name and password leave the Edit menu off.
    ui::keepEditMenuOff(this);

    LabelUserName = new ui::Label(QStringLiteral("LabelUserName"), QStringLiteral("User Name"), this);
    TextUserName = new ui::TextBox(QStringLiteral("TextUserName"), this);
    LabelPassword = new ui::Label(QStringLiteral("LabelPassword"), QStringLiteral("Password"), this);
    TextPassword = new ui::TextBox(QStringLiteral("TextPassword"), this);
    TextPassword->setEchoMode(QLineEdit::Password);
    CommandEnter = new ui::CommandButton(QStringLiteral("CommandEnter"), QStringLiteral("Enter"), this);
    // Not the window's default button: Enter in a box does not press it.
    CommandEnter->setDefault(false);
    ui::setBuddyLabel(LabelUserName, TextUserName);
    ui::setBuddyLabel(LabelPassword, TextPassword);

    auto* grid = new QGridLayout(this);
    grid->addWidget(LabelUserName, 0, 0);
    grid->addWidget(TextUserName, 0, 1);
    grid->addWidget(LabelPassword, 1, 0);
    grid->addWidget(TextPassword, 1, 1);
    grid->addWidget(CommandEnter, 2, 1, Qt::AlignRight);
    setTabOrder(TextUserName, TextPassword);
    setTabOrder(TextPassword, CommandEnter);
    setClientSizeTwips(4200, 1800);

    connect(TextUserName, &ui::TextBox::Validate, this, &frmLogIn::TextUserName_Validate);
    connect(TextPassword, &ui::TextBox::Validate, this, &frmLogIn::TextPassword_Validate);
    connect(CommandEnter, &ui::CommandButton::Click, this, &frmLogIn::CommandEnter_Click);
    // Closed during a check: its outcome is no one's, and the pointer is
    // the program's again.
    connect(this, &ui::Form::unloaded, this, [this] {
        if (!check_)
            return;
        check_.reset();
        ui::setMousePointer(ui::MousePointer::Default);
    });
    // Enter in the password box logs in: the box is cleaned as leaving it
    // for the button would, then the press runs.
    connect(TextPassword, &QLineEdit::returnPressed, this, [this] {
        if (checking())
            return; // what is typed meanwhile stays as typed
        bool cancel = false;
        TextPassword_Validate(cancel);
        CommandEnter_Click();
    });
}

void frmLogIn::Form_Load()
{
    TextUserName->setText(QString());
    TextPassword->setText(QString());
    admin_ = LoadAdminCredentials();
}

void frmLogIn::TextUserName_Validate(bool& cancel)
{
    (void)cancel;
    const QString cleaned = cleanLogInBox(TextUserName->text());
    if (cleaned != TextUserName->text())
        TextUserName->setText(cleaned);
}

void frmLogIn::TextPassword_Validate(bool& cancel)
{
    (void)cancel;
    const QString cleaned = cleanLogInBox(TextPassword->text());
    if (cleaned != TextPassword->text())
        TextPassword->setText(cleaned);
}

frmLogIn::~frmLogIn()
{
    // A check still running is let finish; its outcome goes nowhere.
    if (checker_) {
        checker_->wait();
        delete checker_;
    }
}

void frmLogIn::CommandEnter_Click()
{
    // One log-in at a time: Enter again during the check is no second one.
    if (checking())
        return;
    MDIMain& main = MDIMain::instance();
    ui::setMousePointer(ui::MousePointer::Hourglass);
    success_ = false;
    main.TimeIn = us::longTime(us::now().time());

    // The password check is slow by design (about a fifth of a second): it
    // runs on a thread of its own, with its own connection, while this
    // window goes on answering; what is typed meanwhile stays in the boxes
    // and is not part of this press. The check cleans both texts again and
    // binds them: a box left without its focus-out is treated the same.
    auto check = std::make_shared<Check>();
    check->userName = TextUserName->text();
    check->password = TextPassword->text();
    check_ = check;
    QThread* thread = QThread::create([check, admin = admin_, connectString = main.ConnectString] {
        try {
            check->result = CheckLogIn(check->userName, check->password, admin, connectString);
        } catch (const data::DataError& e) {
            check->failure = e;
        }
    });
    checker_ = thread;
    connect(thread, &QThread::finished, this, [this, thread, check] {
        thread->deleteLater();
        if (checker_ == thread)
            checker_ = nullptr;
        // Told once no wait for another workstation is under way, and only
        // to a window still there.
        data::LockWait::afterWait(this, [this, check] {
            if (check_ != check)
                return;
            check_.reset();
            checked(*check);
        });
    });
    thread->start();
}

void frmLogIn::checked(const Check& check)
{
    MDIMain& main = MDIMain::instance();
    const LogInResult& result = check.result;
    if (!result.builtInAdministrator)
        FullName.clear();
    main.hideDatabaseSetupItems();

    if (!result.success) {
        // A box the user typed into during the check keeps that text: it is
        // the next try. One that holds what was tried (cleaned since, as a
        // box left is) is cleared.
        const auto tried = [](ui::TextBox* box, const QString& text) {
            return cleanLogInBox(box->text()) == cleanLogInBox(text);
        };
        if (tried(TextUserName, check.userName))
            TextUserName->setText(QString());
        if (tried(TextPassword, check.password))
            TextPassword->setText(QString());
        ui::setMousePointer(ui::MousePointer::Default);
        if (check.failure && ui::blamesAnotherWorkstation(*check.failure))
            ui::showSaveFailure(*check.failure);
        else if (check.failure)
            ui::msgBox(QStringLiteral("The company database could not be opened.\r\n") + check.failure->message(),
                       ui::vbOKOnly + ui::vbCritical, QStringLiteral("Log In"));
        else if (!result.sharedBy.isEmpty())
            ui::msgBox(sharedNameRefusal(result), ui::vbOKOnly + ui::vbCritical, QStringLiteral("Access Denied"));
        else
            ui::msgBox(QStringLiteral("Please Enter Correct User Name & Password.\r\n "),
                       ui::vbOKOnly + ui::vbCritical, QStringLiteral("Access Denied"));
        return;
    }

    success_ = true;
    FullName = result.fullName;
    main.beginSession(result, this);
    if (subWindow())
        subWindow()->hide();
    else
        hide();
    ui::instance<frmLoadDefaults>().showForm();
    ui::setMousePointer(ui::MousePointer::Default);
}

void frmLogIn::Form_QueryUnload(bool& cancel, ui::UnloadMode mode)
{
    (void)cancel;
    (void)mode;
}

} // namespace qm::app
