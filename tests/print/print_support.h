#pragma once
// A small company for the print tests: a database made as the setup makes
// it, its definition in a temporary program folder, and the main window's
// connect string and caption pointing at it.
#include "support/qstring_print.h"
#include "app/mdimain.h"
#include "database/createdb.h"
#include "database/dsnfile.h"
#include "platform/data.h"
#include "platform/textfile.h"
#include "platform/usformat.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QVariantMap>
#include <ostream>
#include <gtest/gtest.h>

namespace qm::print::test {

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void flushDeletes()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class Company {
public:
    Company()
    {
        dbPath = dir.filePath(QStringLiteral("DB.mdb"));
        const auto created = database::createCompanyDatabase(dbPath);
        EXPECT_TRUE(created.ok()) << created.error.toStdString();
        const auto dsn = database::writeDsnFile(dbPath, dir.path());
        EXPECT_TRUE(dsn.ok) << dsn.error.toStdString();
        connectString = database::connectStringFor(dsn.dsnPath);
        db = data::Connection::openFile(dbPath);
    }

    // One row; columns not named stay NULL.
    void insert(const QString& table, const QVariantMap& values)
    {
        QStringList cols;
        QStringList marks;
        data::Params params;
        for (auto it = values.begin(); it != values.end(); ++it) {
            cols << it.key();
            marks << QStringLiteral("?");
            params << it.value();
        }
        db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                   params);
    }

    QTemporaryDir dir;
    QString dbPath;
    QString connectString;
    data::Connection db;
};

// The main window as the windows read it: caption and connect string.
inline void setMainWindow(const QString& caption, const QString& connectString)
{
    app::MDIMain& main = app::MDIMain::instance();
    main.setWindowTitle(caption);
    main.ConnectString = connectString;
}

} // namespace qm::print::test

