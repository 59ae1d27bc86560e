// The install run's link steps: the start-up link, the desktop links and the program group.
#include "install/link_steps.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "common/product.h"
#include "install/program_group.h"
#include "install/shortcut.h"
#include "platform/link_check.h"

namespace velmora::install {

namespace {

using install::FileFolder;

// Where a link is made: the all-users Startup folder, the desktop or the program group.
enum class LinkPlace { startup, desktop, programGroup };

struct LinkSpec {
    LinkPlace place;
    const char* linkName;    // appended to the place's folder
    const char* targetName;  // appended to the target's folder
    FileFolder targetFolder;
};

// Every link of the product, each step's in the order it makes them. The group's uninstall link,
// whose target lies in the Windows folder, comes after the links into the install directory.
constexpr std::array<LinkSpec, 9> kLinks{{
    {LinkPlace::startup, "\\Startup\\VLNotivo.lnk", "\\VLNotivo.exe", FileFolder::installDir},
    {LinkPlace::desktop, "\\Velmora 2006.lnk", product::kProgramFile, FileFolder::installDir},
    {LinkPlace::desktop, "\\Velmora Tools.lnk", "\\VLTools.exe", FileFolder::installDir},
    {LinkPlace::programGroup, "\\Velmora 2006.lnk", product::kProgramFile, FileFolder::installDir},
    {LinkPlace::programGroup, "\\Velmora Tools.lnk", "\\VLTools.exe", FileFolder::installDir},
    {LinkPlace::programGroup, "\\Velmora Notivo.lnk", "\\VLNotivo.exe", FileFolder::installDir},
    {LinkPlace::programGroup, "\\Velmora Users Guide.lnk", "\\Velmora Users Guide.pdf", FileFolder::installDir},
    {LinkPlace::programGroup, "\\Velmora Tools Users Guide.lnk", "\\Velmora Tools Users Guide.pdf",
     FileFolder::installDir},
    {LinkPlace::programGroup, "\\Uninstall.lnk", product::kRemoverFile, FileFolder::windows},
}};
constexpr const char* kProgramGroup = "\\Velmora";

std::vector<LinkSpec> linksAt(LinkPlace place) {
    std::vector<LinkSpec> links;
    for (const LinkSpec& link : kLinks)
        if (link.place == place) links.push_back(link);
    return links;
}

// "the desktop link "Velmora 2006.lnk"": what needs a link's target, in linkTargets.
std::string describeLink(const LinkSpec& link) {
    const std::string name = link.linkName + std::string(link.linkName).find_last_of('\\') + 1;
    switch (link.place) {
        case LinkPlace::startup: return "the start-up link \"" + name + "\"";
        case LinkPlace::desktop: return "the desktop link \"" + name + "\"";
        case LinkPlace::programGroup: break;
    }
    return "the program group's link \"" + name + "\"";
}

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

// Why nothing is written at `path`, which lies below the host's `folder`: it, or a folder on the
// way to it, is a link (the shell's save would write where it leads, and a deletion under Wine
// delete that file). Nothing when there is no link.
std::optional<std::string> linkInTheWay(FileSystem& fileSystem, const std::string& folder, const std::string& path) {
    const auto found = firstLinkBelow(fileSystem, folder, path);
    if (!found) return std::nullopt;
    return describeLink(*found) + ": nothing is written through it";
}

// Saves one link at `linkPath` (below the host's `hostFolder`) to its target and notes how the
// save went; a link whose target lies in a Windows folder the host did not report is not made,
// nor one whose place is a link. With `replace`, a link that exists already is deleted first, so
// that one left by an earlier install is made again rather than kept; a failed delete is ignored
// (the save then replaces the file).
void makeLink(const LinkPlan& plan, const LinkSpec& link, const std::string& hostFolder, const std::string& linkPath,
              bool replace, FileSystem& fileSystem, ShellLinks& links, std::vector<LinkOutcome>& outcomes) {
    const bool inWindowsFolder = link.targetFolder == FileFolder::windows;
    const std::string& targetFolder = inWindowsFolder ? plan.folders.windows : plan.installDir;
    if (inWindowsFolder && targetFolder.empty())
        return noteNotMade(linkPath, folderNotReported("Windows") + ", where its target lies", outcomes);
    if (auto why = linkInTheWay(fileSystem, hostFolder, linkPath))
        return noteNotMade(linkPath, std::move(*why), outcomes);
    // An old link that cannot go is written over by the save below, or makes it fail, which the
    // link's outcome reports.
    if (replace && fileSystem.isFile(linkPath)) fileSystem.deleteFile(linkPath).ignore();
    outcomes.push_back({linkPath, MakeShortcut(links, linkPath, targetFolder + link.targetName), {}});
}

}  // namespace

std::vector<NeededFile> linkTargets() {
    std::vector<NeededFile> targets;
    std::vector<int> linkCounts;
    for (const LinkSpec& link : kLinks) {
        const std::string name = link.targetName + 1;
        auto known = std::find_if(targets.begin(), targets.end(), [&](const NeededFile& target) {
            return target.name == name && target.folder == link.targetFolder;
        });
        if (known == targets.end()) {
            targets.push_back({name, link.targetFolder, describeLink(link)});
            linkCounts.push_back(1);
        } else {
            known->neededBy += " and " + describeLink(link);
            ++linkCounts[static_cast<std::size_t>(known - targets.begin())];
        }
    }
    for (std::size_t i = 0; i < targets.size(); ++i)
        targets[i].neededBy += linkCounts[i] == 1 ? " points at it" : " point at it";
    return targets;
}

void makeStartupLink(const LinkPlan& plan, FileSystem& fileSystem, ShellLinks& links,
                     std::vector<LinkOutcome>& outcomes) {
    // Always the all-users Startup folder, whatever scope is chosen: the agent runs for everyone.
    // The folder is not created: when it is missing the save fails and no link is made.
    for (const LinkSpec& link : linksAt(LinkPlace::startup)) {
        if (plan.folders.commonPrograms.empty())
            noteNotMade(link.linkName + 1, folderNotReported("CommonPrograms"), outcomes);
        else
            makeLink(plan, link, plan.folders.commonPrograms, plan.folders.commonPrograms + link.linkName, true,
                     fileSystem, links, outcomes);
    }
}

void makeDesktopLinks(const LinkPlan& plan, FileSystem& fileSystem, ShellLinks& links,
                      std::vector<LinkOutcome>& outcomes) {
    if (!plan.options.desktopShortcut) return;
    const HostFolder desktop = desktopFolderOf(plan);
    if (!desktop.path) return;
    for (const LinkSpec& link : linksAt(LinkPlace::desktop)) {
        if (desktop.path->empty()) noteNotMade(link.linkName + 1, folderNotReported(desktop.name), outcomes);
        else makeLink(plan, link, *desktop.path, *desktop.path + link.linkName, true, fileSystem, links, outcomes);
    }
}

void makeProgramGroup(const LinkPlan& plan, FileSystem& fileSystem, ShellLinks& links,
                      std::vector<LinkOutcome>& outcomes) {
    if (!plan.options.startMenuItems) return;
    const HostFolder programs = programsFolderOf(plan);
    if (!programs.path) return;
    const std::vector<LinkSpec> groupLinks = linksAt(LinkPlace::programGroup);
    if (programs.path->empty()) {
        // Neither the group folder nor any of its links: each is named in the log.
        const std::string groupName = kProgramGroup + 1;
        for (const LinkSpec& link : groupLinks)
            noteNotMade(groupName + link.linkName, folderNotReported(programs.name), outcomes);
        return;
    }
    const std::string group = *programs.path + kProgramGroup;
    // A group in the place of a link is neither cleared nor made: refused as a folder that cannot
    // be made, so none of its links is.
    if (auto why = linkInTheWay(fileSystem, *programs.path, group)) {
        for (const LinkSpec& link : groupLinks)
            noteNotMade(group + link.linkName, "the program group " + *why, outcomes);
        return;
    }

    if (fileSystem.isDirectory(group)) {
        clearProgramGroup(fileSystem, group);  // raises "I/O error %d"
        // Clearing moved the current directory into the group; the run works relative to the
        // install directory. A failure shows at the run's last step, which makes it current again
        // with the call that reports.
        fileSystem.setCurrentDirectory(plan.installDir).ignore();
    } else {
        // One level only; when it fails the links below fail to save, silently.
        fileSystem.createDirectory(group).ignore();
    }

    // The group was just cleared or made: its links are saved over nothing.
    for (const LinkSpec& link : groupLinks)
        makeLink(plan, link, *programs.path, group + link.linkName, false, fileSystem, links, outcomes);
}

}  // namespace velmora::install
