// Program entry of Setup.exe.
#include <windows.h>

#include <utility>

#include "setup/dll_search.h"
#include "setup/setup_program.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // First of all: the common controls, COM and the shell are delay-loaded (cmake/DelayImports.cmake)
    // and must come from the System folder, never from the folder Setup.exe was downloaded to.
    velmora::DllSearchOutcome dllSearch = velmora::restrictDllSearchToSystemFolder();
    return velmora::runSetupProgram(instance, std::move(dllSearch));
}
