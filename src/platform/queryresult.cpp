/*
 * Looks cells up by column name: text() finds the column through columnIndex() and answers an
 * unknown name or a row out of range with a DataError.
 */
#include "platform/queryresult.h"

#include "platform/dataerror.h"

namespace qm::data {

int QueryResult::columnIndex(const QString& name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString QueryResult::text(int row, const QString& column) const
{
    const int c = columnIndex(column);
    if (c < 0 || row < 0 || row >= rows.size())
        throw DataError(ErrorKind::Other, QStringLiteral("No field %1 in row %2.").arg(column).arg(row));
    return rows.at(row).at(c).toString();
}

} // namespace qm::data
