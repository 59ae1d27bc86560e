// Paths handed to Windows in the form their length needs (see the header).
#include "platform/win32/system_path.h"

#include <windows.h>

#include "platform/win32/text.h"

namespace velmora::win32 {

namespace {

// "C:\..." or "\\server\..." (a full path, unless it holds "." or ".." names, which a plain path
// resolves and the \\?\ form would not).
bool isPlainFullPath(const std::wstring& path) {
    const bool drive = path.size() >= 3 && path[1] == L':' && path[2] == L'\\';
    const bool network = path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\';
    return (drive || network) && path.find(L"\\.") == std::wstring::npos && path.find(L'/') == std::wstring::npos;
}

}  // namespace

std::wstring fullPathOf(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) return {};
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.assign(length, L'\0');  // too small: `length` includes the terminating zero
    }
}

SystemPath::SystemPath(const std::string& path, long_paths::PathUse use) : wide_(widen(path)) {
    // The common case costs nothing more: a short full path goes as it is.
    if (wide_.empty() || long_paths::isExtendedForm(path)) return;
    if (isPlainFullPath(wide_) && long_paths::fitsPlainForm(path, use)) return;
    const std::wstring full = fullPathOf(wide_);
    if (full.empty()) return;  // the call itself then reports what is wrong with the path
    const std::string fullUtf8 = narrow(full);
    // A relative path whose full path fits still goes as given: Windows resolves it the same way.
    if (long_paths::fitsPlainForm(fullUtf8, use)) return;
    wide_ = widen(long_paths::systemForm(fullUtf8, use));
}

}  // namespace velmora::win32
