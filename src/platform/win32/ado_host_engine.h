// The database engine of the Windows program: ADO where the connection string's provider is
// registered (the Jet provider on real Windows), else the embedded SQLite engine.
#pragma once

#include <memory>

#include "database/database_engine.h"

namespace velmora::win32 {

// Needs COM initialised on the calling thread for the ADO side.
std::unique_ptr<db::DatabaseEngine> makeHostDatabaseEngine();

}  // namespace velmora::win32
