// The Windows program's database engine under Wine: the engine follows the database file, with
// the Jet provider's name registered (an alias of our own) and without. The ADO road runs on
// the ADO double: Wine has no Jet provider, and its own ADO cannot run a recordset.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "common/error.h"
#include "database/connection_string.h"
#include "database/win32/ado_engine.h"
#include "platform/win32/com_dispatch.h"
#include "platform/win32/file_system.h"
#include "setup/host_database_engine.h"
#include "support/therapist_database.h"
#include "win32/database/ado_double/ado_double.h"
#include "win32/database/ado_double/jet_therapists.h"
#include "win32/setup/progid_alias.h"

namespace velmora::win32 {
namespace {

constexpr const wchar_t* kJetProgId = L"Microsoft.Jet.OLEDB.4.0";

bool jetRegistered() { return isProgIdRegistered(kJetProgId); }

std::string jetConnection(const std::string& path) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + db::quoteConnectionValue(path);
}

// A file that begins as a Jet database does (the engine reads no further).
void writeJetFile(const std::string& path) {
    std::ofstream file(testing::pathFromUtf8(path), std::ios::binary);
    file << std::string("\x00\x01\x00\x00Standard Jet DB\x00", 20) << std::string(2028, '\0');
}

// The first therapist's name through the host engine, or the error's text.
std::string firstName(db::DatabaseEngine& engine, const std::string& path) {
    try {
        auto session = engine.connect(jetConnection(path), db::ConnectMode::ShareDenyNone);
        auto table = session->openTable("Therapists");
        const auto record = table->currentRecord();
        return record ? std::get<std::string>(record->at(2)) : "(empty)";
    } catch (const Error& error) {
        return error.what();
    }
}

struct HostBench {
    HostBench() {
        sqlitePath = folder.file("Clinic \xC3\xBC;1\\vl_data.mdb");  // an SQLite template named .mdb
        testing::makeTherapistDatabase(sqlitePath, {"Ann"});
        jetPath = folder.file("Clinic \xC3\xBC;1\\jet.mdb");
        writeJetFile(jetPath);
        testing::ado_double::addJetTherapists(ado, jetPath, {"Jet Ann"});
    }
    testing::TempFolder folder;
    std::string sqlitePath;
    std::string jetPath;
    testing::ado_double::AdoDouble ado;
    Win32FileSystem fileSystem;
};

TEST(HostDatabaseEngine, WithTheProviderRegisteredEachFileGoesToItsEngine) {
    std::optional<testing::ProgIdAlias> alias;
    if (!jetRegistered()) alias.emplace(kJetProgId);
    ASSERT_TRUE(jetRegistered());
    HostBench b;
    auto engine = makeHostDatabaseEngine(b.fileSystem, b.ado.factory());
    EXPECT_EQ(firstName(*engine, b.sqlitePath), "Ann");   // the template, not refused by Jet
    EXPECT_EQ(firstName(*engine, b.jetPath), "Jet Ann");  // through ADO
    EXPECT_EQ(b.ado.world().opens.size(), 1u);
}

TEST(HostDatabaseEngine, WithoutTheProviderAJetFileIsNamedWithTheMissingProvider) {
    if (jetRegistered()) GTEST_SKIP() << "this host has the Jet provider";
    HostBench b;
    auto engine = makeHostDatabaseEngine(b.fileSystem, b.ado.factory());
    EXPECT_EQ(firstName(*engine, b.sqlitePath), "Ann");
    EXPECT_EQ(firstName(*engine, b.jetPath), "The database '" + b.jetPath +
                                                 "' is an Access (Jet) database, but its provider "
                                                 "Microsoft.Jet.OLEDB.4.0 is not installed on this computer.");
    EXPECT_TRUE(b.ado.world().opens.empty());
}

TEST(HostDatabaseEngine, AliasIsRemovedAfterItsTest) {
    if (jetRegistered()) GTEST_SKIP() << "this host has the Jet provider";
    { testing::ProgIdAlias alias(kJetProgId); }
    EXPECT_FALSE(jetRegistered());
}

TEST(HostDatabaseEngine, UnregisteredOtherProviderIsNotFound) {
    Win32FileSystem fileSystem;
    auto engine = makeHostDatabaseEngine(fileSystem);
    try {
        engine->connect("Provider=Velmora.NoSuchProvider;Data Source=x", db::ConnectMode::ShareDenyNone);
        FAIL() << "connected through a provider that does not exist";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Provider cannot be found. It may not be properly installed");
    }
}

// Wine's ADO objects are created but expose no type library to late binding, so here the call
// fails before Open; on Windows the provider's own text comes back. Either way: an error.
TEST(HostDatabaseEngine, AdoReportsAFailedOpenAsAnError) {
    if (!isProgIdRegistered(L"ADODB.Connection")) GTEST_SKIP() << "no ADO on this host";
    AdoEngine ado;
    try {
        ado.connect("Provider=Velmora.NoSuchProvider;Data Source=x", db::ConnectMode::ShareDenyNone);
        FAIL() << "ADO opened a connection through a provider that does not exist";
    } catch (const Error& error) {
        EXPECT_STRNE(error.what(), "");
    }
}

}  // namespace
}  // namespace velmora::win32
