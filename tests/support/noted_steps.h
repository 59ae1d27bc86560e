// A progress sink that keeps only the setup log's lines: for a step run on its own.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "install/install_progress.h"

namespace velmora::testing {

class NotedSteps : public install::InstallProgress {
public:
    void showCurrentProcess(const std::string&) override {}
    void resetOverall() override {}
    void setOverallSteps(int) override {}
    void advanceOverall() override {}
    void showItemMeter(int) override {}
    void letMessagesRun() override {}
    void noteStep(const std::string& text) override { lines.push_back(text); }
    void noteStepDurably(const std::string& text) override {
        lines.push_back(text);
        forcedToDisk = lines.size();
    }

    // Whether a line was noted that contains `text`.
    bool mention(const std::string& text) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    // The lines a power cut leaves of the log: those up to the last one forced to the disk.
    std::vector<std::string> linesAfterAPowerCut() const {
        return {lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(forcedToDisk)};
    }

    std::vector<std::string> lines;
    std::size_t forcedToDisk = 0;
};

}  // namespace velmora::testing
