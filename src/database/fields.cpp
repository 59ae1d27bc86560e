// Field objects: value access and the checks on setting a value.
#include "database/fields.h"

#include <charconv>
#include <cstdio>

#include "common/error.h"
#include "database/table.h"

namespace velmora::db {

// Converts a field's cell to text or an integer, and passes new values through one gate. The
// setters that accept a value parse and range-check it where needed, then call assign, which
// stores it and tells the table. The base setters refuse, so a field class takes just the types it
// overrides.
std::string Field::asWideString() const {
    if (const auto* text = std::get_if<std::string>(&value_)) return *text;
    if (const auto* integer = std::get_if<std::int64_t>(&value_)) return std::to_string(*integer);
    if (const auto* real = std::get_if<double>(&value_)) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.15g", *real);
        return buffer;
    }
    return {};
}

std::int32_t Field::asInteger() const {
    if (isNull()) return 0;
    // A floating-point or text cell raises even when it reads as a whole number, and 3000000000
    // raises rather than being cut to 32 bits.
    if (const auto* integer = std::get_if<std::int64_t>(&value_);
        integer && *integer >= INT32_MIN && *integer <= INT32_MAX)
        return static_cast<std::int32_t>(*integer);
    throw Error("'" + asWideString() + "' is not a valid integer value");
}

void Field::setAsInteger(std::int32_t) { accessError("Integer"); }
void Field::setAsWideString(const std::string&) { accessError("WideString"); }

void Field::accessError(const char* typeName) const {
    throw Error("Cannot access field '" + fieldName_ + "' as type " + typeName);
}

void Field::assign(CellValue value) {
    if (readOnly_) throw Error("Field '" + fieldName_ + "' cannot be modified");
    if (!table_) throw Error("Field '" + fieldName_ + "' belongs to no table");
    // Runs before the store, so a raise here leaves the value and the modified flag as they were.
    table_->checkEditing();
    value_ = std::move(value);
    modified_ = true;
    table_->fieldChanged(*this);
}

void IntegerFieldBase::setAsInteger(std::int32_t value) {
    if (value < min_ || value > max_)
        throw Error(std::to_string(value) + " is not a valid value for field '" + fieldName() +
                    "'. The allowed range is " + std::to_string(min_) + " to " + std::to_string(max_));
    assign(std::int64_t{value});
}

void IntegerFieldBase::setAsWideString(const std::string& value) {
    if (value.empty()) {
        assign(std::monostate{});
        return;
    }
    std::int32_t number = 0;
    // The end check refuses trailing characters: "12a" parses as 12 but stops at the "a". Leading
    // spaces and a plus sign are refused too.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size())
        throw Error("'" + value + "' is not a valid integer value");
    setAsInteger(number);
}

std::string TBooleanField::asWideString() const {
    if (isNull()) return {};
    if (const auto* integer = std::get_if<std::int64_t>(&value())) return *integer ? "True" : "False";
    return Field::asWideString();
}

}  // namespace velmora::db
