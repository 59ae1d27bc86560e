// The distribution check: what an install run would make of a distribution folder, and what in
// it would fail or be lost on a customer's machine.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/text_result.h"
#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/sha256.h"
#include "tools/distcheck/findings.h"

namespace velmora::distcheck {

// Checks the signature of the program at a path.
using SignatureVerifier = std::function<SignatureReport(const std::string& programPath)>;

struct CheckInputs {
    FileSystem& fileSystem;    // the real one, holding the distribution folder
    std::string distribution;  // the folder, as given
    char separator = '/';      // between the folder and a file name in it
    // VELMORA_ARCHIVE_PASSWORD, when it is set. Setup.exe here would take it in place of
    // Setup.ini's; a customer's reads Setup.ini, so the check plays Setup.ini's and compares.
    std::optional<std::string> passwordVariable;
    // The code page the install run falls back to for a manifest that is not UTF-8.
    const AnsiCodePage& ansiCodePage;
    // A folder of the real file system where database templates are put to be opened.
    std::string scratchFolder;
    SignatureVerifier verifySignature;
    // The publisher Setup.exe must be signed by ("CN=..., O=...", as the report names signers);
    // empty: any signer, or none.
    std::string expectedPublisher;
    // A new SHA-256 digest from the platform, for the archive against Setup.exe's binding.
    std::function<std::unique_ptr<Sha256>()> newSha256;
};

// The report, or why the check could not run (the folder or a file in it cannot be read), in
// the system's words.
TextResult<Report> checkDistribution(const CheckInputs& inputs);

}  // namespace velmora::distcheck
