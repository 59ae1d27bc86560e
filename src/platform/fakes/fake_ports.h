// Small recording stand-ins for the system information, launcher and shell-link ports.
#pragma once

#include <functional>
#include <vector>

#include "platform/program_launcher.h"
#include "platform/shell_links.h"
#include "platform/system_info.h"

namespace velmora::fakes {

class FakeSystemInfo : public SystemInfo {
public:
    OperatingSystemLists lists;
    int refreshes = 0;
    OperatingSystemLists refreshOperatingSystem() override {
        ++refreshes;
        return lists;
    }
};

class FakeLauncher : public ProgramLauncher {
public:
    std::vector<LaunchRequest> starts;
    // Runs "inside" each start (a waited start's program), e.g. to record ordering.
    std::function<unsigned(const LaunchRequest&)> onStart;
    unsigned start(const LaunchRequest& request) override {
        starts.push_back(request);
        return onStart ? onStart(request) : 0;
    }
};

class FakeShellLinks : public ShellLinks {
public:
    std::vector<ShellLink> saved;
    std::function<bool(const ShellLink&)> accept;  // default: every link is saved
    bool save(const ShellLink& link) override {
        if (accept && !accept(link)) return false;
        saved.push_back(link);
        return true;
    }
};

}  // namespace velmora::fakes
