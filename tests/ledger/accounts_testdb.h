/*
 * Builds a working company in its constructor and then hands out connections to it. The steps
 * depend on each other: the definition file is written from the database's path, and the connect
 * string is made from that definition. The helpers open connections of their own through that
 * string, so a test can use them as a second workstation. Constructing it also sets the program
 * folder and the main window's connect string, which other code in the process reads.
 */
#pragma once
// A company database in a temporary folder, with its data-source definition
// and the main window's connect string pointing at it.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/mdimain.h"
#include "database/createdb.h"
#include "database/dsnfile.h"
#include "platform/data.h"
#include "platform/textfile.h"

namespace qm::test {

struct CompanyDb {
    QTemporaryDir dir;
    QString dbPath;
    QString connectString;

    CompanyDb()
    {
        dbPath = dir.filePath(QStringLiteral("DB.mdb"));
        const auto created = qm::database::createCompanyDatabase(dbPath);
        EXPECT_TRUE(created.ok()) << created.error.toStdString();
        const auto dsn = qm::database::writeDsnFile(dbPath, dir.path());
        EXPECT_TRUE(dsn.ok) << dsn.error.toStdString();
        connectString = qm::database::connectStringFor(dsn.dsnPath);
        qm::files::setProgramFolder(dir.path());
        qm::app::MDIMain::instance().ConnectString = connectString;
    }

    qm::data::Connection open() const { return qm::data::Connection::open(connectString); }

    // Adds a journal row; empty texts are stored as given.
    void addJournalRow(const QString& strNumber, const QString& dateSort, const QString& docRef,
                       const QString& description, const QString& amount,
                       const QString& explanation = QStringLiteral(" "))
    {
        auto c = open();
        c.execute(QStringLiteral("INSERT INTO GeneralJournal (strNumber,DateSort,DateTrans,DocRef,"
                                 "Description,Explanation,AmountSort,Amount) "
                                 "VALUES (?,?,?,?,?,?,?,?)"),
                  {strNumber, dateSort, QStringLiteral(" "), docRef, description, explanation,
                   QStringLiteral(" "), amount});
    }

    int count(const QString& sql, const qm::data::Params& params = {}) const
    {
        auto c = open();
        // Counts the rows fetched, so the statement must select the rows themselves; a SELECT
        // count(*) would give 1 whatever it counted.
        return c.query(sql, params).rows.size();
    }
};

} // namespace qm::test
