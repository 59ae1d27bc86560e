// The default error handler: an error ends the handler, is shown captioned with the title, and
// gets a full stop when its last character sorts after ".".
#include <gtest/gtest.h>

#include "common/error.h"
#include "support/wizard_harness.h"

namespace velmora {
namespace {

TEST(ErrorHandler, FullStopRule) {
    struct Case {
        const char* text;
        const char* shown;
    };
    for (const Case& c :
         {Case{"Cannot create C:\\x", "Cannot create C:\\x."}, Case{"Error 1032", "Error 1032."},
          Case{"Done.", "Done."}, Case{"Why?", "Why?."}, Case{"(x)", "(x)"}, Case{"Cannot create ", "Cannot create "},
          Case{"a-", "a-"}, Case{"a/", "a/."}, Case{"", ""}, Case{"caf\xC3\xA9", "caf\xC3\xA9."}}) {
        EXPECT_EQ(ui::withFullStop(c.text), c.shown) << c.text;
    }
}

TEST(ErrorHandler, ErrorEndsTheHandlerAndTheWizardStays) {
    testing::WizardHarness h;
    h.addMinimalArchive();
    TfmMain& form = h.start();
    bool after = false;
    form.btNext.onClick = [&] {
        form.laIntro.setCaption("changed");
        throw Error("Something failed");
        after = true;
    };
    h.driver.click("btNext");
    EXPECT_FALSE(after);
    // Asserted, not just expected, because the checks below index the first dialog.
    ASSERT_EQ(h.driver.dialogs().size(), 1u);
    EXPECT_EQ(h.driver.dialogs()[0].kind, DialogKind::Error);
    EXPECT_EQ(h.driver.dialogs()[0].caption, "Velmora 2006 Standard Edition Setup");
    EXPECT_EQ(h.driver.dialogs()[0].text, "Something failed.");
    EXPECT_EQ(form.pcSetup.activePage(), &form.tsIntro);
    // The caption set before the throw stays: an error cuts the handler short but undoes nothing
    // it already did.
    EXPECT_EQ(form.laIntro.caption(), "changed");
    EXPECT_FALSE(h.driver.closed());
}

}  // namespace
}  // namespace velmora
