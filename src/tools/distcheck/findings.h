// What a distribution check found: the plan of the install run, the findings, the signature.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace velmora::distcheck {

enum class Severity { error, warning };

// One thing wrong with the distribution. `kind` is a stable name for tools (the JSON output);
// `text` says it for people.
struct Finding {
    Severity severity = Severity::error;
    std::string kind;
    std::size_t line = 0;  // the manifest line it is about, from 1; 0 when none
    std::string text;
};

// One entry a manifest line selects, as the install run would handle it.
struct PlannedEntry {
    std::string storedName;  // as in the archive
    std::string fileName;    // the file it becomes in the target folder
    bool placed = false;     // extracted; false when the reader would skip it
    std::string skipReason;  // why it would be skipped
    // Another entry of the same file name placed later in the same folder replaces it.
    bool replacedLater = false;
    bool sharesFileName = false;  // another placed entry has its file name in its folder
};

struct PlanLine {
    std::size_t line = 0;
    std::string folderField;  // the manifest's folder text, trimmed
    std::string target;       // "<install dir>", "<install dir>\Reports", "<Windows>"
    std::string mask;
    bool folderMade = true;  // false: the install run could not make the folder
    std::vector<PlannedEntry> entries;
};

// The signature of Setup.exe.
struct SignatureReport {
    enum class State {
        notChecked,         // no Setup.exe
        unsigned_,          // no Authenticode signature
        valid,              // the signature matches the file
        mismatch,           // a signature whose digest does not match the file, or that does not verify
        forgedCertificate,  // it matches, but a certificate of its chain is not signed by its issuer
        unreadable,         // the file could not be read, or is no program
    };
    State state = State::notChecked;
    std::string signer;        // the signing certificate's subject
    bool rootTrusted = false;  // its chain ends in a root this machine trusts
    std::string detail;        // why it does not match, or what could not be read
    std::string forged;        // forgedCertificate: the subject of the certificate that does not verify
};

// Where the password the check was played with came from: Setup.ini as a customer's Setup.exe
// reads it, and whether this machine's VELMORA_ARCHIVE_PASSWORD (which would win here) agrees.
struct PasswordReport {
    enum class Source { notRead, settingsFile, none };
    enum class Environment { notSet, same, different };
    Source source = Source::notRead;
    Environment environment = Environment::notSet;
};

struct Report {
    std::string distribution;
    SignatureReport signature;
    PasswordReport password;
    std::vector<PlanLine> plan;
    std::vector<Finding> findings;

    void error(std::string kind, std::size_t line, std::string text);
    void warning(std::string kind, std::size_t line, std::string text);
    std::size_t count(Severity severity) const;
};

// The exit status: 0 clean, 1 warnings only, 2 errors.
inline constexpr int kClean = 0;
inline constexpr int kWarningsOnly = 1;
inline constexpr int kErrors = 2;
// The check could not run: bad arguments, no such folder, a folder that cannot be read.
inline constexpr int kCannotCheck = 3;
int exitStatusOf(const Report& report);

}  // namespace velmora::distcheck
