// Clearing an existing program group with the semantics of the hidden folder and file lists.
#include "install/program_group.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ascii.h"
#include "common/error.h"
#include "platform/link_check.h"

namespace velmora::install {

namespace {

// The file list shows plain files only: the search leaves out hidden, system, volume-label and
// folder entries ("." and ".." among them); any other bits (read-only, archive...) are listed.
constexpr std::uint32_t kNotListed = file_attr::kHidden | file_attr::kSystem | file_attr::kVolumeLabel |
                                     file_attr::kDirectory;

std::vector<std::string> listedFileNames(FileSystem& fileSystem, const std::string& folder) {
    // A listing that fails leaves an empty list, as an empty folder would.
    const auto entries = fileSystem.list(folder + "\\*.*");
    if (!entries) return {};
    std::vector<std::string> names;
    for (const DirectoryEntry& entry : *entries)
        if ((entry.attributes & kNotListed) == 0) names.push_back(entry.name);
    // The list box's order: names compared without regard to letter case.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return ascii::lessIgnoringCase(a, b); });
    return names;
}

}  // namespace

void clearProgramGroup(FileSystem& fileSystem, const std::string& groupFolder) {
    // Making the folder current is the folder list's change of directory, which raises the
    // input/output error; nothing has been deleted at that point.
    if (const OsError error = fileSystem.setCurrentDirectory(groupFolder))
        throw Error("I/O error " + std::to_string(error.code()));
    const std::vector<std::string> names = listedFileNames(fileSystem, groupFolder);
    // Bare names, so each resolves in the group folder just made current. Read-only files fail
    // to delete and stay; so do links, whose deletion under Wine deletes the file they lead to.
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        if (!linkAt(fileSystem, groupFolder + "\\" + *name)) fileSystem.deleteFile(*name).ignore();
}

}  // namespace velmora::install
