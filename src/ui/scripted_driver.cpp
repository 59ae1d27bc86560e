// The scripted driver.
#include "ui/scripted_driver.h"

#include <stdexcept>

#include "common/error.h"

namespace velmora::ui {

// Stands in for the user and the dialogs: a script names controls under root_, and a missing or
// unusable one raises std::logic_error. Dialog and folder requests take the oldest queued reply
// and are recorded as they come. Actions in pendingActions_ wait until the program calls
// processMessages.
Control& ScriptedDriver::control(const std::string& name) {
    Control* found = root_ ? findControl(*root_, name) : nullptr;
    if (!found) throw std::logic_error("no control named " + name);
    return *found;
}

void ScriptedDriver::click(const std::string& name) {
    Control& target = control(name);
    if (!target.usable()) throw std::logic_error("control " + name + " cannot be clicked now");
    application_->runHandler([&target] {
        switch (target.kind()) {
            case ControlKind::Button: static_cast<Button&>(target).click(); break;
            case ControlKind::CheckBox: static_cast<CheckBox&>(target).click(); break;
            case ControlKind::RadioButton: static_cast<RadioButton&>(target).click(); break;
            default: throw std::logic_error("control " + target.name() + " has no click");
        }
    });
}

void ScriptedDriver::type(const std::string& name, const std::string& text) {
    Control& target = control(name);
    // Checked before the cast below, which treats a memo as an Edit too.
    if (target.kind() != ControlKind::Edit && target.kind() != ControlKind::Memo)
        throw std::logic_error("control " + name + " is not an edit box");
    if (!target.usable()) throw std::logic_error("control " + name + " cannot be typed into now");
    auto& edit = static_cast<Edit&>(target);
    if (edit.readOnly()) throw std::logic_error("control " + name + " is read-only");
    edit.type(text);
}

void ScriptedDriver::processMessages() {
    ++processMessagesCalls_;
    while (!pendingActions_.empty()) {
        // Taken off the queue before it runs, so an action that calls processMessages again does
        // not start itself twice. Actions queued meanwhile run in this same loop.
        auto action = std::move(pendingActions_.front());
        pendingActions_.pop_front();
        action();
    }
}

// Unwinds to whoever catches ProgramEnded, so the process itself lives on.
void ScriptedDriver::endAtOnce(int exitCode) { throw ProgramEnded{exitCode}; }

DialogAnswer ScriptedDriver::show(DialogKind kind, const std::string& caption, const std::string& text) {
    // With no queued answer an error box gets Ok and every other kind gets No.
    DialogAnswer answer = kind == DialogKind::Error ? DialogAnswer::Ok : DialogAnswer::No;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    dialogs_.push_back({kind, caption, text, answer});
    // The answer is already fixed here: one queued by onDialog serves the next box.
    if (onDialog) onDialog(dialogs_.back());
    return answer;
}

std::optional<std::string> ScriptedDriver::browseForFolder(const std::string& title) {
    browseTitles.push_back(title);
    // No queued result gives nullopt, though the title stays recorded.
    if (browseResults_.empty()) return std::nullopt;
    auto result = std::move(browseResults_.front());
    browseResults_.pop_front();
    return result;
}

}  // namespace velmora::ui
