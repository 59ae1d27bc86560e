// The ADO double's Fields collection, Field objects, their Properties and value conversion.
#include <cmath>

#include "common/ascii.h"
#include "platform/win32/text.h"
#include "win32/database/ado_double/ado_errors.h"
#include "win32/database/ado_double/objects.h"

namespace velmora::testing::ado_double {

namespace {

constexpr HRESULT kMultipleStep = static_cast<HRESULT>(0x80040E21);

// Goes through providerFailure, so unlike ADO's own errors this one also appears in the
// connection's Errors. It never returns.
[[noreturn]] void multipleStep(ConnectionState& connection) {
    connection.providerFailure(kMultipleStep, L"Multiple-step operation generated errors. Check each status value.",
                               kCursorEngineSource);
}

// The one mapping for both directions: cellToVariant picks the reported type by it and
// variantToCell the type to convert to. Both text types fall to the default.
VARTYPE variantType(const Column& column) {
    switch (column.type) {
        case type::kSmallInt: return VT_I2;
        case type::kInteger: return VT_I4;
        case type::kDouble: return VT_R8;
        case type::kDate: return VT_DATE;
        case type::kBoolean: return VT_BOOL;
        default: return VT_BSTR;
    }
}

// An item of a collection by position or by name (ADO accepts either).
template <typename Name>
std::size_t itemIndex(const Arguments& arguments, std::size_t count, Name nameAt, const wchar_t* source) {
    const VARIANT* key = arguments.at(0);
    // The member table already demands one argument, so null here means that it was passed as
    // "missing".
    if (!key) ado_error::invalidArgument(source);
    // A text is taken as a name even when it looks like a number: "0" searches for an item called
    // 0 and does not give the first one.
    if (V_VT(key) == VT_BSTR) {
        const std::string wanted = win32::narrow(std::wstring(V_BSTR(key), SysStringLen(V_BSTR(key))));
        for (std::size_t i = 0; i < count; ++i)
            if (ascii::equalIgnoringCase(nameAt(i), wanted)) return i;
        ado_error::itemNotFound(source);
    }
    // Whatever is not text is converted to a position counted from 0. With four items, 3 is the
    // last that passes, and 4 or -1 is not found.
    const std::int32_t index = arguments.integer(0, -1);
    if (index < 0 || static_cast<std::size_t>(index) >= count) ado_error::itemNotFound(source);
    return static_cast<std::size_t>(index);
}

enum : DISPID { kValue = 0, kName = 1 };
constexpr Member kPropertyMembers[] = {{L"Value", kValue, false, false}, {L"Name", kName, false, false}};

// A property's value: a Boolean, a text, or nothing (Null or Empty).
struct PropertyValue {
    // Selects which of the other members counts: flag for VT_BOOL, text for VT_BSTR, neither for
    // VT_NULL and VT_EMPTY.
    VARTYPE type;
    bool flag = false;
    std::wstring text;
};

class PropertyObject : public DispatchObject {
public:
    PropertyObject(std::wstring name, PropertyValue value)
        : DispatchObject(kPropertyMembers),
          name_(std::move(name)),
          value_(std::move(value)) {}

protected:
    void invoke(DISPID id, Call, const Arguments&, VARIANT& result) override {
        if (id == kName) return setText(result, name_);
        switch (value_.type) {
            case VT_BOOL: return setBool(result, value_.flag);
            case VT_BSTR: return setText(result, value_.text);
            // A type without data needs only its tag, which lets a caller tell Null from Empty.
            default: V_VT(&result) = value_.type;  // VT_NULL or VT_EMPTY
        }
    }

private:
    std::wstring name_;
    PropertyValue value_;
};

enum : DISPID { kItem = 0, kCount = 1 };
constexpr Member kCollectionMembers[] = {{L"Item", kItem, false, false, 1, 1}, {L"Count", kCount, false, false}};

// A field's properties: what the Jet provider reports through the cursor engine, the two it
// fills (ISAUTOINCREMENT, KEYCOLUMN) as the world's variation says.
class PropertiesObject : public DispatchObject {
public:
    PropertiesObject(std::shared_ptr<RecordsetState> recordset, std::size_t column)
        : DispatchObject(kCollectionMembers),
          recordset_(std::move(recordset)),
          column_(column) {}

protected:
    void invoke(DISPID id, Call, const Arguments& arguments, VARIANT& result) override {
        const std::vector<const wchar_t*> names = this->names();
        if (id == kCount) return setInteger(result, static_cast<std::int32_t>(names.size()));
        const std::size_t index = itemIndex(
            arguments, names.size(), [&](std::size_t i) { return win32::narrow(names[i]); }, L"ADODB.Properties");
        const Column& column = recordset_->table->columns()[column_];
        const std::wstring name = names[index];
        if (name == L"BASECOLUMNNAME")
            return setObject(result, new PropertyObject(name, {VT_BSTR, false, win32::widen(column.name)}));
        if (name == L"BASETABLENAME")
            return setObject(result,
                             new PropertyObject(name, {VT_BSTR, false, win32::widen(recordset_->table->name())}));
        const bool flag = name == L"ISAUTOINCREMENT" ? column.autoIncrement : isKeyColumn(*recordset_->world, column);
        setObject(result, new PropertyObject(name, providerFilled(flag)));
    }

private:
    // The order gives the positions: the base names are 0 and 1, the flags 2 and 3. With
    // FieldProperties::Missing, Count is 2 and asking for position 2 or for ISAUTOINCREMENT raises
    // item not found.
    std::vector<const wchar_t*> names() const {
        std::vector<const wchar_t*> names{L"BASECOLUMNNAME", L"BASETABLENAME"};
        if (recordset_->world->fieldProperties != FieldProperties::Missing) {
            names.push_back(L"ISAUTOINCREMENT");
            names.push_back(L"KEYCOLUMN");
        }
        return names;
    }

    // Null and Empty drop the flag, so the property exists but tells the caller nothing; this
    // differs from Missing, where looking it up fails.
    PropertyValue providerFilled(bool flag) const {
        switch (recordset_->world->fieldProperties) {
            case FieldProperties::Null: return {VT_NULL};
            case FieldProperties::Empty: return {VT_EMPTY};
            default: return {VT_BOOL, flag};
        }
    }

    std::shared_ptr<RecordsetState> recordset_;
    std::size_t column_;
};

enum : DISPID { kFieldValue = 0, kFieldName, kType, kDefinedSize, kAttributes, kProperties };
constexpr Member kFieldMembers[] = {
    {L"Value", kFieldValue, false, true},
    {L"Name", kFieldName, false, false},
    {L"Type", kType, false, false},
    {L"DefinedSize", kDefinedSize, false, false},
    {L"Attributes", kAttributes, false, false},
    {L"Properties", kProperties, false, false},
};

class FieldObject : public DispatchObject {
public:
    FieldObject(std::shared_ptr<RecordsetState> recordset, std::size_t column)
        : DispatchObject(kFieldMembers),
          recordset_(std::move(recordset)),
          column_(column) {}

protected:
    void invoke(DISPID id, Call call, const Arguments& arguments, VARIANT& result) override {
        RecordsetState& s = *recordset_;
        s.requireOpen();
        const Column& column = s.table->columns()[column_];
        // These members describe the column and need no current record, so they also answer on an
        // empty table. Value falls through to the code below.
        switch (id) {
            case kFieldName: return setText(result, win32::widen(column.name));
            case kType: return setInteger(result, column.type);
            case kDefinedSize: return setInteger(result, column.definedSize);
            case kAttributes: return setInteger(result, reportedAttributes(*s.world, column));
            case kProperties: return setObject(result, new PropertiesObject(recordset_, column_));
        }
        // Raises when there is no current record, for reading and writing alike, hence its place
        // before the split into get and put.
        ClientRow& row = s.current(kFieldSource);
        if (call == Call::Get) return cellToVariant(row.current[column_], column, result);
        // The recordset's own refusal comes before the column's, so a write to an auto-increment
        // column of a recordset that cannot be updated reports the recordset.
        s.requireUpdatable(kFieldSource);
        if (column.autoIncrement || !(column.attributes & (attr::kUpdatable | attr::kUnknownUpdatable)))
            multipleStep(*s.connection);
        // The conversion may throw, and it runs before anything is changed: a refused value leaves
        // the old cell, the changed mark and the edit mode as they were.
        row.current[column_] = variantToCell(arguments.value(), column, *s.connection);
        s.changed[column_] = true;
        // Only an idle row enters the edit state. A row being added keeps its mode, so the pending
        // addition is not mistaken for an edit of an existing row.
        if (s.editMode == kEditNone) s.editMode = kEditInProgress;
    }

private:
    std::shared_ptr<RecordsetState> recordset_;
    std::size_t column_;
};

class FieldsObject : public DispatchObject {
public:
    explicit FieldsObject(std::shared_ptr<RecordsetState> recordset)
        : DispatchObject(kCollectionMembers),
          recordset_(std::move(recordset)) {}

protected:
    void invoke(DISPID id, Call, const Arguments& arguments, VARIANT& result) override {
        recordset_->requireOpen();
        const std::vector<Column>& columns = recordset_->table->columns();
        if (id == kCount) return setInteger(result, static_cast<std::int32_t>(columns.size()));
        const std::size_t index = itemIndex(
            arguments, columns.size(), [&](std::size_t i) { return columns[i].name; }, L"ADODB.Fields");
        setObject(result, new FieldObject(recordset_, index));
    }

private:
    std::shared_ptr<RecordsetState> recordset_;
};

}  // namespace

// The cell must hold the kind that its column implies, or std::get throws: an int64 for the
// integer and Boolean types, a double for Double and Date, a string for text. variantToCell
// produces just these kinds.
void cellToVariant(const db::CellValue& cell, const Column& column, VARIANT& result) {
    // A null cell is reported as VT_NULL whatever the column's type, so this must come before the
    // typed reads.
    if (std::holds_alternative<std::monostate>(cell)) {
        V_VT(&result) = VT_NULL;
        return;
    }
    switch (variantType(column)) {
        case VT_I2:
            V_VT(&result) = VT_I2;
            V_I2(&result) = static_cast<SHORT>(std::get<std::int64_t>(cell));
            return;
        case VT_I4: return setInteger(result, static_cast<std::int32_t>(std::get<std::int64_t>(cell)));
        case VT_BOOL: return setBool(result, std::get<std::int64_t>(cell) != 0);
        case VT_R8:
            V_VT(&result) = VT_R8;
            V_R8(&result) = std::get<double>(cell);
            return;
        case VT_DATE:
            V_VT(&result) = VT_DATE;
            V_DATE(&result) = std::get<double>(cell);
            return;
        default: return setText(result, win32::widen(std::get<std::string>(cell)));
    }
}

// The reverse of cellToVariant. Failures are reported on the connection passed in, as provider
// errors.
db::CellValue variantToCell(const VARIANT& value, const Column& column, ConnectionState& connection) {
    // Null and Empty both store a null. Whether the column may be null is not decided here.
    if (V_VT(&value) == VT_NULL || V_VT(&value) == VT_EMPTY) return std::monostate{};
    VARIANT converted;
    VariantInit(&converted);
    // Automation's conversion rules decide what fits: "12" becomes 12 in an Integer column, while
    // "abc", or 70000 in a SmallInt column, fails. A failed conversion leaves the target empty, so
    // there is nothing to free before the throw.
    if (FAILED(VariantChangeType(&converted, const_cast<VARIANT*>(&value), 0, variantType(column))))
        multipleStep(connection);
    db::CellValue cell;
    switch (V_VT(&converted)) {
        case VT_I2: cell = std::int64_t{V_I2(&converted)}; break;
        case VT_I4: cell = std::int64_t{V_I4(&converted)}; break;
        // Turns automation's -1 for true into 1, so that stored Booleans are 0 or 1.
        case VT_BOOL: cell = std::int64_t{V_BOOL(&converted) != VARIANT_FALSE ? 1 : 0}; break;
        case VT_R8: cell = V_R8(&converted); break;
        case VT_DATE: cell = V_DATE(&converted); break;
        default: {
            const std::wstring text(V_BSTR(&converted), SysStringLen(V_BSTR(&converted)));
            // Freed as soon as the text is copied, because the length check below may throw and
            // would leak the string.
            VariantClear(&converted);
            // Text columns hold at most their defined size in characters.
            if (column.type == type::kVarWChar && text.size() > static_cast<std::size_t>(column.definedSize))
                multipleStep(connection);
            return win32::narrow(text);
        }
    }
    VariantClear(&converted);
    return cell;
}

// With noPrimaryKey set, no column counts as a key, whatever its attributes say. KEYCOLUMN and the
// reported attributes both ask here, so they cannot disagree.
bool isKeyColumn(const World& world, const Column& column) {
    return !world.noPrimaryKey && (column.attributes & attr::kKeyColumn);
}

std::int32_t reportedAttributes(const World& world, const Column& column) {
    // Clears only the key bit and leaves the table's own column unchanged: 0x8014 is reported as
    // 0x14 when the world has no primary key.
    return isKeyColumn(world, column) ? column.attributes : column.attributes & ~attr::kKeyColumn;
}

// The caller receives the object's first reference and must pass it on, as setObject does, or
// release it.
DispatchObject* newFields(std::shared_ptr<RecordsetState> recordset) { return new FieldsObject(std::move(recordset)); }

}  // namespace velmora::testing::ado_double
