// The file system port over POSIX calls, for the native tools (zipcheck) and native tests.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace velmora::posix {

// Windows-style paths as the program builds them ("\" separators) become POSIX paths ("/").
// Results carry Windows error numbers, so the callers' rules hold unchanged:
// - attributes: a folder is 0x10; a file without the owner's write permission is read-only
//   (0x01), any other file has the archive bit (0x20);
// - a read-only file cannot be deleted or overwritten (5), as on Windows;
// - a staged file is a temporary file in the target's folder, renamed over the target on
//   commit, then given the DOS date and time (as local time) and, for read-only, mode 0444.
class PosixFileSystem : public FileSystem {
public:
    OsResult<std::uint32_t> attributes(const std::string& path) override;
    OsError createDirectory(const std::string& path) override;
    OsError removeDirectory(const std::string& path) override;
    OsError deleteFile(const std::string& path) override;
    OsError copyFile(const std::string& from, const std::string& to) override;
    OsError moveFile(const std::string& from, const std::string& to) override;
    OsResult<std::vector<DirectoryEntry>> list(const std::string& pattern) override;
    OsError setCurrentDirectory(const std::string& path) override;
    std::string currentDirectory() override;
    OsResult<std::unique_ptr<InputFile>> openForReading(const std::string& path) override;
    OsResult<std::unique_ptr<StagedFile>> stageFile(const std::string& targetPath) override;

private:
    // Numbers the temporary names of this process's staged files.
    std::uint32_t stagedCounter_ = 0;
};

}  // namespace velmora::posix
