// The setup archive bound to the signed program: the marked block that the program's image
// reserves and the distribution builder fills with the archive's SHA-256 before it signs, and the
// one rule that judges an archive against it (the program at start, distcheck before shipping).
//
// The block (little-endian), at the start of the PE section ".vlbind":
//   0  16 bytes  the marker "VELMORA:ARCHIVE1"
//   16  4 bytes  0: bound to no archive (as linked), 1: bound to the SHA-256 below
//   20  4 bytes  0
//   24 32 bytes  the archive's SHA-256
// demo/bind_archive.py writes it; the Authenticode signature covers it like every other section.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/text_result.h"
#include "platform/file_system.h"
#include "platform/sha256.h"

namespace velmora {

namespace archive_binding {
inline constexpr char kSectionName[] = ".vlbind";
inline constexpr char kMarker[] = "VELMORA:ARCHIVE1";
inline constexpr std::size_t kMarkerSize = sizeof kMarker - 1;
inline constexpr std::size_t kStateAt = 16;
inline constexpr std::size_t kDigestAt = 24;
inline constexpr std::size_t kBlockSize = kDigestAt + kSha256Size;
inline constexpr std::uint32_t kUnbound = 0;
inline constexpr std::uint32_t kBoundSha256 = 1;

using Block = std::array<std::uint8_t, kBlockSize>;

// The block as linked into a program: marked, bound to nothing.
constexpr Block unboundBlock() {
    Block block{};
    for (std::size_t i = 0; i < kMarkerSize; ++i) block[i] = static_cast<std::uint8_t>(kMarker[i]);
    return block;
}
}  // namespace archive_binding

struct ArchiveBinding {
    enum class State {
        noBlock,  // the program reserves no block (built before archives were bound, or not ours)
        unbound,  // the block as linked: a development build, started by hand
        bound,    // the builder wrote the archive's digest
    };
    State state = State::noBlock;
    Sha256Digest digest{};
};

// The binding a block's bytes hold, or why they are no block (no marker, a state of no meaning).
TextResult<ArchiveBinding> readBindingBlock(const archive_binding::Block& block);

// The binding in a program file, found by its section in the PE headers (a program without the
// section has none); or why the file cannot be read as a program.
TextResult<ArchiveBinding> readProgramBinding(InputFile& program, const FileSystem& fileSystem);

// What an archive is against a program's binding.
struct ArchiveJudgement {
    enum class Verdict {
        notBound,    // nothing to judge: the program is bound to no archive, so it takes any
        matches,     // the archive's SHA-256 is the bound one
        differs,     // another archive (changed, swapped, or another build's)
        unreadable,  // its digest could not be made: it cannot be the bound archive
    };
    Verdict verdict = Verdict::notBound;
    std::string expected;  // the bound digest, hexadecimal
    std::string actual;    // the archive's digest, when it was made
    std::string reason;    // unreadable: why, in the system's words
};

// Judges the archive open as `archive` (its bytes from the start to its size when opened): a
// program bound to no archive judges nothing and reads nothing.
ArchiveJudgement judgeArchive(const ArchiveBinding& binding, InputFile& archive, const FileSystem& fileSystem,
                              Sha256& sha256);

// Why a program refuses the archive beside it, naming both files as given: for a judgement that
// is neither notBound nor matches.
std::string archiveRefusal(const std::string& archive, const std::string& program, const ArchiveJudgement& judgement);

}  // namespace velmora
