// Taking an environment variable out of the process's environment block.
#include "setup/taken_variable.h"

#include <windows.h>

#include "platform/win32/os_error_text.h"
#include "platform/win32/text.h"
#include "setup/host_adapters.h"

namespace velmora {

TextResult<std::optional<std::string>> takeEnvironmentVariable(const char* name) {
    std::optional<std::string> value = environmentVariable(name);
    if (!value) return value;
    // The block that CreateProcess hands to every program started from here (the shell's start
    // included) is the process's own: a variable removed from it reaches none of them.
    if (!SetEnvironmentVariableW(win32::widen(name).c_str(), nullptr)) {
        const DWORD error = GetLastError();
        return textFailure(std::string("Setup cannot remove ") + name + " from its environment: " +
                           win32::describeOsError(error) + " (" + std::to_string(error) + ")");
    }
    return value;
}

}  // namespace velmora
