#pragma once
// The message of a failed save, chosen by what went wrong: only a database
// another workstation holds blames another workstation, always in the same
// words under "Database Locked"; anything else (rows it changed or deleted
// since they were read, a value too long for its column, a broken file)
// says what it was, under "Data Edit/Save".
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>

#include "platform/data.h"

class QObject;
class QTimer;

namespace qm::ui {

inline const QString kLockedMessage =
    QStringLiteral("Form edit commands are locked\r\nby another user workstation.");
inline const QString kDatabaseLockedTitle = QStringLiteral("Database Locked");
inline const QString kDataEditSaveTitle = QStringLiteral("Data Edit/Save");
// After the cause of a save refused because the rows were changed elsewhere:
// the window shows them as stored now, with what the user typed on top.
inline const QString kChangedElsewhereAdvice = QStringLiteral(
    "\r\nTheir changes are shown now, and what you typed is kept: save again to store what is shown.");

// A box the user typed into whose value another workstation changed too
// since it was read: the box keeps the typing, so theirs is not on show.
// `box` names it as the window shows it, `theirs` is what is stored there now.
struct TypedOverTheirs {
    QString box;
    QString theirs;
};
// Said after the cause in place of kChangedElsewhereAdvice when the typing
// met such a change: their text is named, and a save again stores the typing
// over it. With no such box, kChangedElsewhereAdvice.
QString changedElsewhereAdvice(const QList<TypedOverTheirs>& typedOver);

// The values of one column a record set's rows hold as typed here, as they
// were read, each row known by a column the user never types (its number):
// taken before a batch write, so that after it met a change made elsewhere
// the rows whose typing is kept over another value are named.
class TypedCells {
public:
    TypedCells(const data::Recordset& rs, int keyColumn, int column);
    // Each row typed here whose value stored now differs from what was read
    // and from what is typed, named by `name(row)`.
    QList<TypedOverTheirs> typedOver(const data::Recordset& rs, const std::function<QString(int row)>& name) const;

private:
    int key_;
    int column_;
    QHash<QString, QString> read_;
};

// The same for a window's boxes shown from one row (ShownRow): taken before
// the save, the columns of the boxes the user changed, as read.
class TypedBoxes {
public:
    TypedBoxes(const data::ShownRow& boxes, const data::Recordset& rs);
    // After the row was read again as stored now: each box the user changed
    // whose column stored now differs from what was read and from the box,
    // named by `name(box)`.
    QList<TypedOverTheirs> typedOver(const data::ShownRow& boxes, const data::Recordset& rs,
                                     const std::function<QString(int box)>& name) const;

private:
    QMap<int, QString> read_; // by box, in their order
};

// The same for every value typed into a record set's rows (a document's
// header and its items): each value of a row changed here that differs from
// what was read, as read, the row known by its identity in the set.
// Columns the program works out itself are no typing.
class TypedRows {
public:
    explicit TypedRows(const data::Recordset& rs);
    // Each such value whose column stored now differs from what was read
    // and from what is typed, named by `name(row, column)`; an empty name
    // leaves the value out.
    QList<TypedOverTheirs> typedOver(const data::Recordset& rs,
                                     const std::function<QString(int row, int column)>& name) const;

private:
    struct Read {
        qint64 row;
        int column;
        QString value;
    };
    QList<Read> read_;
};

// True when another workstation holds the database.
bool blamesAnotherWorkstation(const data::DataError& error);

struct SaveFailureMessage {
    QString text;
    int style = 0;
    QString title;
};
// `editsKept`: the window keeps what was typed for the next save; one that
// reads rows changed elsewhere again as stored says the cause alone.
SaveFailureMessage saveFailureMessage(const data::DataError& error, bool editsKept = true);
// The same for a window that keeps what was typed, naming what was typed
// over (`typedOver`) when rows were changed elsewhere.
SaveFailureMessage saveFailureMessage(const data::DataError& error, const QList<TypedOverTheirs>& typedOver);
// Shows that message; a lock's own words go to the log.
void showSaveFailure(const data::DataError& error, bool editsKept = true);
void showSaveFailure(const data::DataError& error, const QList<TypedOverTheirs>& typedOver);
// What a message says of a failure whose cause is `cause`: the locked
// message when another workstation holds the file (the cause goes to the
// log), else the cause.
QString failureText(const QString& cause, bool locked);
QString failureText(const data::DataError& error);
// Shows `text`, a message holding failureText(): a lock says so under
// "Database Locked" with the information icon, whatever the window's own
// title and icon for other failures are.
void showFailure(const QString& text, bool locked, int style, const QString& title);
void showFailure(const data::DataError& error, int style, const QString& title);
// Writes the cause of a failure to the program's log.
void logFailureCause(const QString& cause);

// A delete that finds the record changed at another workstation since it
// was read: the window shows it as stored now and asks again, under "Data
// Edit/Save", whether it is deleted as it is now (Yes) or kept (No, the
// default). `record` names it ("Customer File", "document").
QString changedBeforeDeleteQuestion(const QString& record);
bool askDeleteAsStoredNow(const QString& record);
// Every window's delete of what it shows: `deleteShown` deletes it in one
// write, or finds it changed elsewhere since it was read and shows it as
// stored now (true); then the user is asked again about what is shown, and
// Yes deletes that. Nothing is deleted that the user has not seen.
void deleteAsSeen(const QString& record, const std::function<bool()>& deleteShown);
// A delete that finds the record deleted at another workstation already.
QString deletedAlreadyText(const QString& record);

// A list whose rows could not be read: said in words that say so, a lock
// in its one wording under "Database Locked", any other cause named under
// "Data Edit/Save", so that a list shown empty is never taken for one that
// holds nothing. `readAgain`: the window reads it again by itself once the
// file is free (ListReadAgain), and says so.
QString listFailureText(const data::DataError& error, bool readAgain = false);
void showListFailure(const data::DataError& error, bool readAgain = false);

// A list whose read failed for a lock, read again by itself once it can be:
// now and then, while nothing else runs, it looks without waiting whether
// the company file `connectString` names can be read, and then reads
// (`read`, which says what fails and may start this again). Owned by the
// window's `owner`; stopped by a read that passed, or a window that goes.
class ListReadAgain {
public:
    ListReadAgain(QObject* owner, std::function<QString()> connectString, std::function<void()> read);
    void start();
    void stop();
    bool waiting() const;

private:
    void tick();
    QTimer* timer_ = nullptr;
    std::function<QString()> connectString_;
    std::function<void()> read_;
};

// ---- A record deleted elsewhere --------------------------------------------
// One way, shared by every window that stores a record, to meet one it
// shows changed that another workstation (or another window of this one,
// `here`) deleted since it was read: one question, and the answer acts at
// once. Yes stores it again as shown (under its own number where that is
// free), No lets it go, Cancel keeps it on show, unsaved, and the way out
// that met it stops there. Nothing else is asked or said of it.
// `record` names it as the user knows it ("This Customer File",
// "Message 2", "The log-in message").
QString deletedElsewhereQuestion(const QString& record, bool here = false);
enum class StoreAgain { Yes, No, Cancel };
StoreAgain askStoreAgain(const QString& record, bool here = false);
// How many times the question has been answered Cancel: a close that met
// one stays open and asks nothing more (Form::closeEvent).
int storeAgainCancels();
// It was answered Cancel, and no click or key has come since: what the
// same click goes on to do asks it no more.
bool storeAgainJustCancelled();

// Asks it of each row of `rows` deleted elsewhere (Recordset::removedRows),
// named by `record(row)`: Yes has it stored again by the next save of the
// set, No lets it go. Cancel to any leaves every such row as it was, and
// the rest are not asked. Returns how many were answered, -1 for Cancel.
int askRemovedRows(data::Recordset& rows, const std::function<QString(int row)>& record);

// A save of `rows` by `save` (which throws as Recordset::updateBatch does)
// that meets rows deleted elsewhere: they are asked about, and where they
// were all the save met, the save runs again at once, so that the answer
// is done when its box goes. False for Cancel: nothing stored, every edit
// pending and on show. Any other failure is thrown, after the rows deleted
// elsewhere among what it met were asked about (the next save stores the
// answer with the rest).
bool saveMeetingDeleted(data::Recordset& rows, const std::function<QString(int row)>& record,
                        const std::function<void()>& save);

} // namespace qm::ui
