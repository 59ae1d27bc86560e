// The distribution folder itself: the three files a distribution is made of, and what else lies
// beside them and would ship with it.
#pragma once

#include <string>
#include <vector>

#include "common/product.h"
#include "common/settings.h"
#include "common/text_result.h"
#include "platform/file_system.h"
#include "tools/distcheck/findings.h"

namespace velmora::distcheck {

// The names in the distribution folder, without the program's leading backslash.
inline constexpr const char* kProgramName = "Setup.exe";
inline constexpr const char* kArchiveName = product::kArchiveName + 1;
inline constexpr const char* kSettingsName = kSettingsFile + 1;

// Every name in `folder` but the three (compared as Windows compares names), or why the folder
// cannot be listed in the system's words: then nothing in it can be checked.
TextResult<std::vector<std::string>> namesBesideTheDistribution(FileSystem& fileSystem, const std::string& folder,
                                                                char separator);

// A warning for each: a DLL worded for the risk it is, anything else as a file that ships by mistake.
void reportStrayNames(const std::vector<std::string>& names, Report& report);

}  // namespace velmora::distcheck
