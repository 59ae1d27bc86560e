// Connection-string values: quoting on write, and reading as a provider does.
#include <gtest/gtest.h>

#include "database/connection_string.h"

namespace velmora::db {
namespace {

// Each row runs in both directions, so the quoted form must lead back to the same value. A
// semicolon or a double quote brings on the quoting; backslashes, blanks and an apostrophe do not.
// The value x;"y" has its two inner quotes doubled and is then wrapped, which gives "x;""y""".
TEST(ConnectionString, QuoteAndUnquote) {
    struct Case {
        const char* value;
        const char* written;
    };
    const Case cases[] = {
        {"C:\\Program Files\\Velmora\\vl_data.mdb", "C:\\Program Files\\Velmora\\vl_data.mdb"},
        {"", ""},
        {"C:\\a;b\\vl.mdb", "\"C:\\a;b\\vl.mdb\""},
        {"pa\"ss", "\"pa\"\"ss\""},
        {"x;\"y\"", "\"x;\"\"y\"\"\""},
        {"it's", "it's"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quoteConnectionValue(c.value), c.written) << c.value;
        EXPECT_EQ(unquoteConnectionValue(c.written), c.value) << c.value;
    }
    // Already one item: written as it stands (and read by a provider without its quotes).
    EXPECT_EQ(quoteConnectionValue("\"Excel 8.0;HDR=Yes\""), "\"Excel 8.0;HDR=Yes\"");
    // Blanks outside the quotes are dropped before the quotes come off, and the next line shows
    // that unquoted text is trimmed too.
    EXPECT_EQ(unquoteConnectionValue("  \"a\"  "), "a");
    EXPECT_EQ(unquoteConnectionValue(" plain "), "plain");
}

// Names match without regard to case or surrounding blanks, and the first of two equal names wins.
// A missing key reads as empty text, so the caller cannot tell it from an item with an empty
// value. A "Mode=" inside a quoted password is part of that password and is not found as a key.
TEST(ConnectionString, ValueAsAProviderReadsIt) {
    struct Case {
        const char* connectionString;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"Provider=P;Data Source=C:\\x.mdb", "Data Source", "C:\\x.mdb"},
        {"Provider=P; data source = C:\\x.mdb ", "Data Source", "C:\\x.mdb"},
        {"Data Source=\"C:\\a;b\\x.mdb\";Mode=Read", "Data Source", "C:\\a;b\\x.mdb"},
        {"Data Source=\"C:\\a;b\\x.mdb\";Mode=Read", "Mode", "Read"},
        {"Password=\"x;Mode=Share Exclusive\"", "Mode", ""},
        {"Data Source=first;Data Source=second", "Data Source", "first"},
        {"Provider=P", "Data Source", ""},
        {"", "Provider", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(connectionStringValue(c.connectionString, c.key), c.value) << c.connectionString << " / " << c.key;
}

TEST(ConnectionString, ValueSetInPlace) {
    struct Case {
        const char* connectionString;
        const char* value;
        const char* written;
    };
    const Case cases[] = {
        {"Provider=P;Data Source=C:\\x.mdb", "Q", "Provider=Q;Data Source=C:\\x.mdb"},
        {"Data Source=\"C:\\a;b\\x.mdb\"; provider = P ;Mode=Read", "Q",
         "Data Source=\"C:\\a;b\\x.mdb\";Provider=Q;Mode=Read"},
        {"Data Source=C:\\x.mdb;Password=\"Provider=P;x\"", "Q",
         "Provider=Q;Data Source=C:\\x.mdb;Password=\"Provider=P;x\""},
        {"Provider=P;Provider=R", "Q", "Provider=Q;Provider=R"},
        {"", "Q;1", "Provider=\"Q;1\""},
    };
    for (const Case& c : cases) {
        const std::string written = withConnectionValue(c.connectionString, "Provider", c.value);
        EXPECT_EQ(written, c.written) << c.connectionString;
        EXPECT_EQ(connectionStringValue(written, "Provider"), c.value) << c.connectionString;
    }
}

}  // namespace
}  // namespace velmora::db
