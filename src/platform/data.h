#pragma once
// Data layer over SQLite: a connection that opens an existing company file,
// and a client-side record set that edits rows in memory and writes them back
// in one optimistic batch. Tables have no keys, so a row is known by its
// rowid and checked against the values it was read with.
#include "platform/column.h"
#include "platform/connection.h"
#include "platform/dataerror.h"
#include "platform/queryresult.h"
#include "platform/recordset.h"
#include "platform/shownrow.h"
#include "platform/schemabuilder.h"
#include "platform/transaction.h"
