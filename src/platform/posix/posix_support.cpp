// Path conversion, errno mapping, DOS time conversion and file handles for the POSIX adapter.
#include "platform/posix/posix_support.h"

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace velmora::posix {

namespace {
constexpr OsError kTooManyOpenFiles = 4;
constexpr OsError kGeneralFailure = 31;
}  // namespace

std::string nativePath(const std::string& path) {
    std::string native = path;
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

std::string parentOf(const std::string& native) {
    // Trailing slashes go first, so "/a/b/" gives "/a" and not "/a/b"; the size test keeps a lone
    // "/", which is its own parent.
    std::string trimmed = native;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    const auto slash = trimmed.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : trimmed.substr(0, slash);
}

OsError errorFromErrno(int errnoValue, const std::string& native) {
    switch (errnoValue) {
        case 0: return os_error::kSuccess;
        case ENOENT: {
            if (native.empty()) return os_error::kPathNotFound;
            struct stat parent {};
            const bool parentIsFolder = ::stat(parentOf(native).c_str(), &parent) == 0 && S_ISDIR(parent.st_mode);
            return parentIsFolder ? os_error::kFileNotFound : os_error::kPathNotFound;
        }
        case ENOTDIR: return os_error::kPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR: return os_error::kAccessDenied;
        case EEXIST: return os_error::kAlreadyExists;
        case ENOTEMPTY: return os_error::kDirNotEmpty;
        case ENOSPC:
        case EDQUOT: return os_error::kDiskFull;
        case ENAMETOOLONG: return os_error::kFileNameTooLong;
        case EBUSY:
        case ETXTBSY: return os_error::kSharingViolation;
        case EMFILE:
        case ENFILE: return kTooManyOpenFiles;
        case ENOMEM: return os_error::kNotEnoughMemory;
        case EINVAL: return os_error::kInvalidParameter;
        case EIO: return os_error::kReadFault;
        default: return kGeneralFailure;
    }
}

std::optional<std::time_t> dosToTime(const DosDateTime& stamp) {
    // Date 0x5A21 unpacks to 45, 1, 1, which is 1 January 2025; time 0x6C2A to 13, 33, 10, which
    // is 13:33:20, as seconds are stored halved.
    const int year = 1980 + (stamp.date >> 9);
    const int month = (stamp.date >> 5) & 0x0F;
    const int day = stamp.date & 0x1F;
    const int hour = stamp.time >> 11;
    const int minute = (stamp.time >> 5) & 0x3F;
    const int second = (stamp.time & 0x1F) * 2;
    if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;  // let the zone decide; a time in the DST gap is moved, not refused
    const std::time_t seconds = std::mktime(&local);
    if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
    return seconds;
}

int UniqueFd::close() {
    if (fd_ < 0) return 0;
    const int result = ::close(fd_);
    // Forgotten even when the close failed: the number may soon belong to another file, which a
    // second close from the destructor would shut.
    fd_ = -1;
    return result == 0 ? 0 : errno;
}

int writeAll(int fd, const void* data, std::size_t length) {
    const auto* bytes = static_cast<const char*>(data);
    while (length > 0) {
        // May take fewer bytes than offered: 6 of 10 leaves 4 for the next round. After an error,
        // the bytes already written stay in the file.
        const ssize_t written = ::write(fd, bytes, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return 0;
}

}  // namespace velmora::posix
