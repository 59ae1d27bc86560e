// The program's one setting, ArchivePassword: the environment variable and the settings file that give
// it, and how an INI text is read (host/archive_password.h decides between the two).
#pragma once

#include <optional>
#include <string>

namespace velmora {

inline constexpr const char* kPasswordVariable = "VELMORA_ARCHIVE_PASSWORD";
inline constexpr const char* kSettingsFile = "\\Setup.ini";

// A settings file's bytes as text, told apart as Windows' profile functions tell them: UTF-16
// little- or big-endian after its byte-order mark (FF FE, FE FF, as Notepad saves "Unicode"),
// UTF-8 after its mark; a file without a mark is taken byte for byte, as the ANSI profile
// functions hand it over (which is UTF-8 for a UTF-8 file). UTF-8 comes out.
std::string settingsText(const std::string& fileBytes);

// A value of an INI file as GetPrivateProfileString reads it: its text as settingsText tells it,
// section and key compared without regard to case, the value trimmed of blanks and of one pair of
// surrounding quotes; lines starting with ";" are comments. nullopt when the section or key is
// missing.
std::optional<std::string> iniValue(const std::string& iniFile, const std::string& section, const std::string& key);

}  // namespace velmora
