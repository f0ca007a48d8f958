#pragma once
// Creation of a company database: the file with its 33 tables and the default
// rows, all or nothing, and the data-source definition that names it.
#include "database/defaultrows.h"
#include "platform/data.h"
#include "platform/usformat.h"

#include <QDate>
#include <QList>
#include <QString>

namespace qm::database {

struct CreateOptions {
    // DateCreated of the company row and the log-in message.
    QDate created = us::today();
    ChartVariant variant = ChartVariant::SetupSingle;
};

struct CreateResult {
    enum class Status {
        Created,
        Exists, // a file is already at the path: nothing was touched
        Failed, // nothing is left at the path; error names the cause
    };
    Status status = Status::Failed;
    QString error;
    bool ok() const { return status == Status::Created; }
};

// Creates a new company database at exactly this path (no extension added,
// no folder created): the tables and every default row in one transaction.
// Never opens or changes an existing file. On any failure the file this call
// created is removed.
CreateResult createCompanyDatabase(const QString& databasePath,
                                   const CreateOptions& options = {});

// The same with any tables and rows; the company database is one use.
CreateResult createDatabaseFile(const QString& databasePath, const QList<data::TableDef>& tables,
                                const QList<DefaultRow>& rows);

struct SetupResult {
    CreateResult::Status status = CreateResult::Status::Failed;
    QString error;
    QString dsnName; // kept by the window that ran the setup
    QString dsnPath;
    bool ok() const { return status == CreateResult::Status::Created; }
};

// The Create button's work: the database as above, then its data-source
// definition in programFolder. When the definition cannot be written the new
// database is removed again, so that the next attempt at the same path is not
// refused; a definition that existed before stays as it was.
SetupResult setUpCompanyDatabase(const QString& databasePath, const QString& programFolder,
                                 const CreateOptions& options = {});

// The box shown when a file is already at the path.
QString existsWarningTitle();
QString existsWarningText(const QString& databasePath);

} // namespace qm::database
