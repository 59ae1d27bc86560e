// Port: opening a program or document through the shell, optionally waiting for it to end.
#pragma once

#include <cstdint>
#include <string>

#include "platform/os_result.h"
#include "platform/windows_error_text.h"

namespace velmora {

enum class ShowMode { Normal, Maximized, Minimized, Hide };

struct LaunchRequest {
    std::string action = "Open";  // the shell verb
    std::string fileName;
    std::string parameters;
    std::string startDir;
    ShowMode showMode = ShowMode::Normal;
    bool waitUntilFinished = false;
};

class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // Starts the file. A waited start returns only after the program has ended, and blocks the
    // calling thread without handling window messages. Failures pass silently. The result, for
    // logs and tests: the program's exit code after a waited start (0 after one not waited for,
    // or when the shell handed the file to a program already running), or the shell's error
    // number when it could not start.
    virtual OsResult<std::uint32_t> start(const LaunchRequest& request) = 0;
    // The system's words for an error `start` reported (Windows' English texts unless overridden).
    virtual std::string describeError(OsError code) const { return windowsErrorText(code); }
};

}  // namespace velmora
