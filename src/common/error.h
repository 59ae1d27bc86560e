// How a handler's code stops: an error, whose text reaches the user through the default error
// handler, or the end of the program at once.
#pragma once

#include <stdexcept>
#include <string>

namespace velmora {

// An error raised inside an event handler. It ends the handler at the point where it is thrown;
// the application's default handler shows its text (see ui/application.h).
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& text) : std::runtime_error(text) {}
};

// "End the program at once with this exit code": thrown by the application hosts that do not end
// the process themselves (the headless host of a run without a window, unattended/headless_host.h;
// the tests' scripted driver) and by the start's archive check (setup/archive_check.h). The
// program's run catches it and returns the code with the log's exit line (setup/setup_program.cpp),
// as the tests that drive a wizard catch it; the Win32 renderer ends the process itself. It
// deliberately does not derive from std::exception, so that no handler's catch of ordinary errors
// can swallow it.
struct ProgramEnded {
    int exitCode;
};

}  // namespace velmora
