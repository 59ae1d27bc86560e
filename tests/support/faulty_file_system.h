// The in-memory machine with what only tests do to a machine: other programs that hold its files
// open, faults in its calls, the setup killed and the power cut.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/memory/memory_file_system.h"

namespace velmora::testing {

class FaultyStagedFile;

// Every call is the machine's own (memory::MemoryFileSystem), with the faults a test sets before
// it and the holds of other programs on the way; with none set it is the machine as it ships.
class FaultyFileSystem : public memory::MemoryFileSystem {
public:
    // Paths whose files another program holds open without sharing: opening, deleting,
    // replacing or copying over them fails with 32 (once a file is there).
    std::vector<std::string> lockedPaths;
    // Paths whose files another program holds open sharing reading and writing (not deleting), as
    // a database program holds its database and its journal: they can be read, but deleting,
    // renaming, replacing or copying over them fails with 32.
    std::vector<std::string> heldSharingReadWrite;

    // Called before each write of a staged file with the target path and the bytes written so
    // far; a non-zero result fails that write with the error.
    std::function<OsError(const std::string& target, std::uint64_t written)> writeFault;
    // Called before a staged file's commit with its target path; a non-zero result fails the commit.
    std::function<OsError(const std::string& target)> commitFault;
    // Called when a commit keeping a backup begins; a non-zero result is ReplaceFile's failure,
    // with the files left as Windows documents it: kUnableToMoveReplacement2 leaves the target's
    // file under the backup name, every other error leaves both files under their own names.
    std::function<OsError(const std::string& target)> replaceFault;

    // The steps of a durable commit at which a test may stop the machine (cutPower, then throw):
    // the copy written but not flushed, the copy flushed, and inside the swap the target's file
    // renamed to its backup while the new file has not yet taken its name.
    enum class DurableStep { copyWritten, copyFlushed, targetMovedAside };
    std::function<void(const std::string& target, DurableStep step)> atDurableStep;
    // Called after each name the running setup changes: a file renamed or deleted, a staged file
    // given its target's name (with the path that changed). A test may stop the machine there
    // (cutPower, then throw) to see every instant of a run of renames.
    std::function<void(const std::string& path)> afterNameChange;

    // The running setup stops: its open staged files stay under their temporary names, held by
    // no one, and do nothing more. After a power cut, also every file the setup wrote and did not
    // flush reads as zeros (its size and bits survive, its data does not).
    void killSetup();
    void cutPower();

    OsError deleteFile(const std::string& path) override;
    OsError copyFile(const std::string& from, const std::string& to) override;
    OsError moveFile(const std::string& from, const std::string& to) override;
    OsResult<std::unique_ptr<InputFile>> openForReading(const std::string& path) override;
    OsResult<std::unique_ptr<StagedFile>> stageFile(const std::string& targetPath) override;

private:
    friend class FaultyStagedFile;

    // Whether another program holds the file at an absolute path open without sharing (a file
    // is there, and lockedPaths names it).
    bool heldWithoutSharing(const std::string& absolutePath);
    // Whether another program's hold keeps the file there from being deleted, renamed or
    // replaced: held either way, and a file is there.
    bool nameHeld(const std::string& absolutePath);
    void nameChanged(const std::string& absolutePath);
    // The bookkeeping of what is not yet on the disk, as names change.
    void markUnflushed(const std::string& absolutePath, bool unflushed);
    void unflushedMoves(const std::string& absoluteFrom, const std::string& absoluteTo);

    std::set<FaultyStagedFile*> openStaged_;        // written, neither committed nor given up
    std::map<std::string, std::string> unflushed_;  // lookup key -> absolute path
};

}  // namespace velmora::testing
