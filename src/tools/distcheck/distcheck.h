// distcheck: checks a distribution folder before it ships by running the setup program's own code
// (its settings reading, the install run's manifest step, the reader and the mask matching).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/text_result.h"
#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/sha256.h"
#include "tools/distcheck/distribution_check.h"

namespace velmora::distcheck {

// What the platform's entry point provides.
struct Host {
    FileSystem& fileSystem;
    char separator;
    std::function<std::optional<std::string>(const std::string& name)> environment;
    const AnsiCodePage& ansiCodePage;
    // Makes a private folder for database templates: its path, or why it could not.
    std::function<TextResult<std::string>()> makeScratchFolder;
    SignatureVerifier verifySignature;
    // A new SHA-256 digest from the platform's cryptography.
    std::function<std::unique_ptr<Sha256>()> newSha256;
};

// `distcheck [--json] DIST_DIR`, arguments after the program name. Prints the plan and the
// findings; returns 0 clean, 1 warnings only, 2 errors, 3 when the check could not run.
int runDistCheck(const std::vector<std::string>& arguments, Host& host, std::ostream& out, std::ostream& err);

}  // namespace velmora::distcheck
