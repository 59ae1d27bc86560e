// Emptying and removing the temp folder under the install directory.
#include "install/temp_cleanup.h"

#include <cstdint>
#include <vector>

#include "common/product.h"

namespace velmora {

namespace {

// Read-only, hidden, system, volume label, directory and archive: the bits the cleanup knows.
// An entry with any other bit (normal 0x80, temporary 0x100, compressed 0x800, ...) stays.
constexpr std::uint32_t kKnownAttributes = 0x3F;

}  // namespace

void ClearTempFolder(FileSystem& fileSystem, const std::string& installDir) {
    if (installDir.empty()) return;
    const std::string folder = installDir + product::kTempFolderName;
    // A missing folder lists nothing; its removal below then fails as silently.
    if (const auto entries = fileSystem.list(folder + "\\*.*")) {
        for (const DirectoryEntry& entry : *entries) {
            if (entry.name == "." || entry.name == "..") continue;
            if ((entry.attributes & ~kKnownAttributes) != 0) continue;
            // Read-only files and subfolders refuse deletion as files, and stay.
            fileSystem.deleteFile(folder + "\\" + entry.name);
        }
    }
    fileSystem.removeDirectory(folder);  // fails, silently, while anything is left in it
}

}  // namespace velmora
