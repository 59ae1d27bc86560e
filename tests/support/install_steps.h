// The link and registration steps, each run as one handler, as inside the Next click.
#pragma once

#include <vector>

#include "install/component_registration.h"
#include "install/link_steps.h"
#include "ui/application.h"

namespace velmora::testing {

// An error a step raises ends the handler and is shown by the default error handler.

// The three link steps, in the install run's order; each link's outcome, as far as they came.
inline std::vector<install::LinkOutcome> runLinkSteps(ui::Application& application, const install::LinkPlan& plan,
                                                      FileSystem& fileSystem, ShellLinks& links) {
    std::vector<install::LinkOutcome> outcomes;
    application.runHandler([&] {
        install::makeStartupLink(plan, fileSystem, links, outcomes);
        install::makeDesktopLinks(plan, fileSystem, links, outcomes);
        install::makeProgramGroup(plan, fileSystem, links, outcomes);
    });
    return outcomes;
}

// The registration, with the plan's install directory and System folder, to its last act (the
// install directory made current again); each component's outcome.
inline std::vector<install::RegistrationOutcome> runRegistration(ui::Application& application,
                                                                 const install::LinkPlan& plan, FileSystem& fileSystem,
                                                                 ProgramLauncher& launcher) {
    std::vector<install::RegistrationOutcome> outcomes;
    application.runHandler([&] {
        outcomes = install::registerComponents(plan.installDir, plan.folders.system, fileSystem, launcher);
        install::makeInstallDirCurrentAgain(plan.installDir, fileSystem);
    });
    return outcomes;
}

}  // namespace velmora::testing
