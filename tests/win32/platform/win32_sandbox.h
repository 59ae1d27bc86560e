// The file system contract's sandbox on the real file system: a test's own temp folder, the
// Win32 adapter, and the scene set with plain Win32 calls, not through the port.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/win32/file_holders.h"
#include "platform/win32/file_system.h"
#include "platform/win32/scoped_handle.h"
#include "platform/win32/text.h"
#include "support/temp_folder.h"
#include "support/win32_test_files.h"
#include "support/win32_test_links.h"

namespace velmora::testing {

class Win32Sandbox {
public:
    FileSystem& fileSystem() { return fileSystem_; }
    FileHolders& fileHolders() { return fileHolders_; }
    std::string root() const { return folder_.path(); }

    void makeFolder(const std::string& path) {
        if (!testing::makeFolder(path)) fail("CreateDirectoryW", path);
    }
    void writeFile(const std::string& path, const std::string& content) {
        if (!writeTestFile(path, content)) fail("writing", path);
    }
    void setAttributes(const std::string& path, std::uint32_t bits) {
        if (!SetFileAttributesW(win32::widen(path).c_str(), bits)) fail("SetFileAttributesW", path);
    }
    // Probes once: can this user open a read-only file for writing? (Root under Wine can; Windows
    // refuses every user, administrators included.) Where the run is meant to enforce it (the
    // run as an ordinary user, VELMORA_EXPECT_READ_ONLY_ENFORCED), a probe that gets through fails.
    bool readOnlyStopsWriters() {
        writeFile(folder_.file("~readonly-probe"), "p");
        const std::wstring probe = win32::widen(folder_.file("~readonly-probe"));
        SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_READONLY);
        const bool stopped = !win32::ScopedKernelHandle(
                                  CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr))
                                  .valid();
        SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(probe.c_str());
        if (!stopped && GetEnvironmentVariableW(L"VELMORA_EXPECT_READ_ONLY_ENFORCED", nullptr, 0) != 0)
            ADD_FAILURE() << "a read-only file was opened for writing in a run that must enforce the bit";
        return stopped;
    }

    // Wine lists every file with the archive bit and never as "normal" (0x80), as Windows does.
    static bool listsEveryFileAsArchive() { return runsUnderWine(); }

    // A link to a folder or a file: a Unix symbolic link under Wine.
    void makeLink(const std::string& path, const std::string& target, bool folder) {
        if (!links_.make(path, target, folder)) fail("making a link", path);
    }
    // Wine follows a link at the end of a path where Windows takes the link itself: it lists a
    // link to a file with that file's bits, and deletes what a link leads to.
    static bool followsLinksAsWineDoes() { return runsUnderWine(); }

    std::shared_ptr<void> holdOpen(const std::string& path) {
        auto held = std::make_shared<win32::ScopedKernelHandle>(CreateFileW(
            win32::widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        if (!held->valid()) fail("CreateFileW", path);
        return held;
    }
    std::shared_ptr<void> holdOpenSharingReadWrite(const std::string& path) {
        auto held = std::make_shared<win32::ScopedKernelHandle>(
            CreateFileW(win32::widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_EXISTING, 0, nullptr));
        if (!held->valid()) fail("CreateFileW", path);
        return held;
    }

private:
    [[noreturn]] static void fail(const char* call, const std::string& path) {
        throw std::runtime_error(std::string(call) + " failed with " + std::to_string(GetLastError()) + " for " + path);
    }

    TempFolder folder_{"host"};
    TestLinks links_;  // removed before the folder
    win32::Win32FileSystem fileSystem_;
    win32::Win32FileHolders fileHolders_;
};

}  // namespace velmora::testing
