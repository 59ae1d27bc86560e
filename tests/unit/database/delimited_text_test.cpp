// The connection-string list codec: the split and join tables and the two round trips.
#include <gtest/gtest.h>

#include "database/delimited_text.h"

namespace velmora::db {
namespace {

using Items = std::vector<std::string>;

TEST(DelimitedText, SplitTable) {
    struct Case {
        const char* text;
        Items items;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a;;b", {"a", "b"}},
        {";a;", {"a"}},
        {";;;", {}},
        {"a;b;", {"a", "b"}},
        {"a; b", {"a", " b"}},
        {"a=\"x;y\";b", {"a=\"x;y\"", "b"}},
        {"Extended Properties=\"\";Mode=Read", {"Extended Properties=\"\"", "Mode=Read"}},
        {"a=\"x;b", {"a=\"x;b"}},
        {"a='x;y'", {"a='x", "y'"}},
        {"a=\"\"\"x;y\"\"\";b", {"a=\"\"\"x;y\"\"\"", "b"}},  // doubled quotes keep the stretch open
        {"\"a;b\";\"c\"", {"\"a;b\"", "\"c\""}},
    };
    for (const Case& c : cases) {
        Items items{"left", "over"};  // the split replaces whatever the list held
        SplitDelimited(c.text, items, ';');
        EXPECT_EQ(items, c.items) << c.text;
    }
}

TEST(DelimitedText, SplitUsesTheGivenDelimiter) {
    Items items;
    SplitDelimited("a;b,c", items, ',');
    EXPECT_EQ(items, (Items{"a;b", "c"}));
}

TEST(DelimitedText, JoinTable) {
    struct Case {
        Items items;
        const char* plain;
        const char* trailing;
    };
    const Case cases[] = {
        {{"a"}, "a", "a;"},
        {{"a", "b", "c"}, "a;b;c", "a;b;c;"},
        {{"", "b"}, ";b", ";b;"},
        {{"a=\"x;y\"", " b"}, "a=\"x;y\"; b", "a=\"x;y\"; b;"},
        // An empty list has no last item: it joins to the empty text instead of an index error.
        {{}, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JoinDelimited(c.items, ';', false), c.plain) << c.plain;
        EXPECT_EQ(JoinDelimited(c.items, ';', true), c.trailing) << c.plain;
    }
}

TEST(DelimitedText, SplitThenJoinGivesTheTextBack) {
    // No empty items and no delimiter at the end.
    for (const char* text : {"a", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\x\\vl_data.mdb", "a=\"x;y\";b",
                             "a; b;c", "a=\"open;rest", "x=''"}) {
        Items items;
        SplitDelimited(text, items, ';');
        EXPECT_EQ(JoinDelimited(items, ';', false), text) << text;
    }
}

TEST(DelimitedText, JoinThenSplitGivesTheListBack) {
    // No empty item, no delimiter outside quotes, no unbalanced quote.
    for (const Items& items : {Items{"a"}, Items{"a", " b", "c "}, Items{"k=\"v;w\"", "\"\""}, Items{"x='y'", "z"}}) {
        Items back;
        SplitDelimited(JoinDelimited(items, ';', false), back, ';');
        EXPECT_EQ(back, items);
    }
}

}  // namespace
}  // namespace velmora::db
