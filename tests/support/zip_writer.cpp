// The in-memory ZIP writer for tests, following PKWARE's APPNOTE (local headers, optional data
// descriptors, central directory, end record).
#include "support/zip_writer.h"

#include <zlib.h>

#include <stdexcept>

namespace velmora::testing {

namespace {

// Appends the low 16 bits, low byte first, whatever the host's byte order: 0x5A21 becomes 21 5A.
// Higher bits are dropped without an error, so lengths pass through size16 before they come here.
void put16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// Low half first, so the four bytes also end up little-endian: 0x12345678 becomes 78 56 34 12.
void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Guards the 16-bit length fields. Without the throw, put16 would record a 65,536-byte name as
// length 0 and a reader would take the name's bytes for whatever follows it.
std::uint16_t size16(const std::string& text, const char* what) {
    if (text.size() > 0xFFFF) throw std::length_error(std::string("zip writer: ") + what + " too long");
    return static_cast<std::uint16_t>(text.size());
}

// Serves offsets as well as sizes. 0xFFFFFFFF itself still passes.
std::uint32_t size32(std::size_t size) {
    if (size > 0xFFFFFFFFu) throw std::length_error("zip writer: entry too large (no ZIP64 here)");
    return static_cast<std::uint32_t>(size);
}

// The traditional PKWARE cipher's three keys.
class ZipCryptoKeys {
public:
    // The keys are running state: the password is mixed in here, then each byte processed moves
    // them on. An instance therefore serves one pass over one entry, the encryption header first
    // and its data after.
    explicit ZipCryptoKeys(const std::string& password) {
        for (char c : password) update(static_cast<std::uint8_t>(c));
    }
    // The key byte is taken before the keys move on, and they move on with the plain byte.
    // decrypt() feeds update() the same plain byte, which keeps both directions in step.
    std::uint8_t encrypt(std::uint8_t plain) {
        const auto cipher = static_cast<std::uint8_t>(plain ^ keyByte());
        update(plain);
        return cipher;
    }
    // The plain byte has to be recovered first because update() needs it. Under a wrong password a
    // wrong byte is fed back, so the keys drift further from the right ones.
    std::uint8_t decrypt(std::uint8_t cipher) {
        const auto plain = static_cast<std::uint8_t>(cipher ^ keyByte());
        update(plain);
        return plain;
    }

private:
    std::uint8_t keyByte() const {
        // Unsigned 32-bit arithmetic: a uint16 product promoted to int would overflow.
        const std::uint32_t temp = (keys_[2] | 2u) & 0xFFFFu;
        // The largest product, 65,535 * 65,534 = 4,294,770,690, still fits in 32 bits.
        return static_cast<std::uint8_t>((temp * (temp ^ 1u)) >> 8);
    }
    // The order matters: each key takes in the new value of the one before it. The multiplication
    // relies on unsigned wrap-around modulo 2^32.
    void update(std::uint8_t byte) {
        keys_[0] = crcUpdate(keys_[0], byte);
        keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813u + 1;
        keys_[2] = crcUpdate(keys_[2], static_cast<std::uint8_t>(keys_[1] >> 24));
    }
    // One step of the CRC-32 register without the pre- and post-inversion that crc32() applies.
    static std::uint32_t crcUpdate(std::uint32_t crc, std::uint8_t byte) {
        crc ^= byte;
        // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is XORed in without a branch: 1 becomes 0xEDB88320, 2 becomes 1.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        return crc;
    }
    // Fixed starting values of the cipher; an empty password leaves them as they are.
    std::uint32_t keys_[3] = {0x12345678u, 0x23456789u, 0x34567890u};
};

// What the local and central headers share about one entry, worked out once so that they differ
// just where a test makes them lie. The CRC is that of the uncompressed content.
struct EncodedEntry {
    std::uint16_t flags = 0;
    std::uint32_t crc = 0;
    std::string data;  // as written: compressed, then encrypted
};

// Exact flags win over everything derived, extraFlags included. A password and a data descriptor
// give 1 | 8 = 9, but withFlags(0) on the same entry writes 0 while the data stays encrypted and
// the descriptor is still written.
std::uint16_t writtenFlags(const ZipEntry& entry) {
    std::uint16_t derived = entry.extraFlags;
    if (entry.password) derived |= zip::entry_flag::kEncrypted;
    if (entry.dataDescriptor) derived |= zip::entry_flag::kDataDescriptor;
    return entry.flags.value_or(derived);
}

EncodedEntry encode(const ZipEntry& entry) {
    EncodedEntry out;
    out.flags = writtenFlags(entry);
    out.crc = zipCrc32(entry.content);
    out.data = entry.method == zip::entry_method::kDeflated ? rawDeflate(entry.content, entry.deflateLevel)
                                                            : entry.content;
    // A reader checks the byte against what the written flags announce.
    if (entry.password)
        out.data = zipCryptoEncrypt(out.data, *entry.password, entry.verifierOverride.value_or(checkByteOf(entry)));
    return out;
}

// The local header, the data and the data descriptor of one entry, appended to `out`.
void writeLocalPart(std::string& out, const ZipEntry& entry, const EncodedEntry& encoded, ZipEntryLayout& placed) {
    // The compressed size counts the 12-byte encryption header: five stored bytes with a password
    // give 17. Both sizes are checked before anything is appended.
    const std::uint32_t trueCompressed = size32(encoded.data.size());
    const std::uint32_t trueUncompressed = size32(entry.content.size());
    placed.localHeaderOffset = out.size();
    // With a data descriptor the local header's CRC and sizes are zero; the descriptor carries
    // them (and the local lies with them).
    const bool descriptor = entry.dataDescriptor;
    // A reader finds these fields by position, so their order and widths are fixed: 30 bytes
    // before the name.
    put32(out, zip::signature::kLocalHeader);
    put16(out, entry.versionNeeded);
    put16(out, encoded.flags);
    put16(out, entry.method);
    put16(out, entry.dosTime);
    put16(out, entry.dosDate);
    put32(out, descriptor ? 0 : entry.localLies.crc.value_or(encoded.crc));
    put32(out, descriptor ? 0 : entry.localLies.compressedSize.value_or(trueCompressed));
    put32(out, descriptor ? 0 : entry.localLies.uncompressedSize.value_or(trueUncompressed));
    put16(out, size16(entry.name, "name"));
    put16(out, size16(entry.localExtra, "local extra field"));
    out += entry.name;
    out += entry.localExtra;
    // Taken after the name and extra field, whose lengths vary, so it can't be derived from the
    // header offset alone.
    placed.dataOffset = out.size();
    placed.dataSize = encoded.data.size();
    out += encoded.data;
    if (descriptor) {
        // The descriptor takes 16 bytes with the signature and 12 without it.
        if (entry.descriptorSignature) put32(out, zip::signature::kDataDescriptor);
        put32(out, entry.localLies.crc.value_or(encoded.crc));
        put32(out, entry.localLies.compressedSize.value_or(trueCompressed));
        put32(out, entry.localLies.uncompressedSize.value_or(trueUncompressed));
    }
}

}  // namespace

ZipEntry ZipEntry::file(std::string name, std::string content) {
    ZipEntry entry;
    entry.name = std::move(name);
    entry.content = std::move(content);
    return entry;
}

// The name is taken as given; the caller supplies the closing "/".
ZipEntry ZipEntry::folder(std::string name) {
    ZipEntry entry;
    entry.name = std::move(name);
    entry.versionNeeded = 10;
    entry.externalAttributes = 0x10;
    return entry;
}

// Just records the choice. The content is compressed when the archive is built, so the order of
// the builder calls doesn't matter here.
ZipEntry& ZipEntry::deflated(int level) {
    method = zip::entry_method::kDeflated;
    deflateLevel = level;
    return *this;
}

ZipEntry& ZipEntry::stored() {
    method = zip::entry_method::kStored;
    return *this;
}

// Passing the number for Deflate still compresses the content; other numbers leave it as it is.
ZipEntry& ZipEntry::withMethod(std::uint16_t rawMethod) {
    method = rawMethod;
    return *this;
}

// An empty password still encrypts, since what counts is that the optional is set.
ZipEntry& ZipEntry::encrypted(std::string withPassword) {
    password = std::move(withPassword);
    return *this;
}

ZipEntry& ZipEntry::withDataDescriptor(bool signature) {
    dataDescriptor = true;
    descriptorSignature = signature;
    return *this;
}

// Changes what the headers announce, not what is written. The check byte follows these flags too,
// through checkByteOf().
ZipEntry& ZipEntry::withFlags(std::uint16_t exactFlags) {
    flags = exactFlags;
    return *this;
}

ZipEntry& ZipEntry::withVersionNeeded(std::uint16_t version) {
    versionNeeded = version;
    return *this;
}

ZipEntry& ZipEntry::withStamp(std::uint16_t date, std::uint16_t time) {
    dosDate = date;
    dosTime = time;
    return *this;
}

ZipEntry& ZipEntry::withAttributes(std::uint32_t attributes) {
    externalAttributes = attributes;
    return *this;
}

// The default 0100644 is 0x81A4, so the attributes become 0x81A40000. This replaces attributes set
// earlier in the chain.
ZipEntry& ZipEntry::madeOnUnix(std::uint32_t mode) {
    versionMadeBy = 0x031E;  // Unix, format 3.0
    externalAttributes = mode << 16;
    return *this;
}

// The content is still encoded for the CRC and sizes of the central record, so it should match the
// data at the offset unless a mismatch is wanted.
ZipEntry& ZipEntry::recordOnly(std::size_t localHeaderOffset) {
    recordOnlyAt = localHeaderOffset;
    return *this;
}

// The encryption check byte still comes from the true CRC; use verifierOverride to change that as
// well.
ZipEntry& ZipEntry::lyingCrc(std::uint32_t crc) {
    localLies.crc = crc;
    centralLies.crc = crc;
    return *this;
}

// An unset argument restores the true size, even after an earlier call set a lie.
ZipEntry& ZipEntry::lyingSizes(std::optional<std::uint32_t> compressed, std::optional<std::uint32_t> uncompressed) {
    localLies.compressedSize = centralLies.compressedSize = compressed;
    localLies.uncompressedSize = centralLies.uncompressedSize = uncompressed;
    return *this;
}

// Entries are written in the order added, and duplicate names are accepted.
ZipWriter& ZipWriter::add(ZipEntry entry) {
    entries_.push_back(std::move(entry));
    return *this;
}

ZipWriter& ZipWriter::setComment(std::string comment) {
    comment_ = std::move(comment);
    return *this;
}

ZipWriter& ZipWriter::setPrefix(std::string prefix) {
    prefix_ = std::move(prefix);
    return *this;
}

// Local parts go straight to `out` while the central records gather in `central`, because the
// directory must follow the last local part. The writer isn't changed, so calling this again gives
// the same bytes.
std::string ZipWriter::bytes(ZipLayout* layout) const {
    std::string out = prefix_;
    std::string central;
    ZipLayout where;

    for (const ZipEntry& entry : entries_) {
        const EncodedEntry encoded = encode(entry);
        const std::uint32_t trueCompressed = size32(encoded.data.size());
        const std::uint32_t trueUncompressed = size32(entry.content.size());
        ZipEntryLayout placed;
        // A record-only entry keeps dataOffset and dataSize at 0 in the layout.
        if (entry.recordOnlyAt) placed.localHeaderOffset = *entry.recordOnlyAt;
        else writeLocalPart(out, entry, encoded, placed);

        std::string record;
        // The fixed part is 46 bytes; name, extra field and comment follow in the order of their
        // lengths.
        put32(record, zip::signature::kCentralHeader);
        put16(record, entry.versionMadeBy);
        put16(record, entry.versionNeeded);
        put16(record, encoded.flags);
        put16(record, entry.method);
        put16(record, entry.dosTime);
        put16(record, entry.dosDate);
        put32(record, entry.centralLies.crc.value_or(encoded.crc));
        put32(record, entry.centralLies.compressedSize.value_or(trueCompressed));
        put32(record, entry.centralLies.uncompressedSize.value_or(trueUncompressed));
        put16(record, size16(entry.name, "name"));
        put16(record, size16(entry.centralExtra, "central extra field"));
        put16(record, size16(entry.comment, "entry comment"));
        put16(record, 0);  // disk number start
        put16(record, 0);  // internal attributes
        put32(record, entry.externalAttributes);
        put32(record, size32(placed.localHeaderOffset));
        record += entry.name;
        record += entry.centralExtra;
        record += entry.comment;
        placed.centralHeaderOffset = central.size();  // made absolute below
        central += record;
        where.entries.push_back(placed);
    }

    where.centralDirectoryOffset = out.size();
    // The directory's start is known just now: a record 60 bytes into a directory at 500 lies at
    // 560.
    for (ZipEntryLayout& placed : where.entries) placed.centralHeaderOffset += where.centralDirectoryOffset;
    out += central;
    where.endRecordOffset = out.size();
    put32(out, zip::signature::kEndRecord);
    put16(out, 0);  // this disk
    put16(out, 0);  // disk with the central directory
    // More than 65,535 entries: the count modulo 65,536, as writers without ZIP64 store it.
    put16(out, static_cast<std::uint32_t>(entries_.size() & 0xFFFF));
    put16(out, static_cast<std::uint32_t>(entries_.size() & 0xFFFF));
    put32(out, size32(central.size()));
    put32(out, size32(where.centralDirectoryOffset));
    put16(out, size16(comment_, "archive comment"));
    out += comment_;

    // Filled in last, so a throw above leaves the caller's layout untouched.
    if (layout) *layout = std::move(where);
    return out;
}

// The call with Z_NULL gives zlib's starting value; empty data returns it unchanged, as 0.
std::uint32_t zipCrc32(const std::string& data) {
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    return static_cast<std::uint32_t>(crc);
}

std::string rawDeflate(const std::string& data, int level) {
    z_stream stream{};
    // Negative window bits: a raw stream without the zlib header and checksum, as ZIP wants.
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zip writer: deflateInit2 failed");
    // deflateBound needs the initialised stream, and its worst-case size lets the single Z_FINISH
    // call below complete.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    // Read before the stream is released, and the result is checked after deflateEnd, so a failed
    // run doesn't leak zlib's state.
    const std::size_t written = out.size() - stream.avail_out;
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("zip writer: deflate did not finish");
    out.resize(written);
    return out;
}

// One set of keys runs through the header and on into the data, so the data can't be encrypted
// apart from its header.
std::string zipCryptoEncrypt(const std::string& data, const std::string& password, std::uint8_t verifier) {
    ZipCryptoKeys keys(password);
    std::string out;
    out.reserve(zip::fixed_size::kEncryptionHeader + data.size());
    // Stops one byte short: eleven filler bytes, then the verifier as the twelfth. The filler
    // starts 0xA5, 0x80, 0xEF.
    for (std::size_t i = 0; i + 1 < zip::fixed_size::kEncryptionHeader; ++i)
        out.push_back(static_cast<char>(keys.encrypt(static_cast<std::uint8_t>(0xA5 ^ (i * 37)))));
    out.push_back(static_cast<char>(keys.encrypt(verifier)));
    for (char c : data) out.push_back(static_cast<char>(keys.encrypt(static_cast<std::uint8_t>(c))));
    return out;
}

std::uint8_t checkByteOf(const ZipEntry& entry) {
    return (writtenFlags(entry) & zip::entry_flag::kDataDescriptor)
               ? static_cast<std::uint8_t>(entry.dosTime >> 8)
               : static_cast<std::uint8_t>(zipCrc32(entry.content) >> 24);
}

std::string wrongPasswordGivingCheckByte(const ZipEntry& entry, std::uint8_t checkByte) {
    if (!entry.password) throw std::invalid_argument("zip writer: the entry is not encrypted");
    const std::string header = encode(entry).data.substr(0, zip::fixed_size::kEncryptionHeader);
    // One candidate in 256 passes on average: 100,000 tries fail only for a broken cipher.
    for (int n = 0; n < 100000; ++n) {
        const std::string candidate = "wrong-" + std::to_string(n);
        // The entry's own password may have this form, and it would not be a wrong one.
        if (candidate == *entry.password) continue;
        ZipCryptoKeys keys(candidate);
        std::uint8_t last = 0;
        // Just the last byte is compared, but the whole header has to be decrypted to bring the
        // keys there.
        for (char c : header) last = keys.decrypt(static_cast<std::uint8_t>(c));
        if (last == checkByte) return candidate;
    }
    throw std::runtime_error("zip writer: no wrong password passes the check byte");
}

// Flipping the same byte twice restores it: 0x50 becomes 0xAF and then 0x50 again.
void flipByte(std::string& archive, std::size_t offset) {
    if (offset >= archive.size()) throw std::out_of_range("flipByte: offset past the end of the archive");
    archive[offset] = static_cast<char>(~static_cast<unsigned char>(archive[offset]));
}

namespace {

void overwrite(std::string& archive, std::size_t offset, const std::string& bytes) {
    // Subtracting after the first test avoids the wrap-around that offset + size could have. An
    // offset equal to the archive's size fails here for any non-empty field.
    if (offset > archive.size() || archive.size() - offset < bytes.size())
        throw std::out_of_range("overwrite: a field past the end of the archive");
    // Replaces as many bytes as it writes, so offsets from a ZipLayout stay valid for further
    // changes.
    archive.replace(offset, bytes.size(), bytes);
}

}  // namespace

// With offset endRecordOffset + end_record_field::kEntries and value 3, the end record claims
// three entries.
void overwrite16(std::string& archive, std::size_t offset, std::uint16_t value) {
    std::string bytes;
    put16(bytes, value);
    overwrite(archive, offset, bytes);
}

void overwrite32(std::string& archive, std::size_t offset, std::uint32_t value) {
    std::string bytes;
    put32(bytes, value);
    overwrite(archive, offset, bytes);
}

}  // namespace velmora::testing
