// The install page's capture: what the install run is handed from the window and the setup state.
#include <gtest/gtest.h>

#include "support/wizard_harness.h"

namespace velmora {
namespace {

using testing::WizardHarness;

TEST(InstallPage, TheRunIsHandedTheOptionsAsCheckedAndTheFoldersAsHeld) {
    struct Case {
        const char* what;
        bool desktop, startMenu, currentUser, allUsers, demoData;
        install::LinkScope scope;
    };
    for (const Case& c : {Case{"as designed", true, true, false, true, true, install::LinkScope::AllUsers},
                          Case{"current user, desktop only, no demo data", true, false, true, false, false,
                               install::LinkScope::CurrentUser},
                          Case{"start menu only, neither scope button checked", false, true, false, false, true,
                               install::LinkScope::None}}) {
        WizardHarness h;
        TfmMain& form = h.start();
        form.cbCreateDesktopShortcut.setChecked(c.desktop);
        form.cbCreateStartMenuItems.setChecked(c.startMenu);
        form.rbCurrentUser.setChecked(c.currentUser);
        form.rbAllUsers.setChecked(c.allUsers);
        form.cbDemoData.setChecked(c.demoData);
        form.FInstallDir = "D:\\Clinic Software\\";  // as typed: the backslash stays

        const install::InstallPlan plan = form.captureInstallPlan();
        EXPECT_EQ(plan.installDir, "D:\\Clinic Software\\") << c.what;
        EXPECT_EQ(plan.links.desktopShortcut, c.desktop) << c.what;
        EXPECT_EQ(plan.links.startMenuItems, c.startMenu) << c.what;
        EXPECT_EQ(plan.links.scope, c.scope) << c.what;
        EXPECT_EQ(plan.demoData, c.demoData) << c.what;
        // The folders the show handler gathered from the harness's Wine-like machine.
        EXPECT_EQ(plan.folders.programFiles, "C:\\Program Files") << c.what;
        EXPECT_EQ(plan.folders.windows, "C:\\windows") << c.what;
        EXPECT_EQ(plan.folders.system, "C:\\windows\\system32") << c.what;
        EXPECT_EQ(plan.folders.commonDesktop, "C:\\users\\Public\\Desktop") << c.what;
        EXPECT_EQ(plan.folders.commonPrograms, "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs") << c.what;
        EXPECT_EQ(plan.folders.desktop, "C:\\users\\tester\\Desktop") << c.what;
        EXPECT_EQ(plan.folders.programs,
                  "C:\\users\\tester\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs")
            << c.what;
    }
}

}  // namespace
}  // namespace velmora
