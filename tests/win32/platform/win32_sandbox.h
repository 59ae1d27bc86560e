// A fresh folder under the temp folder for one test on the real file system, removed with its
// contents afterwards; the scene is set with plain Win32 calls, not through the port.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/win32/file_system.h"
#include "platform/win32/scoped_handle.h"
#include "platform/win32/text.h"
#include "win32/platform/temp_tree.h"

namespace velmora::testing {

class Win32Sandbox {
public:
    Win32Sandbox() {
        root_ = makeUniqueTempFolder(L"host");
        if (root_.empty()) throw std::runtime_error("no sandbox under the temp folder");
        GetCurrentDirectoryW(MAX_PATH + 1, previousCurrent_);
    }
    ~Win32Sandbox() {
        // A test that made the sandbox current must not keep it from being removed.
        SetCurrentDirectoryW(previousCurrent_);
        removeTree(root_);
    }
    Win32Sandbox(const Win32Sandbox&) = delete;
    Win32Sandbox& operator=(const Win32Sandbox&) = delete;

    FileSystem& fileSystem() { return fileSystem_; }
    std::string root() const { return win32::narrow(root_); }

    void makeFolder(const std::string& path) {
        if (!CreateDirectoryW(win32::widen(path).c_str(), nullptr)) fail("CreateDirectoryW", path);
    }
    void writeFile(const std::string& path, const std::string& content) {
        win32::ScopedKernelHandle file(CreateFileW(win32::widen(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) fail("CreateFileW", path);
        DWORD written = 0;
        const BOOL ok = WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
        if (!ok || written != content.size()) fail("WriteFile", path);
        if (file.close() != 0) fail("CloseHandle", path);
    }
    void setAttributes(const std::string& path, std::uint32_t bits) {
        if (!SetFileAttributesW(win32::widen(path).c_str(), bits)) fail("SetFileAttributesW", path);
    }
    // Probes once: can this user open a read-only file for writing? (Root under Wine can; Windows
    // refuses every user, administrators included.) Where the run is meant to enforce it (the
    // run as an ordinary user, VELMORA_EXPECT_READ_ONLY_ENFORCED), a probe that gets through fails.
    bool readOnlyStopsWriters() {
        const std::wstring probe = root_ + L"\\~readonly-probe";
        writeFile(win32::narrow(probe), "p");
        SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_READONLY);
        const bool stopped =
            !win32::ScopedKernelHandle(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr))
                 .valid();
        SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(probe.c_str());
        if (!stopped && GetEnvironmentVariableW(L"VELMORA_EXPECT_READ_ONLY_ENFORCED", nullptr, 0) != 0)
            ADD_FAILURE() << "a read-only file was opened for writing in a run that must enforce the bit";
        return stopped;
    }

    // Wine lists every file with the archive bit and never as "normal" (0x80), as Windows does.
    // Only Wine's ntdll exports wine_get_version.
    static bool listsEveryFileAsArchive() {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }

private:
    [[noreturn]] static void fail(const char* call, const std::string& path) {
        throw std::runtime_error(std::string(call) + " failed with " + std::to_string(GetLastError()) + " for " + path);
    }

    std::wstring root_;
    wchar_t previousCurrent_[MAX_PATH + 1] = {};
    win32::Win32FileSystem fileSystem_;
};

}  // namespace velmora::testing
