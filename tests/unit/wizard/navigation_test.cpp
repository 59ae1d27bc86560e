// The page sequence of a new installation, click by click, and the buttons' states.
#include <gtest/gtest.h>

#include "host/program_path.h"
#include "support/wizard_harness.h"

namespace velmora {
namespace {

using testing::WizardHarness;

// Walks the wizard by clicks on named controls and compares the page, the buttons and FNextPage
// with what a new installation should show. Tests that need the shown window call start(), while
// those about the state set at creation call create(). Where the road passes the install step, the
// archive is added to the harness before the form exists. The launcher's recorded starts, the
// dialogs and the closed flag then tell what Finish or Cancel did.
struct ButtonStates {
    std::string page;
    std::string nextCaption;
    bool nextVisible;
    bool nextEnabled;
    bool backVisible;
    bool backEnabled;
    std::string cancelCaption;
    // Not simply the page after the active one: it stays at 2 on both the licence and the
    // directory page, and at 6 on both the therapist and the completion page.
    int nextPage;
};

ButtonStates statesOf(TfmMain& form) {
    return {form.pcSetup.activePage()->name(),
            form.btNext.caption(),
            form.btNext.visible(),
            form.btNext.enabled(),
            form.btBack.visible(),
            form.btBack.enabled(),
            form.btCancel.caption(),
            form.FNextPage};
}

// Uses EXPECT throughout, so one wrong step reports all its differing fields and the walk goes on;
// the step name tells which click they belong to.
void expectStates(TfmMain& form, const ButtonStates& want, const std::string& step) {
    const ButtonStates got = statesOf(form);
    EXPECT_EQ(got.page, want.page) << step;
    EXPECT_EQ(got.nextCaption, want.nextCaption) << step;
    EXPECT_EQ(got.nextVisible, want.nextVisible) << step;
    EXPECT_EQ(got.nextEnabled, want.nextEnabled) << step;
    EXPECT_EQ(got.backVisible, want.backVisible) << step;
    // A hidden Back button's enabled state is not compared, so the false given for it in rows such
    // as "licence" is just a filler.
    if (want.backVisible) {
        EXPECT_EQ(got.backEnabled, want.backEnabled) << step;
    }
    EXPECT_EQ(got.cancelCaption, want.cancelCaption) << step;
    EXPECT_EQ(got.nextPage, want.nextPage) << step;
}

TEST(Navigation, NewInstallationRoadClickByClick) {
    WizardHarness h;
    h.addMinimalArchive();
    TfmMain& form = h.start();
    // page, Next caption, Next shown, Next enabled, Back shown, Back enabled, Cancel, FNextPage
    expectStates(form, {"tsIntro", "Next >", true, true, false, false, "Cancel", 1}, "shown");
    EXPECT_EQ(form.laIntro.caption(), "Click the 'Next >' button to continue the installation.");

    h.driver.click("btNext");
    expectStates(form, {"tsLicenseAgreement", "Next >", true, false, false, false, "Cancel", 2}, "licence");
    h.driver.click("cbAcceptLicense");
    EXPECT_TRUE(form.btNext.enabled());

    h.driver.click("btNext");
    // FNextPage is still 2 here: arriving on this page does not advance it, and the next click
    // takes it to 6.
    expectStates(form, {"tsInstallDir", "Install", true, true, false, false, "Cancel", 2}, "install dir");
    EXPECT_EQ(form.edInstallDir.text(), "C:\\Program Files\\Velmora");

    h.driver.click("btNext");  // the install run and the therapist page, all in one click
    expectStates(form, {"tsTherapist", "Next >", true, true, false, true, "Cancel", 6}, "therapist");
    // The directory is settled by the click that leaves its page; until then the path stands in
    // the edit box alone.
    EXPECT_EQ(form.FInstallDir, "C:\\Program Files\\Velmora");

    h.driver.click("btNext");
    // Next is hidden but remains enabled, so visibility and enabled state have to be checked
    // apart. The Cancel button now serves as Finish.
    expectStates(form, {"tsSetupComplete", "Next >", false, true, false, true, "Finish", 6}, "complete");
    EXPECT_EQ(form.laSetupCompleteTitle.caption(), "Installation Complete");
    EXPECT_EQ(form.laSetupCompleteDetails.caption(),
              "Velmora version 2.0.1.023 has successfully been installed on your system.");
    EXPECT_TRUE(h.driver.dialogs().empty());
    EXPECT_FALSE(h.driver.closed());
}

// Calls create() without showing the form, so these are the values before the show handler
// replaces the intro text, enables Next and chooses a road.
TEST(Navigation, DesignStateBeforeTheWindowIsShown) {
    WizardHarness h;
    TfmMain& form = h.create();
    EXPECT_EQ(form.caption(), "Velmora Setup");
    EXPECT_EQ(form.bounds().width, 533);
    EXPECT_EQ(form.bounds().height, 263);
    EXPECT_EQ(form.laIntro.caption(), "Gathering System Information. Plese Wait...");
    EXPECT_FALSE(form.btNext.enabled());
    EXPECT_FALSE(form.btBack.visible());
    EXPECT_EQ(form.btBack.caption(), "< Back");
    EXPECT_EQ(form.cbAcceptLicense.caption(), "I accept the terms and conditions of this licensing agreemnt");
    EXPECT_FALSE(form.cbAcceptLicense.checked());
    EXPECT_TRUE(form.cbCreateDesktopShortcut.checked());
    EXPECT_TRUE(form.cbCreateStartMenuItems.checked());
    EXPECT_TRUE(form.cbDemoData.checked());
    EXPECT_TRUE(form.rbAllUsers.checked());
    EXPECT_FALSE(form.rbCurrentUser.checked());
    EXPECT_FALSE(form.cbRunVL.checked());
    EXPECT_EQ(form.DBEdit1.maxLength(), 50);
    EXPECT_EQ(form.FNextPage, 0);
    EXPECT_FALSE(form.FNewInstall);
}

// The box starts unticked, so four clicks tick and untick it twice. The last one leaves it
// unticked, which the throw at the end depends on.
TEST(Navigation, LicenceBoxEnablesNextOnlyWhileTicked) {
    WizardHarness h;
    TfmMain& form = h.start();
    h.driver.click("btNext");
    for (bool expected : {true, false, true, false}) {
        h.driver.click("cbAcceptLicense");
        EXPECT_EQ(form.btNext.enabled(), expected);
    }
    EXPECT_THROW(h.driver.click("btNext"), std::logic_error);  // a disabled button cannot be clicked
}

TEST(Navigation, ScopeButtonsFollowTheShortcutBoxesAndKeepTheirChoice) {
    WizardHarness h;
    TfmMain& form = h.start();
    h.driver.click("btNext");
    h.driver.click("cbAcceptLicense");
    h.driver.click("btNext");
    h.driver.click("rbCurrentUser");

    struct Step {
        const char* click;
        bool visible;
    };
    for (const Step& step :
         {Step{"cbCreateDesktopShortcut", true}, Step{"cbCreateStartMenuItems", false}, Step{"cbDemoData", false},
          Step{"cbCreateStartMenuItems", true}, Step{"cbDemoData", true}}) {
        h.driver.click(step.click);
        EXPECT_EQ(form.rbCurrentUser.visible(), step.visible) << step.click;
        EXPECT_EQ(form.rbAllUsers.visible(), step.visible) << step.click;
        EXPECT_TRUE(form.rbCurrentUser.checked()) << step.click;
        EXPECT_FALSE(form.rbAllUsers.checked()) << step.click;
    }
}

// Walks to the completion page of a new installation.
TfmMain& walkToCompletion(WizardHarness& h) {
    h.addMinimalArchive();
    TfmMain& form = h.startAndInstall();
    h.driver.click("btNext");
    return form;
}

TEST(Navigation, FinishWithRunStartsTheProductByFullPathMaximised) {
    WizardHarness h;
    TfmMain& form = walkToCompletion(h);
    const std::size_t before = h.launcher.starts.size();  // the install run's registrations
    h.driver.click("cbRunVL");
    h.driver.click("btCancel");
    // An ASSERT, because back() below must not be called on an empty list, and without a new start
    // it would return one of the install run's.
    ASSERT_EQ(h.launcher.starts.size(), before + 1);
    const LaunchRequest& start = h.launcher.starts.back();
    EXPECT_EQ(start.fileName, "C:\\Program Files\\Velmora\\Velmora.exe");
    EXPECT_EQ(start.startDir, "C:\\Program Files\\Velmora");
    EXPECT_EQ(start.action, "Open");
    EXPECT_EQ(start.parameters, "");
    EXPECT_EQ(start.showMode, ShowMode::Maximized);
    EXPECT_FALSE(start.waitUntilFinished);
    EXPECT_TRUE(h.driver.closed());
    EXPECT_EQ(form.FInstallDir, "C:\\Program Files\\Velmora");
}

// The run box is unchecked by design, so Finish alone must add nothing to the starts the install
// run already made.
TEST(Navigation, FinishWithoutRunOnlyCloses) {
    WizardHarness h;
    walkToCompletion(h);
    const std::size_t before = h.launcher.starts.size();
    h.driver.click("btCancel");
    EXPECT_EQ(h.launcher.starts.size(), before);
    EXPECT_TRUE(h.driver.closed());
}

// Zero to three Next clicks stop on the intro, licence, directory and therapist pages in turn. The
// completion page is left to the Finish tests.
TEST(Navigation, CancelClosesFromEveryPageAndDoesNothingElse) {
    for (int clicks = 0; clicks <= 3; ++clicks) {
        WizardHarness h;
        h.addMinimalArchive();
        TfmMain& form = h.start();
        for (int i = 0; i < clicks; ++i) {
            // Next is disabled on the licence page until the box is ticked, and clicking a
            // disabled button throws.
            if (form.pcSetup.activePage() == &form.tsLicenseAgreement) h.driver.click("cbAcceptLicense");
            h.driver.click("btNext");
        }
        const std::string page = form.pcSetup.activePage()->name();
        // Counted after the walk, since with three clicks the install run has already started
        // programs of its own.
        const std::size_t before = h.launcher.starts.size();
        form.cbRunVL.setChecked(true);  // only the completion page honours it
        h.driver.click("btCancel");
        EXPECT_TRUE(h.driver.closed()) << page;
        EXPECT_EQ(h.launcher.starts.size(), before) << page;
        EXPECT_TRUE(h.driver.dialogs().empty()) << page;
    }
}

// The program's path in every form a system reports it, brought to its plain form as the program
// entry does, then split by FormCreate: only the one trailing backslash goes.
TEST(Navigation, SourceFolderIsThePlainFolderOfTheProgramWithoutOneTrailingBackslash) {
    struct Case {
        const char* reported;
        const char* sourceDir;
        const char* archive;
    };
    for (const Case& c : {
             Case{"D:\\Setup.exe", "D:", "D:\\Setup.zip"},
             Case{"C:\\Dist\\Setup\\Setup.exe", "C:\\Dist\\Setup", "C:\\Dist\\Setup\\Setup.zip"},
             Case{"\\\\clinic-srv\\install\\Setup.exe", "\\\\clinic-srv\\install",
                  "\\\\clinic-srv\\install\\Setup.zip"},
             // Wine's spelling of a program on a share.
             Case{"UNC\\clinic-srv\\install\\Setup.exe", "\\\\clinic-srv\\install",
                  "\\\\clinic-srv\\install\\Setup.zip"},
             Case{"unc\\clinic-srv\\install\\Setup.exe", "\\\\clinic-srv\\install",
                  "\\\\clinic-srv\\install\\Setup.zip"},
             // Started through a long-path name.
             Case{"\\\\?\\UNC\\clinic-srv\\install\\Setup.exe", "\\\\clinic-srv\\install",
                  "\\\\clinic-srv\\install\\Setup.zip"},
             Case{"\\\\?\\C:\\Dist\\Setup.exe", "C:\\Dist", "C:\\Dist\\Setup.zip"},
             Case{"\\\\?\\D:\\Setup.exe", "D:", "D:\\Setup.zip"},
         }) {
        WizardHarness h(plainProgramPath(c.reported));
        TfmMain& form = h.create();
        EXPECT_EQ(form.FSourceDir, c.sourceDir) << c.reported;
        EXPECT_EQ(form.uzSetup.fileName(), c.archive) << c.reported;
    }
}

}  // namespace
}  // namespace velmora
