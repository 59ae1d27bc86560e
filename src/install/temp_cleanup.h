// Emptying and removing the temp folder under the install directory.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace velmora {

// Deletes, as files, the entries of installDir + "\temp" whose attribute bits all lie within
// 0x3F, then removes that folder. Subfolders are never entered; every failure is silent. An
// empty install directory is unknown, not the root of the current drive: nothing is touched.
void ClearTempFolder(FileSystem& fileSystem, const std::string& installDir);

}  // namespace velmora
