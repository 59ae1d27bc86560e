// The application object: title, default error handler, message pump and the ways to end.
#pragma once

#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

#include "common/exit_codes.h"
#include "platform/dialogs.h"

namespace velmora::ui {

// What the application needs of whatever runs its windows: the Win32 renderer's message loop,
// the unattended run's headless host, or a test's scripted driver.
class ApplicationHost {
public:
    virtual ~ApplicationHost() = default;
    // Lets pending window messages run (repaints, clicks), then returns.
    virtual void processMessages() = 0;
    // The main window was closed: the message loop ends once the running handler returns.
    virtual void closeMainWindow() = 0;
    // Ends the program at once with the exit code; never returns.
    [[noreturn]] virtual void endAtOnce(int exitCode) = 0;
};

// The default error handler's text: a full stop is added when the last character sorts after "."
// in character order (a letter or a digit does; ")" does not).
std::string withFullStop(const std::string& text);

class Application {
public:
    Application(Dialogs& dialogs, ApplicationHost& host) : dialogs_(&dialogs), host_(host) {}

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }

    Dialogs& dialogs() { return *dialogs_; }
    // Puts another dialog service in place (a logging one, for instance).
    void setDialogs(Dialogs& dialogs) { dialogs_ = &dialogs; }

    // Runs an event handler. An error raised inside it ends the handler there and is shown by the
    // default error handler; the program goes on.
    template <typename F>
    void runHandler(F&& handler) {
        try {
            std::forward<F>(handler)();
        } catch (const std::exception& error) {
            showError(error.what());
        }
    }

    // The default error handler: an error box captioned with the title.
    void showError(const std::string& text);
    // A message dialog with a fixed text, captioned by its kind as the toolkit's message dialogs
    // are: "Error" (OK), "Confirm" (Yes and No). Returns the answer.
    DialogAnswer messageDialog(DialogKind kind, const std::string& text);

    void processMessages() { host_.processMessages(); }
    void closeMainWindow() { host_.closeMainWindow(); }
    [[noreturn]] void endAtOnce(int exitCode = kExitFatal) {
        host_.endAtOnce(exitCode);
        std::abort();  // a host's endAtOnce never returns
    }

private:
    Dialogs* dialogs_;
    ApplicationHost& host_;
    std::string title_;
};

}  // namespace velmora::ui
