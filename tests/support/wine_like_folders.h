// The two system-information lists of a machine laid out as Wine lays out its prefix.
#pragma once

#include "platform/system_info.h"

namespace velmora::testing {

inline OperatingSystemLists wineLikeFolders() {
    return {{"ALLUSERSPROFILE=C:\\ProgramData", "ProgramFiles=C:\\Program Files", "windir=C:\\windows"},
            {"Windows=C:\\windows", "System=C:\\windows\\system32", "CommonDesktopDir=C:\\users\\Public\\Desktop",
             "CommonPrograms=C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs",
             "DesktopDir=C:\\users\\tester\\Desktop",
             "Programs=C:\\users\\tester\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"}};
}

}  // namespace velmora::testing
