// Reading an ADO field's provider-filled properties.
#include "database/win32/ado_field_properties.h"

#include "database/win32/ado_constants.h"

namespace velmora::win32 {

namespace {

// Answers yes-or-no questions about ADO fields from their provider-filled properties. hasKeyColumn
// asks isKeyColumn about the fields in turn and stops at the first match; the property lookup
// beneath it goes through booleanFieldProperty and this function.
std::optional<Variant> propertyValue(const Dispatch& field, const std::string& name) {
    try {
        return field.getObject(L"Properties").getObject(L"Item", {Variant::text(name)}).get(L"Value");
    } catch (const AutomationError& error) {
        // Only this code means the property does not exist. Other automation errors go on to the
        // caller instead of passing for a missing property.
        if (error.code() == ado::kErrItemNotFound) return std::nullopt;
        throw;
    }
}

bool isKeyColumn(const Dispatch& field) {
    // This tests whether an answer exists, not what it is: a KEYCOLUMN of False returns false here
    // without consulting the attributes.
    if (const std::optional<bool> key = booleanFieldProperty(field, "KEYCOLUMN")) return *key;
    return field.get(L"Attributes").toInteger() & ado::kFldKeyColumn;
}

}  // namespace

std::optional<bool> booleanFieldProperty(const Dispatch& field, const std::string& name) {
    const std::optional<Variant> value = propertyValue(field, name);
    if (!value || value->type() != VT_BOOL) return std::nullopt;
    return value->toBool();
}

bool hasKeyColumn(const Dispatch& recordset) {
    const Dispatch fields = recordset.getObject(L"Fields");
    const std::int32_t count = fields.get(L"Count").toInteger();
    for (std::int32_t i = 0; i < count; ++i)
        if (isKeyColumn(fields.getObject(L"Item", {Variant::integer(i)}))) return true;
    return false;
}

}  // namespace velmora::win32
