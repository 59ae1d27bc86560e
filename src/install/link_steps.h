// The install run's link steps: the start-up link, the desktop links and the program group.
#pragma once

#include <string>
#include <vector>

#include "host/system_folders.h"
#include "install/needed_file.h"
#include "install/step_outcomes.h"
#include "platform/file_system.h"
#include "platform/shell_links.h"

namespace velmora::install {

// Whose desktop and start menu get the links: the scope button that is checked, or None when
// neither is (then no desktop link and no program group is made).
enum class LinkScope { None, CurrentUser, AllUsers };

// What the user chose about links on the install-directory page.
struct LinkOptions {
    bool desktopShortcut = false;  // "Create Desktop Shortcut"
    bool startMenuItems = false;   // "Create Start Menu Items"
    LinkScope scope = LinkScope::None;
};

// Everything the link steps read: the settled install directory, the folders the host reported
// (Windows and the four shell folders) and the options.
struct LinkPlan {
    std::string installDir;
    SystemFolders folders;
    LinkOptions options;
};

// The files the links point at, each once with every link that points at it, from the table the
// steps make their links from.
std::vector<NeededFile> linkTargets();

// Each step adds one outcome per link it tried to `outcomes`; a link that cannot be made is
// otherwise ignored.

// The start-up link in the all-users Startup folder (always made).
void makeStartupLink(const LinkPlan& plan, FileSystem& fileSystem, ShellLinks& links,
                     std::vector<LinkOutcome>& outcomes);
// The two desktop links, when the option asks for them, in the chosen scope.
void makeDesktopLinks(const LinkPlan& plan, FileSystem& fileSystem, ShellLinks& links,
                      std::vector<LinkOutcome>& outcomes);
// The start-menu program group, when the option asks for it; raises "I/O error %d" when an
// existing group folder cannot be made the current directory.
void makeProgramGroup(const LinkPlan& plan, FileSystem& fileSystem, ShellLinks& links,
                      std::vector<LinkOutcome>& outcomes);

}  // namespace velmora::install
