// Wildcard matching: "*" any run, "?" one whole character, everything else only itself.
#include <gtest/gtest.h>

#include <string>

#include "common/wildcard.h"

namespace velmora {
namespace {

TEST(Wildcard, MatchesTheWholeText) {
    struct Case {
        const char* pattern;
        const char* text;
        bool matches;
    };
    const Case cases[] = {
        {"", "", true},
        {"", "a", false},
        {"*", "", true},
        {"**", "", true},
        {"?", "", false},
        {"*?", "", false},
        {"*", "README", true},
        {"*.*", "README", false},  // no rule for "*.*" here: that is the callers'
        {"*.TXT", ".TXT", true},
        {"*.TXT", "A.TXT.BAK", false},
        {"A*", "A", true},
        {"*A", "BA", true},
        {"*A", "AB", false},
        {"A*B*C", "AXBYBZC", true},
        {"A*B*C", "AXBYBZ", false},
        {"*X*", "XX", true},
        {"*AB", "AAAB", true},  // the star must give back what it took
        {"A?C", "ABC", true},
        {"A?C", "AC", false},
        {"ABC", "abc", false},  // letter case counts: callers fold both sides
        {"[AB].TXT", "A.TXT", false},
        {"[AB].TXT", "[AB].TXT", true},
        {"?.TXT", "\xC3\xA9.TXT", true},  // é: two bytes, one character
        {"??.TXT", "\xC3\xA9.TXT", false},
        {"?", "\xE2\x82\xAC", true},      // €: three bytes
        {"?", "\xF0\x9F\x98\x80", true},  // an emoji: four bytes
        {"*?", "\xF0\x9F\x98\x80", true},
        {"?", "\x80", true},  // a stray byte counts as one
        {"?", "\xC3", true},  // so does a sequence cut short
    };
    for (const Case& c : cases)
        EXPECT_EQ(wildcardMatches(c.pattern, c.text), c.matches) << "'" << c.pattern << "' on '" << c.text << "'";
}

TEST(Wildcard, HostilePatternsEnd) {
    // Many stars and a long text that never matches: a recursive matcher would run for ages or
    // exhaust the stack; this one backtracks to the last star only.
    const std::string name(20000, 'a');
    EXPECT_FALSE(wildcardMatches(std::string(200, '*') + "b", name));
    EXPECT_TRUE(wildcardMatches(std::string(200, '*') + "b", name + "b"));
    std::string alternating;
    for (int i = 0; i < 100; ++i) alternating += "*a";
    EXPECT_FALSE(wildcardMatches(alternating + "*b", name));
    EXPECT_TRUE(wildcardMatches(alternating, name));
}

}  // namespace
}  // namespace velmora
