// Central directory parsing, local header resolution and the overlap check.
#include "zip/central_directory.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "zip/archive_error.h"
#include "zip/byte_cursor.h"
#include "zip/end_record.h"
#include "zip/entry_names.h"
#include "zip/zip_format.h"

namespace velmora::zip {

namespace {

constexpr std::uint32_t kSaturated = 0xFFFFFFFF;
// How much to read when probing a local header: several small entries' headers at once.
constexpr std::size_t kLocalProbe = 4096;
// The classic end record's entry count wraps here.
constexpr std::uint64_t kClassicCountWrap = 0x10000;

bool hasZip64Field(std::string_view extra) {
    ByteCursor cursor(reinterpret_cast<const std::uint8_t*>(extra.data()), extra.size());
    while (cursor.remaining() >= 4) {
        const std::uint16_t id = cursor.u16();
        cursor.skip(cursor.u16());
        if (cursor.failed()) return false;
        if (id == extra_field::kZip64) return true;
    }
    return false;
}

// Where the directory's records must end: its recorded size from where it starts, and never
// past the end record.
std::uint64_t directoryEnd(const DirectoryLocation& location) {
    if (location.start >= location.limit) return location.limit;
    return location.size < location.limit - location.start ? location.start + location.size : location.limit;
}

// Whether `read` records complete the directory. A ZIP64 count is exact. The classic end record's
// count has 16 bits, and writers without ZIP64 store a larger count modulo 65,536: the records
// match it when they are that many modulo 65,536, and they are complete when no further 65,536
// records fit in what is left of the directory. A count that is too low thus still ends the
// directory (the records after it are not the archive's).
bool countReached(std::uint64_t read, const DirectoryLocation& location, std::uint64_t bytesLeft) {
    if (read < location.entries) return false;
    if (location.zip64) return true;
    if ((read - location.entries) % kClassicCountWrap != 0) return false;
    return bytesLeft / fixed_size::kCentralHeader < kClassicCountWrap;
}

// "1 entry", "3 entries".
std::string counted(std::uint64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A directory whose records end before its end record's count, or run past its recorded end:
// entries would be lost without a word, so the archive is not opened at all.
[[noreturn]] void throwDamaged(const DirectoryLocation& location, const std::string& what) {
    throw ArchiveError("its central directory is damaged: " + what + " (its end record counts " +
                       counted(location.entries, "entry", "entries") + ")");
}

// The bytes of a record inside the directory (which lies inside the file): only a failing read
// can withhold them.
const std::uint8_t* recordBytes(FileWindow& window, std::uint64_t at, std::size_t length) {
    const std::uint8_t* bytes = window.view(at, length);
    if (!bytes) throw ArchiveError("the archive could not be read", window.readError());
    return bytes;
}

std::vector<CentralEntry> readRecords(FileWindow& window, const DirectoryLocation& location) {
    std::vector<CentralEntry> entries;
    const std::uint64_t end = directoryEnd(location);
    std::uint64_t at = location.start;
    while (!countReached(entries.size(), location, at < end ? end - at : 0)) {
        const std::string number = std::to_string(entries.size() + 1);
        if (at >= end || end - at < fixed_size::kCentralHeader)
            throwDamaged(location, "it ends after " + counted(entries.size(), "record", "records"));
        ByteCursor cursor(recordBytes(window, at, fixed_size::kCentralHeader), fixed_size::kCentralHeader);
        if (cursor.u32() != signature::kCentralHeader)
            throwDamaged(location, "record " + number + " has no central header signature");
        CentralEntry entry;
        entry.index = entries.size();
        entry.versionMadeBy = cursor.u16();
        entry.versionNeeded = cursor.u16();
        entry.flags = cursor.u16();
        entry.method = cursor.u16();
        entry.dosTime = cursor.u16();
        entry.dosDate = cursor.u16();
        entry.crc = cursor.u32();
        entry.compressedSize = cursor.u32();
        entry.uncompressedSize = cursor.u32();
        const std::uint16_t nameLength = cursor.u16();
        const std::uint16_t extraLength = cursor.u16();
        const std::uint16_t commentLength = cursor.u16();
        cursor.skip(2 + 2);  // disk number, internal attributes
        entry.externalAttributes = cursor.u32();
        entry.recordedHeaderOffset = cursor.u32();

        // The comment is not needed: a record whose comment runs past the directory still
        // counts, and ends the directory.
        const std::uint64_t recordSize = fixed_size::kCentralHeader + nameLength + extraLength + commentLength;
        if (fixed_size::kCentralHeader + nameLength + extraLength > end - at)
            throwDamaged(location, "record " + number + " runs past the directory's end");
        const std::uint8_t* variable = recordBytes(window, at + fixed_size::kCentralHeader, nameLength + extraLength);
        const std::string_view name(reinterpret_cast<const char*>(variable), nameLength);
        const std::string_view extra(reinterpret_cast<const char*>(variable) + nameLength, extraLength);
        entry.name = decodeEntryName(name, entry.flags, extra);
        entry.zip64 = entry.compressedSize == kSaturated || entry.uncompressedSize == kSaturated ||
                      entry.recordedHeaderOffset == kSaturated || hasZip64Field(extra);
        entries.push_back(std::move(entry));
        at += recordSize;
    }
    return entries;
}

void resolveLocalHeader(FileWindow& window, std::int64_t shift, CentralEntry& entry) {
    // Prepended data shifts every offset; an archive whose directory was re-based may still hold
    // entries at their raw offsets (descriptors inserted without updating later offsets).
    // Unsigned wrap-around makes a negative shift subtract.
    const std::uint64_t candidates[] = {entry.recordedHeaderOffset + static_cast<std::uint64_t>(shift),
                                        entry.recordedHeaderOffset};
    for (std::uint64_t at : candidates) {
        const std::uint8_t* header = window.view(at, fixed_size::kLocalHeader, kLocalProbe);
        if (!header) continue;
        ByteCursor cursor(header, fixed_size::kLocalHeader);
        if (cursor.u32() != signature::kLocalHeader) continue;
        cursor.skip(22);
        const std::uint16_t nameLength = cursor.u16();
        const std::uint16_t extraLength = cursor.u16();
        entry.localHeaderFound = true;
        entry.headerOffset = at;
        entry.dataOffset = at + fixed_size::kLocalHeader + nameLength + extraLength;
        entry.dataPastEnd = entry.dataOffset > window.fileSize() ||
                            entry.compressedSize > window.fileSize() - entry.dataOffset;
        return;
    }
}

// The end of an entry's bytes in the file; a ZIP64 entry's true size is unknown, so only its
// header counts.
std::uint64_t rangeEnd(const CentralEntry& entry) {
    return entry.zip64 ? entry.dataOffset : entry.dataOffset + entry.compressedSize;
}

// Marks every entry whose [local header, end of data) range shares a byte with another's: the
// overlapping-entry zip bombs, and directories that point two names at one local header.
void markOverlaps(std::vector<CentralEntry>& entries) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].localHeaderFound) order.push_back(i);
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return entries[a].headerOffset < entries[b].headerOffset; });
    // Sweep by start: an entry that starts before the furthest end seen so far overlaps the
    // entry that reaches that end (and, through it, every entry it overlaps is caught too).
    std::size_t furthest = 0;
    bool any = false;
    for (std::size_t i : order) {
        if (any && entries[i].headerOffset < rangeEnd(entries[furthest])) {
            entries[i].overlapsAnother = true;
            entries[furthest].overlapsAnother = true;
        }
        if (!any || rangeEnd(entries[i]) > rangeEnd(entries[furthest])) furthest = i;
        any = true;
    }
}

}  // namespace

std::vector<CentralEntry> readCentralDirectory(FileWindow& window) {
    const DirectoryLocation location = locateCentralDirectory(window);
    if (location.empty) return {};
    std::vector<CentralEntry> entries = readRecords(window, location);
    for (CentralEntry& entry : entries) resolveLocalHeader(window, location.shift, entry);
    if (window.readError()) throw ArchiveError("the archive could not be read", window.readError());
    markOverlaps(entries);
    return entries;
}

}  // namespace velmora::zip
