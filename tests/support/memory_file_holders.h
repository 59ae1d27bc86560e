// The in-memory machine's programs that hold its files open, as tests play them: files held
// without sharing (the file system's lockedPaths), each by a named program that closes when asked
// or does not.
#pragma once

#include <string>
#include <vector>

#include "platform/file_holders.h"
#include "support/faulty_file_system.h"

namespace velmora::testing {

class MemoryFileHolders : public FileHolders {
public:
    explicit MemoryFileHolders(FaultyFileSystem& fileSystem) : fileSystem_(fileSystem) {}

    // `program` opens the file at `path` without sharing: until it closes, the file system refuses
    // to open, replace or delete the file (32). `closesWhenAsked`: whether it closes when asked;
    // one that does not makes the request fail with 351, as Restart Manager's does.
    void hold(const std::string& path, const std::string& program, bool closesWhenAsked);
    // The program lets go of every file it holds, as when its user closes it.
    void close(const std::string& program);

    // An error askHoldersToClose reports without asking anyone (0: it asks).
    OsError askFault = os_error::kSuccess;
    // The paths each call of askHoldersToClose was given, in order.
    std::vector<std::vector<std::string>> askedFor;

    bool heldByAnother(const std::string& path) override;
    CloseRequest askHoldersToClose(const std::vector<std::string>& paths) override;

private:
    struct Holder {
        std::string path;  // the lookup key of its absolute path
        std::string program;
        bool closesWhenAsked;
    };
    void letGo(const Holder& holder);

    FaultyFileSystem& fileSystem_;
    std::vector<Holder> holders_;
};

}  // namespace velmora::testing
