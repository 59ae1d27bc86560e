// The system-information port from the environment block, the system folders and the shell.
#pragma once

#include "platform/system_info.h"

namespace velmora::win32 {

// Environment: every variable of the process environment block, in block order, as "NAME=value"
// with the name as given. The block's hidden per-drive entries ("=C:=C:\x") are left out: they
// are no variables, and their names are empty.
// Folders: "Windows=", "System=", "CommonDesktopDir=", "CommonPrograms=", "DesktopDir=",
// "Programs=" and "ProgramFiles=" (the shell's CSIDL_PROGRAM_FILES), each "Name=path", with an
// empty path where the system or the shell gives none.
class Win32SystemInfo : public SystemInfo {
public:
    OperatingSystemLists refreshOperatingSystem() override;
};

}  // namespace velmora::win32
