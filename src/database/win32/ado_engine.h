// The ADO engine: opens a database through ADO's Connection with the connection string and
// mode, and a table as the data-access component does on Windows: a Recordset on a client-side
// cursor (static, as the client cursor gives), optimistic locks, the table named as a table
// command; edit, insert (AddNew) and post (Update) go through the recordset.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "database/database_engine.h"
#include "platform/win32/com_dispatch.h"

namespace velmora::win32 {

// Makes the automation objects "ADODB.Connection" and "ADODB.Recordset"; raises when it cannot.
using AdoObjectFactory = std::function<Dispatch(const wchar_t* progId)>;

class AdoEngine : public db::DatabaseEngine {
public:
    // The objects come from COM by ProgID unless a factory says otherwise (tests give their own).
    explicit AdoEngine(AdoObjectFactory createObject = &Dispatch::create) : createObject_(std::move(createObject)) {}

    std::unique_ptr<db::DatabaseSession> connect(const std::string& connectionString, db::ConnectMode mode) override;

private:
    AdoObjectFactory createObject_;
};

}  // namespace velmora::win32
