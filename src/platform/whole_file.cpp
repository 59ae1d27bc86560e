// Reading a whole file through the file system port, in blocks until its end.
#include "platform/whole_file.h"

#include <cstdint>

namespace velmora {

OsResult<std::string> readAll(InputFile& file) {
    std::string bytes;
    char buffer[64 * 1024];
    for (std::uint64_t offset = 0;;) {
        const OsResult<std::size_t> got = file.readAt(offset, buffer, sizeof buffer);
        if (!got) return osFailure(got.error());
        if (*got == 0) return bytes;
        bytes.append(buffer, *got);
        offset += *got;
    }
}

OsResult<std::string> readWholeFile(FileSystem& fileSystem, const std::string& path) {
    const auto opened = fileSystem.openForReading(path);
    if (!opened) return osFailure(opened.error());
    return readAll(**opened);
}

}  // namespace velmora
