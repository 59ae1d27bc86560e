// The embedded engine's table cursor: reads at open and edit, writes at post in a short
// transaction, and identifies the current record by its row id.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>

#include "database/database_engine.h"

namespace velmora::db {

// Opens `tableName` of the open database at `path` (the path is for messages).
std::unique_ptr<TableCursor> openSqliteTable(sqlite3* db, const std::string& path, const std::string& tableName);

// The text for a database that another program keeps locked.
std::string busyText(const std::string& path);

}  // namespace velmora::db
