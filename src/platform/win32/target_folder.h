// The Win32 adapter's target folder: one listing of the folder, free names written in place.
#pragma once

#include <memory>
#include <string>

#include "platform/file_system.h"

namespace velmora::win32 {

class Win32FileSystem;

// Under Wine every name that does not exist yet costs a read of the whole folder, because Wine
// looks for it in every spelling; a plain extraction pays it three times per file (the question
// whether the target exists, the new temporary file, the move onto the target), and in a folder
// of thousands of files that took most of an extraction's time (docs/performance.md has the
// figures). This folder reads the names once when it is opened and keeps them, keyed as the
// system compares them (letter case aside, trailing dots and spaces dropped), so the question
// costs nothing; and a free name is created at once in place (CREATE_NEW, so a file that appeared
// there meanwhile is never overwritten: it is staged like any taken name instead). One read of
// the folder per new file is left, Wine's own for the creation.
// Returns nullptr when the folder cannot be listed; the caller goes the plain way then.
std::unique_ptr<TargetFolder> openWin32TargetFolder(Win32FileSystem& fileSystem, const std::string& folder);

}  // namespace velmora::win32
