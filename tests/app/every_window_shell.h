#pragma once
// The shell with every subsystem's windows registered, as the program runs.
#include <optional>

#include "every_window.h"
#include "platform/data.h"
#include "shell_fixture.h"

namespace qm::app::test {

// How many values of the company file are `text` (`containing`: hold it
// anywhere), over every column of every table: a value stored anywhere is
// found without knowing where a window writes it.
inline int storedValueCount(const QString& dbPath, const QString& text, bool containing)
{
    data::Connection c = data::Connection::openFile(dbPath);
    int n = 0;
    const data::QueryResult tables =
        c.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"));
    for (int t = 0; t < tables.rows.size(); ++t) {
        const QString table = tables.rows.at(t).first().toString();
        const data::QueryResult columns = c.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
        QStringList where;
        data::Params params;
        for (int k = 0; k < columns.rows.size(); ++k) {
            where << data::quoteIdentifier(columns.rows.at(k).first().toString())
                         + (containing ? QStringLiteral(" LIKE ?") : QStringLiteral(" = ?"));
            params << (containing ? QStringLiteral("%") + text + QStringLiteral("%") : text);
        }
        if (where.isEmpty())
            continue;
        n += c.query(QStringLiteral("SELECT count(*) FROM %1 WHERE %2")
                         .arg(data::quoteIdentifier(table), where.join(QStringLiteral(" OR "))),
                     params)
                 .rows.first()
                 .first()
                 .toInt();
    }
    c.close();
    return n;
}

class EveryWindowShellTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (!HasFatalFailure())
            registered_.emplace();
    }

    void TearDown() override
    {
        ui::closeAll();
        qm::test::flushDeletes();
        registered_.reset();
        ShellTest::TearDown();
    }

private:
    std::optional<qm::test::EveryWindowRegistered> registered_;
};

} // namespace qm::app::test
