// The database engine of the Windows program: the engine follows the database file (an SQLite
// file to the embedded engine, a Jet or ACE file to ADO), and a file of neither kind goes by
// the registration of the connection string's provider.
#pragma once

#include <memory>

#include "database/database_engine.h"
#include "database/win32/ado_engine.h"
#include "platform/file_system.h"

namespace velmora {

// Needs COM initialised on the calling thread for the ADO side. `fileSystem` reads database
// file headers and must outlive the engine; `createAdoObject` makes ADO's objects (COM by
// ProgID unless tests give their own).
std::unique_ptr<db::DatabaseEngine> makeHostDatabaseEngine(
    FileSystem& fileSystem, win32::AdoObjectFactory createAdoObject = &win32::Dispatch::create);

}  // namespace velmora
