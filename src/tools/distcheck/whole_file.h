// Reading a whole file through the file system port.
#pragma once

#include <optional>
#include <string>

#include "platform/file_system.h"

namespace velmora::distcheck {

// The file's bytes; nothing when it cannot be opened or read, with the system's reason in `why`.
std::optional<std::string> readWholeFile(FileSystem& fileSystem, const std::string& path, std::string& why);

}  // namespace velmora::distcheck
