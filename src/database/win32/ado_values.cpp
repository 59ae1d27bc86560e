// Cell values to VARIANTs and back.
#include "database/win32/ado_values.h"

#include <cstdint>
#include <string>
#include <variant>

namespace velmora::win32 {

Variant variantFromCell(const db::CellValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        if (*integer >= INT32_MIN && *integer <= INT32_MAX)
            return Variant::integer(static_cast<std::int32_t>(*integer));
        return Variant::integer64(*integer);
    }
    if (const auto* real = std::get_if<double>(&value)) return Variant::real(*real);
    if (const auto* text = std::get_if<std::string>(&value)) return Variant::text(*text);
    return Variant::null();
}

db::CellValue cellFromVariant(const Variant& variant) {
    switch (variant.type()) {
        case VT_EMPTY:
        case VT_NULL: return std::monostate{};
        case VT_BOOL: return std::int64_t{V_BOOL(&variant.value()) != VARIANT_FALSE ? 1 : 0};
        case VT_I1:
        case VT_I2:
        case VT_I4:
        case VT_INT:
        case VT_I8:
        case VT_UI1:
        case VT_UI2:
        case VT_UI4:
        case VT_UINT: return std::int64_t{V_I8(&variant.changedTo(VT_I8).value())};
        case VT_R4:
        case VT_R8:
        case VT_DATE:
        case VT_CY:
        case VT_DECIMAL: return V_R8(&variant.changedTo(VT_R8).value());
        case VT_BSTR: return variant.toText();
        default: return std::monostate{};
    }
}

}  // namespace velmora::win32
