// A whole open file's SHA-256 through the port, and the digest's printed form.
#include "platform/sha256.h"

#include <algorithm>
#include <vector>

namespace velmora {

namespace {

// Large enough that the reads cost little beside the digest, small enough to stay in the cache.
constexpr std::size_t kBlock = 1024 * 1024;

}  // namespace

TextResult<Sha256Digest> sha256Of(InputFile& file, const FileSystem& fileSystem, Sha256& sha256) {
    std::vector<std::uint8_t> buffer(kBlock);
    const std::uint64_t size = file.size();
    for (std::uint64_t offset = 0; offset < size;) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, size - offset));
        const OsResult<std::size_t> got = file.readAt(offset, buffer.data(), wanted);
        if (!got)
            return textFailure("cannot read it at byte " + std::to_string(offset) + ": " +
                               fileSystem.describeError(got.error()) + " (" + std::to_string(got.error().code()) + ")");
        if (*got == 0)
            return textFailure("it ended at byte " + std::to_string(offset) + " of the " + std::to_string(size) +
                               " it had when it was opened");
        sha256.add(buffer.data(), *got);
        offset += *got;
    }
    return sha256.finish();
}

std::string hexOf(const Sha256Digest& digest) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * digest.size());
    for (const std::uint8_t byte : digest) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

}  // namespace velmora
