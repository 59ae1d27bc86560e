// The ADO double's databases and its object factory.
#include "win32/database/ado_double/ado_double.h"

#include <algorithm>
#include <stdexcept>

#include "common/ascii.h"
#include "common/error.h"
#include "win32/database/ado_double/objects.h"

namespace velmora::testing::ado_double {

// Compares names without regard to case and returns the first match. A missing column gives
// nullopt, which the callers below turn into an exception naming the table.
std::optional<std::size_t> Table::columnIndex(const std::string& name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (ascii::equalIgnoringCase(columns_[i].name, name)) return i;
    return std::nullopt;
}

namespace {

// Whether a test's value is of the kind the column stores (integers and booleans as integers,
// dates and doubles as doubles, text as text).
bool fits(const db::CellValue& value, const Column& column) {
    switch (column.type) {
        case type::kSmallInt:
        case type::kInteger:
        case type::kBoolean: return std::holds_alternative<std::int64_t>(value);
        case type::kDouble:
        case type::kDate: return std::holds_alternative<double>(value);
        default: return std::holds_alternative<std::string>(value);
    }
}

}  // namespace

// Starts from the column defaults, or null where there is none, and lays the named values over
// them. All checks come before addRow, so a throw leaves the table unchanged. The returned index
// is a position and shifts when an earlier row is erased.
std::size_t Table::insert(const std::vector<std::pair<std::string, db::CellValue>>& values) {
    std::vector<db::CellValue> row;
    for (const Column& column : columns_) row.push_back(column.defaultValue.value_or(db::CellValue{}));
    for (const auto& [name, value] : values) {
        const auto column = columnIndex(name);
        if (!column) throw std::invalid_argument("no column " + name + " in " + name_);
        if (!std::holds_alternative<std::monostate>(value) && !fits(value, columns_[*column]))
            throw std::invalid_argument("a value of another kind for " + name + " in " + name_);
        row[*column] = value;
    }
    addRow(std::move(row));
    return rows_.size() - 1;
}

// Replaces one cell in place. The row keeps its key, so findRow still finds it and sees the new
// value.
void Table::write(std::size_t row, const std::string& column, db::CellValue value) {
    const auto index = columnIndex(column);
    if (!index || row >= rows_.size()) throw std::invalid_argument("no cell " + column + " in " + name_);
    if (!std::holds_alternative<std::monostate>(value) && !fits(value, columns_[*index]))
        throw std::invalid_argument("a value of another kind for " + column + " in " + name_);
    rows_[row].values[*index] = std::move(value);
}

// Later rows move down by one position but keep their keys, which is why code that must follow a
// row across deletions should hold the key.
void Table::erase(std::size_t row) {
    if (row >= rows_.size()) throw std::invalid_argument("no such row in " + name_);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
}

const db::CellValue& Table::value(std::size_t row, const std::string& column) const {
    const auto index = columnIndex(column);
    if (!index || row >= rows_.size()) throw std::invalid_argument("no cell " + column + " in " + name_);
    return rows_[row].values[*index];
}

// Returns null once the row has been erased, so callers must check before use.
const Table::Row* Table::findRow(std::uint64_t key) const {
    const auto row = std::find_if(rows_.begin(), rows_.end(), [key](const Row& r) { return r.key == key; });
    return row == rows_.end() ? nullptr : &*row;
}

Table::Row& Table::addRow(std::vector<db::CellValue> values) {
    // Auto-increment columns take the next counter value even if the caller supplied one. Row keys
    // count separately, and erasing turns neither back, so a deleted row's key is not given out
    // again.
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].autoIncrement) values[i] = nextCounter_++;
    rows_.push_back({nextKey_++, std::move(values)});
    return rows_.back();
}

void Table::storeValues(std::uint64_t key, const std::vector<std::size_t>& columns,
                        const std::vector<db::CellValue>& values) {
    const auto row = std::find_if(rows_.begin(), rows_.end(), [key](const Row& r) { return r.key == key; });
    if (row == rows_.end()) throw std::logic_error("storing into a row that is gone");
    // The values are indexed by column number, not by place in the column list: columns {2} copies
    // values[2]. The vector must therefore reach the highest listed column.
    for (std::size_t column : columns) row->values[column] = values[column];
}

std::string dataSourceKey(const std::string& dataSource) { return ascii::toUpper(dataSource); }

Table& AdoDouble::addTable(const std::string& dataSource, const std::string& name, std::vector<Column> columns) {
    // The first use of a data source creates its database here. Tables are held by shared pointer,
    // so the returned reference survives later additions to the list.
    auto& tables = world_->databases[dataSourceKey(dataSource)];
    tables.push_back(std::make_shared<Table>(name, std::move(columns)));
    return *tables.back();
}

void AdoDouble::dropTable(const std::string& dataSource, const std::string& name) {
    auto& tables = world_->databases[dataSourceKey(dataSource)];
    std::erase_if(tables,
                  [&](const std::shared_ptr<Table>& table) { return ascii::equalIgnoringCase(table->name(), name); });
}

namespace {

win32::Dispatch createIn(const std::shared_ptr<World>& world, const wchar_t* progId) {
    DispatchObject* object = nullptr;
    if (CompareStringOrdinal(progId, -1, L"ADODB.Connection", -1, TRUE) == CSTR_EQUAL) object = newConnection(world);
    else if (CompareStringOrdinal(progId, -1, L"ADODB.Recordset", -1, TRUE) == CSTR_EQUAL) object = newRecordset(world);
    else throw win32::AutomationError("Finding the class failed: Invalid class string", CO_E_CLASSSTRING);
    win32::ComPtr<IDispatch> owned;
    *owned.put() = object;  // takes over the new object's one reference
    return win32::Dispatch(std::move(owned));
}

}  // namespace

win32::Dispatch AdoDouble::create(const wchar_t* progId) { return createIn(world_, progId); }

win32::AdoObjectFactory AdoDouble::factory() {
    // The objects share the world, so the factory stays valid even past this AdoDouble.
    return [world = world_](const wchar_t* progId) { return createIn(world, progId); };
}

}  // namespace velmora::testing::ado_double
