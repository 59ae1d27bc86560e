// The folder part of a stored name read as Windows would read it as a path.
#include "tools/distcheck/entry_folder_part.h"

namespace velmora::distcheck {

namespace {

// Classifies the folder part of a stored name by its text alone, without touching a file system.
// foreignFolderPart cuts the name after its last separator, tests how that part begins, then walks
// its segments looking for "..". Both slashes separate.
bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::optional<std::string> foreignFolderPart(std::string_view storedName) {
    const std::size_t lastSeparator = storedName.find_last_of("/\\");
    if (lastSeparator == std::string_view::npos) return std::nullopt;
    const std::string_view folder = storedName.substr(0, lastSeparator + 1);
    // Must come before the single-separator test, which "//server/x" would also pass.
    if (folder.size() >= 2 && isSeparator(folder[0]) && isSeparator(folder[1])) return "a network path";
    if (isSeparator(folder[0])) return "an absolute path";
    if (folder.size() >= 2 && isAsciiLetter(folder[0]) && folder[1] == ':') return "a drive path";
    for (std::size_t start = 0; start < folder.size();) {
        std::size_t end = start;
        while (end < folder.size() && !isSeparator(folder[end])) ++end;
        // Whole segments are compared: "program/../x.dll" yields "program", then "..", and is
        // reported, while "..data/x" is not.
        if (folder.substr(start, end - start) == "..") return "a \"..\" that climbs out of its folder";
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace velmora::distcheck
