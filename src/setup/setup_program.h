// The setup program: initialises the host, creates the wizard window and runs the message loop.
#pragma once

#include <windows.h>

namespace velmora {

// Returns the program's exit code.
int runSetupProgram(HINSTANCE instance);

}  // namespace velmora
