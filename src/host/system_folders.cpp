// Where things live on this machine.
#include "host/system_folders.h"

#include <string>
#include <vector>

namespace velmora {

namespace {

// One full pass over the list: every entry that begins with `nameWithEquals` sets the field,
// so the last occurrence decides. An entry shorter than the name never matches.
void takeLastMatch(const std::vector<std::string>& entries, const std::string& nameWithEquals, std::string& field) {
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& entry = entries[i];
        if (entry.compare(0, nameWithEquals.size(), nameWithEquals) == 0 && entry.size() >= nameWithEquals.size())
            field = entry.substr(entry.find('=') + 1);
    }
}

}  // namespace

SystemFolders GatherSystemFolders(SystemInfo& systemInfo) {
    const OperatingSystemLists lists = systemInfo.refreshOperatingSystem();
    SystemFolders folders;
    takeLastMatch(lists.environment, "ProgramFiles=", folders.programFiles);
    takeLastMatch(lists.folders, "Windows=", folders.windows);
    takeLastMatch(lists.folders, "System=", folders.system);
    takeLastMatch(lists.folders, "CommonDesktopDir=", folders.commonDesktop);
    takeLastMatch(lists.folders, "CommonPrograms=", folders.commonPrograms);
    takeLastMatch(lists.folders, "DesktopDir=", folders.desktop);
    takeLastMatch(lists.folders, "Programs=", folders.programs);
    return folders;
}

}  // namespace velmora
