// The shell links port over the Windows shell's link object (IShellLinkW + IPersistFile).
#pragma once

#include "platform/shell_links.h"

namespace velmora::win32 {

class ComShellLinks : public ShellLinks {
public:
    // Writes the target, description and working directory, nothing else. COM must already be
    // initialised on the calling thread (the program entry does it). Never raises. The link
    // object knows only plain paths: a link, target or working directory of 260 characters or
    // more fails with 206 before any COM work (the object would cut the path and point elsewhere,
    // or fail silently).
    OsError save(const ShellLink& link) override;
    // The system's own text (FormatMessage), for HRESULTs as for Windows errors.
    std::string describeError(OsError code) const override;
};

// A COM result as the ports report it: 0 for success, a Windows error (FACILITY_WIN32) as its
// number, any other failure as the HRESULT's own bits.
OsError osErrorOfHresult(long result);

}  // namespace velmora::win32
