// Where things live on this machine: the program files folder and the six named shell folders.
#pragma once

#include <string>

#include "platform/system_info.h"

namespace velmora {

// The folders as the host reported them, each without change ("" for one it left out).
struct SystemFolders {
    std::string programFiles;
    std::string windows;
    std::string system;
    std::string commonDesktop;
    std::string commonPrograms;
    std::string desktop;
    std::string programs;
};

// Takes ProgramFiles from the environment list and the six other folders from the folder list.
// Names are matched as prefixes by character code, case-sensitively; every occurrence is visited,
// so the last one wins; the value after the first "=" is copied unchanged.
SystemFolders GatherSystemFolders(SystemInfo& systemInfo);

}  // namespace velmora
