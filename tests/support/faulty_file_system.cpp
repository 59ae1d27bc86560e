// The in-memory machine with other programs' holds, faults, a killed setup and a power cut.
#include "support/faulty_file_system.h"

#include <algorithm>

#include "platform/staged_file_name.h"

namespace velmora::testing {

namespace {

// The folder that holds an absolute path, and a name in a folder ("C:\" ends in its backslash).
std::string folderOf(const std::string& absolutePath) {
    const auto slash = absolutePath.find_last_of('\\');
    return slash == 2 ? absolutePath.substr(0, 3) : absolutePath.substr(0, slash);
}
std::string inFolder(const std::string& folder, const std::string& name) {
    return folder.size() == 3 ? folder + name : folder + "\\" + name;
}

bool names(const memory::MemoryFileSystem& fs, const std::vector<std::string>& paths, const std::string& absolutePath) {
    const std::string wanted = memory::MemoryFileSystem::key(absolutePath);
    return std::any_of(paths.begin(), paths.end(), [&](const std::string& path) {
        return memory::MemoryFileSystem::key(fs.absolute(path)) == wanted;
    });
}

}  // namespace

// The machine's staged file, with the faults set on the way to it. The machine made it under a
// temporary name (found by listing the folder), which a killed setup leaves behind.
class FaultyStagedFile : public StagedFile {
public:
    FaultyStagedFile(FaultyFileSystem& fs, std::unique_ptr<StagedFile> staged, std::string target,
                     std::string temporary)
        : fs_(fs),
          staged_(std::move(staged)),
          target_(std::move(target)),
          temporary_(std::move(temporary)) {
        fs_.openStaged_.insert(this);
    }
    ~FaultyStagedFile() override { fs_.openStaged_.erase(this); }

    OsError write(const void* data, std::size_t length) override {
        if (!staged_) return os_error::kInvalidHandle;
        if (fs_.writeFault)
            if (const OsError error = fs_.writeFault(target_, written_)) return error;
        const OsError error = staged_->write(data, length);
        if (!error) {
            written_ += length;
            unflushed_ = true;
        }
        return error;
    }

    OsError flush() override {
        if (!staged_) return os_error::kInvalidHandle;
        reach(FaultyFileSystem::DurableStep::copyWritten);
        if (const OsError error = staged_->flush()) return error;
        unflushed_ = false;
        reach(FaultyFileSystem::DurableStep::copyFlushed);
        return os_error::kSuccess;
    }

    OsError commit(const DosDateTime& stamp, std::uint32_t attributes) override {
        if (!staged_) return os_error::kInvalidHandle;
        if (const OsError error = refusal()) return ended(error);
        return ended(staged_->commit(stamp, attributes));
    }

    OsError commitKeeping(const DosDateTime& stamp, std::uint32_t attributes, const std::string& backupPath) override {
        if (!staged_) return os_error::kInvalidHandle;
        if (const OsError error = refusal()) return ended(error);
        if (backupPath.empty()) return ended(staged_->commitKeeping(stamp, attributes, backupPath));
        const std::string backup = fs_.resolved(fs_.absolute(backupPath), false);
        const OsError outcome = fs_.replaceFault ? fs_.replaceFault(target_) : os_error::kSuccess;
        if (outcome == os_error::kUnableToMoveReplacement2) {
            // ReplaceFile got half-way: the target's file is under the backup name.
            letGo();
            if (const OsError moved = fs_.MemoryFileSystem::moveFile(target_, backup)) return moved;
            fs_.unflushedMoves(target_, backup);
            return outcome;
        }
        if (outcome) return ended(outcome);
        if (fs_.atDurableStep && swapCanBegin(backup)) {
            // The swap in its two renames, so that the test sees the instant between them.
            if (const OsError error = fs_.MemoryFileSystem::moveFile(target_, backup)) return ended(error);
            fs_.unflushedMoves(target_, backup);
            reach(FaultyFileSystem::DurableStep::targetMovedAside);
            return ended(staged_->commitKeeping(stamp, attributes, {}));
        }
        const OsError error = staged_->commitKeeping(stamp, attributes, backupPath);
        if (!error) fs_.unflushedMoves(target_, backup);
        return ended(error);
    }

    // The setup was killed: the file stays under its temporary name, held by no one, with what
    // was written to it; this object does nothing more.
    void orphan() {
        const std::string content = fs_.readFile(temporary_);
        staged_.reset();
        fs_.writeFile(temporary_, content);
        fs_.markUnflushed(temporary_, unflushed_);
    }

private:
    void reach(FaultyFileSystem::DurableStep step) {
        if (fs_.atDurableStep) fs_.atDurableStep(target_, step);
    }

    // What stops a commit before the machine is asked: the test's fault, another program's hold.
    OsError refusal() {
        if (fs_.commitFault)
            if (const OsError error = fs_.commitFault(target_)) return error;
        return fs_.nameHeld(target_) ? os_error::kSharingViolation : os_error::kSuccess;
    }

    // Whether the machine's commit keeping a backup would get as far as its first rename.
    bool swapCanBegin(const std::string& backup) {
        const auto bits = fs_.attributes(target_);
        return bits && !(*bits & (file_attr::kDirectory | file_attr::kReadOnly)) && !fs_.exists(backup) &&
               fs_.isDirectory(folderOf(backup));
    }

    // Every commit ends the staged file, whatever its outcome: on success the file has its
    // target's name, else its temporary file is gone.
    OsError ended(OsError error) {
        letGo();
        if (!error) {
            fs_.markUnflushed(target_, unflushed_);
            fs_.nameChanged(target_);
        }
        return error;
    }

    // The machine's staged file is let go (an uncommitted one takes its temporary file along).
    void letGo() {
        staged_.reset();
        fs_.openStaged_.erase(this);
    }

    FaultyFileSystem& fs_;
    std::unique_ptr<StagedFile> staged_;  // null once committed, given up or orphaned
    std::string target_;                  // absolute, as the machine resolved it
    std::string temporary_;
    std::uint64_t written_ = 0;
    bool unflushed_ = true;  // written since the last flush (or never flushed)
};

void FaultyFileSystem::killSetup() {
    const std::set<FaultyStagedFile*> open = std::move(openStaged_);
    openStaged_.clear();
    for (FaultyStagedFile* staged : open) staged->orphan();
}

void FaultyFileSystem::cutPower() {
    killSetup();
    for (const auto& [key, path] : unflushed_) {
        const auto bits = attributes(path);
        const auto found = inspect(path);
        if (!bits || !found || (*bits & file_attr::kDirectory)) continue;
        const std::size_t size = readFile(path).size();
        writeFile(inFolder(folderOf(path), found->name), std::string(size, '\0'), *bits);
    }
    unflushed_.clear();
}

bool FaultyFileSystem::heldWithoutSharing(const std::string& absolutePath) {
    return isFile(absolutePath) && names(*this, lockedPaths, absolutePath);
}

bool FaultyFileSystem::nameHeld(const std::string& absolutePath) {
    return isFile(absolutePath) &&
           (names(*this, lockedPaths, absolutePath) || names(*this, heldSharingReadWrite, absolutePath));
}

void FaultyFileSystem::nameChanged(const std::string& absolutePath) {
    if (afterNameChange) afterNameChange(absolutePath);
}

void FaultyFileSystem::markUnflushed(const std::string& absolutePath, bool unflushed) {
    if (unflushed) unflushed_[key(absolutePath)] = absolutePath;
    else unflushed_.erase(key(absolutePath));
}

void FaultyFileSystem::unflushedMoves(const std::string& absoluteFrom, const std::string& absoluteTo) {
    const bool unflushed = unflushed_.erase(key(absoluteFrom)) != 0;
    markUnflushed(absoluteTo, unflushed);
}

// Each call below is refused where another program's hold stops it, at the point where Windows
// checks sharing: after the checks of the path itself.
OsError FaultyFileSystem::deleteFile(const std::string& path) {
    const std::string real = resolved(absolute(path), false);
    const auto bits = attributes(path);
    if (bits && !(*bits & (file_attr::kDirectory | file_attr::kReadOnly)) && nameHeld(real))
        return os_error::kSharingViolation;
    const OsError error = MemoryFileSystem::deleteFile(path);
    if (!error) {
        markUnflushed(real, false);
        nameChanged(real);
    }
    return error;
}

OsError FaultyFileSystem::copyFile(const std::string& from, const std::string& to) {
    const std::string source = resolved(absolute(from), true);
    const std::string target = resolved(absolute(to), true);
    if (isFile(from) && (heldWithoutSharing(source) || nameHeld(target))) return os_error::kSharingViolation;
    const OsError error = MemoryFileSystem::copyFile(from, to);
    if (!error) markUnflushed(target, unflushed_.count(key(source)) != 0);
    return error;
}

OsError FaultyFileSystem::moveFile(const std::string& from, const std::string& to) {
    const std::string source = resolved(absolute(from), false);
    const std::string target = resolved(absolute(to), false);
    if (isFile(from) && nameHeld(source)) return os_error::kSharingViolation;
    const OsError error = MemoryFileSystem::moveFile(from, to);
    if (!error) {
        unflushedMoves(source, target);
        nameChanged(target);
    }
    return error;
}

OsResult<std::unique_ptr<InputFile>> FaultyFileSystem::openForReading(const std::string& path) {
    if (isFile(path) && heldWithoutSharing(resolved(absolute(path), true)))
        return osFailure(os_error::kSharingViolation);
    return MemoryFileSystem::openForReading(path);
}

OsResult<std::unique_ptr<StagedFile>> FaultyFileSystem::stageFile(const std::string& targetPath) {
    const std::string target = resolved(absolute(targetPath), false);
    const std::string folder = target.empty() ? target : folderOf(target);
    const auto stagedNames = [&] {
        std::set<std::string> found;
        if (const auto listed = list(inFolder(folder, kStagedFilePattern)))
            for (const DirectoryEntry& entry : *listed) found.insert(entry.name);
        return found;
    };
    const std::set<std::string> before = stagedNames();
    auto staged = MemoryFileSystem::stageFile(targetPath);
    if (!staged) return staged;
    std::string temporary;
    for (const std::string& name : stagedNames())
        if (!before.count(name)) temporary = inFolder(folder, name);
    return std::make_unique<FaultyStagedFile>(*this, std::move(staged).value(), target, temporary);
}

}  // namespace velmora::testing
