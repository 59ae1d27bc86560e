// The ADO engine over late-bound ADODB.Connection and ADODB.Recordset objects.
#include "platform/win32/ado_engine.h"

#include "common/error.h"
#include "platform/win32/ado_dispatch.h"

namespace velmora::win32 {

namespace {

// ADO's constants (msado15's type library).
namespace ado {
constexpr std::int32_t kUseServer = 2;        // CursorLocationEnum: the provider's cursor
constexpr std::int32_t kOpenKeyset = 1;       // CursorTypeEnum
constexpr std::int32_t kLockOptimistic = 3;   // LockTypeEnum
constexpr std::int32_t kCmdTableDirect = 512; // CommandTypeEnum
constexpr std::int32_t kOptionUnspecified = -1;
// DataTypeEnum
constexpr std::int32_t kSmallInt = 2, kInteger = 3, kSingle = 4, kDouble = 5, kCurrency = 6, kDate = 7,
                       kBoolean = 11, kDecimal = 14, kTinyInt = 16, kUnsignedTinyInt = 17, kBigInt = 20,
                       kBinary = 128, kChar = 129, kWChar = 130, kNumeric = 131, kDBDate = 133, kDBTime = 134,
                       kDBTimeStamp = 135, kVarChar = 200, kLongVarChar = 201, kVarWChar = 202, kLongVarWChar = 203,
                       kVarBinary = 204, kLongVarBinary = 205;
}  // namespace ado

// Access and sharing are separate bits in ADO's mode, so combined modes are sums: ReadWrite is 1 +
// 2 = 3, and ShareExclusive is 4 + 8 = 12.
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
    // Reached only for a value outside the listed modes, which is then treated like Unknown.
    return 0;
}

// The autoIncrement flag matters for kInteger alone: type 3 with the flag gives AutoIncrement,
// while type 20 gives LargeInt whatever the flag says. A type not listed becomes Other instead of
// failing, so a table with an unusual column still opens.
db::ColumnKind columnKind(std::int32_t type, bool autoIncrement) {
    switch (type) {
        case ado::kInteger: return autoIncrement ? db::ColumnKind::AutoIncrement : db::ColumnKind::Integer;
        case ado::kSmallInt: return db::ColumnKind::SmallInt;
        case ado::kTinyInt:
        case ado::kUnsignedTinyInt: return db::ColumnKind::Byte;
        case ado::kBigInt: return db::ColumnKind::LargeInt;
        case ado::kBoolean: return db::ColumnKind::Boolean;
        case ado::kChar: case ado::kWChar: case ado::kVarChar: case ado::kVarWChar: return db::ColumnKind::Text;
        case ado::kLongVarChar: case ado::kLongVarWChar: return db::ColumnKind::Memo;
        case ado::kDate: case ado::kDBDate: case ado::kDBTime: case ado::kDBTimeStamp: return db::ColumnKind::DateTime;
        case ado::kSingle: case ado::kDouble: case ado::kDecimal: case ado::kNumeric: return db::ColumnKind::Float;
        case ado::kCurrency: return db::ColumnKind::Currency;
        case ado::kBinary: case ado::kVarBinary: case ado::kLongVarBinary: return db::ColumnKind::Binary;
        default: return db::ColumnKind::Other;
    }
}

// Keeps a copy of the current record in current_, taken at opening and replaced by
// readCurrentForEdit and store. A position in columns_ is also the position in the recordset's
// Fields collection and in each record read here.
class AdoTableCursor : public db::TableCursor {
public:
    // The recordset must already be open, because its fields and first record are read at once.
    explicit AdoTableCursor(Dispatch recordset) : recordset_(std::move(recordset)) {
        fields_ = recordset_.getObject(L"Fields");
        const std::int32_t count = fields_.get(L"Count").toInteger();
        for (std::int32_t i = 0; i < count; ++i) {
            const Dispatch field = fields_.getObject(L"Item", {Variant::integer(i)});
            const std::int32_t type = field.get(L"Type").toInteger();
            bool autoIncrement = false;
            if (type == ado::kInteger) {
                // Only integer columns are asked for this provider-specific property, as
                // columnKind ignores the answer for other types.
                const Dispatch property = field.getObject(L"Properties").getObject(L"Item", {Variant::text("ISAUTOINCREMENT")});
                autoIncrement = property.get(L"Value").toBool();
            }
            columns_.push_back({field.get(L"Name").toText(), columnKind(type, autoIncrement)});
        }
        // An empty table has no record to read field values from, so current_ stays empty until an
        // insert is stored.
        if (!atEnd()) current_ = readValues();
    }

    // An exception must not leave a destructor. The body runs while recordset_ still holds its
    // reference, so Close reaches a live object.
    ~AdoTableCursor() override {
        // Closing can fail only on a recordset the provider already lost; nothing is left to do.
        try {
            recordset_.call(L"Close");
        } catch (const Error&) {
        }
    }

    const std::vector<db::ColumnInfo>& columns() const override { return columns_; }

    // ADO reports -1 when it cannot tell the count. It is refused before the cast, which would
    // turn it into a huge unsigned number.
    std::size_t recordCount() override {
        const std::int32_t count = recordset_.get(L"RecordCount").toInteger();
        if (count < 0) throw Error("The database provider cannot count the records of the table");
        return static_cast<std::size_t>(count);
    }

    // Answers from the cached copy without going to the provider.
    std::optional<db::Record> currentRecord() override { return current_; }

    // Reads the fields again, so the caller edits what the recordset holds now and not the copy
    // cached earlier.
    db::Record readCurrentForEdit() override {
        if (!current_ || atEnd()) throw Error("The table has no current record");
        current_ = readValues();
        return *current_;
    }

    // No call is needed to begin an edit: ADO enters edit mode when a field's Value is first
    // assigned.
    db::Record storeEdit(const std::vector<db::ColumnChange>& changes) override {
        return store(changes, false);
    }

    db::Record storeInsert(const std::vector<db::ColumnChange>& changes) override {
        return store(changes, true);
    }

private:
    // Either flag means that the recordset stands on no record; on an empty table both are set.
    bool atEnd() const { return recordset_.get(L"EOF").toBool() || recordset_.get(L"BOF").toBool(); }

    db::Record readValues() const {
        db::Record record;
        for (std::size_t i = 0; i < columns_.size(); ++i)
            record.push_back(field(i).get(L"Value").toCell());
        return record;
    }

    // An integer argument makes Item look up by zero-based position, while a text would look up by
    // name.
    Dispatch field(std::size_t column) const {
        return fields_.getObject(L"Item", {Variant::integer(static_cast<std::int32_t>(column))});
    }

    // Applies the changes and stores them with Update; on any failure the recordset's pending
    // change is cancelled, so that a retry starts from a clean recordset.
    db::Record store(const std::vector<db::ColumnChange>& changes, bool insert) {
        try {
            // AddNew has to come before the assignments, which would otherwise change the existing
            // current record.
            if (insert) recordset_.call(L"AddNew");
            for (const db::ColumnChange& change : changes) field(change.column).put(L"Value", Variant::cell(change.value));
            // With optimistic locking the record is locked only during Update, so a conflict with
            // another user shows up here and not when the edit begins.
            recordset_.call(L"Update");
        } catch (const Error&) {
            // The inner try keeps a failing CancelUpdate from replacing the error that the caller
            // needs to see.
            try {
                recordset_.call(L"CancelUpdate");
            } catch (const Error&) {
                // Nothing was pending (the failure came before AddNew took effect): nothing to undo.
            }
            // Rethrows the first failure, since the inner handler has already ended. current_
            // still holds the record from before the attempt.
            throw;
        }
        // Kept outside the try because the change is already stored by now: a failure to read it
        // back is no reason to cancel.
        current_ = readValues();  // the record as stored, with the id the database gave it
        return *current_;
    }

    Dispatch recordset_;
    Dispatch fields_;
    std::vector<db::ColumnInfo> columns_;
    std::optional<db::Record> current_;
};

class AdoSession : public db::DatabaseSession {
public:
    // Expects an open connection, which the destructor closes.
    explicit AdoSession(Dispatch connection) : connection_(std::move(connection)) {}
    ~AdoSession() override {
        // Tables are closed first (their cursors belong to the connection); a failed close
        // leaves nothing the program could act on.
        try {
            connection_.call(L"Close");
        } catch (const Error&) {
        }
    }

    std::unique_ptr<db::TableCursor> openTable(const std::string& tableName) override {
        Dispatch recordset = Dispatch::create(L"ADODB.Recordset");
        // Set before Open, since the location is fixed once the recordset is open. A client-side
        // cursor would also be static, whatever cursor type is asked for.
        recordset.put(L"CursorLocation", Variant::integer(ado::kUseServer));
        // The arguments are positional: source, connection, cursor type, lock type, options.
        // Passing the connection as an object makes the recordset share this session's connection,
        // and the table-direct option makes the source a table name, not a command text.
        recordset.call(L"Open", {Variant::text(tableName), Variant::object(connection_.raw()),
                                 Variant::integer(ado::kOpenKeyset), Variant::integer(ado::kLockOptimistic),
                                 Variant::integer(ado::kCmdTableDirect)});
        // Built only after Open has succeeded, so the cursor never wraps a recordset that failed
        // to open.
        return std::make_unique<AdoTableCursor>(std::move(recordset));
    }

private:
    Dispatch connection_;
};

}  // namespace

std::unique_ptr<db::DatabaseSession> AdoEngine::connect(const std::string& connectionString, db::ConnectMode mode) {
    Dispatch connection = Dispatch::create(L"ADODB.Connection");
    // The mode can be set only while the connection is closed, so it must precede Open.
    connection.put(L"Mode", Variant::integer(adoMode(mode)));
    connection.call(L"Open", {Variant::text(connectionString), Variant::text(""), Variant::text(""),
                              Variant::integer(ado::kOptionUnspecified)});
    // A failed Open throws before this point, so no session exists to close a connection that was
    // never opened.
    return std::make_unique<AdoSession>(std::move(connection));
}

}  // namespace velmora::win32
