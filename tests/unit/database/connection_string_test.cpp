// Connection-string values: quoting on write, reading as a provider does, and the engine choice
// by provider.
#include <gtest/gtest.h>

#include "common/error.h"
#include "database/connection_string.h"
#include "database/engine_chooser.h"

namespace velmora::db {
namespace {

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
    EXPECT_EQ(unquoteConnectionValue("  \"a\"  "), "a");
    EXPECT_EQ(unquoteConnectionValue(" plain "), "plain");
}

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

// Records the connection strings it was asked to open.
class RecordingEngine : public DatabaseEngine {
public:
    std::vector<std::string> connects;
    std::unique_ptr<DatabaseSession> connect(const std::string& connectionString, ConnectMode) override {
        connects.push_back(connectionString);
        return nullptr;
    }
};

TEST(EngineChooser, ProviderEngineWhereRegisteredElseEmbeddedForJet) {
    struct Case {
        const char* connectionString;
        bool registered;
        const char* chosen;  // "provider", "embedded" or "error"
    };
    const Case cases[] = {
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x", true, "provider"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x", false, "embedded"},
        {"provider=microsoft.jet.oledb.4.0;Data Source=x", false, "embedded"},
        {"Provider=SQLOLEDB;Data Source=x", true, "provider"},
        {"Provider=SQLOLEDB;Data Source=x", false, "error"},
        {"Data Source=x", false, "error"},
    };
    for (const Case& c : cases) {
        RecordingEngine provider;
        RecordingEngine embedded;
        std::vector<std::string> asked;
        EngineChooser chooser(
            [&](const std::string& name) {
                asked.push_back(name);
                return c.registered;
            },
            provider, embedded);
        if (std::string(c.chosen) == "error") {
            EXPECT_THROW(chooser.connect(c.connectionString, ConnectMode::ShareDenyNone), Error) << c.connectionString;
        } else {
            chooser.connect(c.connectionString, ConnectMode::ShareDenyNone);
        }
        EXPECT_EQ(provider.connects.size(), std::string(c.chosen) == "provider" ? 1u : 0u) << c.connectionString;
        EXPECT_EQ(embedded.connects.size(), std::string(c.chosen) == "embedded" ? 1u : 0u) << c.connectionString;
        const std::string providerName = connectionStringValue(c.connectionString, "Provider");
        EXPECT_EQ(asked, providerName.empty() ? std::vector<std::string>{} : std::vector<std::string>{providerName})
            << c.connectionString;
    }
}

}  // namespace
}  // namespace velmora::db
