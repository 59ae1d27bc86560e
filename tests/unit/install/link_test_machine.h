// The link and registration steps on the in-memory machine and the fakes: a file system that
// records deletions and can refuse a current directory, and shell links that land as files in it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "install/link_steps.h"
#include "platform/memory/memory_file_system.h"
#include "platform/fakes/fake_ports.h"
#include "support/install_steps.h"
#include "support/scripted_driver.h"
#include "ui/application.h"

namespace velmora::testing {

// The in-memory file system, plus what the link steps do to it.
class ObservedFileSystem : public memory::MemoryFileSystem {
public:
    struct Deletion {
        std::string path;              // as passed, relative or not
        std::string currentDirectory;  // at the time of the call
    };
    std::vector<Deletion> deletions;
    // Folders (as keys) that cannot be made the current directory, with the error to give.
    std::map<std::string, OsError> refusedCurrentDirectories;

    OsError deleteFile(const std::string& path) override {
        deletions.push_back({path, currentDirectory()});
        return MemoryFileSystem::deleteFile(path);
    }
    OsError setCurrentDirectory(const std::string& path) override {
        const auto refused = refusedCurrentDirectories.find(key(absolute(path)));
        if (refused != refusedCurrentDirectories.end()) return refused->second;
        return MemoryFileSystem::setCurrentDirectory(path);
    }
    void refuseCurrentDirectory(const std::string& path, OsError error) {
        refusedCurrentDirectories[key(absolute(path))] = error;
    }
};

// A new installation into C:\Program Files\Velmora on a machine laid out as Wine lays it out,
// every folder of the link table present, with the wizard's design options (both boxes checked,
// all users).
class LinkTestMachine {
public:
    static constexpr const char* kInstallDir = "C:\\Program Files\\Velmora";
    static constexpr const char* kCommonPrograms = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs";
    static constexpr const char* kUserPrograms =
        "C:\\users\\tester\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";

    LinkTestMachine() {
        for (const char* folder : {"C:\\Dist", kInstallDir, "C:\\windows\\system32", "C:\\users\\Public\\Desktop",
                                   "C:\\users\\tester\\Desktop", kCommonPrograms, kUserPrograms})
            fileSystem.makeFolders(folder);
        fileSystem.makeFolders(std::string(kCommonPrograms) + "\\Startup");
        // A save behaves as the shell's: it needs the folder, and replaces a file there unless
        // that file is read-only.
        shellLinks.accept = [this](const ShellLink& link) {
            const std::string folder = link.linkPath.substr(0, link.linkPath.find_last_of('\\'));
            if (!fileSystem.isDirectory(folder)) return false;
            if (auto bits = fileSystem.attributes(link.linkPath); bits && (*bits & file_attr::kReadOnly)) return false;
            fileSystem.writeFile(link.linkPath, "link to " + link.targetPath);
            return true;
        };
        plan.installDir = kInstallDir;
        plan.folders = {"C:\\Program Files",
                        "C:\\windows",
                        "C:\\windows\\system32",
                        "C:\\users\\Public\\Desktop",
                        kCommonPrograms,
                        "C:\\users\\tester\\Desktop",
                        kUserPrograms};
        plan.options = {true, true, install::LinkScope::AllUsers};
        EXPECT_EQ(fileSystem.setCurrentDirectory(kInstallDir), 0u);
    }

    void chooseCurrentUser() { plan.options.scope = install::LinkScope::CurrentUser; }
    void setOptions(bool desktop, bool startMenu) {
        plan.options.desktopShortcut = desktop;
        plan.options.startMenuItems = startMenu;
    }
    std::vector<install::LinkOutcome> runLinkSteps() {
        return testing::runLinkSteps(application, plan, fileSystem, shellLinks);
    }
    std::vector<install::RegistrationOutcome> runRegistration() {
        return testing::runRegistration(application, plan, fileSystem, launcher);
    }
    std::vector<std::string> savedLinkPaths() const {
        std::vector<std::string> paths;
        for (const ShellLink& link : shellLinks.saved) paths.push_back(link.linkPath);
        return paths;
    }

    ObservedFileSystem fileSystem;
    fakes::FakeShellLinks shellLinks;
    fakes::FakeLauncher launcher;
    install::LinkPlan plan;
    testing::ScriptedDriver driver;
    ui::Application application{driver, driver};  // shows a step's error as the wizard's handler does
};

}  // namespace velmora::testing
