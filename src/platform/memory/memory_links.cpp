// The in-memory machine's links: where a path leads, and what the system says of a link.
#include "platform/memory/memory_file_system.h"

namespace velmora::memory {

namespace {

// Windows gives up after 63 reparse points on one path.
constexpr int kMaxLinksOnAPath = 63;

std::string joined(const std::string& folder, const std::string& name) {
    return folder.size() == 3 ? folder + name : folder + "\\" + name;
}

}  // namespace

std::string MemoryFileSystem::resolved(const std::string& absolutePath, bool followLast) const {
    // Most machines never hold a link: their paths reach what they name, at no cost per call.
    if (!madeLinks_) return absolutePath;
    std::string reached = absolutePath.substr(0, 3);
    int links = 0;
    std::string rest = absolutePath.size() > 3 ? absolutePath.substr(3) : std::string();
    while (!rest.empty()) {
        const auto slash = rest.find('\\');
        const std::string part = rest.substr(0, slash);
        rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
        std::string next = joined(reached, part);
        const auto node = nodes_.find(key(next));
        if (node != nodes_.end() && !node->second.linkTarget.empty() && (!rest.empty() || followLast)) {
            if (++links > kMaxLinksOnAPath) return {};
            // The target may hold links of its own: what is left of the path is walked from it.
            const std::string& target = node->second.linkTarget;
            reached = target.substr(0, 3);
            rest = target.size() > 3 ? target.substr(3) + (rest.empty() ? "" : "\\" + rest) : rest;
            continue;
        }
        reached = std::move(next);
    }
    return reached;
}

std::string MemoryFileSystem::spelled(const std::string& realPath) const {
    std::string spelling = realPath.substr(0, 3);
    std::string walked = spelling;
    std::size_t start = 3;
    while (start < realPath.size()) {
        std::size_t end = realPath.find('\\', start);
        if (end == std::string::npos) end = realPath.size();
        walked = joined(walked, realPath.substr(start, end - start));
        const auto node = nodes_.find(key(walked));
        spelling = joined(spelling, node == nodes_.end() ? realPath.substr(start, end - start) : node->second.name);
        start = end + 1;
    }
    return spelling;
}

void MemoryFileSystem::makeLink(const std::string& path, const std::string& target, LinkKind kind) {
    const std::string abs = absolute(path);
    makeFolders(abs.substr(0, abs.find_last_of('\\')));
    const bool folder = kind == LinkKind::folder;
    Node link{
        abs.substr(abs.find_last_of('\\') + 1),
        folder,
        folder ? file_attr::kDirectory | file_attr::kReparsePoint : file_attr::kArchive | file_attr::kReparsePoint,
        {},
        {}};
    link.linkTarget = absolute(target);
    const std::string place = resolved(abs, false);
    madeLinks_ = true;
    nodes_[key(place)] = std::move(link);
}

OsResult<PathInspection> MemoryFileSystem::inspect(const std::string& path) {
    if (const auto bits = attributes(path); !bits) return osFailure(bits.error());
    const std::string abs = absolute(path);
    const Node& node = *find(resolved(abs, false));
    // A root's name is not listed; a link that leads nowhere cannot be opened to say where.
    const std::string reached = resolved(abs, true);
    const bool there = !reached.empty() && find(reached);
    return PathInspection{abs.size() == 3 ? std::string() : node.name, node.attributes,
                          there ? spelled(reached) : std::string()};
}

}  // namespace velmora::memory
