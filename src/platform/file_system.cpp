// The file system's shared defaults: the plain target folder, where every question and every file
// goes to the file system by full path, the opening that others could not write through, and
// Windows' words for its errors.
#include "platform/file_system.h"

#include "platform/windows_error_text.h"

namespace velmora {

namespace {

class PathTargetFolder : public TargetFolder {
public:
    PathTargetFolder(FileSystem& fileSystem, std::string folder)
        : TargetFolder(std::move(folder)),
          fileSystem_(fileSystem) {}

    bool contains(const std::string& name) override { return fileSystem_.exists(pathOf(name)); }

    OsResult<std::unique_ptr<StagedFile>> stageFile(const std::string& name) override {
        return fileSystem_.stageFile(pathOf(name));
    }

private:
    FileSystem& fileSystem_;
};

}  // namespace

std::unique_ptr<TargetFolder> FileSystem::openTargetFolder(const std::string& folder) {
    return std::make_unique<PathTargetFolder>(*this, folder);
}

OsResult<PathInspection> FileSystem::inspect(const std::string& path) {
    const auto bits = attributes(path);
    if (!bits) return osFailure(bits.error());
    // A path without a wildcard lists just the entry it names, as FindFirstFile finds it; a
    // drive's root is not such an entry.
    const auto listed = list(path);
    const bool one = listed && listed->size() == 1;
    return PathInspection{one ? listed->front().name : std::string(), *bits, {}};
}

OsResult<std::unique_ptr<InputFile>> FileSystem::openForReadingDenyingWrites(const std::string& path) {
    return openForReading(path);
}

std::string FileSystem::describeError(OsError code) const { return windowsErrorText(code); }

}  // namespace velmora
