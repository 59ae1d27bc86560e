// The main window over the real Win32 file system, shell links and launcher, driven by the
// scripted driver: what the link and registration steps run on inside Setup.exe.
#pragma once

#include "platform/fakes/fake_ports.h"
#include "platform/fakes/fake_registry.h"
#include "platform/win32/file_system.h"
#include "platform/win32/launcher.h"
#include "platform/win32/shell_links.h"
#include "ui/application.h"
#include "ui/scripted_driver.h"
#include "wizard/main_form.h"

namespace velmora::testing {

class RealMachine {
public:
    RealMachine() { driver.attach(application, form); }

    win32::Win32FileSystem fileSystem;
    win32::ShellLauncher launcher;
    win32::ComShellLinks shellLinks;
    fakes::FakeRegistry registry;      // not used by these steps
    fakes::FakeSystemInfo systemInfo;  // the tests set the folder fields themselves
    Services services{fileSystem, registry, systemInfo, launcher, shellLinks, "C:\\Dist\\Setup.exe", ""};
    ui::ScriptedDriver driver;
    ui::Application application{driver, driver};
    TfmMain form{application, services};
};

}  // namespace velmora::testing
