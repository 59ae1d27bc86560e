// The file system port over the Win32 W API: attributes, folders, copies, listings, reading and
// staged writing.
#include "platform/win32/file_system.h"

#include <windows.h>

#include <algorithm>
#include <limits>

#include "platform/long_paths.h"
#include "platform/staged_file_name.h"
#include "platform/win32/file_writers.h"
#include "platform/win32/last_error.h"
#include "platform/win32/os_error_text.h"
#include "platform/win32/scoped_handle.h"
#include "platform/win32/system_path.h"
#include "platform/win32/target_folder.h"
#include "platform/win32/text.h"

namespace velmora::win32 {

namespace {

class Win32InputFile : public InputFile {
public:
    Win32InputFile(const FileSystemCalls& calls, ScopedKernelHandle file, std::uint64_t size)
        : calls_(calls),
          file_(std::move(file)),
          size_(size) {}

    std::uint64_t size() const override { return size_; }

    OsResult<std::size_t> readAt(std::uint64_t offset, void* buffer, std::size_t length) override {
        auto* out = static_cast<unsigned char*>(buffer);
        std::size_t total = 0;
        while (total < length) {
            const DWORD chunk = static_cast<DWORD>(
                std::min<std::size_t>(length - total, std::numeric_limits<DWORD>::max() / 2));
            const std::uint64_t at = offset + total;
            // The offset travels in the OVERLAPPED block, so no shared file pointer is involved.
            OVERLAPPED position{};
            position.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
            position.OffsetHigh = static_cast<DWORD>(at >> 32);
            DWORD got = 0;
            if (!calls_.readFile(file_.get(), out + total, chunk, &got, &position)) {
                const DWORD failure = GetLastError();
                if (failure == ERROR_HANDLE_EOF) break;
                return osFailure(failure ? failure : os_error::kReadFault);
            }
            if (got == 0) break;
            total += got;
        }
        return total;
    }

private:
    FileSystemCalls calls_;
    ScopedKernelHandle file_;
    std::uint64_t size_;
};

// Opens a file to read with the given sharing; the size is taken once, here, so that a size that
// cannot be read fails the opening.
OsResult<std::unique_ptr<InputFile>> openInputFile(const FileSystemCalls& calls, const std::string& path,
                                                   DWORD sharing) {
    ScopedKernelHandle file(calls.createFile(SystemPath(path).c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return osFailure(lastError());
    LARGE_INTEGER size{};
    if (!calls.getFileSizeEx(file.get(), &size)) return osFailure(lastError());
    return std::make_unique<Win32InputFile>(calls, std::move(file), static_cast<std::uint64_t>(size.QuadPart));
}

// The folder part of a path with its separator ("C:\x\" of "C:\x\a.txt", "C:" of "C:a.txt",
// "" of a bare name), so a temporary name appended to it lands beside the target.
std::string folderPrefixOf(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    if (slash != std::string::npos) return path.substr(0, slash + 1);
    if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
    return {};
}

}  // namespace

OsResult<std::uint32_t> Win32FileSystem::attributes(const std::string& path) {
    const DWORD bits = calls_.getFileAttributes(SystemPath(path).c_str());
    if (bits == INVALID_FILE_ATTRIBUTES) return osFailure(lastError());
    return static_cast<std::uint32_t>(bits);
}

OsError Win32FileSystem::createDirectory(const std::string& path) {
    return calls_.createDirectory(SystemPath(path, long_paths::PathUse::newFolder).c_str(), nullptr) ? 0 : lastError();
}

OsError Win32FileSystem::removeDirectory(const std::string& path) {
    return calls_.removeDirectory(SystemPath(path).c_str()) ? 0 : lastError();
}

OsError Win32FileSystem::deleteFile(const std::string& path) {
    return calls_.deleteFile(SystemPath(path).c_str()) ? 0 : lastError();
}

OsError Win32FileSystem::copyFile(const std::string& from, const std::string& to) {
    return calls_.copyFile(SystemPath(from).c_str(), SystemPath(to).c_str(), FALSE) ? 0 : lastError();
}

OsError Win32FileSystem::moveFile(const std::string& from, const std::string& to) {
    // No MOVEFILE_REPLACE_EXISTING and no MOVEFILE_COPY_ALLOWED: a taken name is refused, and a
    // rename never turns into a slow copy that could fail half-way.
    return calls_.moveFileEx(SystemPath(from).c_str(), SystemPath(to).c_str(), 0) ? 0 : lastError();
}

OsResult<std::vector<DirectoryEntry>> Win32FileSystem::list(const std::string& pattern) {
    std::vector<DirectoryEntry> entries;
    WIN32_FIND_DATAW found{};
    ScopedFindHandle search(calls_.findFirstFile(SystemPath(pattern).c_str(), &found));
    if (!search.valid()) {
        const OsError error = lastError();
        // 2: the folder exists but nothing matches, which is an empty listing, not a failure.
        if (error == ERROR_FILE_NOT_FOUND) return entries;
        return osFailure(error);
    }
    do {
        entries.push_back({narrow(found.cFileName), static_cast<std::uint32_t>(found.dwFileAttributes)});
    } while (calls_.findNextFile(search.get(), &found));
    const DWORD end = GetLastError();
    if (end != ERROR_NO_MORE_FILES) return osFailure(end ? end : os_error::kReadFault);
    return entries;
}

OsError Win32FileSystem::setCurrentDirectory(const std::string& path) {
    // Windows keeps the current directory in a MAX_PATH buffer, whatever form the path comes in;
    // Wine takes any length. A longer one is refused here as Windows refuses it.
    const std::wstring wide = widen(path);
    const std::wstring full = wide.empty() ? std::wstring() : fullPathOf(wide);
    if (!full.empty() && !long_paths::fitsCurrentDirectory(narrow(full))) return ERROR_FILENAME_EXCED_RANGE;
    return calls_.setCurrentDirectory(wide.c_str()) ? 0 : lastError();
}

std::string Win32FileSystem::currentDirectory() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = calls_.getCurrentDirectory(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0) return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return narrow(buffer);
        }
        buffer.assign(length, L'\0');  // too small: `length` includes the terminating zero
    }
}

OsResult<std::unique_ptr<InputFile>> Win32FileSystem::openForReading(const std::string& path) {
    return openInputFile(calls_, path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
}

OsResult<std::unique_ptr<InputFile>> Win32FileSystem::openForReadingDenyingWrites(const std::string& path) {
    // Without FILE_SHARE_WRITE no one can open it to write; without FILE_SHARE_DELETE no one can
    // delete it, rename it or move another file over it, while this handle is open.
    return openInputFile(calls_, path, FILE_SHARE_READ);
}

OsResult<std::unique_ptr<StagedFile>> Win32FileSystem::stageFile(const std::string& targetPath) {
    const std::string folder = folderPrefixOf(targetPath);
    // CREATE_NEW makes the name ours atomically; a leftover of an earlier process with the same
    // id only moves us on to the next number. The temporary name is longer than most, so it is
    // handed over in the form its own length needs.
    OsError error = os_error::kFileExists;
    for (int attempt = 0; attempt < 64; ++attempt) {
        const SystemPath temporary(folder + nextTemporaryName());
        ScopedKernelHandle file(calls_.createFile(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                                  FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.valid())
            return makeTemporaryThenMovedFile(calls_, SystemPath(targetPath).wide(), temporary.wide(), std::move(file));
        error = lastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    return osFailure(error);
}

std::unique_ptr<TargetFolder> Win32FileSystem::openTargetFolder(const std::string& folder) {
    if (auto listed = openWin32TargetFolder(*this, folder)) return listed;
    return FileSystem::openTargetFolder(folder);
}

std::string Win32FileSystem::describeError(OsError code) const { return describeOsError(code); }

std::string Win32FileSystem::nextTemporaryName() { return stagedFileName(GetCurrentProcessId(), ++stagedCounter_); }

}  // namespace velmora::win32
