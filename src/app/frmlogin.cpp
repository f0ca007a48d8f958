#include "app/frmlogin.h"

#include <QGridLayout>
#include <QMdiSubWindow>

#include <optional>

#include "app/frmloaddefaults.h"
#include "app/mdimain.h"
#include "platform/data.h"
#include "platform/dialogs.h"
#include "platform/editswitch.h"
#include "platform/savefailure.h"
#include "platform/usformat.h"

namespace qm::app {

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
    // Enter in the password box logs in: the box is cleaned as leaving it
    // for the button would, then the press runs.
    connect(TextPassword, &QLineEdit::returnPressed, this, [this] {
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

void frmLogIn::CommandEnter_Click()
{
    MDIMain& main = MDIMain::instance();
    ui::setMousePointer(ui::MousePointer::Hourglass);
    success_ = false;
    main.TimeIn = us::longTime(us::now().time());

    // The check cleans both texts again and binds them: a box left without
    // its focus-out (keyboard press) is treated the same.
    LogInResult result;
    std::optional<data::DataError> databaseFailure;
    try {
        result = CheckLogIn(TextUserName->text(), TextPassword->text(), admin_, main.ConnectString);
    } catch (const data::DataError& e) {
        databaseFailure = e;
    }
    if (!result.builtInAdministrator)
        FullName.clear();
    main.hideDatabaseSetupItems();

    if (!result.success) {
        TextUserName->setText(QString());
        TextPassword->setText(QString());
        ui::setMousePointer(ui::MousePointer::Default);
        if (databaseFailure && ui::blamesAnotherWorkstation(*databaseFailure))
            ui::showSaveFailure(*databaseFailure);
        else if (databaseFailure)
            ui::msgBox(QStringLiteral("The company database could not be opened.\r\n") + databaseFailure->message(),
                       ui::vbOKOnly + ui::vbCritical, QStringLiteral("Log In"));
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
