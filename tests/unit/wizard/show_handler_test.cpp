// The show handler's folders: the gathered folders in the seven fields, and the default install
// directory built from the program files folder.
#include <gtest/gtest.h>

#include "support/system_folders_cases.h"
#include "support/wizard_harness.h"

namespace velmora {
namespace {

using testing::WizardHarness;

// Each case of the gathering, through the show handler: its folders in the seven fields, and
// the default directory as plain concatenation, shown in the edit box, never normalised.
TEST(ShowHandler, TakesTheGatheredFoldersAndBuildsTheDefaultDirectoryFromThem) {
    for (const testing::SystemFoldersCase& c : testing::systemFoldersCases()) {
        WizardHarness h;
        h.systemInfo.lists = {c.environment, c.folders};
        TfmMain& form = h.create();  // the creation handler's archive message is not this test's
        const std::size_t dialogsBefore = h.driver.dialogs().size();
        h.application.runHandler([&form] { form.FormShow(); });

        // Read field by field, not through systemFolders(), so a field taken into the wrong one shows.
        testing::expectFolders({form.FProgramFilesDir, form.FWindowsDir, form.FSystemDir, form.FCommonDesktopDir,
                                form.FCommonProgramsDir, form.FDesktopDir, form.FProgramsDir},
                               c);
        EXPECT_EQ(form.FDefaultInstallDir, c.expected.programFiles + "\\Velmora") << c.what;
        EXPECT_EQ(form.edInstallDir.text(), c.expected.programFiles + "\\Velmora") << c.what;
        EXPECT_EQ(h.systemInfo.refreshes, 1) << c.what;
        EXPECT_EQ(h.driver.dialogs().size(), dialogsBefore) << c.what;
    }
}

// The default directory is built in an update run too, before the record is read.
TEST(ShowHandler, DefaultDirectoryIsSetAlsoWhenARecordExists) {
    WizardHarness h;
    h.registry.setValue("Software\\Velmora", "InstallDir", {reg_type::kString, "D:\\Velmora", 0});
    TfmMain& form = h.start();
    EXPECT_EQ(form.FDefaultInstallDir, "C:\\Program Files\\Velmora");
    EXPECT_EQ(form.edInstallDir.text(), "C:\\Program Files\\Velmora");
    EXPECT_EQ(form.FInstallDir, "D:\\Velmora");
}

}  // namespace
}  // namespace velmora
