#pragma once
// What a connection handle shares among its copies; the record set reaches
// into it to follow the transactions its saved batches belong to.
#include "platform/connection.h"

#include <QElapsedTimer>
#include <QString>
#include <atomic>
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
    // How long a statement waits for another workstation's lock; while
    // noWait > 0 it gives up at once.
    int busyTimeout = 0;
    int noWait = 0;
    QElapsedTimer busyClock;
    bool inBusyHandler = false;

    // Outermost transactions open on any connection of the program.
    static inline std::atomic<int> openTransactions{0};

    ~Impl() { close(); }
    void close()
    {
        if (db)
            sqlite3_close_v2(db);
        db = nullptr;
        if (depth > 0)
            --openTransactions;
        depth = 0;
    }
};

} // namespace qm::data
