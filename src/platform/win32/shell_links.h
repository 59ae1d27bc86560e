// The shell links port over the Windows shell's link object (IShellLinkW + IPersistFile).
#pragma once

#include <cstddef>

#include "platform/shell_links.h"

namespace velmora::win32 {

class ComShellLinks : public ShellLinks {
public:
    // The longest link path (in UTF-16 units) that is saved; a longer one fails silently.
    static constexpr std::size_t kMaxLinkPath = 259;

    // Writes the target, description and working directory, nothing else. COM must already be
    // initialised on the calling thread (the program entry does it). Never raises.
    OsError save(const ShellLink& link) override;
    // The system's own text (FormatMessage), for HRESULTs as for Windows errors.
    std::string describeError(OsError code) const override;
};

// A COM result as the ports report it: 0 for success, a Windows error (FACILITY_WIN32) as its
// number, any other failure as the HRESULT's own bits.
OsError osErrorOfHresult(long result);

}  // namespace velmora::win32
