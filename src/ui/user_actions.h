// What a user does to the controls: click by name, type into an edit box. Unattended installs
// (and the tests' scripted driver) act through it, so every action runs the handler a real click runs.
#pragma once

#include <string>

#include "ui/application.h"
#include "ui/controls.h"

namespace velmora::ui {

class UserActions {
public:
    UserActions(Application& application, Control& root) : application_(application), root_(root) {}

    // A click on the named control, which must be visible and enabled as for a user (else
    // std::logic_error). It runs as an event handler: errors go to the default error handler.
    void click(const std::string& name);
    // Typing into the named edit box: replaces its text, cut at its length limit.
    void type(const std::string& name, const std::string& text);
    Control& control(const std::string& name);

private:
    Application& application_;
    Control& root_;
};

}  // namespace velmora::ui
