// The embedded engine: opening and checking the database file.
#include "database/sqlite_engine.h"

#include "common/error.h"
#include "database/connection_string.h"
#include "database/sqlite_handles.h"
#include "database/sqlite_table.h"

namespace velmora::db {

namespace {

// Unix ENOENT and Windows ERROR_FILE_NOT_FOUND are both 2; Windows' missing folder is 3.
bool isNotFound(int systemError) { return systemError == 2 || systemError == 3; }

class SqliteSession : public DatabaseSession {
public:
    SqliteSession(sqlite::DatabaseHandle database, std::string path)
        : database_(std::move(database)),
          path_(std::move(path)) {}

    std::unique_ptr<TableCursor> openTable(const std::string& tableName) override {
        return openSqliteTable(database_.get(), path_, tableName);
    }

private:
    sqlite::DatabaseHandle database_;
    std::string path_;
};

// Reads the schema once, so that a file that is not a database fails at the connect.
void checkIsDatabase(sqlite3* db, const std::string& path) {
    try {
        sqlite::Statement pages(db, "PRAGMA page_count");
        // An empty file would otherwise pass as an empty database.
        if (!pages.step() || pages.integer(0) == 0) throw sqlite::Failure(SQLITE_NOTADB, "empty file");
        sqlite::Statement schema(db, "SELECT count(*) FROM sqlite_master");
        schema.step();
    } catch (const sqlite::Failure& failure) {
        if (failure.busy()) throw Error(busyText(path));
        if (failure.primaryCode() == SQLITE_NOTADB) throw Error("Unrecognized database format '" + path + "'.");
        throw Error("Cannot read the database " + path + ": " + failure.what());
    }
}

}  // namespace

std::unique_ptr<DatabaseSession> SqliteEngine::connect(const std::string& connectionString, ConnectMode mode) {
    const std::string path = connectionStringValue(connectionString, connection_key::kDataSource);
    if (path.empty()) throw Error("The connection string names no database file (Data Source)");

    // No SQLITE_OPEN_CREATE: a missing file is an error, never a new empty database. No URI
    // flag: the name is a plain file name. SQLite takes it as UTF-8 and opens it with the wide
    // API on Windows.
    const int flags = mode == ConnectMode::Read ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    sqlite::DatabaseHandle database(raw);  // closed on every path, failed opens included
    if (rc != SQLITE_OK) {
        if (!database) throw Error("Not enough memory to open the database " + path);
        if ((rc & 0xFF) == SQLITE_CANTOPEN && isNotFound(sqlite3_system_errno(database.get())))
            throw Error("Could not find file '" + path + "'.");
        throw Error("Cannot open the database " + path + ": " + sqlite3_errmsg(database.get()));
    }
    sqlite3_extended_result_codes(database.get(), 1);
    sqlite3_busy_timeout(database.get(), busyTimeoutMs_);
    checkIsDatabase(database.get(), path);
    return std::make_unique<SqliteSession>(std::move(database), path);
}

}  // namespace velmora::db
