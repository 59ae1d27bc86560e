// An unattended install on the in-memory machine and the fakes: the wizard shown and then walked
// with the given switches, as Setup.exe walks it, with message boxes passing through the logging
// dialogs into a log kept as lines.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/error.h"
#include "log/logging_dialogs.h"
#include "support/wizard_harness.h"
#include "ui/user_actions.h"
#include "unattended/unattended_install.h"

namespace velmora::testing {

// A wizard on the in-memory machine and the fakes, shown and then run unattended with the given
// switches, as Setup.exe does: message boxes pass through the logging dialogs.
struct UnattendedBench {
    explicit UnattendedBench(unattended::Switches s) : switches(std::move(s)) { h.application.setDialogs(dialogs); }

    int run() {
        TfmMain& form = h.create();
        if (prepare) prepare(form);
        form.pcSetup.onPageChange = [this](ui::Page& page) { log.pageEntered(page.name()); };
        form.onInstallStep = [this](const std::string& step) { log.installStep(step); };
        form.onOutcomeShown = [this](const std::string& title, const std::string& details) {
            log.outcome(title, details);
        };
        log.pageEntered(form.pcSetup.activePage()->name());
        try {
            h.application.runHandler([&form] { form.FormShow(); });
            ui::UserActions actions(h.application, form);
            unattended::UnattendedInstall install(form, actions, switches, log, [this] { return h.driver.closed(); });
            return install.run();
        } catch (const ProgramEnded& end) {
            return end.exitCode;
        }
    }

    bool logged(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

    WizardHarness h;
    unattended::Switches switches;
    std::function<void(TfmMain&)> prepare;  // changes the created form before the run
    std::vector<std::string> lines;
    log::SetupLog log{[this](const std::string& line) { lines.push_back(line); }};
    log::LoggingDialogs dialogs{h.driver, log, switches.suppressMessageBoxes};
};

inline unattended::Switches silent() {
    unattended::Switches s;
    s.mode = unattended::RunMode::VerySilent;
    s.suppressMessageBoxes = true;
    return s;
}

}  // namespace velmora::testing
