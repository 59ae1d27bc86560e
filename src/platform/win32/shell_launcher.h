// The program launcher port over ShellExecuteExW: opens a file through the shell, waited or not.
#pragma once

#include <cstdint>

#include "platform/program_launcher.h"

namespace velmora::win32 {

class ShellLauncher : public ProgramLauncher {
public:
    // No owner window and no error UI: a failure passes silently and its number is returned.
    // A waited start blocks the calling thread (no message handling, no time limit) until the
    // started program has ended, and returns its exit code. An empty file name starts nothing
    // and fails with 2.
    OsResult<std::uint32_t> start(const LaunchRequest& request) override;
    // The system's own text (FormatMessage).
    std::string describeError(OsError code) const override;
};

}  // namespace velmora::win32
