// The setup program's own path as the distribution folder's files are found from.
#pragma once

#include <string>

namespace velmora {

// The path the system reports for the running program, in its plain form: Windows reports
// "C:\Dist\Setup.exe" or "\\clinic-srv\install\Setup.exe", and "\\?\C:\..." or
// "\\?\UNC\clinic-srv\install\..." when the program was started through a long-path name; Wine
// reports a program on a share as "UNC\clinic-srv\install\Setup.exe". Each comes back as the
// first two do, so that the folder taken from it (FSourceDir) names the distribution folder as a
// user would write it: "\\clinic-srv\install", or "D:" for the root of a drive.
std::string plainProgramPath(const std::string& reported);

}  // namespace velmora
