// The program launcher port over ShellExecuteExW: opens a file through the shell, waited or not.
#pragma once

#include <optional>

#include "platform/program_launcher.h"

namespace velmora::win32 {

class ShellLauncher : public ProgramLauncher {
public:
    // No owner window and no error UI: a failure passes silently and its number is returned.
    // A waited start blocks the calling thread (no message handling, no time limit) until the
    // started program has ended.
    unsigned start(const LaunchRequest& request) override;

    // The exit code of the program that the last waited start waited for; empty after any
    // other start. For tests and logs: the setup program itself does not use it.
    std::optional<unsigned long> lastExitCode() const { return lastExitCode_; }

private:
    std::optional<unsigned long> lastExitCode_;
};

}  // namespace velmora::win32
