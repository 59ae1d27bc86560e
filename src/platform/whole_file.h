// Reading a whole file through the file system port, in blocks until its end.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace velmora {

// The rest of an open file from its start: its bytes, or the error of the read that failed.
OsResult<std::string> readAll(InputFile& file);

// The file's bytes, or the error of the opening or of a read.
OsResult<std::string> readWholeFile(FileSystem& fileSystem, const std::string& path);

}  // namespace velmora
