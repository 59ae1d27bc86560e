// Reading a whole file through the file system port, in blocks until the end.
#include "tools/distcheck/whole_file.h"

#include <memory>

namespace velmora::distcheck {

// Reads the file from a growing offset, appending blocks of up to 64 KiB until a read gives zero
// bytes, so a short read does not end the loop early. A failed read drops what was gathered and
// returns nothing, never a partial file.
std::optional<std::string> readWholeFile(FileSystem& fileSystem, const std::string& path, std::string& why) {
    const auto opened = fileSystem.openForReading(path);
    if (!opened) {
        why = fileSystem.describeError(opened.error());
        return std::nullopt;
    }
    InputFile& file = **opened;
    std::string bytes;
    char buffer[64 * 1024];
    for (std::uint64_t offset = 0;;) {
        const OsResult<std::size_t> got = file.readAt(offset, buffer, sizeof buffer);
        if (!got) {
            why = fileSystem.describeError(got.error());
            return std::nullopt;
        }
        if (*got == 0) return bytes;
        bytes.append(buffer, *got);
        offset += *got;
    }
}

}  // namespace velmora::distcheck
