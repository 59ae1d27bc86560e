// The file system port's operations over POSIX calls, with Windows error numbers.
#include "platform/posix/posix_file_system.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/ascii.h"
#include "common/wildcard.h"
#include "platform/long_paths.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_names.h"
#include "platform/posix/posix_support.h"
#include "platform/posix/posix_target_folder.h"

namespace velmora::posix {

namespace {

// A POSIX file has no archive bit to clear: every file lists with it, as under Wine.
std::uint32_t attributesOf(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return file_attr::kDirectory;
    return (info.st_mode & S_IWUSR) ? file_attr::kArchive : file_attr::kReadOnly | file_attr::kArchive;
}

}  // namespace

OsResult<std::uint32_t> PosixFileSystem::attributes(const std::string& path) {
    const std::string native = diskPath(path);
    struct stat info {};
    if (::stat(native.c_str(), &info) == 0) return attributesOf(info);
    return osFailure(errorFromErrno(errno, native));
}

OsError PosixFileSystem::createDirectory(const std::string& path) {
    const std::string native = diskPath(path);
    return ::mkdir(native.c_str(), 0777) == 0 ? 0 : errorFromErrno(errno, native);
}

OsError PosixFileSystem::removeDirectory(const std::string& path) {
    const std::string native = diskPath(path);
    if (::rmdir(native.c_str()) == 0) return 0;
    if (errno == EEXIST) return os_error::kDirNotEmpty;
    if (errno == ENOTDIR) {
        struct stat info {};
        if (::stat(native.c_str(), &info) == 0) return os_error::kDirectory;
    }
    return errorFromErrno(errno, native);
}

OsError PosixFileSystem::deleteFile(const std::string& path) {
    const std::string native = diskPath(path);
    struct stat info {};
    if (::lstat(native.c_str(), &info) != 0) return errorFromErrno(errno, native);
    // DeleteFile refuses folders and read-only files.
    if (S_ISDIR(info.st_mode) || (S_ISREG(info.st_mode) && !(info.st_mode & S_IWUSR))) return os_error::kAccessDenied;
    return ::unlink(native.c_str()) == 0 ? 0 : errorFromErrno(errno, native);
}

OsError PosixFileSystem::copyFile(const std::string& from, const std::string& to) {
    const std::string sourcePath = diskPath(from);
    const auto opened = openInputFile(sourcePath);
    if (!opened) return opened.error();
    InputFile& source = **opened;
    // A file there in another letter case is the one written over, and keeps its name.
    const std::string target = diskPath(to);
    struct stat sourceInfo {};
    if (::stat(sourcePath.c_str(), &sourceInfo) != 0) return errorFromErrno(errno, sourcePath);
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && (S_ISDIR(existing.st_mode) || !(existing.st_mode & S_IWUSR)))
        return os_error::kAccessDenied;
    UniqueFd out(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!out) return errorFromErrno(errno, target);
    std::vector<char> buffer(256 * 1024);
    std::uint64_t offset = 0;
    for (;;) {
        const auto got = source.readAt(offset, buffer.data(), buffer.size());
        if (!got) return got.error();
        if (*got == 0) break;
        if (int failure = writeAll(out.get(), buffer.data(), *got)) return errorFromErrno(failure, target);
        offset += *got;
    }
    // CopyFile keeps the last-write time and the attributes.
    const timespec times[2] = {sourceInfo.st_atim, sourceInfo.st_mtim};
    if (::futimens(out.get(), times) != 0) return errorFromErrno(errno, target);
    if (!(sourceInfo.st_mode & S_IWUSR) && ::fchmod(out.get(), 0444) != 0) return errorFromErrno(errno, target);
    if (int failure = out.close()) return errorFromErrno(failure, target);
    return 0;
}

OsError PosixFileSystem::moveFile(const std::string& from, const std::string& to) {
    const std::string source = diskPath(from);
    // A name taken in another letter case is taken.
    const std::string target = diskPath(to);
    struct stat info {};
    if (::lstat(source.c_str(), &info) != 0) return errorFromErrno(errno, source);
    if (S_ISDIR(info.st_mode)) return os_error::kAccessDenied;
    // RENAME_NOREPLACE refuses a taken name in the same system call, as MoveFile does.
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0)
        return errorFromErrno(errno, target);
    return 0;
}

OsResult<std::vector<DirectoryEntry>> PosixFileSystem::list(const std::string& pattern) {
    const std::string native = nativePath(pattern);
    const auto slash = native.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "."
                                                          : spelledAsOnDisk(slash == 0 ? "/" : native.substr(0, slash));
    // FindFirstFile's pattern: without regard to letter case, as on Windows (ASCII letters).
    const std::string mask = ascii::toUpper(slash == std::string::npos ? native : native.substr(slash + 1));
    const UniqueDir dir(::opendir(folder.c_str()));
    if (!dir) {
        // FindFirstFile on a missing folder says the path is not found; a folder it may not read
        // is denied, as anything else the system refuses.
        if (errno == ENOTDIR) return osFailure(os_error::kDirectory);
        if (errno == ENOENT) return osFailure(os_error::kPathNotFound);
        return osFailure(errorFromErrno(errno, folder));
    }
    std::vector<DirectoryEntry> entries;
    const bool all = mask == "*" || mask == "*.*";
    while (const dirent* item = ::readdir(dir.get())) {
        if (!all && !wildcardMatches(mask, ascii::toUpper(item->d_name))) continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir.get()), item->d_name, &info, 0) != 0) continue;  // vanished meanwhile
        entries.push_back({item->d_name, attributesOf(info)});
    }
    return entries;
}

OsError PosixFileSystem::setCurrentDirectory(const std::string& path) {
    const std::string native = diskPath(path);
    // Windows keeps the current directory in a MAX_PATH buffer and refuses a deeper one in any
    // form; the callers meet that rule here too.
    if (char* full = ::realpath(native.c_str(), nullptr)) {
        const bool fits = long_paths::fitsCurrentDirectory(full);
        std::free(full);
        if (!fits) return os_error::kFileNameTooLong;
    }
    if (::chdir(native.c_str()) == 0) return 0;
    if (errno == ENOTDIR) {
        struct stat info {};
        if (::stat(native.c_str(), &info) == 0) return os_error::kDirectory;
    }
    return errorFromErrno(errno, native);
}

std::string PosixFileSystem::currentDirectory() {
    std::vector<char> buffer(4096);
    // getcwd fails with ERANGE when the buffer is too small, so it doubles from 4096 to 8192 and
    // on; any other failure gives an empty string.
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

OsResult<std::unique_ptr<InputFile>> PosixFileSystem::openForReading(const std::string& path) {
    return openInputFile(diskPath(path));
}

// A file there in another letter case is the one the staged file replaces, and keeps its name.
OsResult<std::unique_ptr<StagedFile>> PosixFileSystem::stageFile(const std::string& targetPath) {
    return createStagedFile(diskPath(targetPath), stagedCounter_);
}

std::unique_ptr<TargetFolder> PosixFileSystem::openTargetFolder(const std::string& folder) {
    if (auto listed = openPosixTargetFolder(folder, stagedCounter_)) return listed;
    return FileSystem::openTargetFolder(folder);
}

}  // namespace velmora::posix
