// Stored names whose folder part points outside the archive's own folders. The install run keeps
// only an entry's file name, so such a name installs harmlessly, but it is not what its maker meant.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora::distcheck {

// Why the folder part of `storedName` lies outside the archive ("..", a root, a drive, a network
// path), or nothing when it has none or an ordinary one ("program/Velmora.exe").
std::optional<std::string> foreignFolderPart(std::string_view storedName);

}  // namespace velmora::distcheck
