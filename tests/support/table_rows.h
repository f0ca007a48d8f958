#pragma once
// Every row of a table as text, for "nothing changed".
#include <QStringList>

#include "platform/connection.h"

namespace qm::test {

// Each row in the order stored, its columns joined by '|', NULL as "<null>".
inline QStringList tableRows(data::Connection& c, const QString& table)
{
    const data::QueryResult r = c.query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
    QStringList rows;
    for (const auto& row : r.rows) {
        QStringList cells;
        for (const QVariant& v : row)
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        rows << cells.join(u'|');
    }
    return rows;
}

} // namespace qm::test
