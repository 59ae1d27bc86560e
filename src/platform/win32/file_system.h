// The file system port over the Win32 W API.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/win32/file_system_calls.h"

namespace velmora::win32 {

// Every operation maps to its Win32 call with the path converted to UTF-16, in the form its length
// needs (system_path.h); failures carry the GetLastError number. Staged files are written under a
// unique temporary name in the target's folder and moved over the target only on commit; a target
// folder (target_folder.h) writes free names in place. The calls are the table's it is built with
// (the system's own unless a test says otherwise).
class Win32FileSystem : public FileSystem {
public:
    explicit Win32FileSystem(const FileSystemCalls& calls = {}) : calls_(calls) {}

    const FileSystemCalls& calls() const { return calls_; }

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
    OsResult<std::unique_ptr<InputFile>> openForReadingDenyingWrites(const std::string& path) override;
    OsResult<std::unique_ptr<StagedFile>> stageFile(const std::string& targetPath) override;
    std::unique_ptr<TargetFolder> openTargetFolder(const std::string& folder) override;
    // The listed name and bits, and where opening it lands (final_path.cpp).
    OsResult<PathInspection> inspect(const std::string& path) override;
    // The system's own text (FormatMessage).
    std::string describeError(OsError code) const override;

    // A bare name for the next staged file of this process (platform/staged_file_name.h).
    std::string nextTemporaryName();

private:
    FileSystemCalls calls_;
    // Numbers the temporary names of this process's staged files.
    std::uint32_t stagedCounter_ = 0;
};

}  // namespace velmora::win32
