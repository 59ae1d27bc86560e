// An in-memory ZIP archive writer for tests: stored, deflated or raw entries, traditional PKWARE
// encryption, chosen header fields, and hooks that make headers lie (CRC, sizes).
//
// Usage:
//   ZipWriter zip;
//   zip.add(ZipEntry::file("Docs/readme.txt", "hello").deflated());
//   zip.add(ZipEntry::file("secret.dll", bytes).encrypted("pw"));
//   zip.add(ZipEntry::folder("Docs/"));
//   fileSystem.writeFile("C:\\Dist\\Setup.zip", zip.bytes());
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zip/zip_format.h"

namespace velmora::testing {

// Values that replace the true ones in one header; unset fields keep the truth.
struct HeaderLies {
    std::optional<std::uint32_t> crc;
    std::optional<std::uint32_t> compressedSize;
    std::optional<std::uint32_t> uncompressedSize;
};

// One entry. Builders return *this so that a test reads as one expression.
struct ZipEntry {
    std::string name;     // stored name, e.g. "Docs/a.txt"; a folder ends in "/"
    std::string content;  // the uncompressed data
    // 0 stored, 8 deflated; any other method number writes `content` as it stands (as if it were
    // already compressed by that method), for tests of unsupported methods.
    std::uint16_t method = zip::entry_method::kStored;
    int deflateLevel = 6;
    std::optional<std::string> password;  // set: traditional PKWARE encryption with it
    bool dataDescriptor = false;          // flag bit 3: sizes and CRC follow the data
    bool descriptorSignature = true;      // the optional 0x08074b50 before a data descriptor
    // Written instead of the flags derived from the entry (bit 0 for a password, bit 3 for a
    // data descriptor); set it to make the flags lie or to add bits such as UTF-8 names.
    std::optional<std::uint16_t> flags;
    std::uint16_t extraFlags = 0;  // OR-ed into the derived flags
    std::uint16_t versionNeeded = 20;
    std::uint16_t versionMadeBy = 20;         // high byte 0: MS-DOS attributes
    std::uint16_t dosDate = 0x5A21;           // 2025-01-01
    std::uint16_t dosTime = 0x6000;           // 12:00:00
    std::uint32_t externalAttributes = 0x20;  // archive bit
    std::string localExtra;
    std::string centralExtra;
    std::string comment;
    // Replaces the check byte of the encryption header (by default the CRC's high byte, or the
    // DOS time's high byte with a data descriptor).
    std::optional<std::uint8_t> verifierOverride;
    HeaderLies localLies;    // local header, or the data descriptor when there is one
    HeaderLies centralLies;  // central directory record
    // Set: the entry writes no local header and no data of its own, only its central record,
    // which names the local header at this offset (another entry's, or one quoted inside another
    // entry's data): how overlapping-entry archives are made.
    std::optional<std::size_t> recordOnlyAt;

    static ZipEntry file(std::string name, std::string content);
    static ZipEntry folder(std::string name);  // "x/" with the directory attribute, no data

    ZipEntry& deflated(int level = 6);
    ZipEntry& stored();
    ZipEntry& withMethod(std::uint16_t rawMethod);
    ZipEntry& encrypted(std::string withPassword);
    ZipEntry& withDataDescriptor(bool signature = true);
    ZipEntry& withFlags(std::uint16_t exactFlags);
    ZipEntry& withVersionNeeded(std::uint16_t version);
    ZipEntry& withStamp(std::uint16_t date, std::uint16_t time);
    ZipEntry& withAttributes(std::uint32_t attributes);
    // As Info-ZIP and Python's zipfile write it on Unix: "made by" Unix, the mode in the high
    // half of the external attributes and no DOS attribute bit in the low byte.
    ZipEntry& madeOnUnix(std::uint32_t mode = 0100644);
    ZipEntry& recordOnly(std::size_t localHeaderOffset);
    // Both headers claim this CRC / these sizes.
    ZipEntry& lyingCrc(std::uint32_t crc);
    ZipEntry& lyingSizes(std::optional<std::uint32_t> compressed, std::optional<std::uint32_t> uncompressed);
};

// Where each part of an entry landed in the archive, to corrupt it byte by byte.
struct ZipEntryLayout {
    std::size_t localHeaderOffset = 0;
    std::size_t dataOffset = 0;  // first byte after the local header (the encryption header if any)
    std::size_t dataSize = 0;    // bytes of (encrypted) data written
    std::size_t centralHeaderOffset = 0;
};

struct ZipLayout {
    std::vector<ZipEntryLayout> entries;
    std::size_t centralDirectoryOffset = 0;
    std::size_t endRecordOffset = 0;
};

// Where the end record's fields lie, from its start.
namespace end_record_field {
inline constexpr std::size_t kEntriesOnThisDisk = 8;
inline constexpr std::size_t kEntries = 10;
inline constexpr std::size_t kDirectorySize = 12;
inline constexpr std::size_t kDirectoryOffset = 16;
}  // namespace end_record_field

// An archive without ZIP64: more than 65,535 entries are counted modulo 65,536 in the end
// record, as such writers do.
class ZipWriter {
public:
    ZipWriter& add(ZipEntry entry);
    ZipWriter& addFile(std::string name, std::string content) {
        return add(ZipEntry::file(std::move(name), std::move(content)));
    }
    ZipWriter& addFolder(std::string name) { return add(ZipEntry::folder(std::move(name))); }
    ZipWriter& setComment(std::string comment);
    // Bytes put before the first local header (a self-extractor stub); offsets stay relative to
    // the file's start, as a well-made self-extractor writes them.
    ZipWriter& setPrefix(std::string prefix);

    // The whole archive. `layout`, when given, receives where everything landed.
    std::string bytes(ZipLayout* layout = nullptr) const;

private:
    std::vector<ZipEntry> entries_;
    std::string comment_;
    std::string prefix_;
};

// CRC-32 as ZIP uses it.
std::uint32_t zipCrc32(const std::string& data);
// Raw Deflate (no zlib header), as ZIP method 8 stores it.
std::string rawDeflate(const std::string& data, int level = 6);
// Traditional PKWARE encryption of `data` (already compressed) with the 12-byte header whose last
// byte is `verifier`. The header's other bytes are fixed for reproducible archives.
std::string zipCryptoEncrypt(const std::string& data, const std::string& password, std::uint8_t verifier);
// A password other than the entry's own under which the entry's encryption header decrypts to
// end in `checkByte`. About one wrong password in 256 passes a reader's check byte, and only the
// data then shows that it is wrong. Tries "wrong-0", "wrong-1", ... in order, so every run finds
// the same one.
std::string wrongPasswordGivingCheckByte(const ZipEntry& entry, std::uint8_t checkByte);
// The check byte a reader expects for the entry: the CRC's high byte, or the DOS time's high
// byte when flag bit 3 (data descriptor) is written.
std::uint8_t checkByteOf(const ZipEntry& entry);

// Flips every bit of the byte at `offset` (a damaged archive).
void flipByte(std::string& archive, std::size_t offset);
// Writes `value` little-endian over the 2 or 4 bytes at `offset` (a header field that lies).
void overwrite16(std::string& archive, std::size_t offset, std::uint16_t value);
void overwrite32(std::string& archive, std::size_t offset, std::uint32_t value);

}  // namespace velmora::testing
