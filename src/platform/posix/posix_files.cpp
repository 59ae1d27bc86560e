// Input files (pread) and staged files (temporary name, rename on commit, fsync when asked) over POSIX.
#include "platform/posix/posix_files.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include "platform/posix/posix_names.h"
#include "platform/staged_file_name.h"

namespace velmora::posix {

namespace {

class PosixInputFile : public InputFile {
public:
    PosixInputFile(UniqueFd fd, std::uint64_t size) : fd_(std::move(fd)), size_(size) {}

    std::uint64_t size() const override { return size_; }

    OsResult<std::size_t> readAt(std::uint64_t offset, void* buffer, std::size_t length) override {
        std::size_t done = 0;
        while (done < length) {
            const ssize_t got = ::pread(fd_.get(), static_cast<char*>(buffer) + done, length - done,
                                        static_cast<off_t>(offset + done));
            if (got < 0) {
                if (errno == EINTR) continue;
                return osFailure(os_error::kReadFault);
            }
            if (got == 0) break;  // end of file
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

private:
    UniqueFd fd_;
    std::uint64_t size_;
};

class PosixStagedFile : public StagedFile {
public:
    PosixStagedFile(UniqueFd fd, std::string temporary, std::string target, std::function<void()> onGivenUp)
        : fd_(std::move(fd)),
          temporary_(std::move(temporary)),
          target_(std::move(target)),
          onGivenUp_(std::move(onGivenUp)) {}

    ~PosixStagedFile() override { discard(); }

    OsError write(const void* data, std::size_t length) override {
        if (!fd_) return os_error::kInvalidHandle;
        if (int failure = writeAll(fd_.get(), data, length)) return errorFromErrno(failure, temporary_);
        return 0;
    }

    OsError commit(const DosDateTime& stamp, std::uint32_t attributes) override {
        if (!fd_) return os_error::kInvalidHandle;
        // Windows refuses to replace a read-only file or a folder; so does this adapter, so that
        // the callers meet the same rules natively.
        struct stat existing {};
        if (::stat(target_.c_str(), &existing) == 0 && (S_ISDIR(existing.st_mode) || !(existing.st_mode & S_IWUSR))) {
            discard();
            return os_error::kAccessDenied;
        }
        if (OsError error = closeStamped(stamp)) return error;
        if (::rename(temporary_.c_str(), target_.c_str()) != 0) return fail(errno);
        temporary_.clear();
        return finish(attributes);
    }

    OsError flush() override {
        if (!fd_) return os_error::kInvalidHandle;
        return ::fsync(fd_.get()) == 0 ? 0 : errorFromErrno(errno, temporary_);
    }

    // The backup is a second name of the target's file (a hard link) before the new file is
    // renamed over the target, so the target's name never goes missing.
    OsError commitKeeping(const DosDateTime& stamp, std::uint32_t attributes, const std::string& backupPath) override {
        if (!fd_) return os_error::kInvalidHandle;
        if (OsError error = closeStamped(stamp)) return error;
        if (backupPath.empty()) {
            if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) != 0)
                return fail(errno);
        } else {
            struct stat existing {};
            if (::stat(target_.c_str(), &existing) != 0) return fail(errno);
            if (S_ISDIR(existing.st_mode) || !(existing.st_mode & S_IWUSR)) {
                discard();
                return os_error::kAccessDenied;
            }
            const std::string backup = diskPath(backupPath);
            if (::link(target_.c_str(), backup.c_str()) != 0) {
                const OsError error = errorFromErrno(errno, backup);
                discard();
                return error;
            }
            if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
                const OsError error = errorFromErrno(errno, target_);
                ::unlink(backup.c_str());  // the target's file is still at the target
                discard();
                return error;
            }
        }
        temporary_.clear();
        syncFolder();
        return finish(attributes);
    }

private:
    OsError closeStamped(const DosDateTime& stamp) {
        if (auto seconds = dosToTime(stamp)) {
            const timespec times[2] = {{*seconds, 0}, {*seconds, 0}};
            if (::futimens(fd_.get(), times) != 0) return fail(errno);
        }
        if (int failure = fd_.close()) return fail(failure);
        return 0;
    }

    OsError finish(std::uint32_t attributes) {
        if ((attributes & file_attr::kReadOnly) && ::chmod(target_.c_str(), 0444) != 0)
            return errorFromErrno(errno, target_);
        return 0;
    }

    // The renames on the disk too: they are entries of the folder.
    void syncFolder() {
        const UniqueFd folder(::open(parentOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder) ::fsync(folder.get());
    }

    OsError fail(int errnoValue) {
        const OsError error = errorFromErrno(errnoValue, target_);
        discard();
        return error;
    }

    void discard() {
        fd_.close();
        if (temporary_.empty()) return;
        ::unlink(temporary_.c_str());
        temporary_.clear();
        if (onGivenUp_) onGivenUp_();
    }

    UniqueFd fd_;
    std::string temporary_;  // empty once renamed or removed
    std::string target_;
    std::function<void()> onGivenUp_;
};

}  // namespace

OsResult<std::unique_ptr<InputFile>> openInputFile(const std::string& native) {
    UniqueFd fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) return osFailure(errorFromErrno(errno, native));
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return osFailure(errorFromErrno(errno, native));
    if (S_ISDIR(info.st_mode)) return osFailure(os_error::kAccessDenied);
    return std::make_unique<PosixInputFile>(std::move(fd), static_cast<std::uint64_t>(info.st_size));
}

OsResult<std::unique_ptr<StagedFile>> createStagedFile(const std::string& nativeTarget, std::uint32_t& counter,
                                                       std::function<void()> onGivenUp) {
    const std::string folder = parentOf(nativeTarget);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return osFailure(os_error::kPathNotFound);
    // Beside the target, so that the rename on commit stays within one file system; named as
    // ours, so that a later run knows a leftover by its name.
    const std::uint32_t processId = static_cast<std::uint32_t>(::getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = (folder == "/" ? "" : folder) + "/" + stagedFileName(processId, counter++);
        UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd) return std::make_unique<PosixStagedFile>(std::move(fd), temporary, nativeTarget, std::move(onGivenUp));
        if (errno != EEXIST) return osFailure(errorFromErrno(errno, temporary));
    }
    return osFailure(os_error::kFileExists);
}

}  // namespace velmora::posix
