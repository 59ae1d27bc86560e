// The distribution check: what an install run would make of a distribution folder, and what in
// it would fail or be lost on a customer's machine.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/code_page.h"
#include "platform/file_system.h"
#include "tools/distcheck/findings.h"

namespace velmora::distcheck {

// Checks the signature of the program at a path.
using SignatureVerifier = std::function<SignatureReport(const std::string& programPath)>;

struct CheckInputs {
    FileSystem& fileSystem;         // the real one, holding the distribution folder
    std::string distribution;       // the folder, as given
    char separator = '/';           // between the folder and a file name in it
    // VELMORA_ARCHIVE_PASSWORD, when it is set: it takes the place of Setup.ini's, as in Setup.exe.
    std::optional<std::string> passwordVariable;
    // The code page the install run falls back to for a manifest that is not UTF-8.
    const AnsiCodePage& ansiCodePage;
    // A folder of the real file system where database templates are put to be opened.
    std::string scratchFolder;
    SignatureVerifier verifySignature;
};

Report checkDistribution(const CheckInputs& inputs);

}  // namespace velmora::distcheck
