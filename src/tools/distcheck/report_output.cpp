// Writing the report as text and as JSON.
#include "tools/distcheck/report_output.h"

#include <cstdio>
#include <string>

namespace velmora::distcheck {

namespace {

const char* stateName(SignatureReport::State state) {
    switch (state) {
        case SignatureReport::State::notChecked: return "not checked";
        case SignatureReport::State::unsigned_: return "unsigned";
        case SignatureReport::State::valid: return "valid";
        case SignatureReport::State::mismatch: return "mismatch";
        case SignatureReport::State::unreadable: return "unreadable";
    }
    return "unknown";
}

std::string signatureLine(const SignatureReport& signature) {
    switch (signature.state) {
        case SignatureReport::State::valid:
            return "signed by " + signature.signer +
                   (signature.rootTrusted ? " (root trusted)" : " (root not trusted on this machine)");
        case SignatureReport::State::mismatch:
            return "signature does not match the file" +
                   (signature.signer.empty() ? std::string() : " (signed by " + signature.signer + ")");
        default: return stateName(signature.state);
    }
}

std::string entryLine(const PlannedEntry& entry) {
    std::string line = entry.fileName + " <- " + entry.storedName;
    if (!entry.placed) return line + "  [skipped: " + entry.skipReason + "]";
    if (entry.replacedLater) return line + "  [replaced by a later entry]";
    if (entry.sharesFileName) return line + "  [wins]";
    return line;
}

void writeFindings(const Report& report, Severity severity, const char* heading, std::ostream& out) {
    const std::size_t count = report.count(severity);
    if (count == 0) return;
    out << heading << " (" << count << "):\n";
    for (const Finding& finding : report.findings) {
        if (finding.severity != severity) continue;
        out << "  ";
        if (finding.line != 0) out << "line " << finding.line << ": ";
        out << finding.text << " [" << finding.kind << "]\n";
    }
}

std::string json(const std::string& text) {
    std::string result = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"': result += "\\\""; break;
            case '\\': result += "\\\\"; break;
            case '\n': result += "\\n"; break;
            case '\r': result += "\\r"; break;
            case '\t': result += "\\t"; break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    result += escaped;
                } else {
                    result += static_cast<char>(c);
                }
        }
    }
    return result + "\"";
}

const char* boolean(bool value) { return value ? "true" : "false"; }

void writeJsonFindings(const Report& report, Severity severity, std::ostream& out) {
    out << "[";
    bool first = true;
    for (const Finding& finding : report.findings) {
        if (finding.severity != severity) continue;
        out << (first ? "" : ",") << "\n    {\"kind\": " << json(finding.kind) << ", \"line\": " << finding.line
            << ", \"text\": " << json(finding.text) << "}";
        first = false;
    }
    out << (first ? "]" : "\n  ]");
}

}  // namespace

void writeText(const Report& report, std::ostream& out) {
    out << "Distribution: " << report.distribution << "\n";
    out << "Setup.exe: " << signatureLine(report.signature) << "\n";
    if (!report.plan.empty()) out << "Plan:\n";
    for (const PlanLine& line : report.plan) {
        out << "  line " << line.line << ": " << line.target << "  <- " << line.mask
            << (line.folderMade ? "" : "  [the folder cannot be made]") << "\n";
        for (const PlannedEntry& entry : line.entries) out << "      " << entryLine(entry) << "\n";
    }
    writeFindings(report, Severity::error, "Errors", out);
    writeFindings(report, Severity::warning, "Warnings", out);
    const std::size_t errors = report.count(Severity::error);
    const std::size_t warnings = report.count(Severity::warning);
    out << "Result: " << errors << (errors == 1 ? " error, " : " errors, ") << warnings
        << (warnings == 1 ? " warning" : " warnings") << "\n";
}

void writeJson(const Report& report, std::ostream& out) {
    const SignatureReport& signature = report.signature;
    out << "{\n  \"distribution\": " << json(report.distribution) << ",\n";
    out << "  \"signature\": {\"state\": " << json(stateName(signature.state)) << ", \"signer\": "
        << json(signature.signer) << ", \"rootTrusted\": " << boolean(signature.rootTrusted)
        << ", \"detail\": " << json(signature.detail) << "},\n";
    out << "  \"plan\": [";
    for (std::size_t i = 0; i < report.plan.size(); ++i) {
        const PlanLine& line = report.plan[i];
        out << (i ? "," : "") << "\n    {\"line\": " << line.line << ", \"folder\": " << json(line.folderField)
            << ", \"target\": " << json(line.target) << ", \"mask\": " << json(line.mask)
            << ", \"folderMade\": " << boolean(line.folderMade) << ", \"entries\": [";
        for (std::size_t j = 0; j < line.entries.size(); ++j) {
            const PlannedEntry& entry = line.entries[j];
            out << (j ? ", " : "") << "{\"name\": " << json(entry.storedName) << ", \"file\": " << json(entry.fileName)
                << ", \"placed\": " << boolean(entry.placed) << ", \"wins\": "
                << boolean(entry.placed && !entry.replacedLater) << ", \"sharesFileName\": "
                << boolean(entry.sharesFileName) << ", \"skipReason\": " << json(entry.skipReason) << "}";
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
