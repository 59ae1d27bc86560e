// The Authenticode signature of a program: who signed it, and whether it matches the file.
#pragma once

#include <string>

#include "platform/file_system.h"
#include "tools/distcheck/findings.h"

namespace velmora::distcheck {

// Natively: the program's Authenticode digest computed here and compared with the signed one,
// the signature verified with OpenSSL and its chain with this machine's trusted roots. In
// Windows builds: WinVerifyTrust.
SignatureReport verifyAuthenticode(FileSystem& fileSystem, const std::string& programPath);

}  // namespace velmora::distcheck
