// The Windows program's database engine under Wine: the choice by provider registration, and
// the embedded engine reached through it for the Jet connection string. The ADO side can only
// be tried as far as this host's ADO goes: Wine has no Jet provider.
#include <gtest/gtest.h>

#include "common/error.h"
#include "database/connection_string.h"
#include "fixtures/database/therapist_database.h"
#include "platform/win32/ado_dispatch.h"
#include "platform/win32/ado_engine.h"
#include "platform/win32/ado_host_engine.h"

namespace velmora::win32 {
namespace {

bool jetRegistered() { return isProgIdRegistered(L"Microsoft.Jet.OLEDB.4.0"); }

TEST(HostDatabaseEngine, JetConnectionStringOpensTheEmbeddedDatabaseWithoutJet) {
    if (jetRegistered()) GTEST_SKIP() << "this host has the Jet provider: ADO serves it";
    testing::TempFolder folder;
    const std::string path = folder.file("Clinic \xC3\xBC;1\\vl_data.mdb");
    testing::makeTherapistDatabase(path, {"Ann"});

    auto engine = makeHostDatabaseEngine();
    auto session = engine->connect(
        "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + db::quoteConnectionValue(path), db::ConnectMode::ShareDenyNone);
    auto table = session->openTable("Therapists");
    EXPECT_EQ(table->recordCount(), 1u);
    EXPECT_EQ(table->columns().at(0).kind, db::ColumnKind::AutoIncrement);
}

TEST(HostDatabaseEngine, UnregisteredOtherProviderIsNotFound) {
    auto engine = makeHostDatabaseEngine();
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
