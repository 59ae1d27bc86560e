// The tests' own archives, made with the in-memory ZIP writer.
#include "support/test_archives.h"

#include <random>

#include "support/zip_writer.h"

namespace velmora::testing::archives {

namespace {

// 2021-06-15 12:34:56, the stamp Info-ZIP gave the sample files.
constexpr std::uint16_t kDate = 0x52CF;
// Hour 12 in the top five bits, minute 34 in the next six, then the seconds halved: 28 for 56. The
// high byte, 0x64, is what the password check byte is compared with when flag bit 3 is set.
constexpr std::uint16_t kTime = 0x645C;
// Unix modes in octal, file type bits included: 0100000 marks a regular file, 040000 a folder.
constexpr std::uint32_t kUnixFile = 0100644;
constexpr std::uint32_t kUnixReadOnlyFile = 0100444;
constexpr std::uint32_t kUnixFolder = 040755;
constexpr std::uint32_t kDosReadOnly = 0x01;
constexpr std::uint32_t kDosFolder = 0x10;

// Text that repeats and so deflates well, cut to exactly `size` bytes: for 3000, 53 copies of the
// 57-byte sentence make 3021 and the last 21 bytes are dropped. Size 0 gives an empty string.
std::string lorem(std::size_t size) {
    std::string text;
    while (text.size() < size) text += "Lorem ipsum dolor sit amet, consectetur adipiscing elit. ";
    text.resize(size);
    return text;
}

// Bytes that Deflate can hardly shrink. They come straight from the generator, whose sequence the
// C++ standard fixes; a distribution's results may differ between libraries.
std::string noise(std::size_t size) {
    std::mt19937 random(1234);  // the same bytes on every run and machine
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
}

ZipEntry infoZipFile(const std::string& name, const std::string& content, bool deflate) {
    ZipEntry entry = ZipEntry::file(name, content).encrypted(kPassword).withDataDescriptor().withStamp(kDate, kTime);
    if (deflate) entry.deflated();
    else entry.withVersionNeeded(10);
    return entry.madeOnUnix(kUnixFile);
}

ZipEntry infoZipFolder(const std::string& name) {
    ZipEntry folder = ZipEntry::folder(name).withStamp(kDate, kTime).madeOnUnix(kUnixFolder);
    // A folder carries its type twice, in the Unix mode and in the DOS folder bit. The bit is ORed
    // in so that the attributes already set stay.
    folder.externalAttributes |= kDosFolder;
    return folder;
}

}  // namespace

std::string badEntries() {
    const std::string long1 = lorem(20000);
    ZipWriter zip;
    zip.add(ZipEntry::file("good1.txt", "good one\n").deflated())
        .add(ZipEntry::file("badcrc-stored.txt", "stored, but its CRC lies\n").lyingCrc(0x12345678))
        .add(ZipEntry::file("badcrc-deflated.txt", lorem(3000)).deflated().lyingCrc(0xDEADBEEF))
        .add(ZipEntry::file("damaged-deflate.txt", long1).deflated())
        .add(ZipEntry::file("sub/good1.txt", "a later copy that fails\n").deflated().lyingCrc(0x0BADC0DE))
        // The sizes claim half the stream: it ends before its last block.
        .add(ZipEntry::file("truncated-deflate.txt", long1)
                 .deflated()
                 .lyingSizes(static_cast<std::uint32_t>(rawDeflate(long1).size() / 2), std::nullopt))
        .add(ZipEntry::file("good2.txt", "good two\n").deflated());
    ZipLayout layout;
    std::string bytes = zip.bytes(&layout);
    // Index 3 is damaged-deflate.txt, counted from zero in the order of the add() calls; an entry
    // inserted before it shifts the index.
    const ZipEntryLayout& damaged = layout.entries[3];
    // The flip is made in the finished bytes, in the middle of the entry's data, so the headers
    // still hold the CRC and sizes of the undamaged content.
    flipByte(bytes, damaged.dataOffset + damaged.dataSize / 2);
    return bytes;
}

std::string password() {
    ZipWriter zip;
    const std::map<std::string, std::string> sources = passwordSources();
    ZipEntry readOnly =
        infoZipFile("Docs/README.TXT", sources.at("Docs/README.TXT"), false).madeOnUnix(kUnixReadOnlyFile);
    readOnly.externalAttributes |= kDosReadOnly;
    zip.add(infoZipFolder("Docs/"))
        .add(readOnly)
        .add(infoZipFile("Docs/a.txt", sources.at("Docs/a.txt"), false))
        .add(infoZipFile("readme.txt", sources.at("readme.txt"), false))
        .add(infoZipFile("a.txt", sources.at("a.txt"), false))
        .add(infoZipFile("empty.txt", "", false))
        .add(infoZipFolder("bin/"))
        .add(infoZipFile("bin/random.bin", sources.at("bin/random.bin"), true))
        .add(infoZipFile("text/lorem.cpp", sources.at("text/lorem.cpp"), true));
    return zip.bytes();
}

// The map sorts by name, so its order is not the order of the entries in the archive. Folder
// entries have no content and are left out.
std::map<std::string, std::string> passwordSources() {
    return {{"Docs/README.TXT", "the read-only one, read first\n"},
            {"Docs/a.txt", "a.txt in the Docs folder\n"},
            {"readme.txt", "the lower-case readme\n"},
            {"a.txt", "a.txt at the top\n"},
            {"empty.txt", ""},
            {"bin/random.bin", noise(20000)},
            {"text/lorem.cpp", lorem(30000)}};
}

std::string encryptedStored() {
    return ZipWriter().add(ZipEntry::file("a.txt", "a stored secret\n").encrypted(kPassword)).bytes();
}

std::string overlapSharedHeader() {
    const std::string content = lorem(5000);
    // recordOnly(0) adds a central record without a local header or data of its own. It points to
    // offset 0, where first.txt's header lies because that entry is written first.
    return ZipWriter()
        .add(ZipEntry::file("first.txt", content).deflated())
        .add(ZipEntry::file("first.txt", content).deflated().recordOnly(0))
        .bytes();
}

std::string overlapQuoted() {
    const std::string inner = lorem(5000);
    ZipLayout innerLayout;
    // The central directory starts right after the last entry's data, so its offset is also the
    // length of what gets quoted below.
    const std::string innerArchive = ZipWriter().add(ZipEntry::file("inner.txt", inner).deflated()).bytes(&innerLayout);
    // The inner entry's local header and data, without its directory.
    const std::string quoted = innerArchive.substr(0, innerLayout.centralDirectoryOffset);
    const std::string outerName = "outer.bin";
    // The outer entry has to be stored, so that the quoted header appears byte for byte in its
    // data. That data starts after the outer local header and name, 30 + 9 = 39 bytes in, and the
    // second record points there. A longer outerName moves the offset with it.
    return ZipWriter()
        .add(ZipEntry::file(outerName, quoted))
        .add(ZipEntry::file("inner.txt", inner).deflated().recordOnly(zip::fixed_size::kLocalHeader + outerName.size()))
        .bytes();
}

std::string overlapRunningOn() {
    const std::string content = lorem(5000);
    ZipEntry first = ZipEntry::file("first.txt", content).deflated();
    // Only the central record lies. The 40 extra bytes are just the second entry's local header:
    // 30 fixed bytes and the 10 of "second.txt". Renaming that entry changes how far the overlap
    // reaches.
    first.centralLies.compressedSize = static_cast<std::uint32_t>(rawDeflate(content).size() + 40);
    return ZipWriter().add(first).add(ZipEntry::file("second.txt", "second\n")).bytes();
}

std::string notAnArchive() { return "This is a text file that happens to be called .zip; it has no end record.\n"; }

std::string plain() { return ZipWriter().addFile("readme.txt", "plain text\n").bytes(); }

std::vector<std::pair<std::string, std::string>> all() {
    return {{"bad-entries.zip", badEntries()},           {"password.zip", password()},
            {"encrypted-stored.zip", encryptedStored()}, {"overlap-shared-header.zip", overlapSharedHeader()},
            {"overlap-quoted.zip", overlapQuoted()},     {"overlap-running-on.zip", overlapRunningOn()},
            {"not-an-archive.zip", notAnArchive()},      {"plain.zip", plain()}};
}

}  // namespace velmora::testing::archives
