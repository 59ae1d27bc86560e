// Windows' lookup of names on a file system that tells letter cases apart: a name is found in its
// folder whatever its letter case, as Windows finds it.
#pragma once

#include <optional>
#include <string>

namespace velmora::posix {

// The POSIX path of a path as the program writes it ("\" separators become "/"), each name that
// the disk holds in another letter case spelled as the disk holds it; from the first name that
// is not there in any spelling on, the rest as given (a new file keeps the name it was given).
// Letter case is ASCII letters', the rule the in-memory machine compares names by.
std::string diskPath(const std::string& path);

// The same for a POSIX path.
std::string spelledAsOnDisk(const std::string& native);

// The name in `nativeFolder` ("" for the current directory) that is `name` letter case aside, or
// nothing. The name exactly as given wins; among other spellings (which only a system like this
// one can hold side by side) the first in byte order, so the answer never depends on the order
// of a listing.
std::optional<std::string> spellingIn(const std::string& nativeFolder, const std::string& name);

}  // namespace velmora::posix
