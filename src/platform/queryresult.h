#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace qm::data {

struct QueryResult {
    QStringList columns;
    QVector<QVector<QVariant>> rows; // NULL is a null QVariant, text a QString

    int columnIndex(const QString& name) const; // first match, ignoring case; -1
    // Text of a cell; NULL reads as "".
    QString text(int row, const QString& column) const;
    bool isEmpty() const { return rows.isEmpty(); }
};

} // namespace qm::data
