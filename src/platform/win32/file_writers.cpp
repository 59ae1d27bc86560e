// Buffered writing with the archive's stamp, shared by the temporary-then-moved file and the
// file written in place under a free name.
#include "platform/win32/file_writers.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/win32/last_error.h"
#include "platform/win32/system_path.h"

namespace velmora::win32 {

namespace {

// Small pieces are gathered into writes of up to this size; a piece of at least kDirectWrite
// bytes (the reader hands over its 256 KB blocks) goes to the file as it is. The buffer grows
// only as far as the pieces need, so a small file never costs a large allocation (under Wine
// every large allocation is fresh memory, zeroed page by page).
constexpr std::size_t kWriteBlock = 1u << 20;
constexpr std::size_t kDirectWrite = 64u << 10;

// Collects the pieces into large writes and stamps the file; what commit means and what is left
// to clean up is the concern of the two kinds below.
class BufferedFile : public StagedFile {
public:
    BufferedFile(const FileSystemCalls& calls, ScopedKernelHandle file) : calls_(calls), file_(std::move(file)) {}
    BufferedFile(const BufferedFile&) = delete;
    BufferedFile& operator=(const BufferedFile&) = delete;

    OsError write(const void* data, std::size_t length) override {
        if (finished_) return os_error::kInvalidHandle;
        const auto* bytes = static_cast<const char*>(data);
        if (pending_.size() + length > kWriteBlock)
            if (OsError error = writePending()) return error;
        if (pending_.empty() && length >= kDirectWrite) return writeThrough(bytes, length);
        pending_.insert(pending_.end(), bytes, bytes + length);
        return pending_.size() >= kWriteBlock ? writePending() : 0;
    }

    OsError flush() override {
        if (finished_) return os_error::kInvalidHandle;
        if (OsError error = writePending()) return error;
        return calls_.flushFileBuffers(file_.get()) ? 0 : lastError();
    }

protected:
    // The gathered pieces to the file (into the system's cache, not yet to the disk).
    OsError writePending() {
        if (pending_.empty()) return 0;
        const OsError error = writeThrough(pending_.data(), pending_.size());
        pending_.clear();
        return error;
    }

    // The archive's local date and time as a last-write time. A stamp that does not convert (a
    // zero or impossible date) gives none: the time of writing stays, it never fails the file.
    static std::optional<FILETIME> lastWriteTimeOf(const DosDateTime& stamp) {
        FILETIME local{};
        FILETIME utc{};
        if (!DosDateTimeToFileTime(stamp.date, stamp.time, &local)) return std::nullopt;
        if (!LocalFileTimeToFileTime(&local, &utc)) return std::nullopt;
        return utc;
    }

    void applyStamp(const DosDateTime& stamp) {
        // A refused time is cosmetic too: the content is what the entry is about.
        if (const auto time = lastWriteTimeOf(stamp)) calls_.setFileTime(file_.get(), nullptr, nullptr, &*time);
    }

    // The last-write time (unchanged when null) and the attribute bits in one call on the open
    // file, without looking its name up again.
    bool setLastWriteTimeAndAttributes(const FILETIME* lastWrite, DWORD attributes) {
        FILE_BASIC_INFO basic{};  // zero times stay as they are
        if (lastWrite) {
            basic.LastWriteTime.LowPart = lastWrite->dwLowDateTime;
            basic.LastWriteTime.HighPart = static_cast<LONG>(lastWrite->dwHighDateTime);
        }
        basic.FileAttributes = attributes;
        return calls_.setFileInformationByHandle(file_.get(), FileBasicInfo, &basic, sizeof(basic)) != FALSE;
    }

    // The bits the finished file gets: none asked for is a plain file.
    static DWORD attributeBits(std::uint32_t attributes) { return attributes ? attributes : FILE_ATTRIBUTE_NORMAL; }

    // Closes the file now and says whether the close succeeded (a file's close is its last flush).
    OsError closeFile() {
        const HANDLE file = file_.release();
        return calls_.closeHandle(file) ? os_error::kSuccess : lastError();
    }

    FileSystemCalls calls_;
    ScopedKernelHandle file_;
    bool finished_ = false;  // committed or given up: nothing left to do

private:
    OsError writeThrough(const char* bytes, std::size_t length) {
        while (length > 0) {
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(length, 1u << 30));
            DWORD written = 0;
            if (!calls_.writeFile(file_.get(), bytes, chunk, &written, nullptr)) return lastError();
            if (written == 0) return os_error::kWriteFault;
            bytes += written;
            length -= written;
        }
        return 0;
    }

    std::vector<char> pending_;
};

class TemporaryThenMovedFile : public BufferedFile {
public:
    TemporaryThenMovedFile(const FileSystemCalls& calls, std::wstring target, std::wstring temporary,
                           ScopedKernelHandle file)
        : BufferedFile(calls, std::move(file)),
          target_(std::move(target)),
          temporary_(std::move(temporary)) {}

    ~TemporaryThenMovedFile() override {
        if (finished_) return;
        file_.reset();
        // The temporary name is ours alone; a failure here leaves a stray "~vlm*.tmp" file only.
        calls_.deleteFile(temporary_.c_str());
    }

    OsError commit(const DosDateTime& stamp, std::uint32_t attributes) override {
        if (finished_) return os_error::kInvalidHandle;
        if (OsError error = closeStamped(stamp)) return abandon(error);
        // Windows refuses to replace a read-only file (access denied); Wine's move replaces it, as
        // a POSIX rename does. Asking first gives the same answer on both.
        const DWORD existing = calls_.getFileAttributes(target_.c_str());
        if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_READONLY))
            return abandon(ERROR_ACCESS_DENIED);
        if (!calls_.moveFileEx(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING))
            return abandon(lastError());
        return inPlace(attributes);
    }

    OsError commitKeeping(const DosDateTime& stamp, std::uint32_t attributes, const std::string& backupPath) override {
        if (finished_) return os_error::kInvalidHandle;
        if (OsError error = closeStamped(stamp)) return abandon(error);
        if (backupPath.empty()) {
            // No MOVEFILE_REPLACE_EXISTING: a file that has appeared at the target is refused.
            if (!calls_.moveFileEx(temporary_.c_str(), target_.c_str(), MOVEFILE_WRITE_THROUGH))
                return abandon(lastError());
            return inPlace(attributes);
        }
        const SystemPath backup(backupPath);
        // ReplaceFile writes over a file at the backup name, so a taken name is refused first.
        if (calls_.getFileAttributes(backup.c_str()) != INVALID_FILE_ATTRIBUTES)
            return abandon(os_error::kAlreadyExists);
        // Windows documents the write-through flag as unsupported and may ignore it; the copy
        // was flushed before, so what it renames is on the disk. Merge errors (an ACL this user
        // cannot copy onto the new file) do not stop the swap.
        if (!calls_.replaceFile(target_.c_str(), temporary_.c_str(), backup.c_str(),
                                REPLACEFILE_WRITE_THROUGH | REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
            return abandon(lastError());
        return inPlace(attributes);
    }

private:
    // The last pieces written, the stamp given and the file closed, ready to be moved.
    OsError closeStamped(const DosDateTime& stamp) {
        if (OsError error = writePending()) return error;
        applyStamp(stamp);
        return closeFile();
    }

    // The new content is in place from here on; an attribute failure is still reported so the
    // caller does not take a file without its read-only or hidden bit for a finished one.
    OsError inPlace(std::uint32_t attributes) {
        finished_ = true;
        if (!calls_.setFileAttributes(target_.c_str(), attributeBits(attributes))) return lastError();
        return 0;
    }

    // Gives up: the temporary file goes, the target stays as the failure left it.
    OsError abandon(OsError error) {
        file_.reset();
        calls_.deleteFile(temporary_.c_str());
        finished_ = true;
        return error;
    }

    std::wstring target_;
    std::wstring temporary_;
};

class InPlaceNewFile : public BufferedFile {
public:
    InPlaceNewFile(const FileSystemCalls& calls, std::wstring target, ScopedKernelHandle file,
                   std::function<void()> onDiscarded)
        : BufferedFile(calls, std::move(file)),
          target_(std::move(target)),
          onDiscarded_(std::move(onDiscarded)) {}

    ~InPlaceNewFile() override {
        if (!finished_) discard();
    }

    OsError commit(const DosDateTime& stamp, std::uint32_t attributes) override {
        if (finished_) return os_error::kInvalidHandle;
        if (OsError error = writePending()) return discard(error);
        // Stamp and bits on the open file in one call; by name (as the moved file gets them)
        // only where the system refuses that.
        const auto time = lastWriteTimeOf(stamp);
        const bool stamped = setLastWriteTimeAndAttributes(time ? &*time : nullptr, attributeBits(attributes));
        if (!stamped) applyStamp(stamp);
        if (const OsError error = closeFile()) return discard(error);
        finished_ = true;
        if (!stamped && !calls_.setFileAttributes(target_.c_str(), attributeBits(attributes))) return lastError();
        return 0;
    }

    // The file was made under its own name, which was free: it keeps nothing, and with no backup
    // asked for it is in place once committed. A backup of itself is no request a caller makes.
    OsError commitKeeping(const DosDateTime& stamp, std::uint32_t attributes, const std::string& backupPath) override {
        if (!backupPath.empty()) return finished_ ? os_error::kInvalidHandle : discard(os_error::kInvalidParameter);
        return commit(stamp, attributes);
    }

private:
    // Gives up: the file goes again and the name is free.
    void discard() {
        file_.reset();
        calls_.deleteFile(target_.c_str());
        finished_ = true;
        if (onDiscarded_) onDiscarded_();
    }
    OsError discard(OsError error) {
        discard();
        return error;
    }

    std::wstring target_;
    std::function<void()> onDiscarded_;
};

}  // namespace

std::unique_ptr<StagedFile> makeTemporaryThenMovedFile(const FileSystemCalls& calls, std::wstring target,
                                                       std::wstring temporary, ScopedKernelHandle file) {
    return std::make_unique<TemporaryThenMovedFile>(calls, std::move(target), std::move(temporary), std::move(file));
}

std::unique_ptr<StagedFile> makeInPlaceNewFile(const FileSystemCalls& calls, std::wstring target,
                                               ScopedKernelHandle file, std::function<void()> onDiscarded) {
    return std::make_unique<InPlaceNewFile>(calls, std::move(target), std::move(file), std::move(onDiscarded));
}

}  // namespace velmora::win32
