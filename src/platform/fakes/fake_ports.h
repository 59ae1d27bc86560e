// Small recording stand-ins for the system information, launcher, shell-link and clock ports.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/clock.h"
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
    std::function<OsResult<std::uint32_t>(const LaunchRequest&)> onStart;
    OsResult<std::uint32_t> start(const LaunchRequest& request) override {
        starts.push_back(request);
        return onStart ? onStart(request) : OsResult<std::uint32_t>(0u);
    }
};

class FakeShellLinks : public ShellLinks {
public:
    std::vector<ShellLink> saved;
    std::function<bool(const ShellLink&)> accept;  // default: every link is saved
    OsError refusal = os_error::kAccessDenied;     // what a link that is not accepted fails with
    OsError save(const ShellLink& link) override {
        if (const OsError error = shellPathsError(link)) return error;  // as the link object
        if (accept && !accept(link)) return refusal;
        saved.push_back(link);
        return os_error::kSuccess;
    }
};

// A clock that stands still at `time` until a test moves it.
class FakeClock : public Clock {
public:
    LocalTime time{2026, 12, 16, 9, 30, 0};
    LocalTime now() override { return time; }
};

}  // namespace velmora::fakes
