// Finding the central directory from the end-of-central-directory record.
#pragma once

#include <cstdint>

#include "zip/file_window.h"

namespace velmora::zip {

// Where the central directory lies.
struct DirectoryLocation {
    std::uint64_t start = 0;    // file offset of the first central header (shift applied)
    std::uint64_t limit = 0;    // central headers are read up to here: the end record's position
    std::uint64_t size = 0;     // the recorded size of the directory
    std::int64_t shift = 0;     // added to recorded offsets: bytes prepended to the archive (or cut)
    std::uint64_t entries = 0;  // the recorded number of entries
    bool zip64 = false;         // the numbers come from a ZIP64 end record (the count is not 16-bit)
    bool empty = false;         // an archive without entries
};

// Searches the last 65,557 bytes (the record and the longest comment) for end records, nearest to
// the end first, and picks:
// 1. the first whose central directory lies exactly at its recorded offset (an empty-archive
//    record must sit right where its directory would start); a ZIP64 end record is followed when
//    the classic record's fields are saturated;
// 2. failing that, the first whose directory is found after re-basing by
//    (record position - directory size - directory offset), as with a self-extractor stub.
// A decoy record inside an archive comment fails both tests, so the outer archive wins.
// Throws ArchiveError when no record or no directory is found, or the file cannot be read.
DirectoryLocation locateCentralDirectory(FileWindow& window);

}  // namespace velmora::zip
