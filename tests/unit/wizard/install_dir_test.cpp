// The install-directory step on the in-memory file system, and Browse.
#include <gtest/gtest.h>

#include "support/install_dir_contract.h"
#include "support/wizard_harness.h"
#include "unit/platform/memory_sandbox.h"

namespace velmora {
namespace testing {

INSTANTIATE_TYPED_TEST_SUITE_P(InstallDirOnMemory, InstallDirContract, MemorySandbox);

}  // namespace testing

namespace {

// Browse hands nothing to the dialog and takes its answer as it comes: a path, "" for a virtual
// item, or nothing on Cancel.
TEST(InstallDirBrowse, OkTakesTheChosenPathAndCancelKeepsTheText) {
    struct Step {
        std::optional<std::string> result;
        const char* textAfter;
    };
    testing::WizardHarness h;
    TfmMain& form = h.start();
    h.driver.click("btNext");
    h.driver.click("cbAcceptLicense");
    h.driver.click("btNext");
    const std::vector<Step> steps = {{"D:\\Chosen\\Folder", "D:\\Chosen\\Folder"},
                                     {std::nullopt, "D:\\Chosen\\Folder"},
                                     {"C:\\Some\\file.txt", "C:\\Some\\file.txt"},
                                     {"", ""},
                                     {std::nullopt, ""}};
    for (const Step& step : steps) h.driver.browseResultNext(step.result);
    for (const Step& step : steps) {
        h.driver.click("btBrowse");
        EXPECT_EQ(form.edInstallDir.text(), step.textAfter);
    }
    EXPECT_EQ(h.driver.browseTitles, std::vector<std::string>(steps.size(), "Velmora Installation Path"));
    // Browse neither tests nor creates: nothing changed on disk and nothing was settled.
    EXPECT_FALSE(h.fileSystem.exists("D:\\Chosen"));
    EXPECT_EQ(form.FInstallDir, "");
    EXPECT_EQ(form.pcSetup.activePage()->name(), "tsInstallDir");
}

}  // namespace
}  // namespace velmora
