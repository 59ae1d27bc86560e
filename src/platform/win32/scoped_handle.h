// One owner for every kind of Win32 handle, with the kind's close function as a trait.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>
#include <shtypes.h>

#include <utility>

#include "common/os_error.h"
#include "platform/win32/last_error.h"

namespace velmora::win32 {

// Owns one handle of the kind that Traits describes:
//   using Handle = ...;                 the handle's type
//   static Handle invalid();            the value an empty owner holds
//   static bool isValid(Handle);        false for every value that names no object
//   static OsError close(Handle);       frees it: 0, or why it could not be freed
// A handle that is released with something besides itself (a device context with its window)
// gets a trait that supplies the rest, as ui/win32/gdi.h's screen device context does.
// Closing never changes GetLastError: an owner that goes out of scope between a failed call and
// the caller's GetLastError would otherwise replace the caller's error with its own.
template <typename Traits>
class ScopedHandle {
public:
    using Handle = typename Traits::Handle;

    ScopedHandle() noexcept : handle_(Traits::invalid()) {}
    explicit ScopedHandle(Handle handle) noexcept : handle_(handle) {}
    ScopedHandle(ScopedHandle&& other) noexcept : handle_(other.release()) {}
    ScopedHandle& operator=(ScopedHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    ~ScopedHandle() { reset(); }

    Handle get() const noexcept { return handle_; }
    bool valid() const noexcept { return Traits::isValid(handle_); }

    // Gives the handle up without closing it: the caller owns it now.
    [[nodiscard]] Handle release() noexcept { return std::exchange(handle_, Traits::invalid()); }

    // Closes the handle held (if any) and takes `handle` instead.
    void reset(Handle handle = Traits::invalid()) noexcept {
        const Handle previous = std::exchange(handle_, handle);
        // A close whose outcome matters goes through close(); this one has no one to tell.
        if (Traits::isValid(previous) && previous != handle) closeKeepingLastError(previous).ignore();
    }

    // Closes the handle now, for a caller that must know whether the close succeeded (a file's
    // close is its last flush): 0, or the close's error. Empty afterwards either way.
    OsError close() noexcept {
        const Handle previous = release();
        return Traits::isValid(previous) ? closeKeepingLastError(previous) : os_error::kSuccess;
    }

    // For a call that hands out the handle through a pointer: the old one is closed first.
    Handle* receive() noexcept {
        reset();
        return &handle_;
    }

private:
    static OsError closeKeepingLastError(Handle handle) noexcept {
        const DWORD lastError = GetLastError();
        const OsError result = Traits::close(handle);
        SetLastError(lastError);
        return result;
    }

    Handle handle_;
};

namespace handle_traits {

// The error of a close that reports through GetLastError.
inline OsError closeError(BOOL closed) { return closed ? os_error::kSuccess : lastError(); }

// A kernel object: file, folder, process. CreateFileW fails with INVALID_HANDLE_VALUE, most other
// calls with null; neither names an object of ours.
struct Kernel {
    using Handle = HANDLE;
    static Handle invalid() { return INVALID_HANDLE_VALUE; }
    static bool isValid(Handle handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
    static OsError close(Handle handle) { return closeError(CloseHandle(handle)); }
};

// A FindFirstFileW search.
struct Find {
    using Handle = HANDLE;
    static Handle invalid() { return INVALID_HANDLE_VALUE; }
    static bool isValid(Handle handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
    static OsError close(Handle handle) { return closeError(FindClose(handle)); }
};

// An open registry key. The predefined roots (HKEY_LOCAL_MACHINE, ...) are never owned.
struct RegistryKey {
    using Handle = HKEY;
    static Handle invalid() { return nullptr; }
    static bool isValid(Handle handle) { return handle != nullptr; }
    static OsError close(Handle handle) { return static_cast<OsError>(RegCloseKey(handle)); }
};

// A loaded module: one reference of LoadLibraryExW's.
struct Module {
    using Handle = HMODULE;
    static Handle invalid() { return nullptr; }
    static bool isValid(Handle handle) { return handle != nullptr; }
    static OsError close(Handle handle) { return closeError(FreeLibrary(handle)); }
};

// The process's environment block from GetEnvironmentStringsW.
struct EnvironmentBlock {
    using Handle = wchar_t*;
    static Handle invalid() { return nullptr; }
    static bool isValid(Handle handle) { return handle != nullptr; }
    static OsError close(Handle handle) { return closeError(FreeEnvironmentStringsW(handle)); }
};

// An absolute item ID list that the shell allocated with the task allocator.
struct ItemIdList {
    using Handle = PIDLIST_ABSOLUTE;
    static Handle invalid() { return nullptr; }
    static bool isValid(Handle handle) { return handle != nullptr; }
    // The task allocator's free cannot fail.
    static OsError close(Handle handle) {
        CoTaskMemFree(handle);
        return os_error::kSuccess;
    }
};

// An automation string (BSTR) from SysAllocString* or handed out by a COM call.
struct Bstr {
    using Handle = BSTR;
    static Handle invalid() { return nullptr; }
    static bool isValid(Handle handle) { return handle != nullptr; }
    // SysFreeString cannot fail.
    static OsError close(Handle handle) {
        SysFreeString(handle);
        return os_error::kSuccess;
    }
};

// A block the system allocated with LocalAlloc and handed to its caller to free (FormatMessageW's
// text, CommandLineToArgvW's array), seen as the pointer type Pointer.
template <typename Pointer>
struct LocalMemory {
    using Handle = Pointer;
    static Handle invalid() { return nullptr; }
    static bool isValid(Handle handle) { return handle != nullptr; }
    static OsError close(Handle handle) { return LocalFree(handle) == nullptr ? os_error::kSuccess : lastError(); }
};

}  // namespace handle_traits

using ScopedKernelHandle = ScopedHandle<handle_traits::Kernel>;
using ScopedFindHandle = ScopedHandle<handle_traits::Find>;
using ScopedRegistryKey = ScopedHandle<handle_traits::RegistryKey>;
using ScopedModule = ScopedHandle<handle_traits::Module>;
using ScopedEnvironmentBlock = ScopedHandle<handle_traits::EnvironmentBlock>;
using ScopedItemIdList = ScopedHandle<handle_traits::ItemIdList>;
using ScopedBstr = ScopedHandle<handle_traits::Bstr>;
template <typename Pointer>
using ScopedLocalMemory = ScopedHandle<handle_traits::LocalMemory<Pointer>>;

}  // namespace velmora::win32
