// Host facts the program entry needs before the window exists.
#include "setup/host_adapters.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "platform/win32/text.h"

namespace velmora {

std::wstring ownProgramPath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        // A cut path returns the buffer's size, so only a smaller length proves it whole: 259
        // characters fit the first 260, a longer path is read again with 520.
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

std::optional<std::string> environmentVariable(const char* name) {
    const std::wstring wideName = win32::widen(name);
    const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    // Only a variable that is not found gives nullopt; another failure reads as empty text.
    if (size == 0) return GetLastError() == ERROR_ENVVAR_NOT_FOUND ? std::nullopt : std::optional<std::string>("");
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
    // The size counted the terminating null, this length does not: "abc" gives 4, then 3. Uncut,
    // the null would stay in the text.
    value.resize(length);
    return win32::narrow(value);
}

}  // namespace velmora
