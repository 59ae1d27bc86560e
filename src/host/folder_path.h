// Making a folder together with its missing parent folders.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace velmora {

// Makes the missing levels above the path's last backslash, one by one (a failure there is not
// reported by itself), then the folder itself; raises "Cannot create <path>" when the path does
// not name a folder at the end. A drive ("C:") is never tested or created, nor are the server
// and share of a network path ("\\server\share\..."); a path that begins with one backslash is
// made from the root of the current drive. A path that ends in a backslash names the folder
// before it, so meeting that folder already made is success.
void CreateFolderPath(FileSystem& fileSystem, const std::string& path);

}  // namespace velmora
