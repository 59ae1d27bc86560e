// A file's bytes copied into a staged file for another path, for the database step's copies.
#pragma once

#include <memory>
#include <string>

#include "common/text_result.h"
#include "platform/file_system.h"

namespace velmora::install {

// Copies `from` into a new staged file for `to` (see StagedFile), not yet committed: the staged
// file, or why a read or a write failed (the staged file then goes, leaving nothing). The log's
// words name the source `fromName` and the target by its path.
TextResult<std::unique_ptr<StagedFile>> stageCopy(FileSystem& fileSystem, const std::string& from,
                                                  const std::string& fromName, const std::string& to);

// The words of a failed act on the file system: "what: the system's words".
TextFailure failureOf(const FileSystem& fileSystem, const std::string& what, OsError error);

}  // namespace velmora::install
