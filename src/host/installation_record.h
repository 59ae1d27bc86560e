// The installation record under HKEY_LOCAL_MACHINE\Software\Velmora, and the version key.
#pragma once

#include <cstdint>
#include <string>

#include "platform/registry.h"
#include "wizard/setup_state.h"

namespace velmora {

// The record's key below HKEY_LOCAL_MACHINE.
inline constexpr const char* kRecordKeyPath = "Software\\Velmora";

// True exactly when the record's key opens with full access (without creating it).
bool InstallationRecordExists(Registry& registry);

// Writes the record from FInstallDir and the product's own version. A key that cannot be created
// raises "Failed to create key \Software\Velmora"; value writes stop silently at the first failure.
void WriteInstallationRecord(const SetupState& state, Registry& registry);

}  // namespace velmora
