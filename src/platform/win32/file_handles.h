// Owners of the kernel handles the file system adapter opens.
#pragma once

#include <windows.h>

#include "common/os_error.h"

namespace velmora::win32 {

// Owns a file or folder HANDLE (INVALID_HANDLE_VALUE when empty).
class UniqueFileHandle {
public:
    explicit UniqueFileHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    UniqueFileHandle(const UniqueFileHandle&) = delete;
    UniqueFileHandle& operator=(const UniqueFileHandle&) = delete;
    ~UniqueFileHandle() { close(); }

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Closes the handle now; the result tells whether the close (and its last flush) succeeded.
    bool close() {
        if (!valid()) return true;
        const BOOL closed = CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed != FALSE;
    }

private:
    HANDLE handle_;
};

// Owns a FindFirstFileW search handle.
class UniqueFindHandle {
public:
    explicit UniqueFindHandle(HANDLE handle) : handle_(handle) {}
    UniqueFindHandle(const UniqueFindHandle&) = delete;
    UniqueFindHandle& operator=(const UniqueFindHandle&) = delete;
    ~UniqueFindHandle() {
        if (valid()) FindClose(handle_);
    }
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

// The last Win32 error as an OsError: a failed call that leaves no number is still a failure.
inline OsError lastError() {
    const DWORD error = GetLastError();
    return error ? static_cast<OsError>(error) : os_error::kInvalidParameter;
}

}  // namespace velmora::win32
