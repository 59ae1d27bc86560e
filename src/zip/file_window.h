// A cached window over an input file, for reading the archive's records (not entry data).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/file_system.h"

namespace velmora::zip {

// Serves byte ranges of the file from one buffer, refilling it from the file only when a range
// lies outside it. Sequential record reads (the central directory) cost one read per buffer.
class FileWindow {
public:
    static constexpr std::size_t kCapacity = 256 * 1024;  // holds the largest record (3 x 64 KiB + 46)

    FileWindow(InputFile& file, std::uint64_t fileSize);

    // The bytes [offset, offset + length), or nullptr when the range runs past the end of the
    // file, is longer than kCapacity, or the read failed (then readError() tells why).
    // `readAhead` is how much to load on a miss (at least `length`): a large value suits a
    // sequential scan, a small one a single probe.
    const std::uint8_t* view(std::uint64_t offset, std::size_t length, std::size_t readAhead = kCapacity);

    std::uint64_t fileSize() const { return fileSize_; }
    OsError readError() const { return readError_; }

private:
    InputFile& file_;
    std::uint64_t fileSize_;
    // Made at the first miss, as large as a view of this file can need, and left uninitialised:
    // every byte served was read into it first.
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::uint64_t start_ = 0;
    std::size_t length_ = 0;
    OsError readError_ = 0;
};

}  // namespace velmora::zip
