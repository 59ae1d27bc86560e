// The show handler's update branch on the real registry and file system under Wine.
#include <gtest/gtest.h>

#include "common/product.h"
#include "host/installation_record.h"
#include "support/scripted_driver.h"
#include "support/stand_in_services.h"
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

    testing::StandInServices standIns;  // no database is opened on this road
    Services services = standIns.over(sandbox.fileSystem(), registry, sandbox.fileHolders());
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
