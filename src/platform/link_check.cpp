// The one rule that tells a link from the plain file or folder a step means.
#include "platform/link_check.h"

#include <vector>

#include "common/ascii.h"

namespace velmora {

namespace {

std::string joined(const std::string& folder, const std::string& name) {
    return !folder.empty() && folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

// A bare drive ("C:") names the current folder of that drive; its root is what is meant.
std::string folderForm(const std::string& folder) {
    return folder.size() == 2 && folder[1] == ':' ? folder + "\\" : folder;
}

std::string parentOf(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    if (slash == std::string::npos) return {};
    return folderForm(path.substr(0, slash == 2 && path[1] == ':' ? 3 : slash));
}

// `entry` is a link, seen from its folder's final path (empty where the system gave none).
std::optional<FoundLink> judged(const std::string& path, const PathInspection& entry, const std::string& folderFinal) {
    if (entry.attributes & file_attr::kReparsePoint) return FoundLink{path, entry.finalPath};
    // The system spells both final paths and the listed name; letter case is set aside only so
    // that a drive letter written either way cannot make a plain folder look like a link.
    if (entry.finalPath.empty() || folderFinal.empty() || entry.name.empty()) return std::nullopt;
    if (ascii::equalIgnoringCase(entry.finalPath, joined(folderFinal, entry.name))) return std::nullopt;
    return FoundLink{path, entry.finalPath};
}

std::string finalPathOf(FileSystem& fileSystem, const std::string& folder) {
    const auto inspected = fileSystem.inspect(folder);
    return inspected ? inspected->finalPath : std::string();
}

// The names below `root` that `path` walks through, "." and ".." taken as Windows takes them;
// nothing when `path` does not lie below `root`.
std::optional<std::vector<std::string>> partsBelow(const std::string& root, const std::string& path) {
    if (path.size() < root.size() || !ascii::equalIgnoringCase(path.substr(0, root.size()), root)) return std::nullopt;
    const bool atBoundary = path.size() == root.size() ||
                            (!root.empty() && (root.back() == '\\' || root.back() == '/')) ||
                            path[root.size()] == '\\' || path[root.size()] == '/';
    if (!atBoundary) return std::nullopt;  // C:\VelmoraX is not below C:\Velmora
    std::vector<std::string> parts;
    std::size_t start = root.size();
    while (start < path.size()) {
        std::size_t end = path.find_first_of("\\/", start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    return parts;
}

}  // namespace

std::optional<FoundLink> linkAt(FileSystem& fileSystem, const std::string& path) {
    const auto entry = fileSystem.inspect(path);
    if (!entry) return std::nullopt;
    return judged(path, *entry, finalPathOf(fileSystem, parentOf(path)));
}

std::optional<FoundLink> firstLinkBelow(FileSystem& fileSystem, const std::string& root, const std::string& path) {
    const auto parts = partsBelow(root, path);
    if (!parts) return std::nullopt;
    std::string walked = folderForm(root);
    std::string walkedFinal = finalPathOf(fileSystem, walked);
    for (const std::string& part : *parts) {
        walked = joined(walked, part);
        const auto entry = fileSystem.inspect(walked);
        if (!entry) return std::nullopt;
        if (auto link = judged(walked, *entry, walkedFinal)) return link;
        walkedFinal = entry->finalPath;
    }
    return std::nullopt;
}

std::string describeLink(const FoundLink& link) {
    if (link.leadsTo.empty() || ascii::equalIgnoringCase(link.leadsTo, link.path)) return link.path + " is a link";
    return link.path + " is a link to " + link.leadsTo;
}

}  // namespace velmora
