// Port: writing a shell link (.lnk) file through the shell's link object.
#pragma once

#include <string>

namespace velmora {

struct ShellLink {
    std::string linkPath;
    std::string targetPath;
    std::string description;
    std::string workingDirectory;
};

class ShellLinks {
public:
    virtual ~ShellLinks() = default;
    // Saves the link, replacing an existing file. Never raises; false when it could not be saved.
    virtual bool save(const ShellLink& link) = 0;
};

}  // namespace velmora
