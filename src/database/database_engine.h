// The database engine behind a connection: opens a database named by a connection string and
// gives table cursors that read and store records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace velmora::db {

// The access a connection asks for (ADO's connect modes).
enum class ConnectMode {
    Unknown,
    Read,
    Write,
    ReadWrite,
    ShareDenyRead,
    ShareDenyWrite,
    ShareExclusive,
    ShareDenyNone
};

// What a column holds, as far as binding a field object to it is concerned.
enum class ColumnKind {
    AutoIncrement,  // 32-bit integer the database assigns to a new record
    Integer,        // 32-bit integer
    SmallInt,       // 16-bit integer
    Byte,           // 8-bit unsigned integer
    LargeInt,       // 64-bit integer
    Boolean,        // yes/no
    Text,           // text of a limited length
    Memo,           // long text
    DateTime,
    Float,
    Currency,
    Binary,
    Other,
};

// A name for messages, e.g. "Integer".
const char* columnKindName(ColumnKind kind);

struct ColumnInfo {
    std::string name;
    ColumnKind kind;
};

// One cell: null, an integer (booleans as 0 and 1), a floating-point number (dates as OLE
// dates or as the engine stores them) or text (UTF-8).
using CellValue = std::variant<std::monostate, std::int64_t, double, std::string>;
using Record = std::vector<CellValue>;  // in the order of the cursor's columns

struct ColumnChange {
    std::size_t column;
    CellValue value;
};

// An open table. Its current record is the first in the table's order once it opens, and the
// record last stored after that. Every operation either succeeds whole or raises velmora::Error
// and changes nothing in the database.
class TableCursor {
public:
    virtual ~TableCursor() = default;
    virtual const std::vector<ColumnInfo>& columns() const = 0;
    // The number of records; nullopt when the engine cannot count a table that has records
    // (some providers cannot), never for an empty table.
    virtual std::optional<std::size_t> recordCount() = 0;
    // The current record as read when the table opened or last stored; nullopt for none.
    virtual std::optional<Record> currentRecord() = 0;
    // The current record read again from the database, to start editing it.
    virtual Record readCurrentForEdit() = 0;
    // Writes the changed columns into the current record; returns the record as stored.
    virtual Record storeEdit(const std::vector<ColumnChange>& changes) = 0;
    // Adds a record with the changed columns (the database fills the others); it becomes the
    // current record. Returns it as stored, with the values the database gave it.
    virtual Record storeInsert(const std::vector<ColumnChange>& changes) = 0;
};

// An open database.
class DatabaseSession {
public:
    virtual ~DatabaseSession() = default;
    virtual std::unique_ptr<TableCursor> openTable(const std::string& tableName) = 0;
};

class DatabaseEngine {
public:
    virtual ~DatabaseEngine() = default;
    // Opens the database the connection string names; raises velmora::Error when it cannot.
    virtual std::unique_ptr<DatabaseSession> connect(const std::string& connectionString, ConnectMode mode) = 0;
};

}  // namespace velmora::db
