// A uniquely named folder under the temp folder for one Windows test, removed with its contents,
// and small files written and read with plain Win32 calls.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/scoped_handle.h"
#include "platform/win32/text.h"
#include "win32/platform/temp_tree.h"

namespace velmora::testing {

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& purpose)
        : path_(win32::narrow(makeUniqueTempFolder(win32::widen(purpose)))), parent_(tempFolder()) {}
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
    std::string path_;
    std::wstring parent_;
};

// Writes a small file; false when it could not.
inline bool writeTestFile(const std::string& path, const std::string& content, DWORD attributes = 0) {
    win32::ScopedKernelHandle file(CreateFileW(win32::widen(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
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

inline bool makeFolder(const std::string& path) { return CreateDirectoryW(win32::widen(path).c_str(), nullptr); }

inline bool fileExists(const std::string& path) {
    const DWORD bits = GetFileAttributesW(win32::widen(path).c_str());
    return bits != INVALID_FILE_ATTRIBUTES && !(bits & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace velmora::testing
