// The file-installation page: the install run on the captured choices, its progress and its ends.
#include "wizard/install_page.h"

#include "install/install_run.h"
#include "wizard/main_form.h"

namespace velmora {

namespace {

constexpr const char* kTempFolderFailure =
    "The setup program encountered an error and will be closed.\r\nError Code 1032";
constexpr const char* kFolderFailure = "Setup Program Experienced Problems Creating Installation Folders";
// A box stays on the screen: beyond this many files it names how many more there are.
constexpr std::size_t kHeldFilesShown = 10;

// "Another program holds these files open, ...": the files, then the question whose Yes goes on,
// so that a box answered without being shown (its default, or closed) never waits for ever.
std::string heldFilesQuestion(const std::vector<std::string>& files) {
    std::string text = "Another program holds these files open, so Setup cannot replace them:\r\n";
    for (std::size_t i = 0; i < files.size() && i < kHeldFilesShown; ++i) text += "\r\n" + files[i];
    if (files.size() > kHeldFilesShown)
        text += "\r\n... and " + install::countOf(files.size() - kHeldFilesShown, "more file", "more files");
    return text + "\r\n\r\nGo on without them? Click No to look again once you have closed the program.";
}

}  // namespace

void InstallPageProgress::showCurrentProcess(const std::string& caption) { form_.laCurrentProcess.setCaption(caption); }
void InstallPageProgress::resetOverall() { form_.pbOverall.setPosition(0); }
void InstallPageProgress::setOverallSteps(int steps) { form_.pbOverall.setMax(steps); }
void InstallPageProgress::advanceOverall() { form_.pbOverall.stepBy(1); }
void InstallPageProgress::showItemMeter(int blocks) { form_.AbMeter1.setBlocks(blocks); }
void InstallPageProgress::letMessagesRun() { form_.application().processMessages(); }
void InstallPageProgress::noteStep(const std::string& text) { form_.noteInstallStep(text); }
void InstallPageProgress::noteStepDurably(const std::string& text) { form_.noteInstallStep(text, true); }
bool InstallPageProgress::lookAgainAtHeldFiles(const std::vector<std::string>& files) {
    return form_.application().messageDialog(DialogKind::Confirmation, heldFilesQuestion(files)) == DialogAnswer::No;
}

// The options are read here, once: while the run works its page is the file page, so the
// install-directory page's boxes and buttons cannot change under it.
install::InstallPlan TfmMain::captureInstallPlan() const {
    install::InstallPlan plan;
    plan.installDir = FInstallDir;
    plan.folders = systemFolders();
    plan.links.desktopShortcut = cbCreateDesktopShortcut.checked();
    plan.links.startMenuItems = cbCreateStartMenuItems.checked();
    if (rbCurrentUser.checked()) plan.links.scope = install::LinkScope::CurrentUser;
    else if (rbAllUsers.checked()) plan.links.scope = install::LinkScope::AllUsers;
    plan.demoData = cbDemoData.checked();
    plan.heldFiles = heldFilesRoad;
    return plan;
}

void TfmMain::RunInstallation() {
    const install::InstallPlan plan = captureInstallPlan();
    install::InstallPorts ports{
        services_.fileSystem, services_.registry,     services_.shellLinks, services_.launcher, uzSetup,
        services_.clock,      services_.ansiCodePage, services_.fileHolders};
    try {
        installOutcome_ = install::runInstallation(plan, ports, installProgress_);
    } catch (const install::FatalInstallStop& fatal) {
        switch (fatal.stop) {
            case install::FatalStop::TempFolder: application_.showError(kTempFolderFailure); break;
            case install::FatalStop::InstallFolders:
                application_.messageDialog(DialogKind::Error, kFolderFailure);
                break;
        }
        application_.endAtOnce();
    }
}

}  // namespace velmora
