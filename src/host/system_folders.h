// Where things live on this machine: the seven folder fields of the setup state.
#pragma once

#include "platform/system_info.h"
#include "wizard/setup_state.h"

namespace velmora {

// Fills FProgramFilesDir from the environment list and the six other folder fields from the
// folder list. Names are matched as prefixes by character code, case-sensitively; every
// occurrence is visited, so the last one wins; the value after the first "=" is copied unchanged.
void GatherSystemFolders(SetupState& state, SystemInfo& systemInfo);

}  // namespace velmora
