// The archive binding: the block as the builder writes it, its place in a program file found by
// the section table (hostile headers refused with a reason), and the judgement of an archive.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "host/archive_binding.h"
#include "platform/memory/memory_file_system.h"
#include "platform/windows_error_text.h"

namespace velmora {
namespace {

using archive_binding::Block;

void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
void put32(Block& block, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) block[at + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
}

Sha256Digest digestOfOnes() {
    Sha256Digest digest;
    digest.fill(0x11);
    return digest;
}

Block boundBlock(const Sha256Digest& digest) {
    Block block = archive_binding::unboundBlock();
    put32(block, archive_binding::kStateAt, archive_binding::kBoundSha256);
    std::copy(digest.begin(), digest.end(), block.begin() + archive_binding::kDigestAt);
    return block;
}

TEST(ArchiveBindingBlock, ReadsAsTheBuilderWritesIt) {
    Block unmarked = archive_binding::unboundBlock();
    unmarked[3] = 'X';
    Block unknownState = archive_binding::unboundBlock();
    put32(unknownState, archive_binding::kStateAt, 2);
    const TextResult<ArchiveBinding> asLinked = readBindingBlock(archive_binding::unboundBlock());
    ASSERT_TRUE(asLinked);
    EXPECT_EQ(asLinked->state, ArchiveBinding::State::unbound);
    const TextResult<ArchiveBinding> bound = readBindingBlock(boundBlock(digestOfOnes()));
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->state, ArchiveBinding::State::bound);
    EXPECT_EQ(bound->digest, digestOfOnes());
    EXPECT_EQ(readBindingBlock(unmarked).failure(), "its binding block lacks the marker");
    EXPECT_EQ(readBindingBlock(unknownState).failure(), "its binding block holds an unknown state");
}

// A program image with only what the reader reads: the MZ header and its pointer, the PE header
// with its section count and optional header size, the section table and the sections' bytes.
struct Section {
    std::string name;
    std::uint32_t rawSize;
    std::uint32_t rawAt;
};
constexpr std::size_t kPe = 0x40;
constexpr std::uint16_t kOptionalHeaderSize = 0xE0;
constexpr std::size_t kSectionTable = kPe + 24 + kOptionalHeaderSize;

std::string programImage(const std::vector<Section>& sections) {
    std::string image(0x400, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    put32(image, 0x3C, kPe);
    image.replace(kPe, 4, std::string("PE\0\0", 4));
    image[kPe + 6] = static_cast<char>(sections.size());
    image[kPe + 20] = static_cast<char>(kOptionalHeaderSize);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const std::size_t header = kSectionTable + 40 * i;
        image.replace(header, sections[i].name.size(), sections[i].name);
        put32(image, header + 16, sections[i].rawSize);
        put32(image, header + 20, sections[i].rawAt);
    }
    return image;
}

std::string withBlockAt(std::string image, std::size_t at, const Block& block) {
    image.replace(at, block.size(), reinterpret_cast<const char*>(block.data()), block.size());
    return image;
}

TextResult<ArchiveBinding> bindingOf(const std::string& image) {
    memory::MemoryFileSystem fs;
    fs.writeFile("C:\\Dist\\Setup.exe", image);
    auto file = fs.openForReading("C:\\Dist\\Setup.exe");
    if (!file) return textFailure("cannot open the test's program");
    return readProgramBinding(**file, fs);
}

TEST(ArchiveBindingInAProgram, IsFoundByItsSection) {
    const Section code{".text", 0x100, 0x200};
    const TextResult<ArchiveBinding> none = bindingOf(programImage({code}));
    ASSERT_TRUE(none) << none.failure();
    EXPECT_EQ(none->state, ArchiveBinding::State::noBlock);

    const std::string bound = withBlockAt(programImage({code, {".vlbind", 0x40, 0x300}}), 0x300,
                                          boundBlock(digestOfOnes()));
    const TextResult<ArchiveBinding> found = bindingOf(bound);
    ASSERT_TRUE(found) << found.failure();
    EXPECT_EQ(found->state, ArchiveBinding::State::bound);
    EXPECT_EQ(found->digest, digestOfOnes());
}

TEST(ArchiveBindingInAProgram, RefusesHeadersThatLieWithTheReason) {
    const Section code{".text", 0x100, 0x200};
    const Block block = archive_binding::unboundBlock();
    std::string tooManySections = programImage({code});
    tooManySections[kPe + 6] = static_cast<char>(0xFF);
    tooManySections[kPe + 7] = static_cast<char>(0xFF);
    std::string peBeyondTheEnd = programImage({code});
    put32(peBeyondTheEnd, 0x3C, 0x7FFFFFF0);
    struct Case {
        const char* what;
        std::string image;
        std::string failure;
    };
    const std::vector<Case> cases{
        {"no MZ header", std::string(0x400, 'x'), "not a Windows program (no MZ header)"},
        {"a PE header beyond the end", peBeyondTheEnd,
         "not a Windows program: it ends before its headers say (1024 bytes)"},
        {"65535 sections", tooManySections, "its headers name 65535 sections"},
        {"a section table beyond the end", programImage({code, code}).substr(0, kSectionTable + 50),
         "its section table: it ends before its headers say (362 bytes)"},
        {"two binding sections",
         withBlockAt(programImage({{".vlbind", 0x40, 0x300}, {".vlbind", 0x40, 0x300}}), 0x300, block),
         "it has two sections named .vlbind"},
        {"a binding section smaller than the block",
         withBlockAt(programImage({{".vlbind", 0x20, 0x300}}), 0x300, block),
         "its section .vlbind is too small for the block"},
        {"a block beyond the end", programImage({{".vlbind", 0x40, 0x3F0}}),
         "its binding block: it ends before its headers say (1024 bytes)"},
        {"a section of that name without the marker", programImage({{".vlbind", 0x40, 0x300}}),
         "its binding block lacks the marker"},
    };
    for (const Case& c : cases) {
        const TextResult<ArchiveBinding> binding = bindingOf(c.image);
        ASSERT_FALSE(binding) << c.what;
        EXPECT_EQ(binding.failure(), c.failure) << c.what;
    }
}

// A digest double: the bytes it was given, and the digest it was told to give.
class ScriptedSha256 : public Sha256 {
public:
    explicit ScriptedSha256(Sha256Digest result) : result_(result) {}
    void add(const std::uint8_t* data, std::size_t length) override {
        added.append(reinterpret_cast<const char*>(data), length);
    }
    TextResult<Sha256Digest> finish() override { return result_; }
    std::string added;

private:
    Sha256Digest result_;
};

// An archive file whose every read fails as a disk that went away does.
class FailingFile : public InputFile {
public:
    std::uint64_t size() const override { return 100; }
    OsResult<std::size_t> readAt(std::uint64_t, void*, std::size_t) override {
        ++reads;
        return osFailure(os_error::kReadFault);
    }
    int reads = 0;
};

TEST(ArchiveJudgement, AProgramBoundToNoArchiveReadsNothing) {
    memory::MemoryFileSystem fs;
    for (const ArchiveBinding::State state : {ArchiveBinding::State::noBlock, ArchiveBinding::State::unbound}) {
        FailingFile archive;
        ScriptedSha256 sha256(digestOfOnes());
        ArchiveBinding binding;
        binding.state = state;
        EXPECT_EQ(judgeArchive(binding, archive, fs, sha256).verdict, ArchiveJudgement::Verdict::notBound);
        EXPECT_EQ(archive.reads, 0);
        EXPECT_EQ(sha256.added, "");
    }
}

TEST(ArchiveJudgement, TheWholeArchiveMatchesTheBoundDigestOrIsRefused) {
    memory::MemoryFileSystem fs;
    fs.writeFile("C:\\Dist\\Setup.zip", "PK the archive's bytes");
    ArchiveBinding binding;
    binding.state = ArchiveBinding::State::bound;
    binding.digest = digestOfOnes();
    Sha256Digest other = digestOfOnes();
    other[31] = 0x12;

    for (const bool same : {true, false}) {
        auto file = fs.openForReading("C:\\Dist\\Setup.zip");
        ASSERT_TRUE(file);
        ScriptedSha256 sha256(same ? binding.digest : other);
        const ArchiveJudgement judgement = judgeArchive(binding, **file, fs, sha256);
        EXPECT_EQ(sha256.added, "PK the archive's bytes");
        EXPECT_EQ(judgement.verdict, same ? ArchiveJudgement::Verdict::matches : ArchiveJudgement::Verdict::differs);
        if (same) continue;
        EXPECT_EQ(
            archiveRefusal("D:\\Setup.zip", "D:\\Setup.exe", judgement),
            "The archive \"D:\\Setup.zip\" is not the one \"D:\\Setup.exe\" was built with (changed or replaced): "
            "its SHA-256 is " +
                hexOf(other) + ", not " + hexOf(binding.digest));
    }

    FailingFile unreadable;
    ScriptedSha256 sha256(binding.digest);
    const ArchiveJudgement judgement = judgeArchive(binding, unreadable, fs, sha256);
    EXPECT_EQ(judgement.verdict, ArchiveJudgement::Verdict::unreadable);
    EXPECT_EQ(archiveRefusal("D:\\Setup.zip", "D:\\Setup.exe", judgement),
              "The archive \"D:\\Setup.zip\" cannot be checked against the one \"D:\\Setup.exe\" was built with: "
              "cannot read it at byte 0: " +
                  windowsErrorText(os_error::kReadFault) + " (30)");
}

}  // namespace
}  // namespace velmora
