// The delay-load helper's failure hook: the program ends with exit code 1 and says why.
// The reason goes to the handler (the log and a box) instead of the helper's unhandled exception.
#include "setup/delay_load_failure.h"

#include <windows.h>
// After windows.h, which it needs.
#include <delayimp.h>

#include <utility>

#include "common/exit_codes.h"
#include "common/os_error.h"
#include "common/product.h"
#include "platform/win32/os_error_text.h"
#include "platform/win32/text.h"

namespace velmora {

namespace {

DelayLoadFailureHandler& currentHandler() {
    static DelayLoadFailureHandler handler;
    return handler;
}

std::string reasonFor(unsigned notification, const DelayLoadInfo& info) {
    const std::string dll = info.szDll ? info.szDll : "a system DLL";
    const std::string error = win32::describeOsError(info.dwLastError) + " (" + std::to_string(info.dwLastError) + ")";
    if (notification == dliFailLoadLib) return "Cannot load " + dll + ": " + error;
    std::string function = "the function ";
    if (info.dlp.fImportByName) function += info.dlp.szProcName;
    else function.append("#").append(std::to_string(info.dlp.dwOrdinal));
    return "Cannot find " + function + " in " + dll + ": " + error;
}

[[noreturn]] void endWith(const std::string& reason) {
    // A second failure while the first is reported (the handler's own box needing a DLL that is
    // missing too) ends the program at once rather than looping.
    static bool ending = false;
    if (!ending) {
        ending = true;
        if (currentHandler()) {
            currentHandler()(reason);
        } else {
            MessageBoxW(nullptr, win32::widen(reason).c_str(), win32::widen(product::kApplicationTitle).c_str(),
                        MB_OK | MB_ICONERROR | MB_TASKMODAL);
        }
    }
    ExitProcess(kExitCannotStart);
}

// Called by the helper for a DLL that does not load and for a function it lacks; whatever it
// returns would stand in for the DLL or the function, so it never returns.
FARPROC WINAPI onDelayLoadFailure(unsigned notification, PDelayLoadInfo info) {
    if ((notification != dliFailLoadLib && notification != dliFailGetProc) || !info) return nullptr;
    endWith(reasonFor(notification, *info));
}

}  // namespace

DelayLoadFailureGuard::DelayLoadFailureGuard(DelayLoadFailureHandler handler) { currentHandler() = std::move(handler); }

DelayLoadFailureGuard::~DelayLoadFailureGuard() { currentHandler() = nullptr; }

}  // namespace velmora

// The runtime's hook variable (mingw-w64's delayimp.h): defined here, the program's definition
// replaces the runtime's empty one.
extern "C" {
PfnDliHook __pfnDliFailureHook2 = velmora::onDelayLoadFailure;
}
