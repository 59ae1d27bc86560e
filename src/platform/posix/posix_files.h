// The POSIX adapter's open files: an input file read with pread, and a staged output file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/file_system.h"
#include "platform/posix/posix_support.h"

namespace velmora::posix {

// Opens `native` for reading; a folder gives 5 (as CreateFile does for a folder).
OsResult<std::unique_ptr<InputFile>> openInputFile(const std::string& native);

// Creates a temporary file beside `nativeTarget`, named as the setup program names its staged
// files (stagedFileName: this process, numbered by `counter`). `onGivenUp`, when given, is
// called when the file is removed without having taken the target's name (abandoned, or a
// failed commit).
OsResult<std::unique_ptr<StagedFile>> createStagedFile(const std::string& nativeTarget, std::uint32_t& counter,
                                                       std::function<void()> onGivenUp = {});

}  // namespace velmora::posix
