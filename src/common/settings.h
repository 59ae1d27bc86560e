// The program's one setting, ArchivePassword: from the environment, else from Setup.ini.
#pragma once

#include <optional>
#include <string>

namespace velmora {

inline constexpr const char* kPasswordVariable = "VELMORA_ARCHIVE_PASSWORD";
inline constexpr const char* kSettingsFile = "\\Setup.ini";

// A value of an INI text as GetPrivateProfileString reads it: section and key compared without
// regard to case, the value trimmed of blanks and of one pair of surrounding quotes; lines
// starting with ";" are comments. nullopt when the section or key is missing.
std::optional<std::string> iniValue(const std::string& iniText, const std::string& section,
                                    const std::string& key);

// The archive password: the environment variable when it is set, else [Setup] ArchivePassword
// of the settings file's text, else empty (encrypted entries then fail as with a wrong password).
std::string resolveArchivePassword(const std::optional<std::string>& environmentValue,
                                   const std::string& iniText);

}  // namespace velmora
