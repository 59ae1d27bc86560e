// The archive binding: the block's bytes, its place in a program file, and the judgement.
#include "host/archive_binding.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace velmora {

namespace {

using archive_binding::Block;

std::uint32_t le32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | at[1] << 8); }

// The PE format's limits that keep a hostile header from making us read far or long.
constexpr std::size_t kDosHeaderSize = 0x40;
constexpr std::size_t kPeOffsetAt = 0x3C;
constexpr std::size_t kCoffHeaderSize = 24;  // "PE\0\0" and the COFF file header
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::uint16_t kMostSections = 96;

// Reads exactly `length` bytes at `offset` of a program file; a short file or a failed read says so.
class ProgramReader {
public:
    ProgramReader(InputFile& file, const FileSystem& fileSystem) : file_(file), fileSystem_(fileSystem) {}

    std::optional<std::string> read(std::uint64_t offset, std::uint8_t* into, std::size_t length) {
        if (offset > file_.size() || file_.size() - offset < length)
            return "it ends before its headers say (" + std::to_string(file_.size()) + " bytes)";
        const OsResult<std::size_t> got = file_.readAt(offset, into, length);
        if (!got)
            return "cannot read it: " + fileSystem_.describeError(got.error()) + " (" +
                   std::to_string(got.error().code()) + ")";
        if (*got != length) return "it ended while being read";
        return std::nullopt;
    }

private:
    InputFile& file_;
    const FileSystem& fileSystem_;
};

}  // namespace

TextResult<ArchiveBinding> readBindingBlock(const Block& block) {
    if (std::memcmp(block.data(), archive_binding::kMarker, archive_binding::kMarkerSize) != 0)
        return textFailure("its binding block lacks the marker");
    ArchiveBinding binding;
    switch (le32(block.data() + archive_binding::kStateAt)) {
        case archive_binding::kUnbound: binding.state = ArchiveBinding::State::unbound; return binding;
        case archive_binding::kBoundSha256:
            binding.state = ArchiveBinding::State::bound;
            std::copy_n(block.begin() + archive_binding::kDigestAt, kSha256Size, binding.digest.begin());
            return binding;
        default: return textFailure("its binding block holds an unknown state");
    }
}

TextResult<ArchiveBinding> readProgramBinding(InputFile& program, const FileSystem& fileSystem) {
    ProgramReader reader(program, fileSystem);
    std::uint8_t dos[kDosHeaderSize];
    if (auto problem = reader.read(0, dos, sizeof dos)) return textFailure("not a Windows program: " + *problem);
    if (dos[0] != 'M' || dos[1] != 'Z') return textFailure("not a Windows program (no MZ header)");
    const std::uint32_t pe = le32(dos + kPeOffsetAt);
    std::uint8_t coff[kCoffHeaderSize];
    if (auto problem = reader.read(pe, coff, sizeof coff)) return textFailure("not a Windows program: " + *problem);
    if (std::memcmp(coff, "PE\0\0", 4) != 0) return textFailure("not a Windows program (no PE header)");
    const std::uint16_t sectionCount = le16(coff + 6);
    const std::uint16_t optionalHeaderSize = le16(coff + 20);
    if (sectionCount > kMostSections)
        return textFailure("its headers name " + std::to_string(sectionCount) + " sections");

    std::optional<std::uint32_t> blockAt;
    const std::uint64_t sections = static_cast<std::uint64_t>(pe) + kCoffHeaderSize + optionalHeaderSize;
    for (std::uint16_t i = 0; i < sectionCount; ++i) {
        std::uint8_t header[kSectionHeaderSize];
        if (auto problem = reader.read(sections + i * kSectionHeaderSize, header, sizeof header))
            return textFailure("its section table: " + *problem);
        // A name of eight characters fills its field; a shorter one ends in NUL.
        char name[9] = {};
        std::memcpy(name, header, 8);
        if (std::strcmp(name, archive_binding::kSectionName) != 0) continue;
        if (blockAt) return textFailure(std::string("it has two sections named ") + archive_binding::kSectionName);
        if (le32(header + 16) < archive_binding::kBlockSize)
            return textFailure(std::string("its section ") + archive_binding::kSectionName +
                               " is too small for the block");
        blockAt = le32(header + 20);
    }
    if (!blockAt) return ArchiveBinding{};
    Block block{};
    if (auto problem = reader.read(*blockAt, block.data(), block.size()))
        return textFailure("its binding block: " + *problem);
    return readBindingBlock(block);
}

ArchiveJudgement judgeArchive(const ArchiveBinding& binding, InputFile& archive, const FileSystem& fileSystem,
                              Sha256& sha256) {
    ArchiveJudgement judgement;
    if (binding.state != ArchiveBinding::State::bound) return judgement;
    judgement.expected = hexOf(binding.digest);
    const TextResult<Sha256Digest> digest = sha256Of(archive, fileSystem, sha256);
    if (!digest) {
        judgement.verdict = ArchiveJudgement::Verdict::unreadable;
        judgement.reason = digest.failure();
        return judgement;
    }
    judgement.actual = hexOf(*digest);
    judgement.verdict = *digest == binding.digest ? ArchiveJudgement::Verdict::matches
                                                  : ArchiveJudgement::Verdict::differs;
    return judgement;
}

std::string archiveRefusal(const std::string& archive, const std::string& program, const ArchiveJudgement& judgement) {
    const std::string start = "The archive \"" + archive + "\" ";
    const std::string theBoundOne = "the one \"" + program + "\" was built with";
    if (judgement.verdict == ArchiveJudgement::Verdict::unreadable)
        return start + "cannot be checked against " + theBoundOne + ": " + judgement.reason;
    return start + "is not " + theBoundOne + " (changed or replaced): its SHA-256 is " + judgement.actual + ", not " +
           judgement.expected;
}

}  // namespace velmora
