// Compiled by the test compile.dropped_os_error, never linked: with VELMORA_DROP_RESULTS it drops
// an OsError twice (a port's, a function's) and must not compile; without, it looks at the one
// and says it ignores the other, and must compile.
#include <string>

#include "common/os_error.h"
#include "platform/file_system.h"

namespace velmora {

OsError makeFolder(const std::string& path);

void removeScratch(FileSystem& fileSystem, const std::string& path) {
#ifdef VELMORA_DROP_RESULTS
    fileSystem.deleteFile(path);
    makeFolder(path);
#else
    if (fileSystem.deleteFile(path)) makeFolder(path).ignore();
#endif
}

}  // namespace velmora
