#include "app/frmwelcomemessage.h"

#include "platform/storedtext.h"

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
    // A refused save's text waits on show: the close asks about it, and No
    // goes without it.
    unsavedEdits().setRefusedMark(&refused_);
    unsavedEdits().addRecordset(&rows_);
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
        // Nothing read is nothing to edit: the window does not open, so
        // that no typing goes where it cannot be stored.
        unload();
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
    // A refused save said so: Cancel to a lock keeps the window; otherwise
    // the window base's question follows.
    if (!storeShown())
        cancel = true;
}

bool frmWelcomeMessage::storeShown()
{
    while (!SaveLogInMessage()) {
        if (lastSaveError_ && lastSaveError_->kind() == data::ErrorKind::Conflict) {
            // Rows stored since (a message made again there) come in.
            try {
                rows_.rereadKeepingEdits();
            } catch (const data::DataError&) {
                // unreadable now: the next save meets the same change
            }
            const QList<int> removed = rows_.removedRows();
            // Deleted there, none stored since: what was typed is stored
            // again or let go, as the user answers; untouched, their delete
            // stands, as a save that finds no row stores nothing.
            if (!removed.isEmpty() && removed.size() == rows_.recordCount()) {
                const ui::StoreAgain answer = TextLogInMessage->text() != shownMessage_
                                                  ? storeDeletedAgain()
                                                  : ui::StoreAgain::No;
                // Kept on show unsaved: the window stays, and its close
                // asks again.
                if (answer == ui::StoreAgain::Cancel) {
                    changed_ = refused_ = true;
                    return false;
                }
                if (answer == ui::StoreAgain::Yes)
                    continue;
                const QList<int> letGo = rows_.removedRows();
                for (qsizetype i = letGo.size() - 1; i >= 0; --i)
                    rows_.dropRemoved(letGo.at(i));
                refused_ = false;
                return true;
            }
            // Changed elsewhere: said as shown, the box keeping what was
            // typed; the close then asks (Yes stores what is shown, No goes
            // without it, Cancel stays and the next close stores it).
            const QList<ui::TypedOverTheirs> typedOver = followStoredMessage();
            ui::showSaveFailure(*lastSaveError_, typedOver);
            changed_ = true;
            refused_ = true;
            return true;
        }
        refused_ = true;
        // Only a lock is worth retrying; any other failure is said, and the
        // close asks about the text.
        if (lastSaveError_ && !ui::blamesAnotherWorkstation(*lastSaveError_)) {
            ui::showSaveFailure(*lastSaveError_);
            return true;
        }
        const int answer =
            ui::msgBox(QStringLiteral("Form edit commands are locked\r\nby another user workstation."),
                       ui::vbRetryCancel + ui::vbExclamation, QStringLiteral("Database Locked"));
        if (answer == ui::vbRetry)
            continue;
        // The window stays open with the text; closing it again asks
        // whether it is saved.
        return false;
    }
    refused_ = false;
    return true;
}

// Yes to the question at a close after a refused save: saved again.
bool frmWelcomeMessage::saveRefusedEdits()
{
    changed_ = false;
    return storeShown() && !refused_;
}

ui::StoreAgain frmWelcomeMessage::storeDeletedAgain()
{
    const QList<int> removed = rows_.removedRows();
    const ui::StoreAgain answer = ui::askStoreAgain(QStringLiteral("The log-in message"),
                                                    !removed.isEmpty() && rows_.isRemovedHereAt(removed.last()));
    if (answer == ui::StoreAgain::Cancel)
        return answer;
    // One message is stored again, the last read; the others go.
    for (qsizetype i = removed.size() - 1; i >= 0; --i) {
        if (answer == ui::StoreAgain::Yes && i == removed.size() - 1)
            rows_.storeRemovedAgain(removed.at(i));
        else
            rows_.dropRemoved(removed.at(i));
    }
    return answer;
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
    // No message stored (none made yet, or one let go): the typing is
    // stored as a new one, into any stored meanwhile elsewhere first.
    try {
        if (rows_.recordCount() == 0)
            rows_.rereadKeepingEdits();
        if (rows_.recordCount() == 0) {
            rows_.addNew();
            rows_.update();
        }
    } catch (const data::DataError& e) {
        lastSaveError_ = e;
        return false;
    }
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

QList<ui::TypedOverTheirs> frmWelcomeMessage::followStoredMessage()
{
    const QList<int> removed = rows_.removedRows();
    for (qsizetype i = removed.size() - 1; i >= 0; --i)
        rows_.dropRemoved(removed.at(i));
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
    if (!typed) {
        if (!message.isEmpty()) {
            TextLogInMessage->setText(message);
            shownMessage_ = message;
        }
        return {};
    }
    // The box keeps the typing: a message stored there since, other than
    // the one the box was shown, is named, not shown.
    if (message.isEmpty() || message == shownMessage_)
        return {};
    return {{QStringLiteral("The log-in message"), message}};
}

} // namespace qm::app
