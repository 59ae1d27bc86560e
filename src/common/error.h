// The error that a handler raises: its text reaches the user through the default error handler.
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

// "End the program at once": thrown by hosts that cannot end the process (the headless host, the
// scripted driver, tests) and by the start's archive check, and caught where the program returns
// its exit code. It deliberately does not derive from std::exception, so that no handler's catch
// of ordinary errors can swallow it.
struct ProgramEnded {
    int exitCode;
};

}  // namespace velmora
