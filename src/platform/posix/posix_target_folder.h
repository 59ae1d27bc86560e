// The POSIX adapter's target folder: one listing of the folder, names found letter case aside.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/file_system.h"

namespace velmora::posix {

// Reads the folder's names once when it is opened and keeps them letter case aside, brought up
// to date with the names staged through it (a name given up is free again), so the question
// whether a name is there costs nothing and a new file costs no read of the folder: finding
// each new name letter case aside would read the whole folder once per file. A name taken in
// the listing is staged under the spelling the disk holds, a new one under its own. A file that
// appears after the listing in another spelling is not seen; one in the same spelling is
// replaced like any other. `stagedCounter` numbers the staged files' names (the adapter's own).
// Returns nullptr when the folder cannot be listed; the caller goes the plain way then.
std::unique_ptr<TargetFolder> openPosixTargetFolder(const std::string& folder, std::uint32_t& stagedCounter);

}  // namespace velmora::posix
