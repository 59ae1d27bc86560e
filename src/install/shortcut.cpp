// One shell link: what goes into it (target, description, working directory) and its save.
#include "install/shortcut.h"

namespace velmora::install {

namespace {

// Everything up to and including the last backslash: the folder the target lies in, ending in
// a backslash, so the started program finds its own files beside it.
std::string folderPartOf(const std::string& path) {
    const auto slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

OsError MakeShortcut(ShellLinks& links, const std::string& linkPath, const std::string& targetPath) {
    // No arguments, icon, hot key or show command: the shell's defaults and the target's own icon.
    return links.save({linkPath, targetPath, targetPath, folderPartOf(targetPath)});
}

}  // namespace velmora::install
