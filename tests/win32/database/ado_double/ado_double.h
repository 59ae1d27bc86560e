// An in-process ADO double for tests: ADODB.Connection and ADODB.Recordset as COM objects
// behind IDispatch, over databases held in memory, so that the ADO engine runs here as it will
// on Windows (Wine's own ADO cannot run a recordset).
//
// It follows ADO's documented object model for the calls the engine makes, with the Jet
// provider's and the client cursor engine's texts:
// - Every object's IDispatch checks the argument count of property reads and method calls as
//   one built from a type library does (DISP_E_BADPARAMCOUNT), optional arguments included.
// - Connection: ConnectionString, Mode and CursorLocation (refused while open, values checked),
//   State, Open (ADO's "Provider cannot be found" for a provider the double does not serve, the
//   provider's "Could not find file" for an unknown Data Source), Close (refused when closed),
//   Errors (Count, Item, Clear; filled with the provider's errors only, never ADO's own, each
//   provider failure replacing what was there).
// - Recordset: CursorLocation (refused while open), Open with the command type honoured
//   (adCmdTable and adCmdTableDirect name a table; a command text is refused as Jet refuses a
//   table name as SQL; adCmdUnknown looks for a table), an open connection required; a client
//   cursor reports a static cursor whatever was asked; LockType; the rows are fetched at the open.
//   BOF and EOF (both true on an empty table), RecordCount, EditMode (refused without a current
//   record), MoveFirst and MoveNext (refused past the end or on an empty recordset; moving off
//   a pending change updates it first), AddNew (the new row becomes current), Update (refused
//   with nothing pending; the auto-increment value is given at the update, a column's default
//   where a new row leaves it out; a required column left null, a read-only connection or a
//   read-only lock refuse it; a row another program changed since it was read is refused as
//   the cursor engine's "Row cannot be located for updating", comparing the key and the
//   changed columns as its default update criteria do; the edit stays pending after a refusal), CancelUpdate (refused with nothing pending; a
//   cancelled AddNew returns to the row current before it), Resync (refused on a read-only
//   client recordset or without a current record; reads the rows again from the database,
//   all values overwriting pending changes; a row deleted meanwhile is an error), Close
//   (refused while an edit is pending, and when closed), Fields.
// - The client cursor engine locates a stored row by the table's key columns: on a table
//   without any it refuses Update of an edited row and Resync ("Insufficient key column
//   information for updating or refreshing."); a new row it inserts all the same. Jet's own
//   (server-side) cursor locates rows by bookmark and needs no key.
// - Fields: Count, Item by position or name (adErrItemNotFound otherwise). Field: Name, Type,
//   DefinedSize, Attributes, Value (reading or writing it without a current record is an
//   error; a written value is converted to the column's type, and text longer than the column
//   or a value that does not convert fails as the cursor engine's "Multiple-step operation"
//   error; an auto-increment column cannot be written), Properties. Properties: Count, Item by
//   position or name (adErrItemNotFound otherwise): BASECOLUMNNAME, BASETABLENAME, and the
//   two the provider fills, ISAUTOINCREMENT and KEYCOLUMN. Property: Name, Value.
//
// The variations of a provider are switches: RecordCount -1; ISAUTOINCREMENT and KEYCOLUMN not
// offered, or listed with a Null or Empty value (the cursor engine lists them for every field
// even where the provider filled none); tables without a primary key; the Errors collection
// left as it was by calls that succeed (as ADO documents; by default the double clears it at
// each provider operation); a second provider error in Errors. A write conflict comes from
// another program's write to the database (Table::write); a missing column or one of another
// kind from the table's columns.
//
// Not modelled: SQL, share modes between connections, transactions, batch updates, filters,
// the Bookmark property,
// and a server-side cursor's live view and its own conflict text (every cursor holds the rows
// it fetched at the open and refuses a changed row as the client cursor engine does; a
// server-side cursor differs in its reported type and in needing no key).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "database/database_engine.h"
#include "database/win32/ado_engine.h"

namespace velmora::testing::ado_double {

// ADO's DataTypeEnum values the double's columns take.
namespace type {
inline constexpr std::int32_t kSmallInt = 2, kInteger = 3, kDouble = 5, kDate = 7, kBoolean = 11, kVarWChar = 202,
                              kLongVarWChar = 203;
}
// ADO's FieldAttributeEnum bits.
namespace attr {
inline constexpr std::int32_t kMayDefer = 0x2, kUpdatable = 0x4, kUnknownUpdatable = 0x8, kFixed = 0x10,
                              kIsNullable = 0x20, kMayBeNull = 0x40, kLong = 0x80, kRowID = 0x100, kKeyColumn = 0x8000;
}

struct Column {
    std::string name;
    std::int32_t type;
    std::int32_t definedSize;  // characters of text; the value's bytes for the others
    std::int32_t attributes;
    bool autoIncrement = false;  // the database's counter gives the value of a new row
    // What the database stores in a new row that leaves the column out (Jet's Default Value).
    // The client cursor does not read it back: the new row shows null there until resynced.
    std::optional<db::CellValue> defaultValue = std::nullopt;
};

// A table of a database in the double, as the database itself holds it.
class Table {
public:
    Table(std::string name, std::vector<Column> columns) : name_(std::move(name)), columns_(std::move(columns)) {}

    const std::string& name() const { return name_; }
    const std::vector<Column>& columns() const { return columns_; }
    std::optional<std::size_t> columnIndex(const std::string& name) const;

    // Adds a row as another program would: values by column name, the counter filling the
    // auto-increment column. Returns the row's position.
    std::size_t insert(const std::vector<std::pair<std::string, db::CellValue>>& values);
    // Another program's write to a stored row, or its deletion of the row.
    void write(std::size_t row, const std::string& column, db::CellValue value);
    void erase(std::size_t row);
    // The counter's next value (the database never gives a value twice).
    void setNextCounter(std::int64_t next) { nextCounter_ = next; }

    std::size_t rowCount() const { return rows_.size(); }
    const db::CellValue& value(std::size_t row, const std::string& column) const;

    // For the recordset: rows carry a key of their own that no program sees.
    struct Row {
        std::uint64_t key;
        std::vector<db::CellValue> values;
    };
    const std::vector<Row>& rows() const { return rows_; }
    const Row* findRow(std::uint64_t key) const;
    Row& addRow(std::vector<db::CellValue> values);  // fills the counter
    void storeValues(std::uint64_t key, const std::vector<std::size_t>& columns,
                     const std::vector<db::CellValue>& values);

private:
    std::string name_;
    std::vector<Column> columns_;
    std::vector<Row> rows_;
    std::int64_t nextCounter_ = 1;
    std::uint64_t nextKey_ = 1;
};

// How a recordset was opened, for tests that check the engine's choices.
struct OpenRequest {
    std::wstring source;
    std::int32_t cursorLocation;
    std::int32_t cursorType;
    std::int32_t lockType;
    std::int32_t options;
};

// The key of a Data Source in World::databases: letter case does not matter, as in Windows paths.
std::string dataSourceKey(const std::string& dataSource);

// How the provider-filled field properties (ISAUTOINCREMENT, KEYCOLUMN) are listed.
enum class FieldProperties {
    Filled,   // a Boolean each, as the provider gives them
    Missing,  // not in the Properties collection (adErrItemNotFound)
    Null,     // listed with a Null value: the provider filled none
    Empty,    // listed with an Empty value: the provider filled none
};

// Everything the double's objects share: the provider's databases and its variations.
struct World {
    std::vector<std::string> providers{"Microsoft.Jet.OLEDB.4.0"};
    // dataSourceKey(Data Source) -> its tables.
    std::map<std::string, std::vector<std::shared_ptr<Table>>> databases;
    // A provider's variations.
    bool recordCountUnknown = false;  // RecordCount answers -1
    FieldProperties fieldProperties = FieldProperties::Filled;
    bool noPrimaryKey = false;         // no column is a key column, whatever its attributes say
    bool errorsKeptOnSuccess = false;  // a call that succeeds leaves the Errors collection alone
    std::wstring secondProviderError;  // when set, each provider failure leaves it in Errors too
    std::vector<OpenRequest> opens;
};

class AdoDouble {
public:
    AdoDouble() : world_(std::make_shared<World>()) {}

    World& world() { return *world_; }
    // Adds a table to the database a Data Source names (the database is made when first named).
    Table& addTable(const std::string& dataSource, const std::string& name, std::vector<Column> columns);
    // Another program drops the table (a recordset already open keeps its rows).
    void dropTable(const std::string& dataSource, const std::string& name);

    // "ADODB.Connection" or "ADODB.Recordset" of the double; another ProgID fails as an
    // unregistered class does.
    win32::Dispatch create(const wchar_t* progId);
    // The factory to give the ADO engine.
    win32::AdoObjectFactory factory();

private:
    std::shared_ptr<World> world_;
};

}  // namespace velmora::testing::ado_double
