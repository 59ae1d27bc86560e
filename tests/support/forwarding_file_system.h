// A file system that hands every call to another one: the base of test decorators that change or
// record a few calls of a real file system.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace velmora::testing {

class ForwardingFileSystem : public FileSystem {
public:
    explicit ForwardingFileSystem(FileSystem& inner) : inner_(inner) {}

    OsResult<std::uint32_t> attributes(const std::string& path) override { return inner_.attributes(path); }
    OsError createDirectory(const std::string& path) override { return inner_.createDirectory(path); }
    OsError removeDirectory(const std::string& path) override { return inner_.removeDirectory(path); }
    OsError deleteFile(const std::string& path) override { return inner_.deleteFile(path); }
    OsError copyFile(const std::string& from, const std::string& to) override { return inner_.copyFile(from, to); }
    OsError moveFile(const std::string& from, const std::string& to) override { return inner_.moveFile(from, to); }
    OsResult<std::vector<DirectoryEntry>> list(const std::string& pattern) override { return inner_.list(pattern); }
    OsError setCurrentDirectory(const std::string& path) override { return inner_.setCurrentDirectory(path); }
    std::string currentDirectory() override { return inner_.currentDirectory(); }
    OsResult<std::unique_ptr<InputFile>> openForReading(const std::string& path) override {
        return inner_.openForReading(path);
    }
    OsResult<std::unique_ptr<StagedFile>> stageFile(const std::string& targetPath) override {
        return inner_.stageFile(targetPath);
    }
    std::unique_ptr<TargetFolder> openTargetFolder(const std::string& folder) override {
        return inner_.openTargetFolder(folder);
    }
    std::string describeError(OsError code) const override { return inner_.describeError(code); }

protected:
    FileSystem& inner_;
};

}  // namespace velmora::testing
