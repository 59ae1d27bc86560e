// A table over a connection: opens a named table, binds its field objects to the columns, and
// edits, inserts and posts the current record.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/connection.h"
#include "database/fields.h"

namespace velmora::db {

enum class DataSetState { Inactive, Browse, Edit, Insert };

// Told about the table's changes; a data source listens so that its controls can follow.
class DataSetObserver {
public:
    virtual ~DataSetObserver() = default;
    // The state, the current record or a field value changed.
    virtual void dataSetChanged() = 0;
    // A post is about to store the record: hand over pending input now.
    virtual void updateRecord() = 0;
};

// Why `field` cannot be bound to one of `columns` (its column missing, or of a kind its class
// does not fit), in the words Open raises; nothing when it can.
std::optional<std::string> bindingProblem(const Field& field, const std::vector<ColumnInfo>& columns);

class Table : private ConnectionClient {
public:
    Table(std::string name, Connection& connection);
    ~Table() override;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const std::string& name() const { return name_; }
    const std::string& TableName() const { return tableName_; }
    void setTableName(std::string tableName) { tableName_ = std::move(tableName); }

    // Declares a field object; fields are bound in the order declared.
    template <typename FieldClass, typename... Args>
    FieldClass& addField(const std::string& fieldName, Args&&... args) {
        auto field = std::make_unique<FieldClass>(name_ + fieldName, fieldName, std::forward<Args>(args)...);
        FieldClass& result = *field;
        result.attach(this);
        fields_.push_back(std::move(field));
        return result;
    }
    const std::vector<std::unique_ptr<Field>>& fields() const { return fields_; }
    Field* findField(const std::string& fieldName) const;
    Field& fieldByName(const std::string& fieldName) const;  // raises when there is none

    // Opens the table (connecting first if needed); no effect when it is open. Raises when the
    // table or a field's column is missing, or a column's kind does not fit its field class.
    void Open();
    void Close();
    bool Active() const { return state_ != DataSetState::Inactive; }
    DataSetState State() const { return state_; }

    // -1 when the engine cannot count a table that has records (as ADO's RecordCount says).
    int RecordCount();
    // Puts the current record into edit mode, read afresh; inserts when there is none.
    void Edit();
    // Starts a new, empty record (posting a pending one first).
    void Insert();
    // Takes pending input into the fields, then stores the record. On failure the record stays
    // in edit or insert mode with its values, so that the post can be tried again.
    void Post();

    void addObserver(DataSetObserver& observer) { observers_.push_back(&observer); }
    void removeObserver(DataSetObserver& observer);

    // Used by the field objects.
    void checkEditing() const;
    void fieldChanged(Field&) { notifyChanged(); }

private:
    void connectionClosing() override { Close(); }
    void bindFields();
    void loadRecord(const Record* record);
    void notifyChanged();
    [[noreturn]] void fail(const std::string& text) const;
    TableCursor& cursor();

    std::string name_;
    std::string tableName_;
    Connection& connection_;
    std::vector<std::unique_ptr<Field>> fields_;
    std::unique_ptr<TableCursor> cursor_;
    DataSetState state_ = DataSetState::Inactive;
    std::vector<DataSetObserver*> observers_;
};

}  // namespace velmora::db
