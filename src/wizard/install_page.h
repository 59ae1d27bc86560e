// The file-installation page as the install run's progress sink: its captions, bar and meter.
#pragma once

#include <string>
#include <vector>

#include "install/install_progress.h"

namespace velmora {

class TfmMain;

// Shows the run's progress on laCurrentProcess, pbOverall and AbMeter1, lets the application's
// messages run, and passes step notes to the window's onInstallStep.
class InstallPageProgress : public install::InstallProgress {
public:
    explicit InstallPageProgress(TfmMain& form) : form_(form) {}

    void showCurrentProcess(const std::string& caption) override;
    void resetOverall() override;
    void setOverallSteps(int steps) override;
    void advanceOverall() override;
    void showItemMeter(int blocks) override;
    void letMessagesRun() override;
    void noteStep(const std::string& text) override;
    void noteStepDurably(const std::string& text) override;
    // A box names the files: Yes goes on without them, No looks again.
    bool lookAgainAtHeldFiles(const std::vector<std::string>& files) override;

private:
    TfmMain& form_;
};

}  // namespace velmora
