// Recording findings and the exit status they give.
#include "tools/distcheck/findings.h"

#include <algorithm>

namespace velmora::distcheck {

// Collects findings in the order they are reported and reduces them to an exit status.
// Report::error and Report::warning append without looking for duplicates, and exitStatusOf asks
// Report::count per severity.
void Report::error(std::string kind, std::size_t line, std::string text) {
    findings.push_back({Severity::error, std::move(kind), line, std::move(text)});
}

void Report::warning(std::string kind, std::size_t line, std::string text) {
    findings.push_back({Severity::warning, std::move(kind), line, std::move(text)});
}

std::size_t Report::count(Severity severity) const {
    return static_cast<std::size_t>(
        std::count_if(findings.begin(), findings.end(), [&](const Finding& f) { return f.severity == severity; }));
}

// Errors are tested first, so they outrank warnings: one error among five warnings gives kErrors.
int exitStatusOf(const Report& report) {
    if (report.count(Severity::error) != 0) return kErrors;
    if (report.count(Severity::warning) != 0) return kWarningsOnly;
    return kClean;
}

}  // namespace velmora::distcheck
