// The show handler's update branch on the real registry and file system under Wine.
#include <gtest/gtest.h>

#include "common/product.h"
#include "database/sqlite_engine.h"
#include "host/installation_record.h"
#include "platform/memory/code_page_1252.h"
#include "platform/fakes/fake_ports.h"
#include "support/scripted_driver.h"
#include "win32/host/record_free_test.h"
#include "win32/platform/win32_sandbox.h"
#include "wizard/main_form.h"

namespace velmora {
namespace {

using RealUpdateRoad = testing::RecordFreeTest;

// This version installed in a folder with a temp folder left behind.
TEST_F(RealUpdateRoad, ARecordOfThisVersionShowsNothingToUpdateAndClearsTheTempFolder) {
    testing::Win32Sandbox sandbox;
    WriteInstallationRecord(sandbox.root(), registry);
    sandbox.makeFolder(sandbox.root() + "\\temp");
    sandbox.writeFile(sandbox.root() + "\\temp\\MainProgramList.txt", "manifest");

    fakes::FakeSystemInfo systemInfo;
    fakes::FakeLauncher launcher;
    fakes::FakeShellLinks shellLinks;
    fakes::FakeClock clock;
    db::SqliteEngine databaseEngine;  // no database is opened on this road
    memory::CodePage1252 codePage;
    Services services{sandbox.fileSystem(),
                      registry,
                      systemInfo,
                      launcher,
                      shellLinks,
                      clock,
                      databaseEngine,
                      codePage,
                      sandbox.fileHolders(),
                      "C:\\Dist\\Setup.exe",
                      ""};
    testing::ScriptedDriver driver;
    ui::Application application{driver, driver};
    application.setTitle(product::kApplicationTitle);
    TfmMain form(application, services);
    driver.attach(application, form);
    application.runHandler([&form] { form.FormShow(); });

    EXPECT_EQ(form.pcSetup.activePage()->name(), "tsSetupComplete");
    EXPECT_EQ(form.laSetupCompleteTitle.caption(), "Nothing to Update");
    EXPECT_EQ(form.laSetupCompleteDetails.caption(), "Your installed version and Setup version are the same.");
    EXPECT_EQ(form.FInstallDir, sandbox.root());
    EXPECT_FALSE(sandbox.fileSystem().exists(sandbox.root() + "\\temp"));
    EXPECT_TRUE(driver.dialogs().empty());
}

}  // namespace
}  // namespace velmora
