#pragma once
#include <QString>

namespace qm::data {

// A field of a disconnected record set, or a column of a table.
struct Column {
    QString name;
    int width = 0; // characters; 0 = unlimited
};

} // namespace qm::data
