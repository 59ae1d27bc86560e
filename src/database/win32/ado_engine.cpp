// The ADO engine over late-bound ADODB.Connection and ADODB.Recordset objects.
#include "database/win32/ado_engine.h"

#include "common/error.h"
#include "database/win32/ado_constants.h"
#include "database/win32/ado_field_properties.h"
#include "database/win32/ado_provider_errors.h"
#include "database/win32/ado_table_cursor.h"

namespace velmora::win32 {

namespace {

std::int32_t adoMode(db::ConnectMode mode) {
    switch (mode) {
        case db::ConnectMode::Unknown: return 0;
        case db::ConnectMode::Read: return 1;
        case db::ConnectMode::Write: return 2;
        case db::ConnectMode::ReadWrite: return 3;
        case db::ConnectMode::ShareDenyRead: return 4;
        case db::ConnectMode::ShareDenyWrite: return 8;
        case db::ConnectMode::ShareExclusive: return 12;
        case db::ConnectMode::ShareDenyNone: return 16;
    }
    return 0;
}

class AdoSession : public db::DatabaseSession {
public:
    AdoSession(Dispatch connection, AdoObjectFactory createObject)
        : connection_(std::move(connection)),
          createObject_(createObject) {}
    ~AdoSession() override {
        // Tables are closed first (their cursors belong to the connection); a failed close
        // leaves nothing the program could act on.
        try {
            connection_.call(L"Close");
        } catch (const Error&) {
        }
    }

    // As the data-access component opens a table on Windows: the client cursor engine holds the
    // rows (and gives a static cursor whatever is asked), optimistic locks, and the name sent as
    // a table command, which the provider turns into a query of the whole table. The cursor
    // engine finds a row to update or refresh by the table's key columns and refuses both on a
    // table without any ("Insufficient key column information for updating or refreshing."):
    // such a table is opened again on the provider's own keyset cursor, which goes by bookmark.
    std::unique_ptr<db::TableCursor> openTable(const std::string& tableName) override {
        Dispatch recordset = openRecordset(tableName, ado::kUseClient);
        if (hasKeyColumn(recordset)) return makeAdoTableCursor(std::move(recordset), connection_.shared());
        runWithProviderErrors(connection_, [&] { recordset.call(L"Close"); });
        return makeAdoTableCursor(openRecordset(tableName, ado::kUseServer), connection_.shared());
    }

private:
    Dispatch openRecordset(const std::string& tableName, std::int32_t cursorLocation) {
        Dispatch recordset = createObject_(L"ADODB.Recordset");
        recordset.put(L"CursorLocation", Variant::integer(cursorLocation));
        runWithProviderErrors(connection_, [&] {
            recordset.call(L"Open", {Variant::text(tableName), Variant::object(connection_.raw()),
                                     Variant::integer(ado::kOpenKeyset), Variant::integer(ado::kLockOptimistic),
                                     Variant::integer(ado::kCmdTable)});
        });
        return recordset;
    }

    Dispatch connection_;
    AdoObjectFactory createObject_;
};

}  // namespace

std::unique_ptr<db::DatabaseSession> AdoEngine::connect(const std::string& connectionString, db::ConnectMode mode) {
    Dispatch connection = createObject_(L"ADODB.Connection");
    connection.put(L"Mode", Variant::integer(adoMode(mode)));
    connection.put(L"CursorLocation", Variant::integer(ado::kUseClient));
    runWithProviderErrors(connection, [&] {
        connection.call(L"Open", {Variant::text(connectionString), Variant::text(""), Variant::text(""),
                                  Variant::integer(ado::kOptionUnspecified)});
    });
    if (connection.get(L"State").toInteger() != ado::kStateOpen)
        throw Error("The database provider did not open the connection");
    return std::make_unique<AdoSession>(std::move(connection), createObject_);
}

}  // namespace velmora::win32
