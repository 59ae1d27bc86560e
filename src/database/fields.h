// Field objects of a table: each is bound to one column by name, holds the current record's
// value of it and checks on binding that the column's kind fits its class.
#pragma once

#include <cstdint>
#include <string>

#include "database/database_engine.h"

namespace velmora::db {

class Table;

class Field {
public:
    // `name` is the object's own name (e.g. "tblTherapistClinic_Id"); `fieldName` the column's.
    Field(std::string name, std::string fieldName, int size, bool readOnly)
        : name_(std::move(name)),
          fieldName_(std::move(fieldName)),
          size_(size),
          readOnly_(readOnly) {}
    virtual ~Field() = default;
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    const std::string& name() const { return name_; }
    const std::string& fieldName() const { return fieldName_; }
    int size() const { return size_; }  // characters of a text field; 0 for the others
    bool readOnly() const { return readOnly_; }

    virtual const char* className() const = 0;  // e.g. "TIntegerField"
    virtual ColumnKind kind() const = 0;        // the kind of column this class binds to
    bool fits(ColumnKind column) const { return column == kind(); }

    const CellValue& value() const { return value_; }
    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool modified() const { return modified_; }
    // The value as text: empty for null.
    virtual std::string asWideString() const;
    // The value as an integer; raises for a value that is not one.
    std::int32_t asInteger() const;

    // Set the current record's value; the table must be in edit or insert mode.
    virtual void setAsInteger(std::int32_t value);
    virtual void setAsWideString(const std::string& value);

    // Binding, used by the table.
    void attach(Table* table) { table_ = table; }
    void bindColumn(std::size_t column) { column_ = column; }
    std::size_t column() const { return column_; }
    void load(CellValue value) {
        value_ = std::move(value);
        modified_ = false;
    }

protected:
    // Stores a new value for the current record: checks read-only and the table's mode, marks
    // the field modified and tells the table.
    void assign(CellValue value);
    [[noreturn]] void accessError(const char* typeName) const;

private:
    std::string name_;
    std::string fieldName_;
    int size_;
    bool readOnly_;
    CellValue value_;
    bool modified_ = false;
    Table* table_ = nullptr;
    std::size_t column_ = 0;
};

// An integer field of a given range.
class IntegerFieldBase : public Field {
public:
    void setAsInteger(std::int32_t value) override;
    void setAsWideString(const std::string& value) override;

protected:
    IntegerFieldBase(std::string name, std::string fieldName, bool readOnly, std::int32_t min, std::int32_t max)
        : Field(std::move(name), std::move(fieldName), 0, readOnly),
          min_(min),
          max_(max) {}

private:
    std::int32_t min_;
    std::int32_t max_;
};

class TIntegerField : public IntegerFieldBase {
public:
    TIntegerField(std::string name, std::string fieldName)
        : IntegerFieldBase(std::move(name), std::move(fieldName), false, INT32_MIN, INT32_MAX) {}
    const char* className() const override { return "TIntegerField"; }
    ColumnKind kind() const override { return ColumnKind::Integer; }
};

// The database assigns its value to a new record; the field is read-only.
class TAutoIncField : public IntegerFieldBase {
public:
    TAutoIncField(std::string name, std::string fieldName)
        : IntegerFieldBase(std::move(name), std::move(fieldName), true, INT32_MIN, INT32_MAX) {}
    const char* className() const override { return "TAutoIncField"; }
    ColumnKind kind() const override { return ColumnKind::AutoIncrement; }
};

class TSmallintField : public IntegerFieldBase {
public:
    TSmallintField(std::string name, std::string fieldName)
        : IntegerFieldBase(std::move(name), std::move(fieldName), false, -32768, 32767) {}
    const char* className() const override { return "TSmallintField"; }
    ColumnKind kind() const override { return ColumnKind::SmallInt; }
};

// Unicode text of at most `size` characters (20 unless given).
class TWideStringField : public Field {
public:
    static constexpr int kDefaultSize = 20;
    TWideStringField(std::string name, std::string fieldName, int size = kDefaultSize)
        : Field(std::move(name), std::move(fieldName), size, false) {}
    const char* className() const override { return "TWideStringField"; }
    ColumnKind kind() const override { return ColumnKind::Text; }
    void setAsInteger(std::int32_t value) override { setAsWideString(std::to_string(value)); }
    void setAsWideString(const std::string& value) override { assign(value); }
};

// Long text (blob type memo).
class TMemoField : public Field {
public:
    TMemoField(std::string name, std::string fieldName) : Field(std::move(name), std::move(fieldName), 0, false) {}
    const char* className() const override { return "TMemoField"; }
    ColumnKind kind() const override { return ColumnKind::Memo; }
    void setAsWideString(const std::string& value) override { assign(value); }
};

class TBooleanField : public Field {
public:
    TBooleanField(std::string name, std::string fieldName) : Field(std::move(name), std::move(fieldName), 0, false) {}
    const char* className() const override { return "TBooleanField"; }
    ColumnKind kind() const override { return ColumnKind::Boolean; }
    std::string asWideString() const override;  // "True", "False" or empty
};

class TDateTimeField : public Field {
public:
    TDateTimeField(std::string name, std::string fieldName) : Field(std::move(name), std::move(fieldName), 0, false) {}
    const char* className() const override { return "TDateTimeField"; }
    ColumnKind kind() const override { return ColumnKind::DateTime; }
};

}  // namespace velmora::db
