// What the link, registration and record steps did, one entry per link or component, for the
// setup log and the install run's tally.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/os_error.h"
#include "host/installation_record.h"
#include "host/uninstall_entry.h"
#include "platform/program_launcher.h"
#include "platform/registry.h"
#include "platform/shell_links.h"

namespace velmora::install {

// One link: made, failed to save (the shell-link port's error), or not tried because a folder
// it needs was not reported by the host.
struct LinkOutcome {
    std::string link;     // the link's path; its name alone when its folder is unknown
    OsError error = 0;    // the save's failure
    std::string notMade;  // why it was not tried; empty when it was
};

// One component: regsvr32's exit code, or why regsvr32 could not start (the launcher's error, or
// a folder that was not reported).
struct RegistrationOutcome {
    std::string component;  // the file name, e.g. "crystl32.ocx"
    std::optional<std::uint32_t> exitCode;
    OsError error = 0;
    std::string notStarted;
};

// Whether the link was saved: neither failed nor left untried.
bool linkMade(const LinkOutcome& outcome);
// Whether the component registered: regsvr32 started and ended with exit code 0.
bool componentRegistered(const RegistrationOutcome& outcome);

// A port's failure as the log words it: the system's text (the reporting port's words), then the
// number in brackets, as "(error 5)" for a Windows error or "(HRESULT 0x80040154)" for a COM
// result that carries none.
std::string describeStepFailure(OsError code, const std::string& words);

// The log lines: "link <path>: made", "link <path>: failed: <reason>", "link <name>: not made:
// <why>"; "registration <file>: regsvr32 exit code <n>", "registration <file>: not started: <why>".
// The port that made the outcome words its error.
std::string logLineOf(const LinkOutcome& outcome, const ShellLinks& links);
std::string logLineOf(const RegistrationOutcome& outcome, const ProgramLauncher& launcher);
// "installation record: written", or "installation record: incomplete: cannot write <value>:
// <reason>" ("cannot open its key again" when no value could be written).
std::string logLineOf(const RecordWriteOutcome& outcome, const Registry& registry);
// "Uninstall key <path>: written", or "... incomplete: cannot create the key: <reason>",
// "... incomplete: cannot write <value>: <reason>", "... incomplete: UninstallString not written:
// the host did not report the folder Windows".
std::string logLineOf(const UninstallEntryOutcome& outcome, const Registry& registry);
// The record's mark: "installation record: marked incomplete (InstallationIncomplete)", or why it
// could not be written or removed; empty for a mark removed (or never there).
std::string markLogLine(bool incomplete, OsError error, const Registry& registry);

// Why a step was not taken when the host left out a folder; `folder` as the log's "folder"
// lines name it (e.g. "CommonPrograms").
std::string folderNotReported(const char* folder);

}  // namespace velmora::install
