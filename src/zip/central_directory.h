// The central directory: one record per entry, with where each entry's data really lies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "zip/file_window.h"

namespace velmora::zip {

// One entry as its central record describes it. The central directory is authoritative for
// everything but the data offset, which comes from the local header's own name and extra lengths
// (they often differ from the central ones).
struct CentralEntry {
    std::size_t index = 0;  // position in the central directory
    std::string name;       // decoded to UTF-8 (see entry_names.h)
    std::uint16_t versionMadeBy = 0;
    std::uint16_t versionNeeded = 0;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint16_t dosTime = 0;
    std::uint16_t dosDate = 0;
    std::uint32_t crc = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t uncompressedSize = 0;
    std::uint32_t externalAttributes = 0;
    std::uint64_t recordedHeaderOffset = 0;
    bool zip64 = false;  // a size or offset field saturated, or a ZIP64 extra field present

    // Resolved from the local header.
    bool localHeaderFound = false;
    std::uint64_t headerOffset = 0;  // where the local header was found
    std::uint64_t dataOffset = 0;    // first byte after it (the encryption header, if any)
    bool dataPastEnd = false;        // data offset + compressed size lies beyond the file
    bool overlapsAnother = false;    // its header + data range shares bytes with another entry's
};

// Reads every central record from the located directory, in order, as many as its end record
// counts (a classic 16-bit count modulo 65,536); then finds each local header (at the re-based
// offset, else at the recorded one) and marks entries whose ranges overlap. Throws ArchiveError
// when the archive cannot be read, or when its directory is damaged: it ends before the count (a
// record without its signature, or the directory's recorded end reached) or a record runs past
// that end. Either would drop entries without a word.
std::vector<CentralEntry> readCentralDirectory(FileWindow& window);

}  // namespace velmora::zip
