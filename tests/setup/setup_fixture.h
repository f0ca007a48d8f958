/*
 * Keeps each setup test apart from the others by giving it a fresh database file, a fixed clock
 * and its own script of expected message boxes. SetUp builds these in order: the file, then the
 * DSN that names it, then the connect string the windows read. The helpers go to the file through
 * connections of their own, so a test compares what was stored with what a window shows. TearDown
 * undoes the global settings, which would otherwise reach the next test.
 */
#pragma once
// A company database in a temporary program folder, the main window pointed
// at it, the setup windows registered and every message box scripted.
#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "app/mdimain.h"
#include "database/createdb.h"
#include "database/dsnfile.h"
#include "platform/data.h"
#include "platform/datagrid.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/textfile.h"
#include "platform/usformat.h"
#include "platform/ui_helpers.h"
#include "setup/setupwindows.h"
#include "support/scripted_dialogs.h"
#include "support/session_rights.h"
#include "support/whole_books.h"

namespace qm::setup::test {

inline const QString kLockedText = QStringLiteral("Form edit commands are locked\r\nby another user workstation.");
inline const int kConfirm = ui::vbOKCancel | ui::vbExclamation;
inline const int kNotice = ui::vbOKOnly | ui::vbExclamation;
inline const int kInfo = ui::vbOKOnly | ui::vbInformation;
inline const int kCritical = ui::vbOKOnly | ui::vbCritical;

// Text typed into a cell of the grid by its keys; Return commits it.
inline void typeIntoCell(ui::DataGrid* grid, int row, int column, const QString& text, bool commit = true)
{
    const QModelIndex idx = grid->model()->index(row, column);
    grid->setFocus();
    grid->setCurrentIndex(idx);
    grid->edit(idx);
    QApplication::processEvents();
    QLineEdit* editor = grid->editor();
    // A failed assertion returns from this helper alone; the calling test runs on with nothing
    // typed.
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    // With commit false the editor stays open, so the caller can look at its text and must close
    // it.
    if (commit)
        QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

struct SetupTest : ::testing::Test {
    QTemporaryDir dir;
    QString dbPath;
    QString previousFolder;
    std::unique_ptr<qm::test::ScriptedDialogs> boxes;
    QDate today{2026, 6, 17}; // a Wednesday
    qm::test::AdministratorRights rights;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        us::setNow(QDateTime(today, QTime(9, 30)));
        dbPath = dir.filePath(QStringLiteral("DB.mdb"));
        ASSERT_TRUE(database::createCompanyDatabase(dbPath).ok());
        const auto dsn = database::writeDsnFile(dbPath, dir.path());
        ASSERT_TRUE(dsn.ok) << dsn.error.toStdString();
        // The program folder is global to the process, so the old one is kept here for TearDown to
        // put back.
        previousFolder = files::programFolder();
        files::setProgramFolder(dir.path());
        app::MDIMain::instance().ConnectString = database::connectStringFor(dsn.dsnPath);
        registerSetupWindows();
        boxes = std::make_unique<qm::test::ScriptedDialogs>();
    }

    void TearDown() override
    {
        // Windows close first, while the script can still answer what they ask and the file still
        // exists for the check of the books.
        ui::closeAll();
        qm::test::flushDeletes();
        qm::test::expectWholeBooks(dbPath);
        boxes.reset();
        files::setProgramFolder(previousFolder);
        us::clearNow();
    }

    data::Connection db() const { return data::Connection::openFile(dbPath); }

    QString cell(const QString& sql, const data::Params& params = {}) const
    {
        auto c = db();
        const auto r = c.query(sql, params);
        // The marker tells a missing row from a row whose first field is an empty text.
        return r.rows.isEmpty() ? QStringLiteral("<none>") : r.rows.first().first().toString();
    }

    QStringList column(const QString& sql, const data::Params& params = {}) const
    {
        auto c = db();
        const auto r = c.query(sql, params);
        QStringList out;
        for (const auto& row : r.rows)
            out << row.first().toString();
        return out;
    }

    void exec(const QString& sql, const data::Params& params = {}) const
    {
        auto c = db();
        c.execute(sql, params);
    }

    template <class T>
    T& shown(T& w)
    {
        w.setTopLevel(true);
        w.showForm();
        qm::test::showActive(w);
        return w;
    }
};

} // namespace qm::setup::test
