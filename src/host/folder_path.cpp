// Making a folder together with its missing parent folders.
#include "host/folder_path.h"

#include "common/error.h"

namespace velmora {

namespace {

// The part of a path that is never created, and whether the levels after it hang from a root
// backslash. "\\server\share\a\b" keeps "\\server\share"; "\a\b" keeps nothing but starts at
// the root; "C:\a\b" and "a\b" keep nothing (the drive is met and skipped as a level).
struct FixedStart {
    std::string prefix;
    std::size_t levelsFrom = 0;  // where the levels to make begin
    bool fromRoot = false;
};

FixedStart fixedStartOf(const std::string& path) {
    if (path.rfind("\\\\", 0) == 0) {
        const auto serverEnd = path.find('\\', 2);
        const auto shareEnd = serverEnd == std::string::npos ? std::string::npos : path.find('\\', serverEnd + 1);
        if (shareEnd == std::string::npos) return {path, path.size(), false};
        return {path.substr(0, shareEnd), shareEnd + 1, false};
    }
    if (!path.empty() && path[0] == '\\') return {{}, 1, true};
    return {};
}

}  // namespace

void CreateFolderPath(FileSystem& fileSystem, const std::string& path) {
    const FixedStart start = fixedStartOf(path);
    std::string made = start.prefix;
    std::string rest = start.levelsFrom < path.size() ? path.substr(start.levelsFrom) : std::string();
    bool first = true;
    for (auto slash = rest.find('\\'); slash != std::string::npos; slash = rest.find('\\')) {
        if (!made.empty() || (first && start.fromRoot)) made += '\\';
        made += rest.substr(0, slash);
        rest.erase(0, slash + 1);
        first = false;
        if (made.empty() || made.back() == ':') continue;  // a drive is never tested or created
        // A level that cannot be made shows up below, as the failure of the last one.
        if (!fileSystem.isDirectory(made)) fileSystem.createDirectory(made).ignore();
    }
    if (fileSystem.createDirectory(path) != 0 && !fileSystem.isDirectory(path)) throw Error("Cannot create " + path);
}

}  // namespace velmora
