// The scripted driver.
#include "support/scripted_driver.h"

#include <stdexcept>

#include "common/error.h"

namespace velmora::testing {

ui::UserActions& ScriptedDriver::actions() {
    if (!actions_) throw std::logic_error("the driver is not attached to a window");
    return *actions_;
}

// Each action is moved out and popped before it runs, so one that queues another or calls
// processMessages() again finds the queue in order. Actions queued meanwhile run in this same
// call; if one throws, those behind it stay queued.
void ScriptedDriver::processMessages() {
    ++processMessagesCalls_;
    while (!pendingActions_.empty()) {
        auto action = std::move(pendingActions_.front());
        pendingActions_.pop_front();
        action();
    }
}

void ScriptedDriver::endAtOnce(int exitCode) { throw ProgramEnded{exitCode}; }

DialogAnswer ScriptedDriver::show(DialogKind kind, const std::string& caption, const std::string& text) {
    // A scripted answer goes to whichever box comes next, whatever its kind.
    DialogAnswer answer = kind == DialogKind::Error ? DialogAnswer::Ok : DialogAnswer::No;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    // The answer is already fixed here: an answerNext() made inside onDialog serves a later box.
    dialogs_.push_back({kind, caption, text, answer});
    if (onDialog) onDialog(dialogs_.back());
    return answer;
}

std::optional<std::string> ScriptedDriver::browseForFolder(const std::string& title) {
    browseTitles.push_back(title);
    if (browseResults_.empty()) return std::nullopt;
    auto result = std::move(browseResults_.front());
    browseResults_.pop_front();
    return result;
}

}  // namespace velmora::testing
