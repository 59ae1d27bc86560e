// Where a path leads, by the Win32 adapter: its listed name and bits, and the final path that opening it reaches.
#include <windows.h>

#include "platform/long_paths.h"
#include "platform/win32/file_system.h"
#include "platform/win32/last_error.h"
#include "platform/win32/scoped_handle.h"
#include "platform/win32/system_path.h"
#include "platform/win32/text.h"

namespace velmora::win32 {

namespace {

// GetFinalPathNameByHandleW in its plain form; empty where the system cannot say (some network
// and third-party file systems cannot).
std::string finalPathOf(const FileSystemCalls& calls, HANDLE opened) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = calls.getFinalPathNameByHandle(opened, buffer.data(), static_cast<DWORD>(buffer.size()),
                                                            FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return long_paths::plainForm(narrow(buffer));
        }
        buffer.assign(length, L'\0');  // too small: `length` includes the terminating zero
    }
}

}  // namespace

OsResult<PathInspection> Win32FileSystem::inspect(const std::string& path) {
    const SystemPath system(path);
    PathInspection inspection;
    WIN32_FIND_DATAW found{};
    // The listing takes a link as itself: its name and its own bits (a drive's root is not
    // listed; everything else is).
    const bool listed = ScopedFindHandle(calls_.findFirstFile(system.c_str(), &found)).valid();
    if (listed) {
        inspection.name = narrow(found.cFileName);
        inspection.attributes = found.dwFileAttributes;
    }
    // Opened as any program opens it, links followed, with no access to its data, so that
    // neither a folder nor a file held open elsewhere refuses the opening.
    const ScopedKernelHandle opened(calls_.createFile(system.c_str(), FILE_READ_ATTRIBUTES,
                                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!opened.valid()) {
        // A link that leads nowhere is still listed: its bits alone say what it is.
        if (!listed) return osFailure(lastError());
        return inspection;
    }
    if (!listed) {
        FILE_BASIC_INFO basic{};
        if (calls_.getFileInformationByHandleEx(opened.get(), FileBasicInfo, &basic, sizeof basic))
            inspection.attributes = basic.FileAttributes;
    }
    inspection.finalPath = finalPathOf(calls_, opened.get());
    return inspection;
}

}  // namespace velmora::win32
