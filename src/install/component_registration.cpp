// Component registration: regsvr32 for the two COM components, one after the other.
#include "install/component_registration.h"

#include <array>

#include "common/error.h"
#include "platform/long_paths.h"

namespace velmora::install {

namespace {

constexpr std::array<const char*, 2> kComponents{"crystl32.ocx", "esendexsdk2.dll"};
constexpr const char* kRegistrationTool = "\\regsvr32.exe";

}  // namespace

std::vector<NeededFile> registeredComponents() {
    std::vector<NeededFile> components;
    for (const char* component : kComponents)
        components.push_back({component, install::FileFolder::installDir, "the component registration registers it"});
    return components;
}

std::vector<RegistrationOutcome> registerComponents(const std::string& installDir, const std::string& systemDir,
                                                    FileSystem& fileSystem, ProgramLauncher& launcher) {
    std::vector<RegistrationOutcome> outcomes;
    // A failure is ignored here: every path below is a full one, and the run's last step makes the
    // install directory current again with the call that reports.
    fileSystem.setCurrentDirectory(installDir).ignore();

    // The tool by its full path in the System folder: a bare name would be searched for first in
    // the setup program's own folder and in the current folder, which the run has just filled
    // from the archive. Without a known System folder the tool cannot be found: nothing is
    // started, and the log says why.
    for (const NeededFile& component : registeredComponents()) {
        RegistrationOutcome& outcome = outcomes.emplace_back();
        outcome.component = component.name;
        if (systemDir.empty()) {
            outcome.notStarted = folderNotReported("System");
            continue;
        }
        const std::string componentPath = installDir + "\\" + component.name;
        // regsvr32 loads the library by the plain path it is given, which Windows limits to 259
        // characters (Wine does not): a deeper component cannot register, so none is started.
        if (!long_paths::fitsShell(componentPath)) {
            outcome.notStarted = "its path is " + std::to_string(long_paths::utf16Length(componentPath)) +
                                 " characters long; regsvr32 loads a library only by a path of at most " +
                                 std::to_string(long_paths::kMaxPath - 1);
            continue;
        }
        LaunchRequest request;
        request.fileName = systemDir + kRegistrationTool;
        request.startDir = systemDir;
        // Quoted so that an install directory with spaces stays one argument.
        request.parameters = "/s \"" + componentPath + "\"";
        request.showMode = ShowMode::Minimized;
        // Waited: the second registration starts only after the first has ended, and the
        // installation record is written only after both.
        request.waitUntilFinished = true;
        const OsResult<std::uint32_t> started = launcher.start(request);
        if (started) outcome.exitCode = started.value();
        else outcome.error = started.error();
    }
    return outcomes;
}

void makeInstallDirCurrentAgain(const std::string& installDir, FileSystem& fileSystem) {
    if (const OsError error = fileSystem.setCurrentDirectory(installDir))
        throw Error("I/O error " + std::to_string(error.code()));
}

}  // namespace velmora::install
