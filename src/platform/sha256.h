// Port: SHA-256 digests from the platform's own cryptography (BCrypt on Windows, OpenSSL
// natively; never a digest of our own), and a whole open file's digest through it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/text_result.h"
#include "platform/file_system.h"

namespace velmora {

inline constexpr std::size_t kSha256Size = 32;
using Sha256Digest = std::array<std::uint8_t, kSha256Size>;

// One digest: the bytes given to add(), in order, then finish() once. A failing platform call is
// kept and told by finish(), so that a caller checks once, at the end.
class Sha256 {
public:
    virtual ~Sha256() = default;
    virtual void add(const std::uint8_t* data, std::size_t length) = 0;
    // The digest of everything added, or the platform's words for the call that failed.
    virtual TextResult<Sha256Digest> finish() = 0;
};

// The digest of `file`'s bytes from its start to the size it had when it was opened, read in
// large blocks; or why it could not be made (a failed read in `fileSystem`'s words, a file that
// ended early, the platform's failure).
TextResult<Sha256Digest> sha256Of(InputFile& file, const FileSystem& fileSystem, Sha256& sha256);

// Lower-case hexadecimal, as sha256sum prints a digest.
std::string hexOf(const Sha256Digest& digest);

}  // namespace velmora
