// Emptying and removing the temp folder under the install directory: the setup's own files only.
#include "install/temp_cleanup.h"

#include <cstdint>
#include <cstdio>

#include "common/ascii.h"
#include "common/product.h"
#include "install/manifest_step.h"

namespace velmora::install {

namespace {

// Read-only, hidden, system, volume label, directory and archive: the bits the cleanup knows.
// An entry with any other bit (normal 0x80, temporary 0x100, compressed 0x800, ...) stays.
constexpr std::uint32_t kKnownAttributes = 0x3F;

std::string hex(std::uint32_t bits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(bits));
    return text;
}

// Why the setup leaves this entry where it is; nothing when it is the setup's own to delete.
std::optional<std::string> reasonToKeep(FileSystem& fileSystem, const std::string& folder,
                                        const DirectoryEntry& entry) {
    if (!ascii::equalIgnoringCase(entry.name, product::kManifestName) || (entry.attributes & file_attr::kDirectory))
        return "the setup did not put it there";
    // Under Wine, deleting a link to a file deletes the file it leads to.
    if (linkAt(fileSystem, folder + "\\" + entry.name)) return "it is a link";
    if ((entry.attributes & ~kKnownAttributes) != 0)
        return "its attribute bits " + hex(entry.attributes) + " are left alone";
    return std::nullopt;
}

}  // namespace

TempCleanupOutcome ClearTempFolder(FileSystem& fileSystem, const std::string& installDir) {
    TempCleanupOutcome outcome;
    if (installDir.empty()) return outcome;
    outcome.folder = install::tempFolderOf(installDir);
    const auto entries = fileSystem.list(outcome.folder + "\\*.*");
    if (!entries) return outcome;  // no temp folder: nothing to do
    outcome.found = true;
    outcome.link = firstLinkBelow(fileSystem, installDir, outcome.folder);
    if (outcome.link) return outcome;
    for (const DirectoryEntry& entry : *entries) {
        if (entry.name == "." || entry.name == "..") continue;
        if (auto why = reasonToKeep(fileSystem, outcome.folder, entry)) {
            outcome.kept.push_back({entry.name, std::move(*why)});
        } else if (const OsError error = fileSystem.deleteFile(outcome.folder + "\\" + entry.name)) {
            outcome.kept.push_back({entry.name, "not deleted: " + fileSystem.describeError(error)});
        }
    }
    // Removed only when nothing was kept; an entry that has appeared since the listing keeps it.
    outcome.removed = outcome.kept.empty() && fileSystem.removeDirectory(outcome.folder) == os_error::kSuccess;
    return outcome;
}

std::vector<std::string> logLinesOf(const TempCleanupOutcome& outcome) {
    std::vector<std::string> lines;
    if (!outcome.found) return lines;
    if (outcome.link) {
        lines.push_back("temp folder: " + describeLink(*outcome.link) + ": left as it is, nothing in it touched");
        return lines;
    }
    for (const TempCleanupOutcome::Kept& kept : outcome.kept)
        lines.push_back("temp folder: kept " + outcome.folder + "\\" + kept.name + ": " + kept.why);
    lines.push_back("temp folder: " + outcome.folder + (outcome.removed ? " removed" : " kept"));
    return lines;
}

}  // namespace velmora::install
