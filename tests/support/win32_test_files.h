// Small files and folders for the Windows tests, written and read with plain Win32 calls rather
// than through the port under test.
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/scoped_handle.h"
#include "platform/win32/text.h"

namespace velmora::testing {

// Writes a small file; false when it could not.
inline bool writeTestFile(const std::string& path, const std::string& content, DWORD attributes = 0) {
    win32::ScopedKernelHandle file(CreateFileW(win32::widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    if (file.close() != 0 || !ok || written != content.size()) return false;
    return attributes == 0 || SetFileAttributesW(win32::widen(path).c_str(), attributes);
}

// The whole content of a file; empty when it cannot be read.
inline std::string readTestFile(const std::string& path) {
    const win32::ScopedKernelHandle file(CreateFileW(win32::widen(path).c_str(), GENERIC_READ,
                                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return {};
    std::string content;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) content.append(buffer, read);
    return content;
}

// Everything in `folder` but "." and "..", as the system names it, sorted.
inline std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    const win32::ScopedFindHandle find(FindFirstFileW(win32::widen(folder + "\\*").c_str(), &found));
    if (!find.valid()) return names;
    do {
        const std::string name = win32::narrow(found.cFileName);
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(find.get(), &found));
    std::sort(names.begin(), names.end());
    return names;
}

inline bool makeFolder(const std::string& path) { return CreateDirectoryW(win32::widen(path).c_str(), nullptr); }

inline bool fileExists(const std::string& path) {
    const DWORD bits = GetFileAttributesW(win32::widen(path).c_str());
    return bits != INVALID_FILE_ATTRIBUTES && !(bits & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace velmora::testing
