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

    // Whether a line was noted that contains `text`.
    bool mention(const std::string& text) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    std::vector<std::string> lines;
};

}  // namespace velmora::testing
