/*
 * Turns a failed read, save or delete into what the user is told or asked, the error's kind
 * choosing the words: a lock gets one fixed message, and its real cause goes to the log. The Typed
 * classes are filled before a save and compared after the rows were read again, to name typing
 * that hides another workstation's value. Rows deleted elsewhere are settled by a question whose
 * cancels are counted in file-wide variables, which later steps of the same click can consult. A
 * timer retries a list that a lock kept from being read.
 */
#include "platform/savefailure.h"

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/lockwait.h"

#include <QApplication>
#include <QTimer>

#include <QDebug>

namespace qm::ui {

bool blamesAnotherWorkstation(const data::DataError& error)
{
    return error.kind() == data::ErrorKind::Locked;
}

QString changedElsewhereAdvice(const QList<TypedOverTheirs>& typedOver)
{
    if (typedOver.isEmpty())
        return kChangedElsewhereAdvice;
    QString text = QStringLiteral("\r\nWhere you typed over their change, what you typed is kept and theirs is not "
                                  "shown:");
    // Both strings go into one arg() call, so a "%2" inside the box's name is left as it stands
    // and not taken for a place marker.
    for (const TypedOverTheirs& box : typedOver)
        text += QStringLiteral("\r\n%1 there: \"%2\"").arg(box.box, box.theirs);
    return text
        + QStringLiteral("\r\nTheir other changes are shown now: save again to store what is shown, what you "
                         "typed over theirs.");
}

TypedCells::TypedCells(const data::Recordset& rs, int keyColumn, int column)
    : key_(keyColumn)
    , column_(column)
{
    // A closed set or a column that was not found (negative) leaves the snapshot empty, and
    // typedOver() then names nothing.
    if (!rs.isOpen() || keyColumn < 0 || column < 0)
        return;
    // The comparison is by text, so a change between null and an empty string does not count here.
    // Rows are keyed by the text of their key column; of two rows with the same key only the later
    // one is remembered.
    for (int r = 0; r < rs.recordCount(); ++r)
        if (rs.statusAt(r) == data::RowStatus::Modified
            && rs.valueAt(r, column).toString() != rs.originalValueAt(r, column).toString())
            read_.insert(rs.valueAt(r, keyColumn).toString(), rs.originalValueAt(r, column).toString());
}

QList<TypedOverTheirs> TypedCells::typedOver(const data::Recordset& rs,
                                             const std::function<QString(int row)>& name) const
{
    QList<TypedOverTheirs> found;
    if (!rs.isOpen() || read_.isEmpty())
        return found;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const auto read = read_.constFind(rs.valueAt(r, key_).toString());
        // A row that is no longer Modified holds no typing that could hide anything.
        if (read == read_.cend() || rs.statusAt(r) != data::RowStatus::Modified)
            continue;
        // After the re-read the original value is what is stored now. Read "10", typed "12",
        // stored now "15": the row is named with "15". Stored now "10" (nobody changed it) or "12"
        // (both typed the same) names nothing.
        const QString now = rs.originalValueAt(r, column_).toString();
        if (now != *read && now != rs.valueAt(r, column_).toString())
            found.append({name(r), now});
    }
    return found;
}

TypedBoxes::TypedBoxes(const data::ShownRow& boxes, const data::Recordset& rs)
{
    // The values come from the set's current row, so the set must stand on the row the boxes show,
    // here and again in typedOver().
    if (!rs.isOpen() || rs.currentRow() < 0)
        return;
    for (int box = 0; box < boxes.size(); ++box)
        if (boxes.changed(box))
            read_.insert(box, rs.originalValue(boxes.column(box)).toString());
}

QList<TypedOverTheirs> TypedBoxes::typedOver(const data::ShownRow& boxes, const data::Recordset& rs,
                                             const std::function<QString(int box)>& name) const
{
    QList<TypedOverTheirs> found;
    if (!rs.isOpen() || rs.currentRow() < 0)
        return found;
    for (auto it = read_.cbegin(); it != read_.cend(); ++it) {
        const int box = it.key();
        // A box counts only if it still differs from its row after the re-read; the size check
        // guards against a snapshot taken with more boxes.
        if (box >= boxes.size() || !boxes.changed(box))
            continue;
        const QString now = rs.originalValue(boxes.column(box)).toString();
        if (now != it.value() && now != boxes.text(box))
            found.append({name(box), now});
    }
    return found;
}

TypedRows::TypedRows(const data::Recordset& rs)
{
    if (!rs.isOpen())
        return;
    // Calculated columns change without the user, so they are left out; names are matched whatever
    // their case.
    const QStringList workedOut = rs.workedOut();
    for (int r = 0; r < rs.recordCount(); ++r) {
        if (rs.statusAt(r) != data::RowStatus::Modified)
            continue;
        for (int c = 0; c < rs.fieldCount(); ++c) {
            if (workedOut.contains(rs.fieldName(c), Qt::CaseInsensitive))
                continue;
            const QVariant read = rs.originalValueAt(r, c);
            const QVariant typed = rs.valueAt(r, c);
            // Null against an empty string counts as typing here, unlike in TypedCells, because
            // the text alone would show no difference.
            if (read.isNull() != typed.isNull() || read.toString() != typed.toString())
                read_.append({rs.bookmarkAt(r), c, read.toString()});
        }
    }
}

QList<TypedOverTheirs> TypedRows::typedOver(const data::Recordset& rs,
                                            const std::function<QString(int row, int column)>& name) const
{
    QList<TypedOverTheirs> found;
    if (!rs.isOpen() || read_.isEmpty())
        return found;
    for (int r = 0; r < rs.recordCount(); ++r) {
        if (rs.statusAt(r) != data::RowStatus::Modified)
            continue;
        // Rows are matched by bookmark and not by index, so one that stands elsewhere after the
        // re-read still finds its values.
        const qint64 mark = rs.bookmarkAt(r);
        for (const Read& read : read_) {
            if (read.row != mark || read.column >= rs.fieldCount())
                continue;
            const QString now = rs.originalValueAt(r, read.column).toString();
            if (now == read.value || now == rs.valueAt(r, read.column).toString())
                continue;
            const QString box = name(r, read.column);
            if (!box.isEmpty())
                found.append({box, now});
        }
    }
    return found;
}

SaveFailureMessage saveFailureMessage(const data::DataError& error, const QList<TypedOverTheirs>& typedOver)
{
    // Only a conflict with named boxes needs its own wording; a lock, another cause or an empty
    // list goes to the general overload, which keeps the lock test in one place.
    if (error.kind() != data::ErrorKind::Conflict || typedOver.isEmpty())
        return saveFailureMessage(error, true);
    return {QStringLiteral("The changes could not be saved.\r\n") + error.message()
                + changedElsewhereAdvice(typedOver),
            vbOKOnly + vbExclamation, kDataEditSaveTitle};
}

void showSaveFailure(const data::DataError& error, const QList<TypedOverTheirs>& typedOver)
{
    // The box shows the fixed lock wording in place of the cause, so the log is the one place the
    // cause is kept.
    if (blamesAnotherWorkstation(error))
        logFailureCause(error.message());
    const SaveFailureMessage m = saveFailureMessage(error, typedOver);
    msgBox(m.text, m.style, m.title);
}

SaveFailureMessage saveFailureMessage(const data::DataError& error, bool editsKept)
{
    // Tested before the conflict, and without regard to `editsKept`: a lock reads the same in
    // every window.
    if (blamesAnotherWorkstation(error))
        return {kLockedMessage, vbOKOnly + vbInformation, kDatabaseLockedTitle};
    // Nobody holds the file: the rows were changed elsewhere. They are shown
    // as stored now with what was typed on top, and the next save stores that.
    if (error.kind() == data::ErrorKind::Conflict && editsKept)
        return {QStringLiteral("The changes could not be saved.\r\n") + error.message() + kChangedElsewhereAdvice,
                vbOKOnly + vbExclamation, kDataEditSaveTitle};
    // What was typed stays in the window; the user can shorten it and save again.
    return {QStringLiteral("The changes could not be saved.\r\n") + error.message(), vbOKOnly + vbExclamation,
            kDataEditSaveTitle};
}

void logFailureCause(const QString& cause)
{
    qWarning().noquote() << "Quillmont:" << cause;
}

QString failureText(const QString& cause, bool locked)
{
    // A lock is logged as a side effect, so call this once for each failure or the log repeats the
    // cause.
    if (!locked)
        return cause;
    logFailureCause(cause);
    return kLockedMessage;
}

QString failureText(const data::DataError& error)
{
    return failureText(error.message(), blamesAnotherWorkstation(error));
}

void showSaveFailure(const data::DataError& error, bool editsKept)
{
    if (blamesAnotherWorkstation(error))
        logFailureCause(error.message());
    const SaveFailureMessage m = saveFailureMessage(error, editsKept);
    msgBox(m.text, m.style, m.title);
}

void showFailure(const QString& text, bool locked, int style, const QString& title)
{
    // The old icon bits are cleared before the information icon is set, because mixed bits would
    // name a different icon. The button choice in `style` survives.
    constexpr int icons = vbCritical | vbQuestion | vbExclamation | vbInformation;
    if (locked)
        msgBox(text, (style & ~icons) | vbInformation, kDatabaseLockedTitle);
    else
        msgBox(text, style, title);
}

void showFailure(const data::DataError& error, int style, const QString& title)
{
    showFailure(failureText(error), blamesAnotherWorkstation(error), style, title);
}

QString changedBeforeDeleteQuestion(const QString& record)
{
    return QStringLiteral("This %1 was changed at another workstation after you read it: it is shown now as "
                          "stored.\r\nDelete it as it is now?\r\nNo keeps it.")
        .arg(record);
}

bool askDeleteAsStoredNow(const QString& record)
{
    // The second button, No, is the default, so a hasty Enter keeps the record; only an explicit
    // Yes deletes.
    return msgBox(changedBeforeDeleteQuestion(record), vbYesNo + vbExclamation + vbDefaultButton2,
                  kDataEditSaveTitle)
           == vbYes;
}

void deleteAsSeen(const QString& record, const std::function<bool()>& deleteShown)
{
    // The question comes back as often as the record is changed again: two changes met in a row
    // mean two questions. False from `deleteShown` ends the loop, and an exception from it passes
    // through to the caller.
    while (deleteShown())
        if (!askDeleteAsStoredNow(record))
            return;
}

QString deletedAlreadyText(const QString& record)
{
    return QStringLiteral("This %1 was deleted at another workstation already.").arg(record);
}

QString listFailureText(const data::DataError& error, bool readAgain)
{
    return QStringLiteral("The list could not be read.\r\n") + failureText(error)
        + (readAgain ? QStringLiteral("\r\nIt is read again as soon as the company file is free.") : QString());
}

void showListFailure(const data::DataError& error, bool readAgain)
{
    const bool locked = blamesAnotherWorkstation(error);
    // A lock is not logged here since failureText(), called through listFailureText(), does that;
    // each cause is thus logged once.
    if (!locked)
        logFailureCause(error.message());
    // Reading again is promised only for a lock, as waiting does not cure other causes.
    showFailure(listFailureText(error, readAgain && locked), locked, vbOKOnly + vbExclamation, kDataEditSaveTitle);
}

namespace {

// The file can be read now, without waiting for anyone.
bool readableNow(const QString& connectString)
{
    // SQLite touches the file only when a statement runs, so opening proves nothing and a small
    // query has to follow. Both are told not to wait, since this runs on the window's thread.
    try {
        data::Connection c = data::Connection::open(connectString, 0);
        const data::Connection::NoWait quick(c);
        c.query(QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"));
        return true;
    } catch (const data::DataError&) {
        // Any database error counts as "not yet", not only a lock, so the timer simply tries
        // again.
        return false;
    }
}

constexpr int kReadAgainMs = 250;

} // namespace

ListReadAgain::ListReadAgain(QObject* owner, std::function<QString()> connectString, std::function<void()> read)
    : connectString_(std::move(connectString))
    , read_(std::move(read))
{
    // The timer is a child of `owner` and ends with it. Its handler uses `this`, so this object
    // must outlive the timer's last tick.
    timer_ = new QTimer(owner);
    timer_->setInterval(kReadAgainMs);
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { tick(); });
}

void ListReadAgain::start()
{
    timer_->start();
}

void ListReadAgain::stop()
{
    timer_->stop();
}

bool ListReadAgain::waiting() const
{
    return timer_->isActive();
}

void ListReadAgain::tick()
{
    // Never over a box, another command's wait or a write under way.
    if (data::LockWait::active() || data::Connection::anyInTransaction() || QApplication::activeModalWidget()
        || QApplication::activePopupWidget() || withinClosedWindow(timer_))
        return;
    // The connect string is asked for anew at each try. Returning without stop() leaves the timer
    // running for another try 250 ms later.
    if (!readableNow(connectString_()))
        return;
    // Stopped before the read, because `read_` may meet a lock again and call start(); stopping
    // afterwards would undo that.
    stop();
    read_();
}

namespace {
// Only ever grows, so a caller can spot a new Cancel by comparing the count before and after a
// step.
int cancels = 0;
int cancelledAt = -1; // the input serial of the last Cancel
} // namespace

QString deletedElsewhereQuestion(const QString& record, bool here)
{
    return record
        + (here ? QStringLiteral(" was deleted in another window of this workstation after you changed it.\r\n")
                : QStringLiteral(" was deleted at another workstation after you changed it.\r\n"))
        + QStringLiteral("Store it again as shown?\r\n\r\n"
                         "Yes stores it again, No lets it go, Cancel keeps it on show unsaved.");
}

StoreAgain askStoreAgain(const QString& record, bool here)
{
    switch (msgBox(deletedElsewhereQuestion(record, here), vbYesNoCancel + vbExclamation, kDataEditSaveTitle)) {
    case vbYes:
        return StoreAgain::Yes;
    case vbNo:
        return StoreAgain::No;
    // Whatever is neither Yes nor No is taken as Cancel, the answer that changes nothing in the
    // record.
    default:
        ++cancels;
        // Taken after the box has closed, so that the click or key that answered it does not count
        // as later input.
        cancelledAt = userInputSerial();
        return StoreAgain::Cancel;
    }
}

int storeAgainCancels()
{
    return cancels;
}

bool storeAgainJustCancelled()
{
    return cancelledAt == userInputSerial();
}

int askRemovedRows(data::Recordset& rows, const std::function<QString(int row)>& record)
{
    // Every question is asked before any row is touched. That is why a Cancel at the last one
    // still leaves the earlier rows as they were, and why these indexes stay valid meanwhile.
    const QList<int> removed = rows.removedRows();
    QList<bool> keep;
    for (int row : removed) {
        const StoreAgain answer = askStoreAgain(record(row), rows.isRemovedHereAt(row));
        if (answer == StoreAgain::Cancel)
            return -1;
        keep << (answer == StoreAgain::Yes);
    }
    // From the last, so that a row let go moves none still to be done.
    for (int i = int(removed.size()) - 1; i >= 0; --i) {
        // With rows 2 and 5 removed, dropping 2 first would turn 5 into 4. This relies on
        // removedRows() listing them in ascending order.
        if (keep.at(i))
            rows.storeRemovedAgain(removed.at(i));
        else
            rows.dropRemoved(removed.at(i));
    }
    return int(removed.size());
}

bool saveMeetingDeleted(data::Recordset& rows, const std::function<QString(int row)>& record,
                        const std::function<void()>& save)
{
    // Goes round again only when deleted rows were the whole conflict; rows deleted between two
    // attempts are then asked about in turn.
    for (;;) {
        try {
            save();
            return true;
        } catch (const data::DataError& e) {
            if (e.kind() != data::ErrorKind::Conflict)
                throw;
            const int removed = int(rows.removedRows().size());
            // A conflict without deleted rows has no question to put, so the caller gets it
            // unchanged.
            if (removed == 0)
                throw;
            // Changed there beside them: the window says so, and the next
            // save stores what is shown, the answer with it.
            const bool deletedOnly = rows.conflictCount() == removed;
            const int answered = askRemovedRows(rows, record);
            if (answered < 0)
                return false;
            // Passes on the conflict first caught, so the caller can show its message; the answers
            // already given stay in the set.
            if (!deletedOnly)
                throw;
        }
    }
}

} // namespace qm::ui
