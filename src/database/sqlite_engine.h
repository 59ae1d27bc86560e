// The embedded database engine on SQLite: serves the connection string's "Data Source" file
// where the Jet provider is not registered.
//
// Other programs may read and write the file while a connection holds it (share deny none):
// the engine keeps no transaction or lock open between calls. It reads when a table opens and
// when a record starts editing, and writes a record at its post in one short transaction that
// waits up to the busy timeout for the write lock. A file another program keeps locked past
// that gives an error that says to try again; nothing is changed then.
#pragma once

#include <memory>
#include <string>

#include "database/database_engine.h"

namespace velmora::db {

class SqliteEngine : public DatabaseEngine {
public:
    static constexpr int kDefaultBusyTimeoutMs = 5000;

    explicit SqliteEngine(int busyTimeoutMs = kDefaultBusyTimeoutMs) : busyTimeoutMs_(busyTimeoutMs) {}
    void setBusyTimeout(int milliseconds) { busyTimeoutMs_ = milliseconds; }

    // Opens an existing database file, read-only for the Read mode and read-write otherwise;
    // a missing file is never created. A file that is not an SQLite database fails here.
    // SQLite has no share modes: the deny modes restrict no other program. A write-protected
    // file opens read-only, and a post then fails with SQLite's "readonly database" text.
    std::unique_ptr<DatabaseSession> connect(const std::string& connectionString, ConnectMode mode) override;

private:
    int busyTimeoutMs_;
};

}  // namespace velmora::db
