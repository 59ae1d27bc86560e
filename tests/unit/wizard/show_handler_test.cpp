// The show handler's folders: the gathered folders in the seven fields, and the default install
// directory built from the program files folder.
#include <gtest/gtest.h>

#include "support/wizard_harness.h"

namespace velmora {
namespace {

using testing::WizardHarness;

TEST(ShowHandler, TakesTheGatheredFoldersAndBuildsTheDefaultDirectoryFromThem) {
    struct Case {
        const char* what;
        OperatingSystemLists lists;
        std::string defaultDir;
    };
    const std::vector<Case> cases = {
        {"a machine laid out as Wine lays it out", testing::wineLikeFolders(), "C:\\Program Files\\Velmora"},
        // Plain concatenation: nothing is trimmed and a root's backslash stays.
        {"a program files folder at a drive's root, with spaces", {{"ProgramFiles= D:\\ "}, {"Windows=C:\\"}},
         " D:\\ \\Velmora"},
        {"no ProgramFiles variable", {{"windir=C:\\windows"}, {}}, "\\Velmora"},
    };
    for (const Case& c : cases) {
        WizardHarness h;
        h.systemInfo.lists = c.lists;
        TfmMain& form = h.create();  // the creation handler's archive message is not this test's
        const std::size_t dialogsBefore = h.driver.dialogs().size();
        h.application.runHandler([&form] { form.FormShow(); });

        fakes::FakeSystemInfo sameMachine;
        sameMachine.lists = c.lists;
        const SystemFolders gathered = GatherSystemFolders(sameMachine);
        const SystemFolders held = form.systemFolders();
        EXPECT_EQ(held.programFiles, gathered.programFiles) << c.what;
        EXPECT_EQ(held.windows, gathered.windows) << c.what;
        EXPECT_EQ(held.system, gathered.system) << c.what;
        EXPECT_EQ(held.commonDesktop, gathered.commonDesktop) << c.what;
        EXPECT_EQ(held.commonPrograms, gathered.commonPrograms) << c.what;
        EXPECT_EQ(held.desktop, gathered.desktop) << c.what;
        EXPECT_EQ(held.programs, gathered.programs) << c.what;
        EXPECT_EQ(form.FDefaultInstallDir, c.defaultDir) << c.what;
        EXPECT_EQ(form.edInstallDir.text(), c.defaultDir) << c.what;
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
