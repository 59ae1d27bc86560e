// Port: opening a program or document through the shell, optionally waiting for it to end.
#pragma once

#include <string>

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
    // calling thread without handling window messages. Failures pass silently; the result is the
    // shell's error number (0 on success) for logs and tests only.
    virtual unsigned start(const LaunchRequest& request) = 0;
};

}  // namespace velmora
