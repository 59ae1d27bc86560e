// A uniquely named folder under the temp folder for one Windows test, removed with its contents.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/text.h"

namespace velmora::testing {

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& purpose) {
        wchar_t temp[MAX_PATH + 1] = {};
        const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
        if (length == 0 || length > MAX_PATH) return;
        // Process ids come round again, and a folder that an earlier run could not remove may
        // still be there: the next number is tried then.
        static int counter = 0;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const std::wstring candidate = std::wstring(temp) + L"velmora-" + win32::widen(purpose) + L"-" +
                                           std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
            if (CreateDirectoryW(candidate.c_str(), nullptr)) {
                path_ = win32::narrow(candidate);
                parent_ = temp;
            }
            else if (GetLastError() != ERROR_ALREADY_EXISTS) return;
        }
    }
    ~ScratchFolder() {
        if (path_.empty()) return;
        // The steps under test leave the current directory inside; a current directory cannot
        // be removed.
        SetCurrentDirectoryW(parent_.c_str());
        removeTree(win32::widen(path_));
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& path() const { return path_; }

private:
    // Read-only and hidden files included; best effort, as a test's clean-up.
    static void removeTree(const std::wstring& folder) {
        WIN32_FIND_DATAW found;
        HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = found.cFileName;
                if (name == L"." || name == L"..") continue;
                const std::wstring child = folder + L"\\" + name;
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    removeTree(child);
                } else {
                    SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                    DeleteFileW(child.c_str());
                }
            } while (FindNextFileW(find, &found));
            FindClose(find);
        }
        SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
        // A program that a test started may have just ended with its current directory in
        // here, and Wine lets go of that a moment after the process has ended.
        for (int attempt = 0; attempt < 100 && !RemoveDirectoryW(folder.c_str()); ++attempt) Sleep(50);
    }

    std::string path_;
    std::wstring parent_;
};

// Writes a small file; false when it could not.
inline bool writeTestFile(const std::string& path, const std::string& content, DWORD attributes = 0) {
    HANDLE file = CreateFileW(win32::widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(file);
    if (!ok || written != content.size()) return false;
    return attributes == 0 || SetFileAttributesW(win32::widen(path).c_str(), attributes);
}

// The whole content of a file; empty when it cannot be read.
inline std::string readTestFile(const std::string& path) {
    HANDLE file = CreateFileW(win32::widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string content;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) content.append(buffer, read);
    CloseHandle(file);
    return content;
}

inline bool makeFolder(const std::string& path) { return CreateDirectoryW(win32::widen(path).c_str(), nullptr); }

inline bool fileExists(const std::string& path) {
    const DWORD bits = GetFileAttributesW(win32::widen(path).c_str());
    return bits != INVALID_FILE_ATTRIBUTES && !(bits & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace velmora::testing
