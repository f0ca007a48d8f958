/*
 * Builds a company database in a temporary folder for a test and points process-wide state at it:
 * program folder, connect string and clock. SetUp saves the folder, connect string and default
 * cache, and TearDown puts them back once the windows are closed and the books checked. The other
 * helpers seed and read rows through the open connection, or work grids and combos by keystrokes,
 * clicks and list picks.
 */
#include "support/company_fixture.h"

#include "app/defaultcache.h"
#include "app/mdimain.h"
#include "database/createdb.h"
#include "database/dsnfile.h"
#include "database/schema.h"
#include "ledger/journalbuilder.h"
#include "platform/controls.h"
#include "platform/datagrid.h"
#include "platform/forms.h"
#include "platform/textfile.h"
#include "platform/ui_helpers.h"
#include "platform/usformat.h"
#include "support/whole_books.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace qm::test {

void CompanyFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    previousFolder_ = files::programFolder();
    files::setProgramFolder(dir.path());
    previousConnect_ = app::MDIMain::instance().ConnectString;
    previousCache_ = app::DefaultArray;
    previousCount_ = app::DefaultArrayCount;
    dbPath = dir.filePath(QStringLiteral("DB.mdb"));
    ASSERT_TRUE(database::createCompanyDatabase(dbPath).ok());
    // The DSN file sits beside the database, and the connect string is built from its path, not
    // the database's.
    const database::DsnWriteResult dsn = database::writeDsnFile(dbPath, dir.path());
    ASSERT_TRUE(dsn.ok) << dsn.error.toStdString();
    app::MDIMain::instance().ConnectString = database::connectStringFor(dsn.dsnPath);
    us::setNow(fixedNow());
    db = data::Connection::open(app::MDIMain::instance().ConnectString);
}

void CompanyFixture::TearDown()
{
    // Windows go first, with their pending deletes run, so none is still alive when the books are
    // checked and the connection closes.
    ui::closeAll();
    flushDeletes();
    // A rebuilt journal's stamp is written before the company folder goes.
    ledger::waitForJournalOnDisk();
    expectWholeBooks(dbPath);
    db.close();
    app::DefaultArray = previousCache_;
    app::DefaultArrayCount = previousCount_;
    us::clearNow();
    app::MDIMain::instance().ConnectString = previousConnect_;
    files::setProgramFolder(previousFolder_);
}

QDateTime CompanyFixture::fixedNow()
{
    return QDateTime(QDate(2026, 3, 15), QTime(10, 0));
}

void CompanyFixture::useCache(const QStringList& lines)
{
    // The blanks fill indexes 0 to 16, so the first given line lands at 17. The count is the
    // highest index: two lines make 19 entries and a count of 18.
    QStringList cache(17, QString());
    cache[1] = QStringLiteral("Main Street Bakery");
    cache << lines;
    app::DefaultArray = cache;
    app::DefaultArrayCount = qint32(cache.size()) - 1;
}

void insertWholeRow(data::Connection& db, const QString& table, const Values& values)
{
    const data::TableDef* def = database::findTable(table);
    ASSERT_NE(def, nullptr) << table.toStdString();
    QStringList columns, marks;
    data::Params params;
    for (const QString& c : database::columnNames(*def)) {
        // Each column starts as a blank; if a column is named twice, the last value wins.
        QVariant v = QStringLiteral(" ");
        for (const auto& [col, value] : values)
            if (col == c)
                v = value == QStringLiteral("<unset>") ? QVariant() : QVariant(value);
        columns << c;
        marks << QStringLiteral("?");
        params << v;
    }
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u',')),
               params);
}

QString CompanyFixture::stored(const QString& sql, const data::Params& params)
{
    const data::QueryResult r = db.query(sql, params);
    // A NULL comes back as empty text, so it stays distinct from a missing row.
    return r.isEmpty() ? QStringLiteral("<none>") : r.rows.first().first().toString();
}

int CompanyFixture::count(const QString& sql, const data::Params& params)
{
    // The query must yield a row, as a COUNT does.
    return db.query(sql, params).rows.first().first().toInt();
}

int CompanyFixture::column(ui::DataGrid* grid, const QString& field)
{
    return grid->gridModel()->recordset()->fieldIndex(field);
}

QString CompanyFixture::cell(ui::DataGrid* grid, int row, const QString& field)
{
    return grid->gridModel()->index(row, column(grid, field)).data().toString();
}

void CompanyFixture::typeInto(ui::DataGrid* grid, int row, const QString& field, const QString& text,
                              const QString& next)
{
    // The editor must exist before keys are sent, hence the event pass; selecting all makes the
    // text replace the old content.
    const QModelIndex at = grid->gridModel()->index(row, column(grid, field));
    grid->setCurrentIndex(at);
    grid->edit(at);
    QApplication::processEvents();
    ASSERT_NE(grid->editor(), nullptr) << field.toStdString();
    grid->editor()->selectAll();
    QTest::keyClicks(grid->editor(), text);
    grid->setCurrentIndex(grid->gridModel()->index(row, column(grid, next)));
    QApplication::processEvents();
}

void CompanyFixture::moveTo(ui::DataGrid* grid, int row, const QString& field)
{
    clickCell(grid, row, column(grid, field));
}

void CompanyFixture::pick(ui::ComboBox* combo, const QString& entry)
{
    // Checked separately so that a missing entry is told apart from a failed pick.
    ASSERT_GE(combo->findText(entry), 0) << entry.toStdString();
    ASSERT_TRUE(pickFromList(combo, entry)) << entry.toStdString();
}

} // namespace qm::test
