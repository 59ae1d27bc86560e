// The check's file system: the real archive in, names without data out.
#include "tools/distcheck/plan_file_system.h"

namespace velmora::distcheck {

// Hands the in-memory machine's staged file nothing but an empty file, unless the target's
// data is kept: commit then gives the target the machine's own outcome (a folder in the way,
// a missing parent) without holding what the archive holds.
class PlanStagedFile : public StagedFile {
public:
    PlanStagedFile(PlanFileSystem& owner, std::unique_ptr<StagedFile> staged, std::string key, bool keep)
        : owner_(owner), staged_(std::move(staged)), key_(std::move(key)), keep_(keep) {}

    OsError write(const void* data, std::size_t length) override {
        if (keep_) data_.append(static_cast<const char*>(data), length);
        return 0;
    }

    OsError commit(const DosDateTime& stamp, std::uint32_t attributes) override {
        if (OsError error = staged_->commit(stamp, attributes)) return error;
        if (keep_) owner_.kept_[key_] = std::move(data_);
        return 0;
    }

private:
    PlanFileSystem& owner_;
    std::unique_ptr<StagedFile> staged_;
    std::string key_;
    bool keep_;
    std::string data_;
};

PlanFileSystem::PlanFileSystem(FileSystem& source, std::string archivePath)
    : source_(source), archivePath_(std::move(archivePath)) {}

void PlanFileSystem::keepContentOf(const std::string& path) {
    kept_.emplace(fakes::FakeFileSystem::key(machine_.absolute(path)), std::nullopt);
}

std::optional<std::string> PlanFileSystem::contentOf(const std::string& path) const {
    const auto kept = kept_.find(fakes::FakeFileSystem::key(machine_.absolute(path)));
    if (kept == kept_.end()) return std::nullopt;
    return kept->second;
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
    std::string key = fakes::FakeFileSystem::key(machine_.absolute(targetPath));
    const bool keep = kept_.count(key) != 0;
    return std::make_unique<PlanStagedFile>(*this, std::move(staged).value(), std::move(key), keep);
}

}  // namespace velmora::distcheck
