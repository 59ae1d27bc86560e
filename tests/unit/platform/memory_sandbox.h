// A fresh folder on the in-memory file system for one contract test.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "support/faulty_file_system.h"
#include "support/memory_file_holders.h"

namespace velmora::testing {

class MemorySandbox {
public:
    MemorySandbox() { machine.makeFolders(root()); }

    FileSystem& fileSystem() { return machine; }
    FileHolders& fileHolders() { return holders; }
    std::string root() const { return "C:\\sandbox"; }
    void makeFolder(const std::string& path) { machine.makeFolders(path); }
    void writeFile(const std::string& path, const std::string& content) { machine.writeFile(path, content); }
    void setAttributes(const std::string& path, std::uint32_t bits) { machine.setAttributes(path, bits); }
    bool readOnlyStopsWriters() const { return true; }
    bool listsEveryFileAsArchive() const { return false; }  // the machine lists as Windows does
    // A link to a folder or a file, as Windows has them: the machine takes each as Windows does.
    void makeLink(const std::string& path, const std::string& target, bool folder) {
        machine.makeLink(
            path, target,
            folder ? memory::MemoryFileSystem::LinkKind::folder : memory::MemoryFileSystem::LinkKind::file);
    }
    bool followsLinksAsWineDoes() const { return false; }
    std::shared_ptr<void> holdOpen(const std::string& path) {
        machine.lockedPaths.push_back(path);
        return std::shared_ptr<void>(nullptr, [this](void*) { machine.lockedPaths.pop_back(); });
    }
    std::shared_ptr<void> holdOpenSharingReadWrite(const std::string& path) {
        machine.heldSharingReadWrite.push_back(path);
        return std::shared_ptr<void>(nullptr, [this](void*) { machine.heldSharingReadWrite.pop_back(); });
    }

    FaultyFileSystem machine;  // the machine as it ships, and other programs' holds on its files
    MemoryFileHolders holders{machine};
};

}  // namespace velmora::testing
