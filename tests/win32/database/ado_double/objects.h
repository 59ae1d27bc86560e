// The ADO double's objects and the state they share: a connection's, and a recordset's with
// its fetched rows and pending edit.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "win32/database/ado_double/ado_double.h"
#include "win32/database/ado_double/dispatch_object.h"

namespace velmora::testing::ado_double {

inline constexpr const wchar_t* kConnectionSource = L"ADODB.Connection";
inline constexpr const wchar_t* kRecordsetSource = L"ADODB.Recordset";
inline constexpr const wchar_t* kFieldSource = L"ADODB.Field";
inline constexpr const wchar_t* kJetSource = L"Microsoft JET Database Engine";
inline constexpr const wchar_t* kCursorEngineSource = L"Microsoft Cursor Engine";

// ADO's values the objects check.
inline constexpr std::int32_t kUseServer = 2, kUseClient = 3;
inline constexpr std::int32_t kOpenForwardOnly = 0, kOpenKeyset = 1, kOpenDynamic = 2, kOpenStatic = 3;
inline constexpr std::int32_t kLockReadOnly = 1, kLockBatchOptimistic = 4;
inline constexpr std::int32_t kEditNone = 0, kEditInProgress = 1, kEditAdd = 2;
inline constexpr std::int32_t kModeRead = 1;

struct ConnectionState {
    explicit ConnectionState(std::shared_ptr<World> world) : world(std::move(world)) {}

    std::shared_ptr<World> world;
    std::wstring connectionString;
    std::int32_t mode = 0;  // adModeUnknown
    std::int32_t cursorLocation = kUseServer;
    bool open = false;
    std::string dataSource;  // the key of the open database in the world

    struct ErrorEntry {
        std::wstring description;
        HRESULT number;
        std::wstring source;
    };
    std::vector<ErrorEntry> errors;

    // A failure of the provider (or the cursor engine): the Errors collection holds it (and the
    // world's second error, if any) and it is raised.
    [[noreturn]] void providerFailure(HRESULT code, const std::wstring& description, const std::wstring& source);
    // A provider operation that succeeded: the Errors collection is cleared, unless the world
    // keeps it as ADO documents.
    void succeeded();
    std::vector<std::shared_ptr<Table>>* database();  // null when not open
};

// A row as the recordset fetched it: the values read from the database and the values now.
struct ClientRow {
    std::uint64_t key = 0;  // 0 for a row not yet stored
    std::vector<db::CellValue> original;
    std::vector<db::CellValue> current;
};

struct RecordsetState {
    explicit RecordsetState(std::shared_ptr<World> world) : world(std::move(world)) {}

    std::shared_ptr<World> world;
    std::shared_ptr<ConnectionState> connection;
    std::shared_ptr<Table> table;
    bool open = false;
    std::int32_t cursorLocation = kUseServer;
    std::int32_t cursorType = kOpenForwardOnly;
    std::int32_t lockType = kLockReadOnly;
    std::vector<ClientRow> rows;
    std::ptrdiff_t position = 0;  // rows.size() at EOF
    std::int32_t editMode = kEditNone;
    std::optional<ClientRow> adding;
    std::ptrdiff_t positionBeforeAdd = 0;
    std::vector<bool> changed;  // per column, in the pending edit

    bool bof() const { return !adding && (rows.empty() || position < 0); }
    bool eof() const { return !adding && (rows.empty() || position >= static_cast<std::ptrdiff_t>(rows.size())); }
    void requireOpen() const;
    // The current row (the new one while adding); ADO's "no current record" without one.
    ClientRow& current(const wchar_t* source);
    void requireUpdatable(const wchar_t* source) const;
    // The client cursor engine's refusal to update or refresh a stored row of a table without
    // key columns (it finds the row by its key); a server-side cursor goes by bookmark.
    void requireRowLocation() const;
    // Stores the pending edit or new row, as Update does (refused with nothing pending).
    void update();
    // Stores a pending change before a move, as ADO does when moving off it.
    void updatePending();
};

// Whether the column is one of its table's key columns in this world, and the attributes a
// field reports for it (adFldKeyColumn only on a key column).
bool isKeyColumn(const World& world, const Column& column);
std::int32_t reportedAttributes(const World& world, const Column& column);

// New objects, each with one reference for the caller.
DispatchObject* newConnection(std::shared_ptr<World> world);
DispatchObject* newRecordset(std::shared_ptr<World> world);
DispatchObject* newErrors(std::shared_ptr<ConnectionState> connection);
DispatchObject* newFields(std::shared_ptr<RecordsetState> recordset);

// The double's connection behind an IDispatch, or null for any other object.
std::shared_ptr<ConnectionState> connectionOf(IDispatch* object);

// Values between the database's cells and VARIANTs, by the column's type.
void cellToVariant(const db::CellValue& cell, const Column& column, VARIANT& result);
// Raises the cursor engine's "Multiple-step operation" error when the value does not fit.
db::CellValue variantToCell(const VARIANT& value, const Column& column, ConnectionState& connection);

}  // namespace velmora::testing::ado_double
