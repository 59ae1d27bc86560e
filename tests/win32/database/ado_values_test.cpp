// The database's values through automation VARIANTs under Wine: what the ADO engine writes into
// a field's Value reads back as the same value.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <variant>

#include "database/win32/ado_values.h"

namespace velmora::win32 {
namespace {

TEST(AdoValues, CellValuesRoundTripThroughVariants) {
    const db::CellValue cases[] = {
        std::monostate{},
        std::int64_t{0},
        std::int64_t{-2147483648LL},
        std::int64_t{5000000000LL},
        2.5,
        std::string(""),
        std::string("Zo\xC3\xAB \xE6\x97\xA5\xE6\x9C\xAC"),
    };
    for (const db::CellValue& value : cases) {
        const Variant variant = variantFromCell(value);
        const Variant copy(variant);
        EXPECT_EQ(cellFromVariant(copy), value) << value.index();
    }
}

TEST(AdoValues, VariantsOfOtherTypesAsCells) {
    const Variant boolean = Variant::integer(1).changedTo(VT_BOOL);
    ASSERT_EQ(boolean.type(), VT_BOOL);
    EXPECT_EQ(cellFromVariant(boolean), db::CellValue{std::int64_t{1}});  // VARIANT_TRUE is -1
    EXPECT_EQ(cellFromVariant(Variant::integer(7)), db::CellValue{std::int64_t{7}});
    EXPECT_EQ(cellFromVariant(Variant()), db::CellValue{});  // empty
}

}  // namespace
}  // namespace velmora::win32
