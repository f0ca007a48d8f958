#include "platform/savefailure.h"

#include "platform/dialogs.h"

#include <QDebug>

namespace qm::ui {

bool blamesAnotherWorkstation(const data::DataError& error)
{
    return error.kind() == data::ErrorKind::Locked;
}

SaveFailureMessage saveFailureMessage(const data::DataError& error, bool editsKept)
{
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
    return msgBox(changedBeforeDeleteQuestion(record), vbYesNo + vbExclamation + vbDefaultButton2,
                  kDataEditSaveTitle)
           == vbYes;
}

void deleteAsSeen(const QString& record, const std::function<bool()>& deleteShown)
{
    while (deleteShown())
        if (!askDeleteAsStoredNow(record))
            return;
}

QString deletedAlreadyText(const QString& record)
{
    return QStringLiteral("This %1 was deleted at another workstation already.").arg(record);
}

QString listFailureText(const data::DataError& error)
{
    return QStringLiteral("The list could not be read.\r\n") + error.message();
}

void showListFailure(const data::DataError& error)
{
    if (blamesAnotherWorkstation(error)) {
        showSaveFailure(error);
        return;
    }
    logFailureCause(error.message());
    msgBox(listFailureText(error), vbOKOnly + vbExclamation, kDataEditSaveTitle);
}

QString removedRowQuestion(const QString& rowName)
{
    return rowName + QStringLiteral(" was deleted at another workstation after you changed it.\r\n"
                                    "Store it again as shown?\r\nNo lets it go.");
}

int askRemovedRows(data::Recordset& rows, const std::function<QString(int row)>& rowName)
{
    const QList<int> removed = rows.removedRows();
    QList<bool> keep;
    for (int row : removed)
        keep << (msgBox(removedRowQuestion(rowName(row)), vbYesNo + vbExclamation, kDataEditSaveTitle) == vbYes);
    // From the last, so that a row let go moves none still to be done.
    for (int i = int(removed.size()) - 1; i >= 0; --i) {
        if (keep.at(i))
            rows.storeRemovedAgain(removed.at(i));
        else
            rows.dropRemoved(removed.at(i));
    }
    return int(removed.size());
}

} // namespace qm::ui
