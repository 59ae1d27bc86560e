// The program's one setting, ArchivePassword: the environment variable and the settings file that give
// it, and how an INI text is read (host/archive_password.h decides between the two).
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

}  // namespace velmora
