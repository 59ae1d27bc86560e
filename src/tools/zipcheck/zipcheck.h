// zipcheck: extracts an archive by mask with the setup program's own reader and reports each entry.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace velmora::tools {

// Exit statuses.
inline constexpr int kArchiveOpened = 0;  // even when entries were skipped
inline constexpr int kArchiveNotOpened = 1;
inline constexpr int kBadArguments = 2;

// Looks up an environment variable (nothing when it is not set).
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// `zipcheck [--password-env NAME] [--mask MASK] ARCHIVE TARGET_DIR`, arguments after the program
// name. Prints "extracted NAME" or "skipped NAME: REASON" for every entry, in the archive's order.
// The password is read from the named variable, never from the command line, where other users
// of the machine could see it. `decodeAhead`: entries are decoded on a worker thread while this
// one writes them (Unzipper::setDecodeAhead).
int runZipCheck(const std::vector<std::string>& arguments, FileSystem& fileSystem, const EnvironmentLookup& environment,
                bool decodeAhead, std::ostream& out, std::ostream& err);

}  // namespace velmora::tools
