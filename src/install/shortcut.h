// One shell link as the install run makes it: target, description and working directory.
#pragma once

#include <string>

#include "platform/shell_links.h"

namespace velmora::install {

// Writes one shell link: the target, the target as description, and the target's folder part
// (with its trailing backslash) as working directory. Never raises: returns the save's failure
// (0 when made), which the run logs and otherwise ignores.
OsError MakeShortcut(ShellLinks& links, const std::string& linkPath, const std::string& targetPath);

}  // namespace velmora::install
