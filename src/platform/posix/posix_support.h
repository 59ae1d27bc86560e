// Helpers shared by the POSIX adapter's files: path conversion, error mapping, file handles.
#pragma once

#include <dirent.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace velmora::posix {

// "\" separators become "/".
std::string nativePath(const std::string& path);
// The folder part of a native path ("." when it has none).
std::string parentOf(const std::string& nativePath);

// errno as the Windows error number for the same condition. A missing file is 2, or 3 when its
// folder is missing too or the path is empty (as GetFileAttributes reports them).
OsError errorFromErrno(int errnoValue, const std::string& nativePath);

// Seconds since the epoch for a DOS date and time taken as local time; nothing when a field is
// out of range (month 0, hour 27, ...).
std::optional<std::time_t> dosToTime(const DosDateTime& stamp);

// A file descriptor that closes itself.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = other.release();
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now; returns the errno of a failed close (0 when it succeeded or nothing was open).
    int close();
    void reset() { close(); }

private:
    int fd_ = -1;
};

// A folder listing handle that closes itself.
struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using UniqueDir = std::unique_ptr<DIR, DirCloser>;

// Writes all of `length` bytes, retrying partial writes; 0 or the errno.
int writeAll(int fd, const void* data, std::size_t length);

}  // namespace velmora::posix
