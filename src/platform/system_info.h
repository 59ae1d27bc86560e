// Port: the operating-system section of the system information, as two name=value lists.
#pragma once

#include <string>
#include <vector>

namespace velmora {

struct OperatingSystemLists {
    // The process environment block, in its order, "NAME=value" with the names as given.
    std::vector<std::string> environment;
    // Named folders as "Name=path": at least Windows, System, CommonDesktopDir, CommonPrograms,
    // DesktopDir and Programs; an empty path where the shell gives none.
    std::vector<std::string> folders;
};

class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    // Refreshes and returns both lists as they are on this machine now.
    virtual OperatingSystemLists refreshOperatingSystem() = 0;
};

}  // namespace velmora
