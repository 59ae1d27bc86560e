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
    MemorySandbox() { fake.makeFolders(root()); }

    FileSystem& fileSystem() { return fake; }
    FileHolders& fileHolders() { return holders; }
    std::string root() const { return "C:\\sandbox"; }
    void makeFolder(const std::string& path) { fake.makeFolders(path); }
    void writeFile(const std::string& path, const std::string& content) { fake.writeFile(path, content); }
    void setAttributes(const std::string& path, std::uint32_t bits) { fake.setAttributes(path, bits); }
    bool readOnlyStopsWriters() const { return true; }
    bool listsEveryFileAsArchive() const { return false; }  // the fake lists as Windows does
    // A link to a folder or a file, as Windows has them: the fake takes each as Windows does.
    void makeLink(const std::string& path, const std::string& target, bool folder) {
        fake.makeLink(path, target, folder ? memory::MemoryFileSystem::LinkKind::folder
                                           : memory::MemoryFileSystem::LinkKind::file);
    }
    bool followsLinksAsWineDoes() const { return false; }
    std::shared_ptr<void> holdOpen(const std::string& path) {
        fake.lockedPaths.push_back(path);
        return std::shared_ptr<void>(nullptr, [this](void*) { fake.lockedPaths.pop_back(); });
    }
    std::shared_ptr<void> holdOpenSharingReadWrite(const std::string& path) {
        fake.heldSharingReadWrite.push_back(path);
        return std::shared_ptr<void>(nullptr, [this](void*) { fake.heldSharingReadWrite.pop_back(); });
    }

    FaultyFileSystem fake;  // the machine as it ships, and other programs' holds on its files
    MemoryFileHolders holders{fake};
};

}  // namespace velmora::testing
