// Chooses the engine for each connect by the database file's own format: an SQLite file goes to
// the embedded engine, a Jet or ACE file to the provider through ADO, anything else by provider
// registration as before.
#pragma once

#include <functional>
#include <string>

#include "database/database_engine.h"
#include "platform/file_system.h"

namespace velmora::db {

// What the first bytes of a database file say it is.
enum class DatabaseFileFormat {
    Sqlite,   // "SQLite format 3\0" at offset 0: the embedded engine's own files
    Jet,      // "Standard Jet DB" at offset 4: Access 97 to 2003 (.mdb)
    Ace,      // "Standard ACE DB" at offset 4: Access 2007 and later (.accdb)
    Unknown,  // no file, unreadable, too short or another format
};

// Reads the file's header through the port; never raises (an unreadable file is Unknown).
DatabaseFileFormat detectDatabaseFileFormat(FileSystem& fileSystem, const std::string& path);

class EngineChooser : public DatabaseEngine {
public:
    // `providerRegistered` tells whether a provider name (a ProgID) is registered on the host;
    // `fileSystem` reads the header of the connection string's Data Source.
    EngineChooser(FileSystem& fileSystem, std::function<bool(const std::string& provider)> providerRegistered,
                  DatabaseEngine& providerEngine, DatabaseEngine& embeddedEngine)
        : fileSystem_(fileSystem),
          providerRegistered_(std::move(providerRegistered)),
          providerEngine_(providerEngine),
          embeddedEngine_(embeddedEngine) {}

    // An SQLite file: the embedded engine, whatever the provider (Jet would refuse the file).
    // A Jet or ACE file: the provider engine when the connection string's provider is
    // registered, else an error naming the file and the missing provider; an ACE file's provider
    // is an ACE provider (the one named, else Microsoft.ACE.OLEDB.12.0, which the connection
    // string given to the provider engine then names). Any other file, or
    // none: a registered provider gets the provider engine, the Jet provider unregistered the
    // embedded engine, any other unregistered provider ADO's error that it cannot be found.
    std::unique_ptr<DatabaseSession> connect(const std::string& connectionString, ConnectMode mode) override;

private:
    FileSystem& fileSystem_;
    std::function<bool(const std::string&)> providerRegistered_;
    DatabaseEngine& providerEngine_;
    DatabaseEngine& embeddedEngine_;
};

}  // namespace velmora::db
