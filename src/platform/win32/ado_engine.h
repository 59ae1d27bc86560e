// The ADO engine: opens a database through ADO's Connection with the connection string and
// mode, and a table through a Recordset opened directly on it (keyset cursor, optimistic
// locks), where edit, insert (AddNew) and post (Update) go through the recordset.
#pragma once

#include <memory>
#include <string>

#include "database/database_engine.h"

namespace velmora::win32 {

class AdoEngine : public db::DatabaseEngine {
public:
    std::unique_ptr<db::DatabaseSession> connect(const std::string& connectionString, db::ConnectMode mode) override;
};

}  // namespace velmora::win32
