// The file system a distribution check extracts into: the archive is read from the real one,
// and files land in an in-memory Windows machine that keeps their names, not their data.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/memory/memory_file_system.h"
#include "platform/file_system.h"

namespace velmora::distcheck {

// The unzipper runs over it exactly as in an install run, so every entry is decrypted,
// inflated and checked, and every folder and name rule is Windows' (the in-memory machine is
// the one the tests hold to Windows' behaviour). Only the data is dropped as it comes, so a
// large archive costs no memory, except for the files asked for with keepContentOf, which the
// machine holds whole (and hands to a reader, as the install run reads its manifest's copy).
class PlanFileSystem : public FileSystem {
public:
    // Reads of `archivePath` go to `source`; everything else is the in-memory machine.
    PlanFileSystem(FileSystem& source, std::string archivePath);

    memory::MemoryFileSystem& machine() { return machine_; }
    // Files written to this path (compared as Windows compares names) keep their data.
    void keepContentOf(const std::string& path);
    // The data of the file now at `path`, when its data is kept.
    std::optional<std::string> contentOf(const std::string& path);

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
    std::string keyOf(const std::string& path) const;  // the machine's lookup key

    FileSystem& source_;
    std::string archivePath_;
    memory::MemoryFileSystem machine_;
    std::set<std::string> kept_;  // the lookup keys of the paths whose data is kept
};

}  // namespace velmora::distcheck
