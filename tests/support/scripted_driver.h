// The scripted driver, a test double of the window and the dialogs: runs the window toolkit
// without windows. It clicks controls by name and types into edits (through ui::UserActions, as
// the unattended walk does), answers message boxes and the folder browser by script, and records
// every dialog shown.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/user_actions.h"

namespace velmora::testing {

struct ShownDialog {
    DialogKind kind;
    std::string caption;
    std::string text;
    DialogAnswer answer;
};

class ScriptedDriver : public ui::ApplicationHost, public Dialogs {
public:
    // The root the driver finds controls in; set once the main window exists.
    void attach(ui::Application& application, ui::Control& root) { actions_.emplace(application, root); }

    // A user's click on the named control: it must be visible and enabled, as for a user.
    // The click runs as an event handler (errors go to the default error handler).
    void click(const std::string& name) { actions().click(name); }
    // A user's typing into the named edit box: replaces its text (cut at its length limit).
    void type(const std::string& name, const std::string& text) { actions().type(name, text); }
    ui::Control& control(const std::string& name) { return actions().control(name); }

    // Answers for the next message boxes, in order. Without a scripted answer an error box is
    // answered OK and a confirmation No (closing a box counts as "not Yes").
    void answerNext(DialogAnswer answer) { answers_.push_back(answer); }
    // Results for the next folder browser runs: a path for OK, nullopt for Cancel.
    void browseResultNext(std::optional<std::string> result) { browseResults_.push_back(std::move(result)); }
    // An action to run the next time the program lets pending window messages run, as a click
    // that the user made while a long handler was working.
    void whenMessagesRun(std::function<void()> action) { pendingActions_.push_back(std::move(action)); }
    // Observes each dialog as it is shown (before it is answered).
    std::function<void(const ShownDialog&)> onDialog;

    const std::vector<ShownDialog>& dialogs() const { return dialogs_; }
    bool closed() const { return closed_; }
    int processMessagesCalls() const { return processMessagesCalls_; }

    // ApplicationHost
    void processMessages() override;
    void closeMainWindow() override { closed_ = true; }
    [[noreturn]] void endAtOnce(int exitCode) override;

    // Dialogs
    DialogAnswer show(DialogKind kind, const std::string& caption, const std::string& text) override;
    std::optional<std::string> browseForFolder(const std::string& title) override;
    std::vector<std::string> browseTitles;

private:
    ui::UserActions& actions();

    std::optional<ui::UserActions> actions_;
    std::deque<DialogAnswer> answers_;
    std::deque<std::optional<std::string>> browseResults_;
    std::deque<std::function<void()>> pendingActions_;
    std::vector<ShownDialog> dialogs_;
    bool closed_ = false;
    int processMessagesCalls_ = 0;
};

}  // namespace velmora::testing
