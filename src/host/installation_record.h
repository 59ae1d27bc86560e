// The installation record under HKEY_LOCAL_MACHINE\Software\Velmora: testing for it, writing it
// and reading the installed directory and version back.
#pragma once

#include <optional>
#include <string>

#include "host/version_key.h"
#include "platform/registry.h"

namespace velmora {

// The record's key below HKEY_LOCAL_MACHINE, and the same path as the user sees it in messages.
inline constexpr const char* kRecordKeyPath = "Software\\Velmora";
inline constexpr const char* kRecordKeyShownPath = "\\Software\\Velmora";

// The value that marks a record whose install run left parts of the product out (REG_DWORD 1).
// A start of this version that finds it installs again into the recorded directory; a run that
// installs everything removes it. A record without it is a whole installation.
inline constexpr const char* kIncompleteMark = "InstallationIncomplete";

// True exactly when the record's key opens with full access (without creating it).
bool InstallationRecordExists(Registry& registry);

// How far the writing of the record's values came once its key was there.
struct RecordWriteOutcome {
    // The value whose write failed and ended the writing; empty when every value was written, or
    // when the key could not be opened again to write them.
    std::string failedValue;
    OsError error = os_error::kSuccess;  // the registry's failure; 0 when every value was written

    bool complete() const { return error == os_error::kSuccess; }
};

// Writes the record from the install directory (the settled text, as the wizard holds it) and the
// product's own version. A key that cannot be created raises "Failed to create key
// \Software\Velmora"; the value writes stop at the first failure, which the outcome names.
RecordWriteOutcome WriteInstallationRecord(const std::string& installDir, Registry& registry);

// Writes the mark (`incomplete`) or removes it, a missing mark being no failure: 0, or the
// registry's error (that of opening the key when it cannot be opened).
OsError markInstallationRecord(bool incomplete, Registry& registry);

// What the show handler takes from an existing record.
struct InstalledRecord {
    std::string installDir;      // "" when the value is missing
    std::string currentVersion;  // read for completeness; nothing uses its text
    // The four numbers; nullopt when the reading stopped before all four were read.
    std::optional<VersionParts> version;
    // The mark is there as a REG_DWORD other than 0; read on its own, whatever became of the rest.
    bool incomplete = false;
};

// Reads InstallDir and CurrentVersion as text (a missing text value reads as empty; REG_SZ or
// REG_EXPAND_SZ, taken as stored), then MajorVersion, MinorVersion, ReleaseNumber and
// BuildNumber as REG_DWORD. The first read that fails (a missing number, any value of another
// type) ends the reading silently; what was read before it stays. The mark is read besides.
InstalledRecord readInstallationRecord(RegistryKey& key);

}  // namespace velmora
