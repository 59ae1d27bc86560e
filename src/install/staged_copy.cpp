// A staged copy of a file, on the disk.
#include "install/staged_copy.h"

#include <cstdint>

namespace velmora::install {

TextFailure failureOf(const FileSystem& fileSystem, const std::string& what, OsError error) {
    std::string text = what + ": " + fileSystem.describeError(error);
    // Another program has the file open: for the database, that it is in use.
    if (error == os_error::kSharingViolation) text += " (in use by another program)";
    return textFailure(std::move(text));
}

TextResult<std::unique_ptr<StagedFile>> stageCopy(FileSystem& fileSystem, const std::string& from,
                                                  const std::string& fromName, const std::string& to) {
    const auto source = fileSystem.openForReading(from);
    if (!source) return failureOf(fileSystem, "cannot open " + fromName, source.error());
    auto staged = fileSystem.stageFile(to);
    if (!staged) return failureOf(fileSystem, "cannot write " + to, staged.error());
    char buffer[64 * 1024];
    for (std::uint64_t offset = 0;;) {
        const OsResult<std::size_t> got = (*source)->readAt(offset, buffer, sizeof buffer);
        if (!got) return failureOf(fileSystem, "cannot read " + fromName, got.error());
        if (*got == 0) break;
        if (const OsError error = (*staged)->write(buffer, *got))
            return failureOf(fileSystem, "cannot write " + to, error);
        offset += *got;
    }
    if (const OsError error = (*staged)->flush()) return failureOf(fileSystem, "cannot write " + to, error);
    return std::move(staged).value();
}

}  // namespace velmora::install
