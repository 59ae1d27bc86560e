// The link and registration steps, each run as one handler, as inside the Next click.
#pragma once

#include "install/component_registration.h"
#include "install/link_steps.h"
#include "ui/application.h"

namespace velmora::testing {

// An error a step raises ends the handler and is shown by the default error handler.

// The three link steps, in the install run's order.
inline void runLinkSteps(ui::Application& application, const LinkPlan& plan, FileSystem& fileSystem,
                         ShellLinks& links) {
    application.runHandler([&] {
        MakeStartupLink(plan, fileSystem, links);
        MakeDesktopLinks(plan, fileSystem, links);
        MakeProgramGroup(plan, fileSystem, links);
    });
}

// The registration, with the plan's install directory and System folder.
inline void runRegistration(ui::Application& application, const LinkPlan& plan, FileSystem& fileSystem,
                            ProgramLauncher& launcher) {
    application.runHandler([&] { RegisterComponents(plan.installDir, plan.folders.system, fileSystem, launcher); });
}

}  // namespace velmora::testing
