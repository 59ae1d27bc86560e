// A file's bytes copied into a staged file for another path and forced to the disk, for the
// database step's copies.
#pragma once

#include <memory>
#include <string>

#include "common/text_result.h"
#include "platform/file_system.h"

namespace velmora::install {

// Copies `from` into a new staged file for `to` (see StagedFile) and forces it to the disk, so
// that no power cut after it takes a name can lose its data; not yet committed. The staged file,
// or why a read, a write or the flush failed (the staged file then goes, leaving nothing). The
// log's words name the source `fromName` and the target by its path.
TextResult<std::unique_ptr<StagedFile>> stageCopy(FileSystem& fileSystem, const std::string& from,
                                                  const std::string& fromName, const std::string& to);

// The words of a failed act on the file system: "what: the system's words".
TextFailure failureOf(const FileSystem& fileSystem, const std::string& what, OsError error);

}  // namespace velmora::install
