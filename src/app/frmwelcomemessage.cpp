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
        rows_.open(c, QStringLiteral("SELECT * FROM LogInMessage WHERE Not(DateCreated = ?)"), {QStringLiteral("")});
    } catch (const data::DataError& e) {
        rows_.close();
        ui::showFailure(QStringLiteral("The log-in message could not be read.\r\n") + ui::failureText(e),
                        ui::blamesAnotherWorkstation(e), ui::vbOKOnly + ui::vbExclamation, caption());
        return;
    }
    const int dateColumn = rows_.fieldIndex(QStringLiteral("DateCreated"));
    const int messageColumn = rows_.fieldIndex(QStringLiteral("LogInMessage"));
    for (int i = 0; i < rows_.recordCount(); ++i) {
        const QString date = rows_.valueAt(i, dateColumn).toString();
        const QString message = rows_.valueAt(i, messageColumn).toString();
        if (!date.isEmpty())
            LabelDateCreated->setCaption(date);
        if (!message.isEmpty())
            TextLogInMessage->setText(message);
    }
    shownMessage_ = TextLogInMessage->text();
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
        // Changed or deleted elsewhere since it was read: said, shown as
        // stored now beside what was typed, and stored at the next close.
        if (lastSaveError_ && lastSaveError_->kind() == data::ErrorKind::Conflict) {
            followStoredMessage();
            ui::showSaveFailure(*lastSaveError_);
            changed_ = true;
            cancel = true;
            return;
        }
        // Only a lock is worth retrying.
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
    if (!rows_.isOpen())
        return true;
    QString today = us::shortDate(us::today());
    FilterDate(today);
    // Every row read takes the message and the date, each compared with
    // what was read as it is written.
    const int dateColumn = rows_.fieldIndex(QStringLiteral("DateCreated"));
    const int messageColumn = rows_.fieldIndex(QStringLiteral("LogInMessage"));
    const QString message = TextLogInMessage->text();
    for (int r = 0; r < rows_.recordCount(); ++r) {
        if (rows_.valueAt(r, dateColumn).toString() != today)
            rows_.setValueAt(r, dateColumn, today);
        if (rows_.valueAt(r, messageColumn).toString() != message)
            rows_.setValueAt(r, messageColumn, message);
    }
    try {
        // Opened afresh, as every save of this window is: a company file
        // gone since it was read is said, never written through the handle
        // that read it.
        data::Connection::open(MDIMain::instance().ConnectString).close();
        rows_.updateBatch();
    } catch (const data::DataError& e) {
        lastSaveError_ = e;
        return false;
    }
    lastSaveError_.reset();
    shownMessage_ = message;
    return true;
}

void frmWelcomeMessage::followStoredMessage()
{
    const QList<int> removed = rows_.removedRows();
    for (qsizetype i = removed.size() - 1; i >= 0; --i)
        rows_.dropRemoved(removed.at(i));
    try {
        rows_.rereadKeepingEdits();
    } catch (const data::DataError&) {
        // unreadable now: the next save meets the same change
    }
    const bool typed = TextLogInMessage->text() != shownMessage_;
    const int dateColumn = rows_.fieldIndex(QStringLiteral("DateCreated"));
    const int messageColumn = rows_.fieldIndex(QStringLiteral("LogInMessage"));
    QString date, message;
    for (int r = 0; r < rows_.recordCount(); ++r) {
        // The date is the save's own: it follows what is stored.
        rows_.setValueAt(r, dateColumn, rows_.originalValueAt(r, dateColumn));
        if (!typed)
            rows_.setValueAt(r, messageColumn, rows_.originalValueAt(r, messageColumn));
        if (const QString d = rows_.originalValueAt(r, dateColumn).toString(); !d.isEmpty())
            date = d;
        if (const QString m = rows_.originalValueAt(r, messageColumn).toString(); !m.isEmpty())
            message = m;
    }
    if (!date.isEmpty())
        LabelDateCreated->setCaption(date);
    if (!typed && !message.isEmpty()) {
        TextLogInMessage->setText(message);
        shownMessage_ = message;
    }
}

} // namespace qm::app
