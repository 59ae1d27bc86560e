// Letter case of ASCII letters: only 'a' to 'z' fold, whatever the locale, and UTF-8 stays whole.
#include <gtest/gtest.h>

#include "common/ascii.h"

namespace velmora::ascii {
namespace {

TEST(Ascii, OnlyTheTwentySixLettersChange) {
    for (int c = 0; c < 256; ++c) {
        const char byte = static_cast<char>(c);
        const char expected = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : byte;
        EXPECT_EQ(toUpper(byte), expected) << "byte " << c;
    }
    // Letters whose Unicode upper case is ASCII stay as they are: a folded "/ſilent" or
    // "/verysılent" must not turn into a switch.
    for (wchar_t c : {L'\u017F', L'\u0131', L'\u00FF', L'\u00E9', L'`', L'{', L'@', L'['})
        EXPECT_EQ(toUpper(c), c) << static_cast<int>(c);
    EXPECT_EQ(toUpper(L'q'), L'Q');
}

TEST(Ascii, TextsKeepEveryByteButTheLetters) {
    EXPECT_EQ(toUpper("Stra\xC3\x9F"
                      "e \xC3\xA9t\xC3\xA9 [x]_{y}"),
              "STRA\xC3\x9F"
              "E \xC3\xA9T\xC3\xA9 [X]_{Y}");
    EXPECT_EQ(toUpper(std::string_view("")), "");
    EXPECT_EQ(toUpper(L"/verysilent \u017F\u00E9"), L"/VERYSILENT \u017F\u00E9");
}

TEST(Ascii, EqualityIgnoresTheCaseOfAsciiLettersOnly) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"Provider", "PROVIDER", true},
        {"", "", true},
        {"Data Source", "data source", true},
        {"Data Source", "DataSource", false},
        {"abc", "abcd", false},
        {"[", "{", false},  // a fold by bit 0x20 alone would make these equal
        {"@", "`", false},
        {"\xC3\xA9", "\xC3\x89", false},  // é and É: beyond ASCII
    };
    for (const Case& c : cases) {
        EXPECT_EQ(equalIgnoringCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(equalIgnoringCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

TEST(Ascii, OrderingComparesUpperCaseBytesAsUnsigned) {
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"A stale", "b stale"},
        {"a", "B"},
        {"ab", "ABC"},      // a prefix first
        {"Z", "_"},         // "_" comes after the upper-case letters
        {"z", "\xC3\xA9"},  // beyond ASCII after ASCII, whatever the sign of char
        {"\xC3\xA9", "\xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(lessIgnoringCase(c.before, c.after)) << c.before << " < " << c.after;
        EXPECT_FALSE(lessIgnoringCase(c.after, c.before)) << c.after << " < " << c.before;
    }
    EXPECT_FALSE(lessIgnoringCase("Velmora", "VELMORA"));
    EXPECT_FALSE(lessIgnoringCase("VELMORA", "Velmora"));
}

}  // namespace
}  // namespace velmora::ascii
