#pragma once
// What a connection handle shares among its copies; the record set reaches
// into it to follow the transactions its saved batches belong to.
#include "platform/connection.h"

#include <QString>
#include <vector>

#include <sqlite3.h>

namespace qm::data {

class Recordset;

struct Connection::Impl {
    sqlite3* db = nullptr;
    QString path;
    int depth = 0;
    // Record sets whose saved batch is still inside an open transaction.
    std::vector<Recordset*> batchSets;

    ~Impl() { close(); }
    void close()
    {
        if (db)
            sqlite3_close_v2(db);
        db = nullptr;
        depth = 0;
    }
};

} // namespace qm::data
