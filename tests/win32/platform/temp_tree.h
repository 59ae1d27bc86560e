// Test folders under the temp folder: one made under a name of its own, and removed with all it
// holds. Plain Win32 calls, not the port under test, so that a fault of the port cannot hide
// behind its own set-up.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/scoped_handle.h"

namespace velmora::testing {

// The temp folder without its trailing backslash; empty when the system names none.
inline std::wstring tempFolder() {
    wchar_t temp[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0 || length > MAX_PATH) return {};
    std::wstring folder(temp, length);
    if (folder.back() == L'\\') folder.pop_back();
    return folder;
}

// Makes "<temp>\velmora-<purpose>-<process id>-<n>" and gives its path; empty when no folder
// could be made. Process ids come round again, and a folder that an earlier run could not remove
// may still be there: the next number is tried then.
inline std::wstring makeUniqueTempFolder(const std::wstring& purpose) {
    const std::wstring base = tempFolder();
    if (base.empty()) return {};
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring candidate = base + L"\\velmora-" + purpose + L"-" +
                                       std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
        if (CreateDirectoryW(candidate.c_str(), nullptr)) return candidate;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
    }
    return {};
}

// Removes `folder` and everything in it, read-only, hidden and system entries included; best
// effort, as a test's clean-up.
inline void removeTree(const std::wstring& folder) {
    {
        WIN32_FIND_DATAW found;
        const win32::ScopedFindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &found));
        if (find.valid()) {
            do {
                const std::wstring name = found.cFileName;
                if (name == L"." || name == L"..") continue;
                const std::wstring child = folder + L"\\" + name;
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) removeTree(child);
                else DeleteFileW(child.c_str());
            } while (FindNextFileW(find.get(), &found));
        }
    }
    SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    // A program that a test started may have just ended with its current directory in here, and
    // Wine lets go of that a moment after the process has ended.
    for (int attempt = 0; attempt < 100 && !RemoveDirectoryW(folder.c_str()); ++attempt) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND) break;
        Sleep(50);
    }
}

}  // namespace velmora::testing
