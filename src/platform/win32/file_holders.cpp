// The file-holders port on Windows.
#include "platform/win32/file_holders.h"

#include <windows.h>

#include "platform/win32/os_error_text.h"
#include "platform/win32/restart_manager.h"
#include "platform/win32/scoped_handle.h"
#include "platform/win32/system_path.h"

namespace velmora::win32 {

bool Win32FileHolders::heldByAnother(const std::string& path) {
    // Write access is what replacing the file needs, and what Windows refuses while a running
    // program's image is mapped from the file (a read, or even a rename's DELETE, would pass once
    // the loader has closed its handle). Sharing nothing makes any other program's open handle
    // refuse this one too. The file itself is opened, not what a link in its place points to;
    // nothing is written.
    const ScopedKernelHandle file(CreateFileW(SystemPath(path).c_str(), FILE_WRITE_DATA, 0, nullptr, OPEN_EXISTING,
                                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (file.valid()) return false;
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

CloseRequest Win32FileHolders::askHoldersToClose(const std::vector<std::string>& paths) {
    return askHoldersToCloseThroughRestartManager(paths);
}

std::string Win32FileHolders::describeError(OsError code) const { return describeOsError(code); }

}  // namespace velmora::win32
