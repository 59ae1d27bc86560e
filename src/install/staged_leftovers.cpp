// Finding and removing the staged files an interrupted run left behind.
#include "install/staged_leftovers.h"

#include "platform/link_check.h"
#include "platform/staged_file_name.h"

namespace velmora::install {

std::vector<LeftoverOutcome> removeStagedLeftovers(FileSystem& fileSystem, const std::string& folder) {
    std::vector<LeftoverOutcome> outcomes;
    const std::string prefix = !folder.empty() && folder.back() == '\\' ? folder : folder + "\\";
    const auto entries = fileSystem.list(prefix + kStagedFilePattern);
    if (!entries) return outcomes;
    for (const DirectoryEntry& entry : *entries) {
        // The pattern also meets short names and other long ones: only our own names count.
        if ((entry.attributes & file_attr::kDirectory) || !isStagedFileName(entry.name)) continue;
        const std::string path = prefix + entry.name;
        // A link of that name is not ours: under Wine its deletion deletes the file it leads to.
        const bool linked = linkAt(fileSystem, path).has_value();
        outcomes.push_back({path, linked ? os_error::kReparsePointEncountered : fileSystem.deleteFile(path)});
    }
    return outcomes;
}

std::string logLineOf(const LeftoverOutcome& outcome, const FileSystem& fileSystem) {
    if (outcome.error == os_error::kSuccess) return "leftover of an interrupted run removed: " + outcome.path;
    if (outcome.error == os_error::kSharingViolation) return "staged file of a running setup kept: " + outcome.path;
    return "leftover of an interrupted run not removed: " + outcome.path + ": " +
           fileSystem.describeError(outcome.error);
}

}  // namespace velmora::install
