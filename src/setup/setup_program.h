// The setup program: initialises the host, creates the wizard window and runs the message loop.
#pragma once

#include <windows.h>

#include "setup/dll_search.h"

namespace velmora {

// Returns the program's exit code. `dllSearch`: how far the program's first statement could limit
// the DLL search; the program does not start without the strongest limit this system offers.
int runSetupProgram(HINSTANCE instance, DllSearchOutcome dllSearch);

}  // namespace velmora
