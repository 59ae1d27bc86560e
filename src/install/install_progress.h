// What the install run shows and tells while it works, as the wizard's file page shows it.
#pragma once

#include <string>
#include <vector>

namespace velmora::install {

class InstallProgress {
public:
    virtual ~InstallProgress() = default;
    // The current-process caption, e.g. "Installing Velmora Program Files...".
    virtual void showCurrentProcess(const std::string& caption) = 0;
    // The overall bar: back to its start, its number of steps, one step on.
    virtual void resetOverall() = 0;
    virtual void setOverallSteps(int steps) = 0;
    virtual void advanceOverall() = 0;
    // The item meter: the blocks (0 to 10) done of the entry being extracted.
    virtual void showItemMeter(int blocks) = 0;
    // Lets pending window messages run, so that the window repaints while the run works.
    virtual void letMessagesRun() = 0;
    // One step of the run and its outcome, for the setup log.
    virtual void noteStep(const std::string& text) = 0;
    // A step whose note must outlast a power cut: the log, this line included, is forced to the
    // disk before the run goes on. Costly (a disk write each time): only for the trail to the
    // clinic's database before its swap.
    virtual void noteStepDurably(const std::string& text) = 0;
    // Files another program holds open, found before the extraction, on a run whose user is
    // asked: true to look again (the user closed the program), false to go on without them. A
    // sink that has no user to ask goes on.
    virtual bool lookAgainAtHeldFiles(const std::vector<std::string>& /*files*/) { return false; }
};

}  // namespace velmora::install
