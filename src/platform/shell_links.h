// Port: writing a shell link (.lnk) file through the shell's link object.
#pragma once

#include <string>

#include "platform/windows_error_text.h"

#include "platform/os_result.h"

namespace velmora {

struct ShellLink {
    std::string linkPath;
    std::string targetPath;
    std::string description;
    std::string workingDirectory;
};

// 206 when the link's file, target or working directory is a path the shell's link object cannot
// take (long_paths::fitsShell), else 0: the one rule every ShellLinks applies before saving.
OsError shellPathsError(const ShellLink& link);

class ShellLinks {
public:
    virtual ~ShellLinks() = default;
    // Saves the link, replacing an existing file. Never raises. A path beyond the shell's limit
    // fails with 206 (shellPathsError). The reason it could not be
    // saved: a COM failure that carries a Windows error (FACILITY_WIN32) as that error's number,
    // any other HRESULT as its own 32-bit value (high bit set, so never taken for an error number).
    virtual OsError save(const ShellLink& link) = 0;
    // The system's words for an error `save` reported (Windows' English texts unless overridden).
    virtual std::string describeError(OsError code) const { return windowsErrorText(code); }
};

}  // namespace velmora
