/*
 * Lists the data-source definitions in the program folder and connects to the one chosen.
 * ListDSNFiles fills the list and, when there is no choice to make, goes straight to ConnectDSN; a
 * double click leads there too. ConnectDSN reports the connection through the onConnectString and
 * onConnected callbacks, or warns and lets offerSetup lead to one of the setup windows. A right
 * click deletes a definition and lists again.
 */
#include "database/frmdsnlist.h"

#include "database/dsnfile.h"
#include "database/frmdbsetupsingle.h"
#include "database/frmdsnsetup.h"
#include "database/setupui.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"

#include <QVBoxLayout>

namespace qm::database {

namespace {

// Shared ending of both warnings in ConnectDSN.
const QString kMustCreate =
    QStringLiteral("A Database must be created before a DSN Database Connection File is created.");

} // namespace

frmDSNList::frmDSNList()
{
    setObjectName(QStringLiteral("frmDSNList"));
    setCaption(QStringLiteral("Select Company Database"));

    ListDSN = new ui::ListBox(QStringLiteral("ListDSN"), false, this);
    // listDsnNames already returns the names sorted, so the list keeps the order in which they are
    // added.
    ListDSN->setSortingEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(decorativeLine(QStringLiteral("Line1"), this));
    layout->addWidget(ListDSN);
    layout->addWidget(decorativeLine(QStringLiteral("Line2"), this));
    setClientSizeTwips(4800, 3600);

    connect(ListDSN, &ui::ListBox::DblClick, this, &frmDSNList::ListDSN_DblClick);
    connect(ListDSN, &ui::ListBox::MouseUp, this, &frmDSNList::ListDSN_MouseUp);
}

QString frmDSNList::pathOf(const QString& entry) const
{
    return dsnFilePath(entry, files::programFolder());
}

// With two or more definitions it only fills the list and waits for the user. It also runs after a
// deletion, so deleting one of two connects at once to the one left, and deleting the last brings
// up the warning and the offers.
void frmDSNList::ListDSNFiles()
{
    // Emptied first, as a second run would otherwise list every name twice.
    ListDSN->clear();
    dsnCount_ = 0;
    QString last;
    for (const QString& name : listDsnNames(files::programFolder())) {
        ListDSN->addItem(name);
        last = name;
        ++dsnCount_;
    }
    if (dsnCount_ == 0)
        ConnectDSN(QString()); // no file has an empty path: the warning and offers
    else if (dsnCount_ == 1)
        ConnectDSN(pathOf(last));
}

void frmDSNList::ListDSN_DblClick()
{
    ConnectDSN(pathOf(ListDSN->text().trimmed()));
}

void frmDSNList::ListDSN_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                 int y)
{
    (void)shift;
    (void)x;
    (void)y;
    if (button != Qt::RightButton)
        return;
    // The right button leaves the selection alone: this is the entry chosen
    // before.
    const QString entry = ListDSN->text().trimmed();
    if (entry.isEmpty())
        return;
    const int answer = ui::msgBox(
        QStringLiteral("WARNING: Database Connection DSN File will be deleted.\r\n"
                       "Do you want to Delete ")
            + entry + QStringLiteral(".dsn?"),
        ui::vbOKCancel + ui::vbExclamation, QStringLiteral("Delete Database Connection DSN File"));
    if (answer != ui::vbOK)
        return;
    const QString path = pathOf(ListDSN->text().trimmed());
    // The file may have gone while the question was open; then there is nothing to delete and the
    // list stays as it is.
    if (!files::exists(path))
        return;
    bool removed = false;
    {
        // The inner block ends the wait cursor before a failure message can appear.
        ui::WaitCursor wait;
        removed = files::remove(path);
    }
    if (!removed) {
        ui::msgBox(QStringLiteral("WARNING: ") + path + QStringLiteral(" could not be deleted."),
                   ui::vbOKOnly + ui::vbCritical,
                   QStringLiteral("Delete Database Connection DSN File"));
        return;
    }
    // Only the definition goes; its database stays where it is.
    ListDSNFiles();
}

// Two things must exist: the definition and the database it names. onConnectString is called as
// soon as the definition is found, onConnected only when the database is there as well.
void frmDSNList::ConnectDSN(const QString& dsnPath)
{
    dsnPath_ = dsnPath;
    if (!files::exists(dsnPath)) {
        ui::msgBox(QStringLiteral("WARNING: DSN Database Connection File is missing.\r\n")
                       + kMustCreate,
                   ui::vbOKOnly + ui::vbExclamation,
                   QStringLiteral("DSN Connection File is Missing"));
        offerSetup();
        return;
    }

    const QString connectString = connectStringFor(dsnPath);
    // Kept even when the database turns out to be missing.
    if (onConnectString)
        onConnectString(connectString);

    const std::optional<QString> databasePath = readDsnDatabasePath(dsnPath);
    if (databasePath && files::exists(*databasePath)) {
        // The window is unloaded before onConnected runs, so the callback must not count on it
        // still being open.
        unload();
        if (onConnected)
            onConnected(connectString);
        return;
    }
    // Nothing is opened here: a missing database is reported, never created.
    const QString what = databasePath
                             ? *databasePath + QStringLiteral(" is not found.")
                             : dsnPath + QStringLiteral(" names no database.");
    ui::msgBox(QStringLiteral("WARNING: ") + what + QStringLiteral("\r\n") + kMustCreate,
               ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Database is Missing"));
    offerSetup();
}

// The second question comes only when the first is declined. Declining both leaves this window
// open with its list.
void frmDSNList::offerSetup()
{
    if (ui::msgBox(QStringLiteral("Do you want to create a new Database?"),
                   ui::vbYesNo + ui::vbQuestion, QStringLiteral("Database Setup"))
        == ui::vbYes) {
        // The new window is shown before this one is unloaded, so there is no moment without a
        // window; by default Qt ends a program when its last window closes.
        ui::instance<frmDBSetupSingle>().showForm();
        unload();
        return;
    }
    if (ui::msgBox(QStringLiteral("Do you want to create a DSN Database Connection File?"),
                   ui::vbYesNo + ui::vbQuestion, QStringLiteral("DSN Connection File Setup"))
        == ui::vbYes) {
        ui::instance<frmDSNSetup>().showForm();
        unload();
    }
}

} // namespace qm::database
