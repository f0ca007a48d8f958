/*
 * Each test gets a fresh database file, and the windows under test reach it through the DSN
 * connect string set on the main window. Tests plant and read rows over separate connections
 * opened by file path, so they see what is stored rather than what a window shows. Windows are
 * driven by real clicks and keys sent to the focused widget, and teardown closes them before the
 * stored books are checked.
 */
#pragma once
// A company database in a temporary folder, the main window pointing at it,
// scripted message boxes, and ways to drive a card-file window as a user.
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "app/mdimain.h"
#include "database/createdb.h"
#include "database/dsnfile.h"
#include "database/schema.h"
#include "forms/cardfileform.h"
#include "platform/controls.h"
#include "platform/data.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/textfile.h"
#include "platform/ui_helpers.h"
#include "support/scripted_dialogs.h"
#include "support/whole_books.h"

namespace qm::test {

struct MastersWindowTest : ::testing::Test {
    QTemporaryDir dir;
    QString dbPath;
    std::unique_ptr<ScriptedDialogs> boxes;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        dbPath = dir.filePath(QStringLiteral("DB.mdb"));
        ASSERT_TRUE(qm::database::createCompanyDatabase(dbPath).ok());
        const auto dsn = qm::database::writeDsnFile(dbPath, dir.path());
        ASSERT_TRUE(dsn.ok) << dsn.error.toStdString();
        qm::files::setProgramFolder(dir.path());
        qm::app::MDIMain::instance().ConnectString = qm::database::connectStringFor(dsn.dsnPath);
        boxes = std::make_unique<ScriptedDialogs>();
    }

    void TearDown() override
    {
        // The order matters: windows close and their deferred deletions run before the books are
        // checked, so whatever closing writes is checked too. The scripted boxes go last, being
        // still in place while the windows close.
        qm::ui::closeAll();
        flushDeletes();
        qm::test::expectWholeBooks(dbPath);
        boxes.reset();
    }

    qm::data::Connection db() const { return qm::data::Connection::openFile(dbPath); }

    // A row with these values and " " in every other column.
    void insert(const QString& table, const QList<QPair<QString, QString>>& values) const
    {
        // An unknown table ends the insert here, before the pointer is used below.
        const qm::data::TableDef* def = qm::database::findTable(table);
        ASSERT_NE(def, nullptr);
        QStringList columns, marks;
        qm::data::Params params;
        for (const QString& c : qm::database::columnNames(*def)) {
            columns << c;
            marks << QStringLiteral("?");
            // A column not named in values keeps this blank; if a column is named twice, the last
            // value wins.
            QString v = QStringLiteral(" ");
            for (const auto& [col, value] : values)
                if (col == c)
                    v = value;
            params << v;
        }
        auto c = db();
        // Placeholders can stand only for values, so the table and column names go into the text
        // itself. The loop adds one column, one mark and one value per pass, which keeps all three
        // in step.
        c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u',')),
                  params);
    }

    QString cell(const QString& sql, const qm::data::Params& params = {}) const
    {
        auto c = db();
        const auto r = c.query(sql, params);
        // The marker tells a missing row from a stored blank.
        return r.rows.isEmpty() ? QStringLiteral("<none>") : r.rows.first().first().toString();
    }

    int count(const QString& sql, const qm::data::Params& params = {}) const
    {
        return cell(sql, params).toInt();
    }

    template <class T>
    T& open()
    {
        T& w = qm::ui::instance<T>();
        w.setTopLevel(true);
        w.showForm();
        showActive(w);
        return w;
    }
};

inline const int kConfirm = qm::ui::vbOKCancel | qm::ui::vbExclamation;
inline const int kNotice = qm::ui::vbOKOnly | qm::ui::vbExclamation;
inline const int kLocked = qm::ui::vbOKOnly | qm::ui::vbInformation;

// Clicks into the box and types, as a user does; the first key replaces
// the text the box selected on getting the focus.
inline void typeInto(QWidget* box, const QString& text)
{
    clickThroughWindow(box);
    // Asked for after the click, since the focus may land on a child of the box.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClicks(focus, text);
    QApplication::processEvents();
}

// The same after selecting all, for boxes that select nothing themselves.
inline void replaceText(QWidget* box, const QString& text)
{
    clickThroughWindow(box);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focus, text);
    QApplication::processEvents();
}

inline void pressTab()
{
    // Leaving a field is what shows its cleaned text, as "smith & jones" becomes "Smith & Jones".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
}

inline QString textOf(const QWidget* box)
{
    return qm::forms::CardFileForm::boxText(box);
}

} // namespace qm::test
