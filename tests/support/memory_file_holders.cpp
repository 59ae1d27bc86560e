// The in-memory machine's programs that hold its files open.
#include "support/memory_file_holders.h"

#include <algorithm>

namespace velmora::testing {

namespace {
// Restart Manager's answer when some of the programs asked did not close (ERROR_FAIL_SHUTDOWN).
constexpr OsError kSomeDidNotClose = 351;
}  // namespace

void MemoryFileHolders::hold(const std::string& path, const std::string& program, bool closesWhenAsked) {
    const std::string key = memory::MemoryFileSystem::key(fileSystem_.absolute(path));
    holders_.push_back({key, program, closesWhenAsked});
    fileSystem_.lockedPaths.push_back(path);
}

void MemoryFileHolders::letGo(const Holder& holder) {
    auto& locked = fileSystem_.lockedPaths;
    const auto held = std::find_if(locked.begin(), locked.end(), [&](const std::string& path) {
        return memory::MemoryFileSystem::key(fileSystem_.absolute(path)) == holder.path;
    });
    if (held != locked.end()) locked.erase(held);
}

void MemoryFileHolders::close(const std::string& program) {
    std::erase_if(holders_, [&](const Holder& holder) {
        if (holder.program != program) return false;
        letGo(holder);
        return true;
    });
}

// Held as the file system refuses a file: any lock on its path, whether or not a program of
// this model took it.
bool MemoryFileHolders::heldByAnother(const std::string& path) {
    const std::string key = memory::MemoryFileSystem::key(fileSystem_.absolute(path));
    const auto& locked = fileSystem_.lockedPaths;
    return std::any_of(locked.begin(), locked.end(), [&](const std::string& lockedPath) {
        return memory::MemoryFileSystem::key(fileSystem_.absolute(lockedPath)) == key;
    });
}

CloseRequest MemoryFileHolders::askHoldersToClose(const std::vector<std::string>& paths) {
    askedFor.push_back(paths);
    CloseRequest request;
    if (askFault) {
        request.error = askFault;
        return request;
    }
    std::vector<std::string> keys;
    for (const std::string& path : paths) keys.push_back(memory::MemoryFileSystem::key(fileSystem_.absolute(path)));
    std::vector<std::string> closing;
    for (const Holder& holder : holders_) {
        if (std::find(keys.begin(), keys.end(), holder.path) == keys.end()) continue;
        if (std::find(request.programs.begin(), request.programs.end(), holder.program) == request.programs.end())
            request.programs.push_back(holder.program);
        if (holder.closesWhenAsked) closing.push_back(holder.program);
        else request.error = kSomeDidNotClose;
    }
    for (const std::string& program : closing) close(program);
    return request;
}

}  // namespace velmora::testing
