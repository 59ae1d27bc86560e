// The file system port over POSIX calls, for the native tools (zipcheck, distcheck, benchmarks).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace velmora::posix {

// Windows-style paths as the program builds them ("\" separators) become POSIX paths ("/").
// It behaves as Windows does wherever this system lets it, so the callers' rules hold unchanged:
// - a name is found in its folder whatever its letter case (posix_names.h); a new file keeps
//   the name it was given, a file written over keeps the name it had;
// - results carry Windows error numbers;
// - attributes: a folder is 0x10; every file has the archive bit (0x20), and a file without the
//   owner's write permission is read-only too (0x21); there is no hidden or system bit;
// - a read-only file cannot be deleted or overwritten (5), as on Windows;
// - a staged file is a temporary file in the target's folder, named as the program's staged
//   files are, renamed over the target on commit, then given the DOS date and time (as local
//   time) and, for read-only, mode 0444;
// - a current directory deeper than Windows keeps one is refused (206).
// What it cannot do: POSIX has no share modes, so no open file is held against other programs.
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
    // One listing of the folder, names found letter case aside (posix_target_folder.h).
    std::unique_ptr<TargetFolder> openTargetFolder(const std::string& folder) override;

private:
    // Numbers the temporary names of this process's staged files.
    std::uint32_t stagedCounter_ = 0;
};

}  // namespace velmora::posix
