// The check's file system: the real archive in, names without data out (but for the kept files).
#include "tools/distcheck/plan_file_system.h"

namespace velmora::distcheck {

// Hands the in-memory machine's staged file the data only of a target whose data is kept; any
// other file lands empty. Commit gives the target the machine's own outcome (a folder in the
// way, a missing parent) either way.
class PlanStagedFile : public StagedFile {
public:
    PlanStagedFile(std::unique_ptr<StagedFile> staged, bool keep) : staged_(std::move(staged)), keep_(keep) {}

    OsError write(const void* data, std::size_t length) override {
        return keep_ ? staged_->write(data, length) : os_error::kSuccess;
    }

    OsError commit(const DosDateTime& stamp, std::uint32_t attributes) override {
        return staged_->commit(stamp, attributes);
    }
    OsError flush() override { return staged_->flush(); }
    OsError commitKeeping(const DosDateTime& stamp, std::uint32_t attributes, const std::string& backupPath) override {
        return staged_->commitKeeping(stamp, attributes, backupPath);
    }

private:
    std::unique_ptr<StagedFile> staged_;
    bool keep_;
};

PlanFileSystem::PlanFileSystem(FileSystem& source, std::string archivePath)
    : source_(source),
      archivePath_(std::move(archivePath)) {}

void PlanFileSystem::keepContentOf(const std::string& path) { kept_.insert(keyOf(path)); }

std::optional<std::string> PlanFileSystem::contentOf(const std::string& path) {
    if (!kept_.count(keyOf(path)) || !machine_.isFile(path)) return std::nullopt;
    return machine_.readFile(path);
}

std::string PlanFileSystem::keyOf(const std::string& path) const {
    return memory::MemoryFileSystem::key(machine_.absolute(path));
}

OsResult<std::uint32_t> PlanFileSystem::attributes(const std::string& path) { return machine_.attributes(path); }
OsError PlanFileSystem::createDirectory(const std::string& path) { return machine_.createDirectory(path); }
OsError PlanFileSystem::removeDirectory(const std::string& path) { return machine_.removeDirectory(path); }
OsError PlanFileSystem::deleteFile(const std::string& path) { return machine_.deleteFile(path); }
OsError PlanFileSystem::copyFile(const std::string& from, const std::string& to) { return machine_.copyFile(from, to); }
OsError PlanFileSystem::moveFile(const std::string& from, const std::string& to) { return machine_.moveFile(from, to); }
OsResult<std::vector<DirectoryEntry>> PlanFileSystem::list(const std::string& pattern) {
    return machine_.list(pattern);
}
OsError PlanFileSystem::setCurrentDirectory(const std::string& path) { return machine_.setCurrentDirectory(path); }
std::string PlanFileSystem::currentDirectory() { return machine_.currentDirectory(); }

OsResult<std::unique_ptr<InputFile>> PlanFileSystem::openForReading(const std::string& path) {
    if (path == archivePath_) return source_.openForReading(path);
    return machine_.openForReading(path);
}

OsResult<std::unique_ptr<StagedFile>> PlanFileSystem::stageFile(const std::string& targetPath) {
    auto staged = machine_.stageFile(targetPath);
    if (!staged) return osFailure(staged.error());
    return std::make_unique<PlanStagedFile>(std::move(staged).value(), kept_.count(keyOf(targetPath)) != 0);
}

}  // namespace velmora::distcheck
