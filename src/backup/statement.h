#pragma once
// A prepared statement reused across many rows, for the runs that stream a
// whole database: one row in memory while reading, one prepare per table
// while inserting. Every value is bound; errors throw data::DataError.
#include "platform/data.h"

#include <QString>
#include <QStringList>
#include <optional>

struct sqlite3_stmt;

namespace qm::backup {

class Statement {
public:
    Statement(data::Connection& connection, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds every value as text, runs to the end and resets for the next use.
    void execute(const QStringList& values);
    // The same, with the columns flagged in `unset` bound as NULL.
    void execute(const QStringList& values, const QList<bool>& unset);

    // Reading: bind (optional), then step() until it returns false.
    void bind(const QStringList& values, const QList<bool>& unset = {});
    bool step();
    int columnCount() const;
    // nullopt for NULL.
    std::optional<QString> text(int column) const;

private:
    [[noreturn]] void fail(int rc) const;
    data::Connection& connection_;
    sqlite3_stmt* stmt_ = nullptr;
};

// "INSERT INTO T (c1,...,cN) VALUES (?,...,?)" over every column of a table.
QString insertStatement(const data::TableDef& table);
// "c1,...,cN" as the columns stand in the table.
QString columnList(const data::TableDef& table);

} // namespace qm::backup
