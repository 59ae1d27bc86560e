// The version key and the order of versions.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/version_key.h"

namespace velmora {
namespace {

TEST(VersionKey, SlotsArePaddedAndWiderPartsWrittenInFull) {
    struct Case {
        std::int32_t major, minor, release, build;
        const char* key;
    };
    for (const Case& c :
         {Case{2, 0, 1, 23, "020001023"}, Case{2, 0, 1, 5, "020001005"}, Case{2, 0, 1, 100, "020001100"},
          Case{12, 3, 45, 678, "120345678"}, Case{0, 0, 0, 0, "000000000"}, Case{9, 10, 99, 999, "091099999"},
          Case{100, 0, 0, 0, "1000000000"}, Case{2, 0, 1, 1000, "0200011000"},
          Case{2147483647, 0, 0, 0, "21474836470000000"},
          // a REG_DWORD above 2^31-1 read as a signed number is written as stored
          Case{-1, 0, 0, 0, "42949672950000000"}}) {
        EXPECT_EQ(FormatVersionKey(c.major, c.minor, c.release, c.build), c.key)
            << c.major << "." << c.minor << "." << c.release << "." << c.build;
    }
}

// Within the slots, the part-by-part order that decides the update road is exactly the order of
// the nine-digit keys as numbers; beyond them the keys no longer order, the parts still do.
TEST(VersionKey, PartOrderAgreesWithKeyOrderWithinTheSlotsAndStaysRightBeyond) {
    const std::vector<VersionParts> inRange = {{0, 0, 0, 0},  {1, 9, 9, 999}, {2, 0, 1, 5},
                                               {2, 0, 1, 23}, {2, 0, 1, 100}, {2, 0, 2, 0},
                                               {2, 1, 0, 0},  {10, 0, 0, 0},  {99, 99, 99, 999}};
    for (const VersionParts& a : inRange)
        for (const VersionParts& b : inRange) {
            const long long keyA = std::stoll(FormatVersionKey(a));
            const long long keyB = std::stoll(FormatVersionKey(b));
            EXPECT_EQ(a < b, keyA < keyB) << FormatVersionKey(a) << " vs " << FormatVersionKey(b);
            EXPECT_EQ(a == b, keyA == keyB) << FormatVersionKey(a) << " vs " << FormatVersionKey(b);
        }
    // Keys that read the same or misorder once a part is wider than its slot.
    EXPECT_EQ(FormatVersionKey({123, 4, 5, 6}), FormatVersionKey({12, 304, 5, 6}));
    EXPECT_GT(VersionParts({123, 4, 5, 6}), VersionParts({12, 304, 5, 6}));
    EXPECT_LT(VersionParts({1, 100, 0, 0}), VersionParts({2, 0, 1, 23}));
    EXPECT_GT(VersionParts({2, 0, 1, 4294967295u}), VersionParts({2, 0, 1, 23}));
}

}  // namespace
}  // namespace velmora
