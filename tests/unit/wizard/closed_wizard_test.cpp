// The log's words for a wizard its user closed: the exit code is 0 on every road, so the words
// must say what the window showed.
#include <gtest/gtest.h>

#include <functional>

#include "support/wizard_harness.h"
#include "wizard/closed_wizard.h"

namespace velmora {
namespace {

using testing::WizardHarness;

void installationRecord(WizardHarness& h, std::uint32_t build) {
    auto& key = h.registry.ensureKey("Software\\Velmora");
    key.values["INSTALLDIR"] = {reg_type::kString, "C:\\Program Files\\Velmora", 0};
    key.values["MAJORVERSION"] = {reg_type::kDword, {}, 2};
    key.values["MINORVERSION"] = {reg_type::kDword, {}, 0};
    key.values["RELEASENUMBER"] = {reg_type::kDword, {}, 1};
    key.values["BUILDNUMBER"] = {reg_type::kDword, {}, build};
}

TEST(ClosedWizard, TheLogSaysWhatTheWindowShowedWhenItsUserClosedIt) {
    struct Case {
        const char* meaning;
        std::function<void(WizardHarness&)> arrange;  // before the window is shown
        std::vector<const char*> clicks;              // then, before Cancel or Finish
    };
    const auto none = [](WizardHarness&) {};
    const Case cases[] = {
        {"closed by its user on tsIntro", none, {}},
        {"closed by its user on tsLicenseAgreement", none, {"btNext"}},
        {"closed by its user on tsTherapist", none, {"btNext", "cbAcceptLicense", "btNext", "btNext"}},
        {"the installation completed", none, {"btNext", "cbAcceptLicense", "btNext", "btNext", "btNext"}},
        {"the installation completed, but parts of it failed",
         [](WizardHarness& h) { h.shellLinks.accept = [](const ShellLink&) { return false; }; },
         {"btNext", "cbAcceptLicense", "btNext", "btNext", "btNext"}},
        {"Nothing to Update, closed", [](WizardHarness& h) { installationRecord(h, 23); }, {}},
        {"closed by its user on tsUpdateOptions", [](WizardHarness& h) { installationRecord(h, 5); }, {}},
    };
    for (const Case& c : cases) {
        WizardHarness h;
        h.addMinimalArchive();
        c.arrange(h);
        TfmMain& form = h.start();
        for (const char* name : c.clicks) h.driver.click(name);
        h.driver.click("btCancel");
        ASSERT_TRUE(h.driver.closed()) << c.meaning;
        EXPECT_EQ(closedWizardMeaning(form), c.meaning);
    }
}

}  // namespace
}  // namespace velmora
