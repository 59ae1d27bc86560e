// The setup log's wording of the link, registration and record steps' outcomes, and whether
// each of them succeeded.
#include "install/step_outcomes.h"

#include <cstdio>

namespace velmora::install {

// Turns finished step outcomes into success flags and log text without changing them. For links
// and registrations, a filled reason text means the step was not tried, and otherwise a nonzero
// error means it failed. When there is an error, the port passed in supplies the words and
// describeStepFailure adds the number.
bool linkMade(const LinkOutcome& outcome) { return outcome.notMade.empty() && outcome.error == os_error::kSuccess; }

bool componentRegistered(const RegistrationOutcome& outcome) {
    // An empty exitCode compares unequal to 0u, so an outcome without a code does not count as
    // registered.
    return outcome.notStarted.empty() && outcome.error == os_error::kSuccess && outcome.exitCode == 0u;
}

std::string describeStepFailure(OsError code, const std::string& words) {
    char number[40];
    const auto value = static_cast<unsigned>(code.code());
    // An HRESULT failure has its top bit set; no Windows error number does.
    if (value & 0x80000000u) std::snprintf(number, sizeof number, "HRESULT 0x%08X", value);
    else std::snprintf(number, sizeof number, "error %u", value);
    return words + " (" + number + ")";
}

std::string logLineOf(const LinkOutcome& outcome, const ShellLinks& links) {
    if (!outcome.notMade.empty()) return "link " + outcome.link + ": not made: " + outcome.notMade;
    if (outcome.error)
        return "link " + outcome.link +
               ": failed: " + describeStepFailure(outcome.error, links.describeError(outcome.error));
    return "link " + outcome.link + ": made";
}

std::string logLineOf(const RegistrationOutcome& outcome, const ProgramLauncher& launcher) {
    const std::string head = "registration " + outcome.component + ": ";
    if (!outcome.notStarted.empty()) return head + "not started: " + outcome.notStarted;
    if (outcome.error)
        return head + "not started: " + describeStepFailure(outcome.error, launcher.describeError(outcome.error));
    return head + "regsvr32 exit code " + std::to_string(outcome.exitCode.value_or(0));
}

std::string logLineOf(const RecordWriteOutcome& outcome, const Registry& registry) {
    const std::string head = "installation record: ";
    if (outcome.complete()) return head + "written";
    const std::string what = outcome.failedValue.empty() ? "open its key again" : "write " + outcome.failedValue;
    return head + "incomplete: cannot " + what + ": " +
           describeStepFailure(outcome.error, registry.describeError(outcome.error));
}

std::string logLineOf(const UninstallEntryOutcome& outcome, const Registry& registry) {
    const std::string head = std::string("Uninstall key ") + uninstall_entry::kKeyPath + ": ";
    if (outcome.complete()) return head + "written";
    if (outcome.error) {
        const std::string what = outcome.keyMade ? "write " + outcome.failedValue : std::string("create the key");
        return head + "incomplete: cannot " + what + ": " +
               describeStepFailure(outcome.error, registry.describeError(outcome.error));
    }
    return head + "incomplete: " + uninstall_entry::kUninstallString + " not written: " + folderNotReported("Windows");
}

std::string markLogLine(bool incomplete, OsError error, const Registry& registry) {
    const std::string head = "installation record: ";
    if (!error) return incomplete ? head + "marked incomplete (" + kIncompleteMark + ")" : std::string();
    const std::string what = incomplete ? std::string("mark it incomplete")
                                        : "remove its mark " + std::string(kIncompleteMark);
    return head + "cannot " + what + ": " + describeStepFailure(error, registry.describeError(error));
}

// The first literal becomes a std::string because two character pointers cannot be added; folder
// must not be null.
std::string folderNotReported(const char* folder) {
    return std::string("the host did not report the folder ") + folder;
}

}  // namespace velmora::install
