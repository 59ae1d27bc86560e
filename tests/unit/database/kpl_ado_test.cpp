// The Jet connection component: property reads and writes on the connection string, the
// mended writes, and the read-only check on connect.
#include <gtest/gtest.h>

#include <functional>

#include "common/error.h"
#include "database/delimited_text.h"
#include "database/kpl_ado.h"
#include "platform/memory/memory_file_system.h"

namespace velmora {
namespace {

// This is also the whole connection string of a new component, so expected texts can be compared
// with it directly.
constexpr const char* kJet = "Provider=Microsoft.Jet.OLEDB.4.0";

// Records what each connect was given; opens nothing.
class RecordingEngine : public db::DatabaseEngine {
public:
    // The string and the mode are kept as they were at the moment of the connect, so later
    // property changes do not alter the record.
    struct Connect {
        std::string connectionString;
        db::ConnectMode mode;
    };
    std::vector<Connect> connects;

    // It hands back a real session object, unlike an engine that returns null, so the component
    // has a session to hold while it is connected.
    std::unique_ptr<db::DatabaseSession> connect(const std::string& connectionString, db::ConnectMode mode) override {
        connects.push_back({connectionString, mode});
        return std::make_unique<NoTables>();
    }

private:
    // Opening a table throws, so a test that went beyond connecting would fail at once and not
    // work on made-up data.
    struct NoTables : db::DatabaseSession {
        std::unique_ptr<db::TableCursor> openTable(const std::string&) override { throw Error("no tables"); }
    };
};

// Counts attribute queries, so that a test can tell that none was made.
class CountingFileSystem : public memory::MemoryFileSystem {
public:
    // It runs on from construction, so a test that cares about one step sets it back to zero just
    // before that step.
    int attributeQueries = 0;
    // The query is counted and then answered by the base class, so the attributes given to
    // writeFile still decide the result.
    OsResult<std::uint32_t> attributes(const std::string& path) override {
        ++attributeQueries;
        return MemoryFileSystem::attributes(path);
    }
};

// The connection is given the engine and the file system, so both are declared before it: they are
// constructed first and destroyed after it.
struct Fixture {
    RecordingEngine engine;
    CountingFileSystem fileSystem;
    TKPL_ADOConnection connection{&engine, fileSystem};
};

// A new component already has a provider, in the connection string and in the item list alike, but
// no database, no password and no open connection.
TEST(KplAdoConnection, NewComponentReads) {
    Fixture f;
    TKPL_ADOConnection& c = f.connection;
    EXPECT_EQ(c.ConnectionString(), kJet);
    EXPECT_EQ(c.connectionItems().items(), std::vector<std::string>{kJet});
    EXPECT_EQ(c.Database(), "");
    EXPECT_EQ(c.Password(), "");
    EXPECT_EQ(c.Provider(), "Microsoft.Jet.OLEDB.4.0");
    EXPECT_FALSE(c.Encrypt());
    // There is no Extended Properties item at this point; its absence is what reads as "(Access)".
    EXPECT_EQ(c.ISAM(), "(Access)");
    EXPECT_EQ(c.Version(), "KPL Ver 3.0");
    EXPECT_FALSE(c.CheckReadOnly());
    EXPECT_FALSE(c.LoginPrompt());
    EXPECT_FALSE(c.Connected());
}

TEST(KplAdoConnection, KeyReads) {
    struct Case {
        const char* connectionString;
        std::function<std::string(TKPL_ADOConnection&)> read;
        const char* expected;
    };
    auto database = [](TKPL_ADOConnection& c) { return c.Database(); };
    auto isam = [](TKPL_ADOConnection& c) { return c.ISAM(); };
    auto encrypt = [](TKPL_ADOConnection& c) { return std::string(c.Encrypt() ? "true" : "false"); };
    auto password = [](TKPL_ADOConnection& c) { return c.Password(); };
    const Case cases[] = {
        {"Provider=P;data source=C:\\x.mdb", database, "C:\\x.mdb"},
        {"Provider=P; Data Source=C:\\x.mdb", database, ""},  // the leading space is part of the name
        {"Data Source=a;DATA SOURCE=b", database, "a"},       // the first item wins
        {"Data Source=\"C:\\a;b\\x.mdb\";Mode=Read", database, "\"C:\\a;b\\x.mdb\""},  // verbatim, one item
        {"Password=a=b ", password, "a=b "},
        {"Extended Properties=\"\"", isam, "(Access)"},
        {"Extended Properties=", isam, "(Access)"},
        {"Extended Properties=\"Excel 8.0;HDR=Yes\"", isam, "\"Excel 8.0;HDR=Yes\""},
        {"Jet OLEDB:Encrypt Database=True", encrypt, "true"},
        {"jet oledb:encrypt database=True", encrypt, "true"},
        {"Jet OLEDB:Encrypt Database=true", encrypt, "false"},
        {"Jet OLEDB:Encrypt Database=False", encrypt, "false"},
        {"", isam, "(Access)"},
        {"", encrypt, "false"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.connection.setConnectionString(c.connectionString);
        EXPECT_EQ(c.read(f.connection), c.expected) << c.connectionString;
    }
}

// The string and the item list can differ for a while: after a direct write of "" the read gives
// empty text, but the list still holds the Jet item. The next property write starts from the
// string, so the old item does not come back, as the "direct empty write" rows of the Writes test
// show.
TEST(KplAdoConnection, ReadOfAnEmptyConnectionStringLeavesTheListAlone) {
    Fixture f;
    f.connection.setConnectionString("");
    EXPECT_EQ(f.connection.Provider(), "");
    EXPECT_EQ(f.connection.connectionItems().items(), std::vector<std::string>{kJet});
}

TEST(KplAdoConnection, Writes) {
    using Write = std::function<void(TKPL_ADOConnection&)>;
    struct Case {
        const char* what;
        const char* before;  // nullptr: the new component's connection string
        std::vector<Write> writes;
        const char* after;
    };
    auto database = [](std::string v) -> Write { return [v](TKPL_ADOConnection& c) { c.setDatabase(v); }; };
    auto password = [](std::string v) -> Write { return [v](TKPL_ADOConnection& c) { c.setPassword(v); }; };
    auto provider = [](std::string v) -> Write { return [v](TKPL_ADOConnection& c) { c.setProvider(v); }; };
    auto isam = [](std::string v) -> Write { return [v](TKPL_ADOConnection& c) { c.setISAM(v); }; };
    auto encrypt = [](bool v) -> Write { return [v](TKPL_ADOConnection& c) { c.setEncrypt(v); }; };
    auto modeKey = [](std::string v) -> Write { return [v](TKPL_ADOConnection& c) { c.SetModeKey(v); }; };
    auto version = [](std::string v) -> Write { return [v](TKPL_ADOConnection& c) { c.setVersion(v); }; };
    const Case cases[] = {
        {"database appended",
         nullptr,
         {database("C:\\x\\a.mdb")},
         "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\x\\a.mdb"},
        {"database replaced in place",
         nullptr,
         {database("C:\\a.mdb"), password("pw"), database("D:\\b.mdb")},
         "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=D:\\b.mdb;Password=pw"},
        {"empty database removes the item", nullptr, {database("C:\\a.mdb"), database("")}, kJet},
        {"empty password appended", nullptr, {password("")}, "Provider=Microsoft.Jet.OLEDB.4.0;Password="},
        {"key respelled in place",
         "Provider=P;data source=C:\\old.mdb;Mode=Read",
         {database("C:\\new.mdb")},
         "Provider=P;Data Source=C:\\new.mdb;Mode=Read"},
        {"items after \"; \" are not found",
         "Provider=P; Data Source=C:\\old.mdb",
         {database("C:\\new.mdb")},
         "Provider=P; Data Source=C:\\old.mdb;Data Source=C:\\new.mdb"},
        {"other ISAM sets the Jet provider",
         "Provider=Other;Data Source=x",
         {isam("Excel 8.0")},
         "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x;Extended Properties=Excel 8.0"},
        {"the Access marker is case-sensitive",
         nullptr,
         {isam("(access)")},
         "Provider=Microsoft.Jet.OLEDB.4.0;Extended Properties=(access)"},
        {"the Access marker removes extended properties",
         "Provider=P;Extended Properties=Excel 8.0;Mode=Read",
         {isam("(Access)")},
         "Provider=P;Mode=Read"},
        {"encrypt twice leaves one item",
         nullptr,
         {encrypt(true), encrypt(true)},
         "Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Encrypt Database=True"},
        {"encrypt true replaces in place",
         "jet oledb:encrypt database=false;Provider=P",
         {encrypt(true)},
         "Jet OLEDB:Encrypt Database=True;Provider=P"},
        {"encrypt false removes",
         "Provider=P;Jet OLEDB:Encrypt Database=True;Mode=Read",
         {encrypt(false)},
         "Provider=P;Mode=Read"},
        {"encrypt false without an item changes nothing",
         "Provider=P;;Mode=Read",
         {encrypt(false)},
         "Provider=P;Mode=Read"},
        {"mode key replaced", "Provider=P;Mode=Read", {modeKey("Share Deny Write")}, "Provider=P;Mode=Share Deny Write"},
        {"version is ignored", nullptr, {version("anything")}, kJet},
        // A direct write of the connection string is where the next property write starts.
        {"direct write kept",
         "Provider=X;Data Source=direct.mdb",
         {password("pw")},
         "Provider=X;Data Source=direct.mdb;Password=pw"},
        {"direct empty write starts an empty list", "", {database("C:\\a.mdb")}, "Data Source=C:\\a.mdb"},
        {"direct empty write, same key once",
         "",
         {provider("P2"), database("x"), provider("P3")},
         "Provider=P3;Data Source=x"},
        // Removing the last item leaves an empty connection string.
        {"last item removed by database", "Data Source=a.mdb", {database("")}, ""},
        {"last item removed by password", "Password=x", {password("")}, ""},
        {"last item removed by provider", nullptr, {provider("")}, ""},
        {"last item removed by encrypt", "Jet OLEDB:Encrypt Database=True", {encrypt(false)}, ""},
        {"last item removed by ISAM", "Extended Properties=Excel 8.0", {isam("(Access)")}, ""},
        // A value that would not stay one item is quoted, doubling quotes inside.
        {"semicolon quoted",
         nullptr,
         {database("C:\\a;b\\vl.mdb")},
         "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"C:\\a;b\\vl.mdb\""},
        {"no key injected",
         nullptr,
         {password("x;Mode=Share Exclusive")},
         "Provider=Microsoft.Jet.OLEDB.4.0;Password=\"x;Mode=Share Exclusive\""},
        {"lone quote quoted",
         nullptr,
         {password("pa\"ss"), modeKey("Read")},
         "Provider=Microsoft.Jet.OLEDB.4.0;Password=\"pa\"\"ss\";Mode=Read"},
        {"quoted value kept",
         nullptr,
         {isam("\"Excel 8.0;HDR=Yes\"")},
         "Provider=Microsoft.Jet.OLEDB.4.0;Extended Properties=\"Excel 8.0;HDR=Yes\""},
    };
    for (const Case& c : cases) {
        Fixture f;
        if (c.before) f.connection.setConnectionString(c.before);
        for (const Write& write : c.writes) write(f.connection);
        EXPECT_EQ(f.connection.ConnectionString(), c.after) << c.what;
        // After any property write the working list matches the connection string.
        std::vector<std::string> expectedItems;
        db::SplitDelimited(c.after, expectedItems, ';');
        EXPECT_EQ(f.connection.connectionItems().items(), expectedItems) << c.what;
    }
}

// The getter returns the stored text with its quotes, so Database() is not the path that was set;
// whoever needs the path must unquote it first.
TEST(KplAdoConnection, QuotedValueReadsBackAsOneItem) {
    Fixture f;
    f.connection.setDatabase("C:\\a;b\\vl.mdb");
    f.connection.setPassword("pw");
    EXPECT_EQ(f.connection.Database(), "\"C:\\a;b\\vl.mdb\"");
    EXPECT_EQ(f.connection.Password(), "pw");
    // Provider, Data Source and Password make three. Splitting at the semicolon inside the quotes
    // would give four.
    EXPECT_EQ(f.connection.connectionItems().count(), 3u);
}

TEST(KplAdoConnection, ConnectChecksReadOnlyDatabaseFiles) {
    struct Case {
        const char* what;
        bool checkReadOnly;
        const char* database;          // written through the property; empty: none
        const char* extraItem;         // appended to the connection string first; may be empty
        std::uint32_t fileAttributes;  // 0: no file
        bool queried;
        bool denyWrite;
        const char* connectionString;
    };
    const Case cases[] = {
        {"read-only file", true, "C:\\db\\vl.mdb", "", file_attr::kReadOnly | file_attr::kArchive, true, true,
         "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\db\\vl.mdb;Mode=Share Deny Write"},
        {"existing mode item replaced", true, "C:\\db\\vl.mdb", "Mode=Read", file_attr::kReadOnly, true, true,
         "Provider=Microsoft.Jet.OLEDB.4.0;Mode=Share Deny Write;Data Source=C:\\db\\vl.mdb"},
        {"quoted path", true, "C:\\a;b\\vl.mdb", "", file_attr::kReadOnly, true, true,
         "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"C:\\a;b\\vl.mdb\";Mode=Share Deny Write"},
        {"writable file", true, "C:\\db\\vl.mdb", "", file_attr::kArchive, true, false,
         "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\db\\vl.mdb"},
        {"missing file", true, "C:\\db\\none.mdb", "", 0, true, false,
         "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\db\\none.mdb"},
        {"check off", false, "C:\\db\\vl.mdb", "", file_attr::kReadOnly, false, false,
         "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\db\\vl.mdb"},
        {"no database", true, "", "", 0, false, false, kJet},
    };
    for (const Case& c : cases) {
        Fixture f;
        if (c.fileAttributes) f.fileSystem.writeFile(c.database, "db", c.fileAttributes);
        if (*c.extraItem) f.connection.setConnectionString(std::string(kJet) + ";" + c.extraItem);
        if (*c.database) f.connection.setDatabase(c.database);
        f.connection.setMode(db::ConnectMode::ShareDenyNone);
        f.connection.setCheckReadOnly(c.checkReadOnly);
        f.fileSystem.attributeQueries = 0;

        f.connection.setConnected(true);

        EXPECT_TRUE(f.connection.Connected()) << c.what;
        EXPECT_EQ(f.fileSystem.attributeQueries > 0, c.queried) << c.what;
        const auto mode = c.denyWrite ? db::ConnectMode::ShareDenyWrite : db::ConnectMode::ShareDenyNone;
        EXPECT_EQ(f.connection.Mode(), mode) << c.what;
        ASSERT_EQ(f.engine.connects.size(), 1u) << c.what;
        EXPECT_EQ(f.engine.connects[0].connectionString, c.connectionString) << c.what;
        EXPECT_EQ(f.engine.connects[0].mode, mode) << c.what;
    }
}

// While connected, the string describes the open session, so a property write that would change it
// is refused. Disconnecting lifts the refusal, and the same write then succeeds.
TEST(KplAdoConnection, OpenConnectionRefusesAnotherConnectionString) {
    Fixture f;
    f.connection.setDatabase("C:\\a.mdb");
    f.connection.setConnected(true);
    f.connection.setConnected(true);  // already connected: no second connect
    EXPECT_EQ(f.engine.connects.size(), 1u);
    EXPECT_THROW(f.connection.setDatabase("C:\\b.mdb"), Error);
    // The refused write must leave the old value in place, so the error has to come before the
    // string is touched.
    EXPECT_EQ(f.connection.Database(), "C:\\a.mdb");
    f.connection.setConnected(false);
    f.connection.setDatabase("C:\\b.mdb");
    EXPECT_EQ(f.connection.Database(), "C:\\b.mdb");
}

// A null engine is accepted by the constructor and becomes an error only on connecting. The failed
// attempt must not leave the component marked as connected.
TEST(KplAdoConnection, ConnectWithoutEngineRaises) {
    memory::MemoryFileSystem fileSystem;
    TKPL_ADOConnection connection(nullptr, fileSystem);
    EXPECT_THROW(connection.setConnected(true), Error);
    EXPECT_FALSE(connection.Connected());
}

}  // namespace
}  // namespace velmora
