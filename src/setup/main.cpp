// Program entry of Setup.exe.
#include <windows.h>

#include "setup/setup_program.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) { return velmora::runSetupProgram(instance); }
