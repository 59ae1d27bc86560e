// The registration step on the in-memory machine and the fakes: what regsvr32 is started with,
// in which order, and its ending.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit/install/link_test_machine.h"
#include "platform/windows_error_text.h"

namespace velmora {
namespace {

using testing::LinkTestMachine;

struct Start {
    LaunchRequest request;
    std::string currentDirectory;
};

std::vector<Start> runRegistration(LinkTestMachine& machine) {
    std::vector<Start> starts;
    machine.launcher.onStart = [&](const LaunchRequest& request) {
        starts.push_back({request, machine.fileSystem.currentDirectory()});
        return 0u;
    };
    machine.runRegistration();
    return starts;
}

TEST(Registration, RegistersBothComponentsSilentlyOneAfterTheOther) {
    LinkTestMachine machine;
    ASSERT_EQ(machine.fileSystem.setCurrentDirectory("C:\\Dist"), 0u);
    const std::vector<Start> starts = runRegistration(machine);

    const std::vector<std::string> parameters = {"/s \"C:\\Program Files\\Velmora\\crystl32.ocx\"",
                                                 "/s \"C:\\Program Files\\Velmora\\esendexsdk2.dll\""};
    ASSERT_EQ(starts.size(), parameters.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const LaunchRequest& request = starts[i].request;
        EXPECT_EQ(request.parameters, parameters[i]);
        EXPECT_EQ(request.action, "Open");
        // By its full path in the System folder, never a bare name that a search could resolve
        // in the setup folder or the freshly filled install directory.
        EXPECT_EQ(request.fileName, "C:\\windows\\system32\\regsvr32.exe");
        EXPECT_EQ(request.startDir, "C:\\windows\\system32");
        EXPECT_EQ(request.showMode, ShowMode::Minimized);
        EXPECT_TRUE(request.waitUntilFinished) << "the next step must wait for this one";
        EXPECT_EQ(starts[i].currentDirectory, "C:\\Program Files\\Velmora");
    }
    EXPECT_EQ(machine.fileSystem.currentDirectory(), "C:\\Program Files\\Velmora");
    EXPECT_TRUE(machine.driver.dialogs().empty());
    // The list the release checker asks the manifest to place is the one registered.
    std::vector<std::string> listed;
    for (const install::NeededFile& component : install::registeredComponents()) {
        EXPECT_EQ(component.folder, install::FileFolder::installDir) << component.name;
        listed.push_back("/s \"C:\\Program Files\\Velmora\\" + component.name + "\"");
    }
    EXPECT_EQ(listed, parameters);
}

std::vector<std::string> logLinesOf(const std::vector<install::RegistrationOutcome>& outcomes,
                                    const ProgramLauncher& launcher) {
    std::vector<std::string> lines;
    for (const install::RegistrationOutcome& outcome : outcomes) lines.push_back(install::logLineOf(outcome, launcher));
    return lines;
}

// What regsvr32 answered, or why it did not start, reaches the log for each component; the
// screen stays silent and the second registration runs whatever became of the first.
TEST(Registration, EachComponentsOutcomeIsLoggedAndNoneStopsTheOther) {
    LinkTestMachine machine;
    int calls = 0;
    machine.launcher.onStart = [&](const LaunchRequest&) -> OsResult<std::uint32_t> {
        if (++calls == 1) return osFailure(os_error::kFileNotFound);
        return 5u;  // regsvr32's code for a failed DllRegisterServer
    };
    const std::vector<install::RegistrationOutcome> outcomes = machine.runRegistration();
    EXPECT_EQ(machine.launcher.starts.size(), 2u);
    EXPECT_TRUE(machine.driver.dialogs().empty());
    EXPECT_EQ(logLinesOf(outcomes, machine.launcher),
              (std::vector<std::string>{
                  "registration crystl32.ocx: not started: " + windowsErrorText(os_error::kFileNotFound) + " (error 2)",
                  "registration esendexsdk2.dll: regsvr32 exit code 5"}));
}

TEST(Registration, AnInstallDirectoryThatCannotBeMadeCurrentRaisesAnIoErrorAfterBothStarts) {
    LinkTestMachine machine;
    machine.plan.installDir = "C:\\Gone";  // no such folder: 2
    const std::vector<Start> starts = runRegistration(machine);

    // The first change of directory fails silently; the starts still happen.
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].request.parameters, "/s \"C:\\Gone\\esendexsdk2.dll\"");
    const auto& dialogs = machine.driver.dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].kind, DialogKind::Error);
    EXPECT_EQ(dialogs[0].text, "I/O error 2.");
}

TEST(Registration, WithoutAKnownSystemFolderNothingIsStarted) {
    LinkTestMachine machine;
    machine.plan.folders.system.clear();
    const std::vector<Start> starts = runRegistration(machine);
    // "\regsvr32.exe" would name a program at the root of the current drive.
    EXPECT_TRUE(starts.empty());
    machine.launcher.onStart = nullptr;
    EXPECT_EQ(logLinesOf(machine.runRegistration(), machine.launcher),
              (std::vector<std::string>{
                  "registration crystl32.ocx: not started: the host did not report the folder System",
                  "registration esendexsdk2.dll: not started: the host did not report the folder System"}));
    EXPECT_EQ(machine.fileSystem.currentDirectory(), "C:\\Program Files\\Velmora");
    EXPECT_TRUE(machine.driver.dialogs().empty());
}

}  // namespace
}  // namespace velmora
