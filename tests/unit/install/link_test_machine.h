// A wizard on fakes for the link and registration steps: a file system that records deletions and
// can refuse a current directory, and shell links that land as files in it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "install/link_steps.h"
#include "support/wizard_harness.h"

namespace velmora::testing {

// The fake file system, plus what the link steps do to it.
class ObservedFileSystem : public fakes::FakeFileSystem {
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
        return FakeFileSystem::deleteFile(path);
    }
    OsError setCurrentDirectory(const std::string& path) override {
        const auto refused = refusedCurrentDirectories.find(key(absolute(path)));
        if (refused != refusedCurrentDirectories.end()) return refused->second;
        return FakeFileSystem::setCurrentDirectory(path);
    }
    void refuseCurrentDirectory(const std::string& path, OsError error) {
        refusedCurrentDirectories[key(absolute(path))] = error;
    }
};

// A new installation into C:\Program Files\Velmora on a machine laid out as Wine lays it out,
// every folder of the link table present.
class LinkTestMachine {
public:
    static constexpr const char* kInstallDir = "C:\\Program Files\\Velmora";
    static constexpr const char* kCommonPrograms = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs";
    static constexpr const char* kUserPrograms =
        "C:\\users\\tester\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";

    LinkTestMachine() {
        harness.services = std::make_unique<Services>(
            Services{fileSystem, harness.registry, harness.systemInfo, harness.launcher,
                     harness.shellLinks, "C:\\Dist\\Setup.exe", "pw"});
        for (const char* folder :
             {"C:\\Dist", kInstallDir, "C:\\windows\\system32", "C:\\users\\Public\\Desktop",
              "C:\\users\\tester\\Desktop", kCommonPrograms, kUserPrograms})
            fileSystem.makeFolders(folder);
        fileSystem.makeFolders(std::string(kCommonPrograms) + "\\Startup");
        // A save behaves as the shell's: it needs the folder, and replaces a file there unless
        // that file is read-only.
        harness.shellLinks.accept = [this](const ShellLink& link) {
            const std::string folder = link.linkPath.substr(0, link.linkPath.find_last_of('\\'));
            if (!fileSystem.isDirectory(folder)) return false;
            if (auto bits = fileSystem.attributes(link.linkPath); bits && (*bits & file_attr::kReadOnly))
                return false;
            fileSystem.writeFile(link.linkPath, "link to " + link.targetPath);
            return true;
        };
        // The window without its creation and show handlers: these steps read only the options
        // and the folder fields, which are set here as Wine lays its folders out.
        harness.form = std::make_unique<TfmMain>(harness.application, *harness.services);
        harness.driver.attach(harness.application, *harness.form);
        form = harness.form.get();
        form->FWindowsDir = "C:\\windows";
        form->FSystemDir = "C:\\windows\\system32";
        form->FCommonDesktopDir = "C:\\users\\Public\\Desktop";
        form->FCommonProgramsDir = kCommonPrograms;
        form->FDesktopDir = "C:\\users\\tester\\Desktop";
        form->FProgramsDir = kUserPrograms;
        form->FInstallDir = kInstallDir;
        fileSystem.setCurrentDirectory(kInstallDir);
    }

    void chooseCurrentUser() { form->rbCurrentUser.setChecked(true); }
    void setOptions(bool desktop, bool startMenu) {
        form->cbCreateDesktopShortcut.setChecked(desktop);
        form->cbCreateStartMenuItems.setChecked(startMenu);
    }
    // The three link steps, in the install run's order, as one handler.
    void runLinkSteps() {
        harness.application.runHandler([this] {
            MakeStartupLink(*form);
            MakeDesktopLinks(*form);
            MakeProgramGroup(*form);
        });
    }
    std::vector<std::string> savedLinkPaths() const {
        std::vector<std::string> paths;
        for (const ShellLink& link : harness.shellLinks.saved) paths.push_back(link.linkPath);
        return paths;
    }

    ObservedFileSystem fileSystem;  // before the harness: the services refer to it
    WizardHarness harness;
    TfmMain* form = nullptr;
};

}  // namespace velmora::testing
