// Writing the report as text and as JSON.
#include "tools/distcheck/report_output.h"

#include <string>

#include "tools/distcheck/shown_text.h"

namespace velmora::distcheck {

namespace {

const char* stateName(SignatureReport::State state) {
    switch (state) {
        case SignatureReport::State::notChecked: return "not checked";
        case SignatureReport::State::unsigned_: return "unsigned";
        case SignatureReport::State::valid: return "valid";
        case SignatureReport::State::mismatch: return "mismatch";
        case SignatureReport::State::forgedCertificate: return "forged certificate";
        case SignatureReport::State::unreadable: return "unreadable";
    }
    // The switch has no default label, so a value outside the listed states falls through to here.
    return "unknown";
}

// Builds the line for people, adding the signer or the forged certificate where the state has one.
// The names go in as they are: writeText passes the finished line through terminalText, so
// escaping here as well would double the backslashes.
std::string signatureLine(const SignatureReport& signature) {
    switch (signature.state) {
        case SignatureReport::State::valid:
            return "signed by " + signature.signer +
                   (signature.rootTrusted ? " (root trusted)" : " (root not trusted on this machine)");
        case SignatureReport::State::mismatch:
            // A mismatch can be found before any signer could be read, so the bracketed part is
            // left out when the name is empty.
            return "signature does not match the file" +
                   (signature.signer.empty() ? std::string() : " (signed by " + signature.signer + ")");
        case SignatureReport::State::forgedCertificate:
            return "signed with a forged certificate (" + signature.forged + ")";
        default: return stateName(signature.state);
    }
}

const char* sourceName(PasswordReport::Source source) {
    switch (source) {
        case PasswordReport::Source::notRead: return "not read";
        case PasswordReport::Source::settingsFile: return "Setup.ini";
        case PasswordReport::Source::none: return "none";
    }
    return "unknown";
}

const char* environmentName(PasswordReport::Environment environment) {
    switch (environment) {
        case PasswordReport::Environment::notSet: return "not set";
        case PasswordReport::Environment::same: return "same";
        case PasswordReport::Environment::different: return "different";
    }
    return "unknown";
}

std::string passwordLine(const PasswordReport& password) {
    std::string line = password.source == PasswordReport::Source::none
                           ? "none (Setup.ini gives none)"
                           : std::string("from ") + sourceName(password.source);
    if (password.environment == PasswordReport::Environment::same)
        line += "; VELMORA_ARCHIVE_PASSWORD is set to the same";
    else if (password.environment == PasswordReport::Environment::different)
        line += "; VELMORA_ARCHIVE_PASSWORD is set to another";
    return line;
}

// Shows the file name on disk, then the name stored in the archive, then at most one mark. The
// order of the tests decides the mark: an entry that is not placed shows its skip reason whatever
// its other flags say.
std::string entryLine(const PlannedEntry& entry) {
    std::string line = terminalText(entry.fileName) + " <- " + terminalText(entry.storedName);
    if (!entry.placed) return line + "  [skipped: " + terminalText(entry.skipReason) + "]";
    if (entry.replacedLater) return line + "  [replaced by a later entry]";
    // Reached by a placed entry that no later one replaces. The mark appears just when the file
    // name is shared; an entry without a rival gets none.
    if (entry.sharesFileName) return line + "  [wins]";
    return line;
}

// Writes one severity as a block, keeping the order of report.findings. With no findings of that
// severity the heading is left out too.
void writeFindings(const Report& report, Severity severity, const char* heading, std::ostream& out) {
    const std::size_t count = report.count(severity);
    if (count == 0) return;
    out << heading << " (" << count << "):\n";
    for (const Finding& finding : report.findings) {
        if (finding.severity != severity) continue;
        out << "  ";
        if (finding.line != 0) out << "line " << finding.line << ": ";
        out << terminalText(finding.text) << " [" << finding.kind << "]\n";
    }
}

const char* boolean(bool value) { return value ? "true" : "false"; }

// Writes the array value alone; the caller writes the key before it and the comma after it.
void writeJsonFindings(const Report& report, Severity severity, std::ostream& out) {
    out << "[";
    // The comma depends on what has been written, not on the loop index, because findings of the
    // other severity are skipped. If the first match is the third finding, it still gets no comma
    // before it.
    bool first = true;
    for (const Finding& finding : report.findings) {
        if (finding.severity != severity) continue;
        out << (first ? "" : ",") << "\n    {\"kind\": " << jsonString(finding.kind) << ", \"line\": " << finding.line
            << ", \"text\": " << jsonString(finding.text) << "}";
        first = false;
    }
    // With nothing written this closes the bracket at once and gives "[]"; otherwise the bracket
    // goes on its own line.
    out << (first ? "]" : "\n  ]");
}

}  // namespace

// Goes from the distribution and its signature through the plan to the findings, and ends with the
// totals. Text taken from names goes through terminalText, here or in the helper that builds the
// line.
void writeText(const Report& report, std::ostream& out) {
    out << "Distribution: " << terminalText(report.distribution) << "\n";
    out << "Setup.exe: " << terminalText(signatureLine(report.signature)) << "\n";
    if (report.password.source != PasswordReport::Source::notRead)
        out << "Password: " << passwordLine(report.password) << "\n";
    if (!report.plan.empty()) out << "Plan:\n";
    for (const PlanLine& line : report.plan) {
        out << "  line " << line.line << ": " << terminalText(line.target) << "  <- " << terminalText(line.mask)
            << (line.folderMade ? "" : "  [the folder cannot be made]") << "\n";
        for (const PlannedEntry& entry : line.entries) out << "      " << entryLine(entry) << "\n";
    }
    writeFindings(report, Severity::error, "Errors", out);
    writeFindings(report, Severity::warning, "Warnings", out);
    const std::size_t errors = report.count(Severity::error);
    const std::size_t warnings = report.count(Severity::warning);
    // The totals are written even when both are 0, as "Result: 0 errors, 0 warnings".
    out << "Result: " << errors << (errors == 1 ? " error, " : " errors, ") << warnings
        << (warnings == 1 ? " warning" : " warnings") << "\n";
}

void writeJson(const Report& report, std::ostream& out) {
    const SignatureReport& signature = report.signature;
    out << "{\n  \"distribution\": " << jsonString(report.distribution) << ",\n";
    out << "  \"signature\": {\"state\": " << jsonString(stateName(signature.state))
        << ", \"signer\": " << jsonString(signature.signer) << ", \"rootTrusted\": " << boolean(signature.rootTrusted)
        << ", \"detail\": " << jsonString(signature.detail) << ", \"forged\": " << jsonString(signature.forged)
        << "},\n";
    out << "  \"password\": {\"source\": " << jsonString(sourceName(report.password.source))
        << ", \"environment\": " << jsonString(environmentName(report.password.environment)) << "},\n";
    out << "  \"plan\": [";
    for (std::size_t i = 0; i < report.plan.size(); ++i) {
        const PlanLine& line = report.plan[i];
        out << (i ? "," : "") << "\n    {\"line\": " << line.line << ", \"folder\": " << jsonString(line.folderField)
            << ", \"target\": " << jsonString(line.target) << ", \"mask\": " << jsonString(line.mask)
            << ", \"folderMade\": " << boolean(line.folderMade) << ", \"entries\": [";
        for (std::size_t j = 0; j < line.entries.size(); ++j) {
            const PlannedEntry& entry = line.entries[j];
            out << (j ? ", " : "") << "{\"name\": " << jsonString(entry.storedName)
                << ", \"file\": " << jsonString(entry.fileName) << ", \"placed\": " << boolean(entry.placed)
                << ", \"wins\": " << boolean(entry.placed && !entry.replacedLater)
                << ", \"sharesFileName\": " << boolean(entry.sharesFileName)
                << ", \"skipReason\": " << jsonString(entry.skipReason) << "}";
        }
        out << "]}";
    }
    out << (report.plan.empty() ? "],\n" : "\n  ],\n");
    out << "  \"errors\": ";
    writeJsonFindings(report, Severity::error, out);
    out << ",\n  \"warnings\": ";
    writeJsonFindings(report, Severity::warning, out);
    out << ",\n  \"exitStatus\": " << exitStatusOf(report) << "\n}\n";
}

}  // namespace velmora::distcheck
