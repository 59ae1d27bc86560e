// The real Win32 file system, shell links and launcher, with the scripted driver's application to
// run a step as a handler: what the link and registration steps run on inside Setup.exe.
#pragma once

#include "install/link_steps.h"
#include "platform/win32/file_system.h"
#include "platform/win32/shell_launcher.h"
#include "platform/win32/shell_links.h"
#include "support/install_steps.h"
#include "support/scripted_driver.h"
#include "ui/application.h"

namespace velmora::testing {

class RealMachine {
public:
    std::vector<install::LinkOutcome> runLinkSteps() {
        return testing::runLinkSteps(application, plan, fileSystem, shellLinks);
    }
    std::vector<install::RegistrationOutcome> runRegistration() {
        return testing::runRegistration(application, plan, fileSystem, launcher);
    }

    win32::Win32FileSystem fileSystem;
    win32::ShellLauncher launcher;
    win32::ComShellLinks shellLinks;
    // The wizard's design options (both boxes checked, all users); the tests set the folders.
    install::LinkPlan plan{{}, {}, {true, true, install::LinkScope::AllUsers}};
    testing::ScriptedDriver driver;
    ui::Application application{driver, driver};
};

}  // namespace velmora::testing
