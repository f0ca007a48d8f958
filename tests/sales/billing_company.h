#pragma once
// A company database in a temporary folder that is also the program folder,
// rows inserted as the windows would store them (" " in unnamed columns),
// and the main window pointing at it.
#include <QPair>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/mdimain.h"
#include "database/createdb.h"
#include "database/dsnfile.h"
#include "database/schema.h"
#include "platform/data.h"
#include "platform/textfile.h"

namespace qm::sales::billingtest {

using Values = QList<QPair<QString, QString>>;

struct BillingCompany : ::testing::Test {
    QTemporaryDir dir;
    QString dbPath;
    QString previousFolder;
    data::Connection db;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        dbPath = dir.filePath(QStringLiteral("DB.mdb"));
        ASSERT_TRUE(database::createCompanyDatabase(dbPath).ok());
        const auto dsn = database::writeDsnFile(dbPath, dir.path());
        ASSERT_TRUE(dsn.ok) << dsn.error.toStdString();
        previousFolder = files::programFolder();
        files::setProgramFolder(dir.path());
        app::MDIMain::instance().ConnectString = database::connectStringFor(dsn.dsnPath);
        db = data::Connection::openFile(dbPath);
    }

    void TearDown() override
    {
        db.close();
        files::setProgramFolder(previousFolder);
    }

    // A whole row: the named values, " " elsewhere; a value of nullopt-like
    // "<unset>" leaves the column NULL.
    void insert(const QString& table, const Values& values)
    {
        const data::TableDef* def = database::findTable(table);
        ASSERT_NE(def, nullptr) << table.toStdString();
        QStringList columns, marks;
        data::Params params;
        for (const QString& c : database::columnNames(*def)) {
            QVariant v = QStringLiteral(" ");
            for (const auto& [col, value] : values)
                if (col == c)
                    v = value == QStringLiteral("<unset>") ? QVariant() : QVariant(value);
            columns << c;
            marks << QStringLiteral("?");
            params << v;
        }
        db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table, columns.join(u','), marks.join(u',')),
                   params);
    }

    QString stored(const QString& sql, const data::Params& params = {})
    {
        const auto r = db.query(sql, params);
        return r.rows.isEmpty() ? QStringLiteral("<none>") : r.rows.first().first().toString();
    }
};

} // namespace qm::sales::billingtest
