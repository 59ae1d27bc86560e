// The files a database engine keeps beside a database, which are part of it: SQLite's rollback
// journal, write-ahead log and the log's shared index, and the lock file of Jet and ACE.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace velmora::install {

// What a companion file holds, which decides how it travels with its database.
enum class CompanionHolds {
    // Rows: a hot rollback journal holds what the database file must lose to be the committed
    // database, a write-ahead log committed rows the file lacks. The file alone is not the
    // clinic's data, and the engine applies the companion to whatever database bears its name.
    rows,
    // Only who has the database open (Jet's and ACE's lock file, SQLite's index of its log): a
    // program holding it has the database in use.
    openers,
};

struct CompanionKind {
    const char* suffix;      // "-journal", ".ldb"
    bool replacesExtension;  // the lock files take the place of the database's extension
    CompanionHolds holds;
};

// Every kind, rows first: -journal, -wal, then -shm, .ldb, .laccdb.
const std::vector<CompanionKind>& companionKinds();

// The companion's path for the database at `databasePath`: "C:\x\vl_data.mdb" gives
// "C:\x\vl_data.mdb-journal" and "C:\x\vl_data.ldb".
std::string companionPath(const std::string& databasePath, const CompanionKind& kind);

// The kinds of which a file (or anything else of that name) lies beside the database.
std::vector<CompanionKind> companionsPresent(FileSystem& fileSystem, const std::string& databasePath);

// Whether the database's name and every companion name of it are free.
bool databaseNamesFree(FileSystem& fileSystem, const std::string& databasePath);

}  // namespace velmora::install
