// The rules that refuse an entry before any file is touched: what this reader cannot or must
// not extract.
#pragma once

#include <optional>

#include "zip/central_directory.h"
#include "zip/entry_problem.h"
#include "zip/zip_format.h"

namespace velmora::zip {

// The highest version-needed-to-extract this reader honours: 2.1.
inline constexpr std::uint8_t kHighestVersionNeeded = 21;

// A folder: its name ends in "/" or "\", or it carries the DOS directory attribute and no data
// (MS-DOS archivers mark folders only so).
bool isFolderEntry(const CentralEntry& entry);

// The problem that stops `entry` before extraction, if any: version (low byte only: the high
// byte names the host system) above 2.1, a method other than Stored or Deflate, ZIP64, strong
// encryption, an encrypted entry without a password, no local header, data beyond the end of
// the file, overlap with another entry, or sizes that cannot be right.
std::optional<EntryError> refusalOf(const CentralEntry& entry, bool havePassword);

// The byte the decrypted encryption header must end with.
std::uint8_t passwordVerifier(const CentralEntry& entry);

// The DOS attribute bits to give the written file: the stored read-only, hidden, system and
// archive bits; the archive bit alone when none of them is stored (archives made on Unix).
std::uint32_t attributesToRestore(const CentralEntry& entry);

}  // namespace velmora::zip
