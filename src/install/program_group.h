// Clearing an existing program group folder before its links are made again.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace velmora::install {

// Empties an existing program group folder as the hidden file list does: the folder becomes the
// current directory (raises "I/O error %d" when it cannot), then its plain files (read-only and
// archive ones included; hidden, system, subfolders and links not) are deleted by name, from the
// last to the first in sorted order. Failed deletions are ignored. Leaves the group folder current.
void clearProgramGroup(FileSystem& fileSystem, const std::string& groupFolder);

}  // namespace velmora::install
