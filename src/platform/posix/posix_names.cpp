// Names found letter case aside: the path's own spelling where the disk has it, else a read of
// the folder for the name in another case.
#include "platform/posix/posix_names.h"

#include <sys/stat.h>

#include <memory>

#include "common/ascii.h"
#include "platform/posix/posix_support.h"

namespace velmora::posix {

namespace {

bool isThere(const std::string& native) {
    struct stat info {};
    return ::lstat(native.c_str(), &info) == 0;
}

}  // namespace

std::optional<std::string> spellingIn(const std::string& nativeFolder, const std::string& name) {
    const UniqueDir dir(::opendir(nativeFolder.empty() ? "." : nativeFolder.c_str()));
    if (!dir) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* item = ::readdir(dir.get())) {
        const std::string candidate = item->d_name;
        if (candidate == name) return candidate;
        if (ascii::equalIgnoringCase(candidate, name) && (!found || candidate < *found)) found = candidate;
    }
    return found;
}

std::string spelledAsOnDisk(const std::string& native) {
    // The spelling as given is the common case, and costs one question.
    if (native.empty() || isThere(native)) return native;
    const std::size_t end = native.find_last_not_of('/');
    if (end == std::string::npos) return native;  // the root
    if (end + 1 != native.size()) return spelledAsOnDisk(native.substr(0, end + 1)) + native.substr(end + 1);
    const std::size_t slash = native.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : spelledAsOnDisk(native.substr(0, slash + 1));
    const std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
    const std::optional<std::string> spelled = spellingIn(folder, name);
    return folder + (spelled ? *spelled : name);
}

std::string diskPath(const std::string& path) { return spelledAsOnDisk(nativePath(path)); }

}  // namespace velmora::posix
