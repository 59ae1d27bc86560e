// The file system contract's sandbox on this machine's own file system: a test's temp folder, the
// POSIX adapter, and the scene set with plain POSIX calls, not through the port.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/posix/posix_file_system.h"
#include "support/temp_folder.h"

namespace velmora::testing {

class PosixSandbox {
public:
    FileSystem& fileSystem() { return fileSystem_; }
    std::string root() const { return folder_.path(); }

    void makeFolder(const std::string& path) {
        if (::mkdir(native(path).c_str(), 0777) != 0) fail("mkdir", path);
    }
    void writeFile(const std::string& path, const std::string& content) {
        std::ofstream out(native(path), std::ios::binary | std::ios::trunc);
        if (!(out << content) || !out.flush()) fail("writing", path);
    }
    // The one bit a POSIX file keeps: read-only, as the owner's lost write permission. Every other
    // bit has no place on the disk here and is dropped.
    void setAttributes(const std::string& path, std::uint32_t bits) {
        if (::chmod(native(path).c_str(), (bits & file_attr::kReadOnly) ? 0444 : 0666) != 0) fail("chmod", path);
    }
    // The adapter refuses to write over a file without the owner's write permission itself, root
    // or not, as Windows refuses every user.
    bool readOnlyStopsWriters() const { return true; }
    // A POSIX file keeps no archive bit to clear: every file lists with 0x20, as under Wine, and
    // none as "normal".
    bool listsEveryFileAsArchive() const { return true; }
    // Its one bit is the write permission, which stands for read-only; hidden and system have no
    // place on the disk.
    bool keepsHiddenAndSystemBits() const { return false; }
    // POSIX has no share modes: no program can hold a file open against another, which may still
    // open, replace or delete it (a staged file too). Nothing to hold with.
    bool enforcesShareModes() const { return false; }
    std::shared_ptr<void> holdOpen(const std::string&) { return nullptr; }
    std::shared_ptr<void> holdOpenSharingReadWrite(const std::string&) { return nullptr; }

private:
    static std::string native(std::string path) {
        std::replace(path.begin(), path.end(), '\\', '/');
        return path;
    }
    [[noreturn]] static void fail(const char* call, const std::string& path) {
        throw std::runtime_error(std::string(call) + " failed for " + path + ": " + std::strerror(errno));
    }

    TempFolder folder_{"posix-contract"};
    posix::PosixFileSystem fileSystem_;
};

}  // namespace velmora::testing
