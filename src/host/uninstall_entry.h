// Writing the product's entry in Windows' list of installed programs (common/uninstall_entry.h).
#pragma once

#include <string>

#include "common/uninstall_entry.h"
#include "platform/registry.h"

namespace velmora {

// How far the writing of the entry came.
struct UninstallEntryOutcome {
    bool keyMade = false;                // the key was created or opened
    std::string failedValue;             // the value whose write failed and ended the writing
    OsError error = os_error::kSuccess;  // the registry's failure (of the key when !keyMade)
    bool removerUnknown = false;         // UninstallString was left out: the host reported no Windows folder

    bool complete() const { return error == os_error::kSuccess && !removerUnknown; }
};

// Creates the key (or opens it, and overwrites its values) and writes every value in order; the
// first failure ends the writing and is named. Never raises: the run goes on without the entry.
UninstallEntryOutcome writeUninstallEntry(const uninstall_entry::Facts& facts, Registry& registry);

}  // namespace velmora
