#include "app/frmwelcomemessage.h"

#include "platform/storedtext.h"

#include "platform/savefailure.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/filters.h"
#include "app/mdimain.h"
#include "platform/data.h"
#include "platform/dialogs.h"
#include "platform/usformat.h"

namespace qm::app {

namespace {

// The column holds 254 characters; the box lets one more be typed.
constexpr int kMessageWidth = 254;

QString cleanedMessage(const QString& text)
{
    QString t = text;
    FilterText(t);
    return data::cutToStoredLength(t, kMessageWidth);
}

} // namespace

frmWelcomeMessage::frmWelcomeMessage()
{
    setObjectName(QStringLiteral("frmWelcomeMessage"));
    setCaption(QStringLiteral("Employee Welcome Message"));

    Label1 = new ui::Label(QStringLiteral("Label1"), QStringLiteral("Employee Log In Message"), this);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    TextLogInMessage = new ui::MultiLineTextBox(QStringLiteral("TextLogInMessage"), this);
    TextLogInMessage->setMaxLength(255);
    ui::setBuddyLabel(Label1, TextLogInMessage);
    TextLogInMessage->setText(QStringLiteral("Employee Log In Message"));
    Label2 = new ui::Label(QStringLiteral("Label2"), QStringLiteral("Message Date"), this);
    LabelDateCreated = new ui::Label(QStringLiteral("LabelDateCreated"), QStringLiteral("Date Entered"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(TextLogInMessage, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(Label2);
    row->addWidget(LabelDateCreated, 1);
    layout->addLayout(row);
    setClientSizeTwips(6000, 3000);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    connect(TextLogInMessage, &ui::MultiLineTextBox::Change, this, &frmWelcomeMessage::TextLogInMessage_Change);
    connect(TextLogInMessage, &ui::MultiLineTextBox::GotFocus, this,
            &frmWelcomeMessage::TextLogInMessage_GotFocus);
    connect(TextLogInMessage, &ui::MultiLineTextBox::Validate, this,
            &frmWelcomeMessage::TextLogInMessage_Validate);
    connect(LabelDateCreated, &ui::Label::Change, this, &frmWelcomeMessage::LabelDateCreated_Change);
}

void frmWelcomeMessage::Form_Load()
{
    MDIMain& main = MDIMain::instance();
    changed_ = false;
    if (main.ConnectString.isEmpty())
        return;
    try {
        data::Connection c = data::Connection::open(main.ConnectString);
        const data::QueryResult rows = c.query(
            QStringLiteral("SELECT DateCreated, LogInMessage FROM LogInMessage WHERE Not(DateCreated = ?)"),
            {QStringLiteral("")});
        c.close();
        for (int i = 0; i < rows.rows.size(); ++i) {
            const QString date = rows.text(i, QStringLiteral("DateCreated"));
            const QString message = rows.text(i, QStringLiteral("LogInMessage"));
            if (!date.isEmpty())
                LabelDateCreated->setCaption(date);
            if (!message.isEmpty())
                TextLogInMessage->setText(message);
        }
    } catch (const data::DataError& e) {
        ui::showFailure(QStringLiteral("The log-in message could not be read.\r\n") + ui::failureText(e),
                        ui::blamesAnotherWorkstation(e), ui::vbOKOnly + ui::vbExclamation, caption());
    }
}

void frmWelcomeMessage::TextLogInMessage_Change()
{
    changed_ = true;
}

void frmWelcomeMessage::TextLogInMessage_GotFocus()
{
    TextLogInMessage->selectAllText();
}

void frmWelcomeMessage::TextLogInMessage_Validate(bool& cancel)
{
    (void)cancel;
    if (TextLogInMessage->text() == u" ")
        return;
    QString t = TextLogInMessage->text();
    FilterText(t);
    TextLogInMessage->setText(t);
}

void frmWelcomeMessage::LabelDateCreated_Change()
{
    QString t = LabelDateCreated->caption();
    FilterDateLong(t);
    LabelDateCreated->setToolTip(t);
}

void frmWelcomeMessage::Form_QueryUnload(bool& cancel, ui::UnloadMode mode)
{
    (void)mode;
    if (!changed_)
        return;
    changed_ = false;
    // A box holding the blank value alone is neither cleaned nor saved.
    if (TextLogInMessage->text() == u" ")
        return;
    const QString cleaned = cleanedMessage(TextLogInMessage->text());
    TextLogInMessage->setText(cleaned);
    changed_ = false; // putting the cleaned text back is no new change
    while (!SaveLogInMessage()) {
        // Only a lock or a change elsewhere is worth retrying.
        if (lastSaveError_ && !ui::blamesAnotherWorkstation(*lastSaveError_)) {
            ui::showSaveFailure(*lastSaveError_);
            cancel = true;
            return;
        }
        const int answer =
            ui::msgBox(QStringLiteral("Form edit commands are locked\r\nby another user workstation."),
                       ui::vbRetryCancel + ui::vbExclamation, QStringLiteral("Database Locked"));
        if (answer == ui::vbRetry)
            continue;
        // The window stays open with the text; closing it again leaves
        // without saving.
        cancel = true;
        return;
    }
}

bool frmWelcomeMessage::SaveLogInMessage()
{
    MDIMain& main = MDIMain::instance();
    if (main.ConnectString.isEmpty())
        return true;
    QString today = us::shortDate(us::today());
    FilterDate(today);
    try {
        data::Connection c = data::Connection::open(main.ConnectString);
        c.execute(QStringLiteral("UPDATE LogInMessage SET DateCreated = ?,LogInMessage = ? "
                                 "WHERE Not(DateCreated = ?)"),
                  {today, TextLogInMessage->text(), QStringLiteral("")});
        c.close();
    } catch (const data::DataError& e) {
        lastSaveError_ = e;
        return false;
    }
    lastSaveError_.reset();
    return true;
}

} // namespace qm::app
