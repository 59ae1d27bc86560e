// An unattended install: walks the wizard from the shown window to Finish by clicking and typing
// as a user would, through the same handlers, answering each page from the switches.
#pragma once

#include <functional>

#include "log/setup_log.h"
#include "ui/user_actions.h"
#include "unattended/switches.h"
#include "wizard/main_form.h"

namespace velmora::unattended {

class UnattendedInstall {
public:
    // `closed` tells whether the main window has been closed (Cancel clicked in a shown window).
    UnattendedInstall(TfmMain& form, ui::UserActions& actions, const Switches& switches, log::SetupLog& log,
                      std::function<bool()> closed)
        : form_(form),
          actions_(actions),
          switches_(switches),
          log_(log),
          closed_(std::move(closed)) {}

    // Runs from the page FormShow left to the end and returns the exit code. A fatal error ends
    // the program through the application as usual.
    int run();

private:
    bool on(const ui::Page& page) const { return form_.pcSetup.activePage() == &page; }
    // Clicks the named control; false (after a log line) when a user could not click it now.
    bool click(const char* name);
    // Types into the named edit box; false (after a log line) when a user could not type there now.
    bool type(const char* name, const std::string& text);
    // False when the install directory could not be typed.
    bool chooseOptions();
    int stuck(const char* why);

    TfmMain& form_;
    ui::UserActions& actions_;
    const Switches& switches_;
    log::SetupLog& log_;
    std::function<bool()> closed_;
};

}  // namespace velmora::unattended
