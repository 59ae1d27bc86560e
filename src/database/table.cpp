// A table over a connection: open with field binding, edit, insert and post.
#include "database/table.h"

#include <algorithm>

#include "common/ascii.h"
#include "common/error.h"

namespace velmora::db {

// Keeps a set of field objects in step with the current record of a cursor, and moves between the
// Inactive, Browse, Edit and Insert states. Open binds each field to a column position, and those
// positions then carry values both ways: records into fields on loading, modified fields into
// changes on posting. Methods that need an open table go through cursor(), which raises when there
// is none. State and fields are updated before observers are notified, so that they see the
// finished change.
Table::Table(std::string name, Connection& connection) : name_(std::move(name)), connection_(connection) {
    connection_.addClient(*this);
}

// Deregisters from the connection, which would otherwise keep a reference to a destroyed table.
Table::~Table() { connection_.removeClient(*this); }

Field* Table::findField(const std::string& fieldName) const {
    for (const auto& field : fields_)
        if (ascii::equalIgnoringCase(field->fieldName(), fieldName)) return field.get();
    return nullptr;
}

Field& Table::fieldByName(const std::string& fieldName) const {
    if (Field* field = findField(fieldName)) return *field;
    fail("Field '" + fieldName + "' not found");
}

void Table::removeObserver(DataSetObserver& observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), &observer), observers_.end());
}

void Table::fail(const std::string& text) const { throw Error(name_ + ": " + text); }

TableCursor& Table::cursor() {
    if (!cursor_) fail("Cannot perform this operation on a closed dataset");
    return *cursor_;
}

void Table::checkEditing() const {
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) fail("Dataset not in edit or insert mode");
}

void Table::Open() {
    if (Active()) return;
    if (!connection_.Connected()) connection_.setConnected(true);
    cursor_ = connection_.session().openTable(tableName_);
    try {
        bindFields();
    } catch (...) {
        // state_ is still Inactive at this point, so dropping the cursor puts the table back to
        // closed and Open can be tried again.
        cursor_.reset();
        throw;
    }
    const std::optional<Record> current = cursor_->currentRecord();
    // An empty table has no current record; the fields are then loaded with empty values and the
    // table still opens.
    loadRecord(current ? &*current : nullptr);
    state_ = DataSetState::Browse;
    notifyChanged();
}

namespace {

std::vector<ColumnInfo>::const_iterator columnOf(const Field& field, const std::vector<ColumnInfo>& columns) {
    return std::find_if(columns.begin(), columns.end(),
                        [&](const ColumnInfo& info) { return ascii::equalIgnoringCase(info.name, field.fieldName()); });
}

}  // namespace

std::optional<std::string> bindingProblem(const Field& field, const std::vector<ColumnInfo>& columns) {
    const auto column = columnOf(field, columns);
    if (column == columns.end()) return "Field '" + field.fieldName() + "' not found";
    if (!field.fits(column->kind))
        return "Type mismatch for field '" + field.fieldName() + "', expecting: " + columnKindName(field.kind()) +
               " actual: " + columnKindName(column->kind);
    return std::nullopt;
}

void Table::bindFields() {
    const std::vector<ColumnInfo>& columns = cursor_->columns();
    for (const auto& field : fields_) {
        if (const std::optional<std::string> problem = bindingProblem(*field, columns)) fail(*problem);
        // The lookup cannot miss here, because bindingProblem has just found the column. The
        // position stored is the one used to index a Record and to fill ColumnChange.
        field->bindColumn(static_cast<std::size_t>(columnOf(*field, columns) - columns.begin()));
    }
}

void Table::loadRecord(const Record* record) {
    // A field whose position lies beyond the record's end gets an empty value instead of reading
    // past it.
    for (const auto& field : fields_)
        field->load(record && field->column() < record->size() ? (*record)[field->column()] : CellValue{});
}

void Table::Close() {
    if (!Active()) return;
    cursor_.reset();
    state_ = DataSetState::Inactive;
    loadRecord(nullptr);
    notifyChanged();
}

int Table::RecordCount() {
    const std::optional<std::size_t> count = cursor().recordCount();
    return count ? static_cast<int>(*count) : -1;
}

void Table::Edit() {
    TableCursor& records = cursor();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return;
    // An open table without a current record has nothing to edit, so the call turns into an
    // insert.
    if (!records.currentRecord()) {
        Insert();
        return;
    }
    // Read before the state changes: if the record is gone or the database locked, this raises and
    // the table stays in Browse with its old values.
    const Record fresh = records.readCurrentForEdit();
    loadRecord(&fresh);
    state_ = DataSetState::Edit;
    notifyChanged();
}

void Table::Insert() {
    // Called only for its check that the table is open.
    cursor();
    // If this post raises, the new record is not started and the pending one keeps its values.
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) Post();
    loadRecord(nullptr);
    state_ = DataSetState::Insert;
    notifyChanged();
}

void Table::Post() {
    TableCursor& records = cursor();
    checkEditing();
    for (DataSetObserver* observer : std::vector<DataSetObserver*>(observers_)) observer->updateRecord();
    std::vector<ColumnChange> changes;
    for (const auto& field : fields_)
        if (field->modified()) changes.push_back({field->column(), field->value()});
    // On failure the cursor raises before anything changes here.
    const Record stored = state_ == DataSetState::Edit ? records.storeEdit(changes) : records.storeInsert(changes);
    loadRecord(&stored);
    state_ = DataSetState::Browse;
    notifyChanged();
}

void Table::notifyChanged() {
    // Loops over a copy, because an observer may add or remove observers during the call and so
    // invalidate iterators into observers_.
    for (DataSetObserver* observer : std::vector<DataSetObserver*>(observers_)) observer->dataSetChanged();
}

}  // namespace velmora::db
