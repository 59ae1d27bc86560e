// Component registration: regsvr32 for the two COM components, one after the other.
#include <array>
#include <string>

#include "common/error.h"
#include "install/link_steps.h"
#include "wizard/main_form.h"

namespace velmora {

namespace {

constexpr std::array<const char*, 2> kComponents{"\\crystl32.ocx", "\\esendexsdk2.dll"};
constexpr const char* kRegistrationTool = "\\regsvr32.exe";

}  // namespace

void RegisterComponents(TfmMain& form) {
    FileSystem& fileSystem = form.services().fileSystem;
    fileSystem.setCurrentDirectory(form.FInstallDir);  // a failure is ignored here

    // The tool by its full path in the System folder: a bare name would be searched for first in
    // the setup program's own folder and in the current folder, which the run has just filled
    // from the archive. Without a known System folder the tool cannot be found, and a failed
    // start passes silently like any other.
    if (!form.FSystemDir.empty()) {
        ui::Launcher& launcher = form.lnSetup;
        for (const char* component : kComponents) {
            launcher.StartDir = form.FSystemDir;
            launcher.FileName = form.FSystemDir + kRegistrationTool;
            // Quoted so that an install directory with spaces stays one argument.
            launcher.Parameters = "/s \"" + form.FInstallDir + component + "\"";
            launcher.showMode = ShowMode::Minimized;
            // Waited: the second registration starts only after the first has ended, and the
            // installation record is written only after both.
            launcher.WaitUntilFinished = true;
            launcher.Launch();
        }
    }

    if (const OsError error = fileSystem.setCurrentDirectory(form.FInstallDir))
        throw Error("I/O error " + std::to_string(error));
}

}  // namespace velmora
