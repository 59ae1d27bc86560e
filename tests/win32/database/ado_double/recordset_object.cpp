// The ADO double's Recordset: open on a table, position, edit, add, update, cancel and resync.
#include <algorithm>

#include "common/ascii.h"
#include "platform/win32/text.h"
#include "win32/database/ado_double/ado_errors.h"
#include "win32/database/ado_double/objects.h"

namespace velmora::testing::ado_double {

namespace {

// CommandTypeEnum
constexpr std::int32_t kCmdText = 1, kCmdTable = 2, kCmdStoredProc = 4, kCmdUnknown = 8, kCmdTableDirect = 512,
                       kCmdUnspecified = -1;
// AffectEnum and ResyncEnum
constexpr std::int32_t kAffectCurrent = 1, kAffectAll = 3, kResyncUnderlyingValues = 1, kResyncAllValues = 2;

constexpr HRESULT kNoSuchTable = static_cast<HRESULT>(0x80040E37);
constexpr HRESULT kSyntaxError = static_cast<HRESULT>(0x80040E14);
constexpr HRESULT kRowChanged = static_cast<HRESULT>(0x80040E38);
// Jet's refusals and the cursor engine's share this code, so a caller can tell them apart only by
// the description and source passed to providerFailure.
constexpr HRESULT kJetRefusal = E_FAIL;
constexpr HRESULT kCursorEngineRefusal = E_FAIL;

enum : DISPID {
    kFields = 0,
    kOpen = 1,
    kClose,
    kState,
    kCursorLocation,
    kCursorType,
    kLockType,
    kBof,
    kEof,
    kRecordCount,
    kEditMode,
    kMoveFirst,
    kMoveNext,
    kAddNew,
    kUpdate,
    kCancelUpdate,
    kResync
};
constexpr Member kRecordsetMembers[] = {
    {L"Fields", kFields, false, false},
    {L"Open", kOpen, true, false, 0, 5},
    {L"Close", kClose, true, false},
    {L"State", kState, false, false},
    {L"CursorLocation", kCursorLocation, false, true},
    {L"CursorType", kCursorType, false, false},
    {L"LockType", kLockType, false, false},
    {L"BOF", kBof, false, false},
    {L"EOF", kEof, false, false},
    {L"RecordCount", kRecordCount, false, false},
    {L"EditMode", kEditMode, false, false},
    {L"MoveFirst", kMoveFirst, true, false},
    {L"MoveNext", kMoveNext, true, false},
    {L"AddNew", kAddNew, true, false, 0, 2},
    {L"Update", kUpdate, true, false, 0, 2},
    {L"CancelUpdate", kCancelUpdate, true, false},
    {L"Resync", kResync, true, false, 0, 2},
};

// Returns the first table whose name matches without regard to case, sharing its ownership with
// the caller, or null when none does. open() turns the null into Jet's error.
std::shared_ptr<Table> findTable(std::vector<std::shared_ptr<Table>>& tables, const std::wstring& name) {
    const std::string wanted = win32::narrow(name);
    for (const auto& table : tables)
        if (ascii::equalIgnoringCase(table->name(), wanted)) return table;
    return nullptr;
}

class RecordsetObject : public DispatchObject {
public:
    explicit RecordsetObject(std::shared_ptr<World> world)
        : DispatchObject(kRecordsetMembers),
          state_(std::make_shared<RecordsetState>(std::move(world))) {}

protected:
    // Dispatches in two stages. The first switch serves what a closed recordset must answer
    // (opening it, its state and its cursor settings); everything after requireOpen may rely on a
    // connection, a table and fetched rows.
    void invoke(DISPID id, Call call, const Arguments& arguments, VARIANT& result) override {
        RecordsetState& s = *state_;
        switch (id) {
            case kOpen: return open(arguments);
            case kState: return setInteger(result, s.open ? 1 : 0);
            case kCursorLocation:
                if (call == Call::Get) return setInteger(result, s.cursorLocation);
                // The location is settled before opening, because open() derives the cursor type
                // from it and requireRowLocation and resync decide by it later.
                if (s.open) ado_error::objectOpen(kRecordsetSource);
                {
                    // A missing value becomes -1, which is neither location and so is refused like
                    // any other wrong number.
                    const std::int32_t location = arguments.integer(0, -1);
                    if (location != kUseServer && location != kUseClient) ado_error::invalidArgument(kRecordsetSource);
                    s.cursorLocation = location;
                }
                return;
            case kCursorType: return setInteger(result, s.cursorType);
            case kLockType: return setInteger(result, s.lockType);
        }
        s.requireOpen();
        switch (id) {
            case kFields: return setObject(result, newFields(state_));
            case kClose:
                // Closing with a change pending in immediate mode is refused: Update or
                // CancelUpdate first.
                if (s.editMode != kEditNone) ado_error::illegalOperation(kRecordsetSource);
                // Only the open flag and the rows go here; the other fields keep their old values
                // until open() sets them again.
                s.open = false;
                s.rows.clear();
                return;
            case kBof: return setBool(result, s.bof());
            case kEof: return setBool(result, s.eof());
            case kRecordCount: return setInteger(result, recordCount());
            case kEditMode:
                s.current(kRecordsetSource);  // defined only on a current record
                return setInteger(result, s.editMode);
            case kMoveFirst:
                // An empty recordset with a new row pending may still move: updatePending stores
                // that row first, so position 0 then exists.
                if (s.rows.empty() && !s.adding) ado_error::noCurrentRecord(kRecordsetSource);
                s.updatePending();
                s.position = 0;
                return;
            case kMoveNext:
                if (s.eof()) ado_error::noCurrentRecord(kRecordsetSource);
                // Storing a new row puts the position on it at the end of the rows, so the step
                // that follows lands at EOF. With 3 rows and one being added, update() leaves
                // position 3 of 4 rows and the increment makes it 4.
                s.updatePending();
                ++s.position;
                return;
            case kAddNew: return addNew();
            case kUpdate: return s.update();
            case kCancelUpdate: return cancelUpdate();
            case kResync: return resync(arguments);
        }
        // Reached only by an id that has no case in either switch.
        ado_error::illegalOperation(kRecordsetSource);
    }

private:
    void open(const Arguments& arguments) {
        RecordsetState& s = *state_;
        if (s.open) ado_error::objectOpen(kRecordsetSource);
        const std::wstring source = arguments.text(0);
        const VARIANT* active = arguments.at(1);
        // The engine passes its connection object; a connection string is not part of the double.
        std::shared_ptr<ConnectionState> connection = active && V_VT(active) == VT_DISPATCH
                                                          ? connectionOf(V_DISPATCH(active))
                                                          : nullptr;
        if (!connection || !connection->open) ado_error::invalidConnection(kRecordsetSource);
        const std::int32_t cursorType = arguments.integer(2, kOpenForwardOnly);
        const std::int32_t lockType = arguments.integer(3, kLockReadOnly);
        const std::int32_t options = arguments.integer(4, kCmdUnspecified);
        if (cursorType < kOpenForwardOnly || cursorType > kOpenStatic || lockType < kLockReadOnly ||
            lockType > kLockBatchOptimistic)
            ado_error::invalidArgument(kRecordsetSource);
        s.world->opens.push_back({source, s.cursorLocation, cursorType, lockType, options});

        std::shared_ptr<Table> table;
        switch (options & ~0x0F000000) {  // the execute options in the high bits do not name the kind
            case kCmdText:
                // Jet takes the text as SQL: a table name alone is no statement.
                connection->providerFailure(
                    kSyntaxError,
                    L"Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'.",
                    kJetSource);
            case kCmdStoredProc:
                connection->providerFailure(
                    kNoSuchTable,
                    L"The Microsoft Jet database engine cannot find the input table or query '" + source +
                        L"'.  Make sure it exists and that its name is spelled correctly.",
                    kJetSource);
            case kCmdTable:
            case kCmdTableDirect:
            case kCmdUnknown:
            case kCmdUnspecified: table = findTable(*connection->database(), source); break;
            default: ado_error::invalidArgument(kRecordsetSource);
        }
        if (!table)
            connection->providerFailure(kNoSuchTable,
                                        L"The Microsoft Jet database engine cannot find the input table or query '" +
                                            source + L"'.  Make sure it exists and that its name is spelled correctly.",
                                        kJetSource);
        connection->succeeded();

        s.connection = connection;
        s.table = table;
        // The client cursor engine offers only a static cursor; Jet's own cursor has no
        // dynamic one and gives a keyset instead.
        s.cursorType = s.cursorLocation == kUseClient ? kOpenStatic
                       : cursorType == kOpenDynamic   ? kOpenKeyset
                                                      : cursorType;
        s.lockType = lockType;
        s.rows.clear();
        for (const Table::Row& row : table->rows()) s.rows.push_back({row.key, row.values, row.values});
        s.position = 0;
        s.editMode = kEditNone;
        s.adding.reset();
        s.changed.assign(table->columns().size(), false);
        s.open = true;
    }

    // A client cursor is always static and so can count, unless the world says otherwise. A row
    // being added is not counted until update() moves it into the rows.
    std::int32_t recordCount() const {
        const RecordsetState& s = *state_;
        // A forward-only cursor cannot count; some providers cannot count at all.
        if (s.world->recordCountUnknown || s.cursorType == kOpenForwardOnly) return -1;
        return static_cast<std::int32_t>(s.rows.size());
    }

    // The new row lives in `adding`, outside the rows, until update() stores it; meanwhile
    // current() returns it in place of the row at the position.
    void addNew() {
        RecordsetState& s = *state_;
        s.requireUpdatable(kRecordsetSource);
        s.updatePending();  // a pending change is stored first, as ADO does
        ClientRow row;
        row.original.assign(s.table->columns().size(), db::CellValue{});
        row.current = row.original;
        // Taken after updatePending, which may have moved the position. If AddNew follows an
        // unsaved new row in a recordset of 3, that row is stored at index 3, and CancelUpdate
        // returns there.
        s.positionBeforeAdd = s.position;
        s.adding = std::move(row);
        s.changed.assign(s.table->columns().size(), false);
        s.editMode = kEditAdd;
    }

    void cancelUpdate() {
        RecordsetState& s = *state_;
        if (s.editMode == kEditNone) ado_error::illegalOperation(kRecordsetSource);
        if (s.adding) {
            s.adding.reset();
            s.position = s.positionBeforeAdd;
        } else {
            ClientRow& row = s.current(kRecordsetSource);
            // The original values are those last read or stored, so changes already saved by an
            // earlier update() survive the cancel.
            row.current = row.original;
        }
        s.changed.assign(s.changed.size(), false);
        s.editMode = kEditNone;
    }

    void resync(const Arguments& arguments) {
        RecordsetState& s = *state_;
        const std::int32_t affect = arguments.integer(0, kAffectAll);
        const std::int32_t values = arguments.integer(1, kResyncAllValues);
        if (s.cursorLocation == kUseClient && s.lockType == kLockReadOnly) ado_error::notUpdatable(kRecordsetSource);
        if ((affect != kAffectCurrent && affect != kAffectAll) ||
            (values != kResyncAllValues && values != kResyncUnderlyingValues))
            ado_error::invalidArgument(kRecordsetSource);
        if (s.adding) ado_error::illegalOperation(kRecordsetSource);  // a new row has nothing to read back
        s.requireRowLocation();
        // Pointers into the rows stay valid here because the loop below changes values but never
        // adds or removes a row.
        std::vector<ClientRow*> rows;
        if (affect == kAffectCurrent) {
            rows.push_back(&s.current(kRecordsetSource));
        } else {
            for (ClientRow& row : s.rows) rows.push_back(&row);
        }
        for (ClientRow* row : rows) {
            const Table::Row* stored = s.table->findRow(row->key);
            if (!stored)
                s.connection->providerFailure(
                    kRowChanged,
                    L"Key value for this row was changed or deleted at the data store.  The local row is now deleted.",
                    kCursorEngineSource);
            // Refreshing only the underlying values keeps the pending edit and lets it pass
            // update()'s comparison. Say a cell was read as "A", edited to "B", and the table now
            // holds "C": the original becomes "C", the current value stays "B", and update() then
            // writes "B". Resyncing all values shows "C" and drops the edit.
            row->original = stored->values;
            if (values == kResyncAllValues) row->current = stored->values;
        }
        if (values == kResyncAllValues) {
            s.changed.assign(s.changed.size(), false);
            s.editMode = kEditNone;
        }
        s.connection->succeeded();
    }

    std::shared_ptr<RecordsetState> state_;
};

}  // namespace

void RecordsetState::requireOpen() const {
    if (!open) ado_error::objectClosed(kRecordsetSource);
}

// The reference points into `adding` or the rows, so it must not be used after that row is reset
// or the rows grow.
ClientRow& RecordsetState::current(const wchar_t* source) {
    if (adding) return *adding;
    if (bof() || eof()) ado_error::noCurrentRecord(source);
    return rows[static_cast<std::size_t>(position)];
}

void RecordsetState::requireUpdatable(const wchar_t* source) const {
    if (lockType == kLockReadOnly) ado_error::notUpdatable(source);
}

void RecordsetState::requireRowLocation() const {
    const std::vector<Column>& columns = table->columns();
    const bool keyed = std::any_of(columns.begin(), columns.end(),
                                   [&](const Column& c) { return isKeyColumn(*world, c); });
    if (cursorLocation == kUseClient && !keyed)
        connection->providerFailure(kCursorEngineRefusal,
                                    L"Insufficient key column information for updating or refreshing.",
                                    kCursorEngineSource);
}

// If update() raises an error, the caller's move does not happen and the edit stays pending.
void RecordsetState::updatePending() {
    if (editMode != kEditNone) update();
}

void RecordsetState::update() {
    requireOpen();
    if (editMode == kEditNone) ado_error::illegalOperation(kRecordsetSource);
    requireUpdatable(kRecordsetSource);
    if (connection->mode == kModeRead)
        connection->providerFailure(kJetRefusal, L"Cannot update. Database or object is read-only.", kJetSource);
    const std::vector<Column>& columns = table->columns();
    ClientRow& row = current(kRecordsetSource);
    if (!adding) requireRowLocation();
    // A new row is inserted with the columns set; the database gives the others their default.
    std::vector<db::CellValue> inserted = row.current;
    for (std::size_t i = 0; adding && i < columns.size(); ++i)
        if (!changed[i] && columns[i].defaultValue) inserted[i] = *columns[i].defaultValue;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const bool required = !(columns[i].attributes & attr::kIsNullable) && !columns[i].autoIncrement;
        const bool checked = adding || changed[i];
        if (required && checked && std::holds_alternative<std::monostate>(adding ? inserted[i] : row.current[i]))
            connection->providerFailure(
                kJetRefusal,
                L"The field '" + win32::widen(table->name() + "." + columns[i].name) +
                    L"' cannot contain a Null value because the Required property for this field is set to True.  "
                    L"Enter a value in this field.",
                kJetSource);
    }

    if (adding) {
        const Table::Row& stored = table->addRow(inserted);
        // The cursor engine reads the counter back (@@IDENTITY) so that the new row shows its
        // value; the defaults it does not read.
        ClientRow added{stored.key, row.current, row.current};
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].autoIncrement) added.original[i] = added.current[i] = stored.values[i];
        rows.push_back(std::move(added));
        position = static_cast<std::ptrdiff_t>(rows.size()) - 1;
        adding.reset();
    } else {
        // The default update criteria: the key and the changed columns must still hold the
        // values read, else another program changed the row since.
        const Table::Row* stored = table->findRow(row.key);
        std::vector<std::size_t> written;
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (changed[i]) written.push_back(i);
        const bool unchanged = stored && std::all_of(written.begin(), written.end(), [&](std::size_t i) {
                                   return stored->values[i] == row.original[i];
                               });
        if (!unchanged)
            connection->providerFailure(
                kRowChanged,
                L"Row cannot be located for updating. Some values may have been changed since it was last read.",
                kCursorEngineSource);
        table->storeValues(row.key, written, row.current);
        for (std::size_t i : written) row.original[i] = row.current[i];
    }
    changed.assign(changed.size(), false);
    editMode = kEditNone;
    connection->succeeded();
}

DispatchObject* newRecordset(std::shared_ptr<World> world) { return new RecordsetObject(std::move(world)); }

}  // namespace velmora::testing::ado_double
