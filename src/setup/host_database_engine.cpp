// The host's engine: the choice by file format and provider registration between ADO and the
// embedded engine.
#include "setup/host_database_engine.h"

#include "database/engine_chooser.h"
#include "database/sqlite_engine.h"
#include "platform/win32/com_dispatch.h"
#include "platform/win32/text.h"

namespace velmora {

namespace {

// Owns both engines and the chooser between them.
class HostDatabaseEngine : public db::DatabaseEngine {
public:
    HostDatabaseEngine(FileSystem& fileSystem, win32::AdoObjectFactory createAdoObject)
        : ado_(std::move(createAdoObject)),
          chooser_(
              fileSystem, [](const std::string& provider) { return win32::isProgIdRegistered(win32::widen(provider)); },
              ado_, embedded_) {}

    std::unique_ptr<db::DatabaseSession> connect(const std::string& connectionString, db::ConnectMode mode) override {
        return chooser_.connect(connectionString, mode);
    }

private:
    win32::AdoEngine ado_;
    db::SqliteEngine embedded_;
    db::EngineChooser chooser_;
};

}  // namespace

std::unique_ptr<db::DatabaseEngine> makeHostDatabaseEngine(FileSystem& fileSystem,
                                                           win32::AdoObjectFactory createAdoObject) {
    return std::make_unique<HostDatabaseEngine>(fileSystem, std::move(createAdoObject));
}

}  // namespace velmora
