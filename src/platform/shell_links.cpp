// The shell link port's shared rule: which paths the shell's link object can take.
#include "platform/shell_links.h"

#include "platform/long_paths.h"

namespace velmora {

OsError shellPathsError(const ShellLink& link) {
    for (const std::string* path : {&link.linkPath, &link.targetPath, &link.workingDirectory})
        if (!long_paths::fitsShell(*path)) return os_error::kFileNameTooLong;
    return os_error::kSuccess;
}

}  // namespace velmora
