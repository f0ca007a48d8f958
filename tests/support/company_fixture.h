#pragma once
// A temporary company that is also the program folder, with the main
// window's connect string pointing at it, a fixed clock and a default-data
// cache of the test's own; everything it changes is put back in TearDown.
// Also small helpers shared by the window tests built on it.
#include "support/qstring_print.h"
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

#include "platform/data.h"
#include "support/scripted_dialogs.h"


namespace qm::ui {
class ComboBox;
class DataGrid;
} // namespace qm::ui

namespace qm::test {

using Values = QList<QPair<QString, QString>>;

// A whole row of `table`: the named values, " " elsewhere, as the windows
// store them; a value of "<unset>" leaves the column NULL.
void insertWholeRow(data::Connection& db, const QString& table, const Values& values);

class CompanyFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The clock every test starts with.
    static QDateTime fixedNow();

    // Replaces the default-data cache: "Main Street Bakery" as company name,
    // then these lines.
    static void useCache(const QStringList& lines);

    // A whole row (insertWholeRow) in the company.
    void insert(const QString& table, const Values& values) { insertWholeRow(db, table, values); }

    static QString changedElsewhereText(int records = 1) { return qm::test::changedElsewhereText(records); }

    // The first column of the first row, "<none>" without a row.
    QString stored(const QString& sql, const data::Params& params = {});
    int count(const QString& sql, const data::Params& params = {});

    static int column(ui::DataGrid* grid, const QString& field);
    static QString cell(ui::DataGrid* grid, int row, const QString& field);
    // Types into one cell of a grid as a user does, then moves to `next` of
    // the same row, which ends the edit.
    static void typeInto(ui::DataGrid* grid, int row, const QString& field, const QString& text,
                         const QString& next);
    static void moveTo(ui::DataGrid* grid, int row, const QString& field);
    // Picks an entry of a combo's list as a user does (Click runs even for
    // the entry that is already current).
    static void pick(ui::ComboBox* combo, const QString& entry);

    QTemporaryDir dir;
    QString dbPath;
    data::Connection db;

private:
    QString previousFolder_;
    QString previousConnect_;
    QStringList previousCache_;
    qint32 previousCount_ = 0;
};

} // namespace qm::test
