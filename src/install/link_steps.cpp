// The install run's link steps: the start-up link, the desktop links and the program group.
#include "install/link_steps.h"

#include <array>

#include "wizard/main_form.h"

namespace velmora {

namespace {

struct LinkSpec {
    const char* linkName;  // appended to the link's folder
    const char* targetName;  // appended to the target's folder
};

constexpr const char* kStartupLink = "\\Startup\\VLNotivo.lnk";
constexpr const char* kNotivoProgram = "\\VLNotivo.exe";
constexpr const char* kProgramGroup = "\\Velmora";

constexpr std::array<LinkSpec, 2> kDesktopLinks{{
    {"\\Velmora 2006.lnk", "\\Velmora.exe"},
    {"\\Velmora Tools.lnk", "\\VLTools.exe"},
}};

// The group's links whose targets lie in the install directory, in the order they are made;
// the uninstall link (target in the Windows folder) comes after them.
constexpr std::array<LinkSpec, 5> kGroupLinksInInstallDir{{
    {"\\Velmora 2006.lnk", "\\Velmora.exe"},
    {"\\Velmora Tools.lnk", "\\VLTools.exe"},
    {"\\Velmora Notivo.lnk", "\\VLNotivo.exe"},
    {"\\Velmora Users Guide.lnk", "\\Velmora Users Guide.pdf"},
    {"\\Velmora Tools Users Guide.lnk", "\\Velmora Tools Users Guide.pdf"},
}};
constexpr LinkSpec kUninstallLink{"\\Uninstall.lnk", "\\VLRemove.exe"};

// The folders of the chosen scope; nullptr when neither scope button is checked.
const std::string* desktopFolderOf(const TfmMain& form) {
    if (form.rbCurrentUser.checked()) return &form.FDesktopDir;
    if (form.rbAllUsers.checked()) return &form.FCommonDesktopDir;
    return nullptr;
}

const std::string* programsFolderOf(const TfmMain& form) {
    if (form.rbCurrentUser.checked()) return &form.FProgramsDir;
    if (form.rbAllUsers.checked()) return &form.FCommonProgramsDir;
    return nullptr;
}

// Links that exist already are deleted first, so that a link left by an earlier install is
// made again rather than kept; a failed delete is ignored (the save then replaces the file).
void replaceLink(TfmMain& form, const std::string& linkPath, const std::string& targetPath) {
    FileSystem& fileSystem = form.services().fileSystem;
    if (fileSystem.isFile(linkPath)) fileSystem.deleteFile(linkPath);
    MakeShortcut(form.services().shellLinks, linkPath, targetPath);
}

}  // namespace

void MakeStartupLink(TfmMain& form) {
    // Always the all-users Startup folder, whatever scope is chosen: the agent runs for everyone.
    // The folder is not created: when it is missing the save fails and no link is made.
    replaceLink(form, form.FCommonProgramsDir + kStartupLink, form.FInstallDir + kNotivoProgram);
}

void MakeDesktopLinks(TfmMain& form) {
    if (!form.cbCreateDesktopShortcut.checked()) return;
    const std::string* desktop = desktopFolderOf(form);
    if (!desktop) return;
    for (const LinkSpec& link : kDesktopLinks)
        replaceLink(form, *desktop + link.linkName, form.FInstallDir + link.targetName);
}

void MakeProgramGroup(TfmMain& form) {
    if (!form.cbCreateStartMenuItems.checked()) return;
    const std::string* programs = programsFolderOf(form);
    if (!programs) return;
    FileSystem& fileSystem = form.services().fileSystem;
    const std::string group = *programs + kProgramGroup;

    if (fileSystem.isDirectory(group)) {
        ClearProgramGroup(fileSystem, group);  // raises "I/O error %d"
        // Clearing moved the current directory into the group; the run works relative to the
        // install directory.
        fileSystem.setCurrentDirectory(form.FInstallDir);
    } else {
        // One level only; when it fails the links below fail to save, silently.
        fileSystem.createDirectory(group);
    }

    ShellLinks& links = form.services().shellLinks;
    for (const LinkSpec& link : kGroupLinksInInstallDir)
        MakeShortcut(links, group + link.linkName, form.FInstallDir + link.targetName);
    MakeShortcut(links, group + kUninstallLink.linkName, form.FWindowsDir + kUninstallLink.targetName);
}

}  // namespace velmora
