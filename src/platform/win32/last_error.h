// The last Win32 error as the ports report it.
#pragma once

#include <windows.h>

#include "common/os_error.h"

namespace velmora::win32 {

// The last Win32 error as an OsError: a failed call that leaves no number is still a failure.
inline OsError lastError() {
    const DWORD error = GetLastError();
    return error ? static_cast<OsError>(error) : os_error::kInvalidParameter;
}

}  // namespace velmora::win32
