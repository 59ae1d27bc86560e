// The install run's link steps: the start-up link, the desktop links and the program group.
#include "install/link_steps.h"

#include <array>
#include <utility>

#include "common/product.h"
#include "install/program_group.h"
#include "install/shortcut.h"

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
    {"\\Velmora 2006.lnk", product::kProgramFile},
    {"\\Velmora Tools.lnk", "\\VLTools.exe"},
}};

// The group's links whose targets lie in the install directory, in the order they are made;
// the uninstall link (target in the Windows folder) comes after them.
constexpr std::array<LinkSpec, 5> kGroupLinksInInstallDir{{
    {"\\Velmora 2006.lnk", product::kProgramFile},
    {"\\Velmora Tools.lnk", "\\VLTools.exe"},
    {"\\Velmora Notivo.lnk", "\\VLNotivo.exe"},
    {"\\Velmora Users Guide.lnk", "\\Velmora Users Guide.pdf"},
    {"\\Velmora Tools Users Guide.lnk", "\\Velmora Tools Users Guide.pdf"},
}};
constexpr LinkSpec kUninstallLink{"\\Uninstall.lnk", "\\VLRemove.exe"};

// A folder of the host's, with the name the log's "folder" lines give it.
struct HostFolder {
    const std::string* path;
    const char* name;
};

// The folders of the chosen scope; no path when no scope is chosen.
HostFolder desktopFolderOf(const LinkPlan& plan) {
    switch (plan.options.scope) {
        case LinkScope::CurrentUser: return {&plan.folders.desktop, "DesktopDir"};
        case LinkScope::AllUsers: return {&plan.folders.commonDesktop, "CommonDesktopDir"};
        case LinkScope::None: break;
    }
    return {nullptr, nullptr};
}

HostFolder programsFolderOf(const LinkPlan& plan) {
    switch (plan.options.scope) {
        case LinkScope::CurrentUser: return {&plan.folders.programs, "Programs"};
        case LinkScope::AllUsers: return {&plan.folders.commonPrograms, "CommonPrograms"};
        case LinkScope::None: break;
    }
    return {nullptr, nullptr};
}

// A link that is not tried, and why. A folder the host did not report is empty, and a path built
// from it would name the root of the current drive: no link is made there.
void noteNotMade(std::string link, std::string why, std::vector<LinkOutcome>& outcomes) {
    outcomes.push_back({std::move(link), os_error::kSuccess, std::move(why)});
}

// Saves one link and notes how the save went.
void saveLink(ShellLinks& links, const std::string& linkPath, const std::string& targetPath,
              std::vector<LinkOutcome>& outcomes) {
    outcomes.push_back({linkPath, MakeShortcut(links, linkPath, targetPath), {}});
}

// Links that exist already are deleted first, so that a link left by an earlier install is
// made again rather than kept; a failed delete is ignored (the save then replaces the file).
void replaceLink(FileSystem& fileSystem, ShellLinks& links, const std::string& linkPath,
                 const std::string& targetPath, std::vector<LinkOutcome>& outcomes) {
    if (fileSystem.isFile(linkPath)) fileSystem.deleteFile(linkPath);
    saveLink(links, linkPath, targetPath, outcomes);
}

}  // namespace

void MakeStartupLink(const LinkPlan& plan, FileSystem& fileSystem, ShellLinks& links,
                     std::vector<LinkOutcome>& outcomes) {
    // Always the all-users Startup folder, whatever scope is chosen: the agent runs for everyone.
    // The folder is not created: when it is missing the save fails and no link is made.
    if (plan.folders.commonPrograms.empty())
        return noteNotMade(kStartupLink + 1, folderNotReported("CommonPrograms"), outcomes);
    replaceLink(fileSystem, links, plan.folders.commonPrograms + kStartupLink, plan.installDir + kNotivoProgram,
                outcomes);
}

void MakeDesktopLinks(const LinkPlan& plan, FileSystem& fileSystem, ShellLinks& links,
                      std::vector<LinkOutcome>& outcomes) {
    if (!plan.options.desktopShortcut) return;
    const HostFolder desktop = desktopFolderOf(plan);
    if (!desktop.path) return;
    for (const LinkSpec& link : kDesktopLinks) {
        if (desktop.path->empty()) noteNotMade(link.linkName + 1, folderNotReported(desktop.name), outcomes);
        else replaceLink(fileSystem, links, *desktop.path + link.linkName, plan.installDir + link.targetName, outcomes);
    }
}

void MakeProgramGroup(const LinkPlan& plan, FileSystem& fileSystem, ShellLinks& links,
                      std::vector<LinkOutcome>& outcomes) {
    if (!plan.options.startMenuItems) return;
    const HostFolder programs = programsFolderOf(plan);
    if (!programs.path) return;
    if (programs.path->empty()) {
        // Neither the group folder nor any of its links: each is named in the log.
        const std::string groupName = kProgramGroup + 1;
        for (const LinkSpec& link : kGroupLinksInInstallDir)
            noteNotMade(groupName + link.linkName, folderNotReported(programs.name), outcomes);
        noteNotMade(groupName + kUninstallLink.linkName, folderNotReported(programs.name), outcomes);
        return;
    }
    const std::string group = *programs.path + kProgramGroup;

    if (fileSystem.isDirectory(group)) {
        ClearProgramGroup(fileSystem, group);  // raises "I/O error %d"
        // Clearing moved the current directory into the group; the run works relative to the
        // install directory.
        fileSystem.setCurrentDirectory(plan.installDir);
    } else {
        // One level only; when it fails the links below fail to save, silently.
        fileSystem.createDirectory(group);
    }

    for (const LinkSpec& link : kGroupLinksInInstallDir)
        saveLink(links, group + link.linkName, plan.installDir + link.targetName, outcomes);
    const std::string uninstall = group + kUninstallLink.linkName;
    // Its target lies in the Windows folder: without that folder it would point at the root.
    if (plan.folders.windows.empty())
        noteNotMade(uninstall, folderNotReported("Windows") + ", where its target lies", outcomes);
    else
        saveLink(links, uninstall, plan.folders.windows + kUninstallLink.targetName, outcomes);
}

}  // namespace velmora
