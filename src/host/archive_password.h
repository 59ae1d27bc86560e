// The archive password as the program starts: the environment's value, else the settings file's.
#pragma once

#include <optional>
#include <string>

#include "common/text_result.h"
#include "platform/file_system.h"

namespace velmora {

// The settings file is read whole; a longer one is refused rather than read in part.
inline constexpr std::uint64_t kSettingsFileLimit = 64 * 1024;

// Where the password came from.
enum class PasswordSource {
    none,          // neither gives one (or the settings file cannot be used): the password is empty
    environment,   // VELMORA_ARCHIVE_PASSWORD, which wins when it is set, even empty
    settingsFile,  // [Setup] ArchivePassword of the settings file
};

struct ArchivePassword {
    std::string password;
    PasswordSource source = PasswordSource::none;
    // Empty, or, when neither gives a password, why, naming the settings file: the log says it at
    // start, before encrypted entries fail for want of it.
    std::string absence;
};

// The password from `environmentValue` when it is set (even empty); else [Setup] ArchivePassword
// of the file at `settingsPath`. A missing file gives an empty password, as a missing key does.
// Fails, naming the file and why, for a settings file that is there but cannot be used: it must
// not pass as an empty password (the run would then fail later as if the archive held no
// manifest).
TextResult<ArchivePassword> loadArchivePassword(FileSystem& fileSystem,
                                                const std::optional<std::string>& environmentValue,
                                                const std::string& settingsPath);

}  // namespace velmora
