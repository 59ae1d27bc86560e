// Telling a link (a junction, symbolic link or mount point) from the plain file or folder the
// setup program means to write, replace or delete: the one rule, used by every step.
#pragma once

#include <optional>
#include <string>

#include "platform/file_system.h"

namespace velmora {

// A link found where a plain file or folder was meant.
struct FoundLink {
    std::string path;     // the link, as the caller's path names it
    std::string leadsTo;  // where the system's opening of it lands; empty or `path` where it cannot say
};

// Whether the entry at the full path `path` (not a drive's root) is a link: its own bits carry
// the reparse-point bit, or the system's final path for it is not its folder's final path
// followed by its name as listed there. The second test is the one that catches a link under
// Wine, which gives a link to a file no such bit; where the system gives no final path, the bit
// alone decides. Nothing at `path` is no link.
std::optional<FoundLink> linkAt(FileSystem& fileSystem, const std::string& path);

// The first link on the way from `root` (taken as given, whatever it is) down to `path`: each
// folder below the root, then `path` itself, up to the first that is not there (nothing below
// it can be a link yet). "." and ".." are taken as Windows takes them; a path that is not below
// the root then has nothing below it to check.
std::optional<FoundLink> firstLinkBelow(FileSystem& fileSystem, const std::string& root, const std::string& path);

// "C:\x\temp is a link to C:\y" (or "... is a link" where the system does not say to what).
std::string describeLink(const FoundLink& link);

}  // namespace velmora
