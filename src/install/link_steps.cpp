// The install run's link steps: the start-up link, the desktop links and the program group.
#include "install/link_steps.h"

#include <array>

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

// The folders of the chosen scope; nullptr when no scope is chosen.
const std::string* desktopFolderOf(const LinkPlan& plan) {
    switch (plan.options.scope) {
        case LinkScope::CurrentUser: return &plan.folders.desktop;
        case LinkScope::AllUsers: return &plan.folders.commonDesktop;
        case LinkScope::None: break;
    }
    return nullptr;
}

const std::string* programsFolderOf(const LinkPlan& plan) {
    switch (plan.options.scope) {
        case LinkScope::CurrentUser: return &plan.folders.programs;
        case LinkScope::AllUsers: return &plan.folders.commonPrograms;
        case LinkScope::None: break;
    }
    return nullptr;
}

// Links that exist already are deleted first, so that a link left by an earlier install is
// made again rather than kept; a failed delete is ignored (the save then replaces the file).
void replaceLink(FileSystem& fileSystem, ShellLinks& links, const std::string& linkPath,
                 const std::string& targetPath, std::vector<LinkOutcome>& outcomes) {
    if (fileSystem.isFile(linkPath)) fileSystem.deleteFile(linkPath);
    outcomes.push_back({linkPath, MakeShortcut(links, linkPath, targetPath), {}});
}

}  // namespace

void MakeStartupLink(const LinkPlan& plan, FileSystem& fileSystem, ShellLinks& links,
                     std::vector<LinkOutcome>& outcomes) {
    // Always the all-users Startup folder, whatever scope is chosen: the agent runs for everyone.
    // The folder is not created: when it is missing the save fails and no link is made.
    replaceLink(fileSystem, links, plan.folders.commonPrograms + kStartupLink, plan.installDir + kNotivoProgram,
                outcomes);
}

void MakeDesktopLinks(const LinkPlan& plan, FileSystem& fileSystem, ShellLinks& links,
                      std::vector<LinkOutcome>& outcomes) {
    if (!plan.options.desktopShortcut) return;
    const std::string* desktop = desktopFolderOf(plan);
    if (!desktop) return;
    for (const LinkSpec& link : kDesktopLinks)
        replaceLink(fileSystem, links, *desktop + link.linkName, plan.installDir + link.targetName, outcomes);
}

void MakeProgramGroup(const LinkPlan& plan, FileSystem& fileSystem, ShellLinks& links,
                      std::vector<LinkOutcome>& outcomes) {
    if (!plan.options.startMenuItems) return;
    const std::string* programs = programsFolderOf(plan);
    if (!programs) return;
    const std::string group = *programs + kProgramGroup;

    if (fileSystem.isDirectory(group)) {
        ClearProgramGroup(fileSystem, group);  // raises "I/O error %d"
        // Clearing moved the current directory into the group; the run works relative to the
        // install directory.
        fileSystem.setCurrentDirectory(plan.installDir);
    } else {
        // One level only; when it fails the links below fail to save, silently.
        fileSystem.createDirectory(group);
    }

    for (const LinkSpec& link : kGroupLinksInInstallDir) {
        const std::string linkPath = group + link.linkName;
        outcomes.push_back({linkPath, MakeShortcut(links, linkPath, plan.installDir + link.targetName), {}});
    }
    const std::string uninstall = group + kUninstallLink.linkName;
    outcomes.push_back(
        {uninstall, MakeShortcut(links, uninstall, plan.folders.windows + kUninstallLink.targetName), {}});
}

}  // namespace velmora
