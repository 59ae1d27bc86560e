// Port: the file system as the setup program uses it, with Windows path and error semantics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/os_result.h"

namespace velmora {

// Windows file attribute bits.
namespace file_attr {
inline constexpr std::uint32_t kReadOnly = 0x01;
inline constexpr std::uint32_t kHidden = 0x02;
inline constexpr std::uint32_t kSystem = 0x04;
inline constexpr std::uint32_t kVolumeLabel = 0x08;
inline constexpr std::uint32_t kDirectory = 0x10;
inline constexpr std::uint32_t kArchive = 0x20;
inline constexpr std::uint32_t kNormal = 0x80;
inline constexpr std::uint32_t kTemporary = 0x100;
inline constexpr std::uint32_t kReparsePoint = 0x400;  // a junction, symbolic link or mount point
inline constexpr std::uint32_t kCompressed = 0x800;
inline constexpr std::uint32_t kNotContentIndexed = 0x2000;
}  // namespace file_attr

// A DOS date and time as ZIP archives store them (local time).
struct DosDateTime {
    std::uint16_t date = 0;
    std::uint16_t time = 0;
};

// One entry of a folder listing: the name without a path, and its attribute bits.
struct DirectoryEntry {
    std::string name;
    std::uint32_t attributes = 0;
};

// What the system finds at a path.
struct PathInspection {
    std::string name;  // as its folder lists it; empty for a drive's root or where the system cannot say
    // Its own bits, as its folder lists them (a listing never follows a link): a link's carry
    // kReparsePoint, except a link to a file under Wine.
    std::uint32_t attributes = 0;
    // Where the system's opening of it lands (GetFinalPathNameByHandleW), in plain form: every
    // link on the way and at its end followed. Empty where the system cannot say (a link that
    // leads nowhere, a file system that keeps no such path).
    std::string finalPath;
};

// A file opened for reading, shared with every other program (read, write and delete).
class InputFile {
public:
    virtual ~InputFile() = default;
    // The size when it was opened (an opening fails when the size cannot be read).
    virtual std::uint64_t size() const = 0;
    // Reads up to `length` bytes at `offset`: the number read (fewer only at the end of the file),
    // or the error of a failed read.
    virtual OsResult<std::size_t> readAt(std::uint64_t offset, void* buffer, std::size_t length) = 0;
};

// A new file for a target path. A file that was at the target stays as it was until commit()
// succeeds; a failed commit, or destroying an uncommitted file, leaves nothing of the new file
// behind. Mostly it is written under a temporary name beside the target; where the name was
// free, an adapter may write it under its own name from the start.
class StagedFile {
public:
    virtual ~StagedFile() = default;
    virtual OsError write(const void* data, std::size_t length) = 0;
    // Gives the file the stamp, closes it, moves it over the target path (replacing a file there)
    // and then sets the attributes. On failure the target is untouched and the temporary file gone.
    virtual OsError commit(const DosDateTime& stamp, std::uint32_t attributes) = 0;

    // Forces what was written onto the disk (FlushFileBuffers), so that a power cut after it
    // cannot leave the file zero-filled. Costly: for files whose loss costs the user data, not
    // for every file an extraction writes.
    virtual OsError flush() = 0;
    // A commit that never loses the file at the target, with the moves written through. Without
    // `backupPath` the target must be free: a file that has appeared there is never replaced
    // (183). With it, the file at the target (which must exist: 2 otherwise) is renamed to
    // `backupPath`, which must be free (183), and the new file takes its name (ReplaceFile).
    // On failure the temporary file is gone and the target's file is where the error says: under
    // `backupPath` after kUnableToMoveReplacement2, still at the target after any other.
    virtual OsError commitKeeping(const DosDateTime& stamp, std::uint32_t attributes,
                                  const std::string& backupPath) = 0;
};

// A folder that a run of extractions writes into, opened once for the run. Names are bare file
// names within it. It may answer from one listing of the folder taken when it was opened,
// brought up to date with the files written through it.
class TargetFolder {
public:
    explicit TargetFolder(std::string folder) : folder_(std::move(folder)) {}
    virtual ~TargetFolder() = default;
    // The full path of `name` here: the folder, a backslash, the name (as the system is asked).
    // A drive root ("C:\\") already ends in its backslash.
    std::string pathOf(const std::string& name) const {
        return !folder_.empty() && folder_.back() == '\\' ? folder_ + name : folder_ + "\\" + name;
    }
    // Whether a file or folder of this name is there, letter case aside, as the system compares
    // names.
    virtual bool contains(const std::string& name) = 0;
    // Starts a file for `name` (see StagedFile); a file that has appeared there since the folder
    // was opened is replaced on commit like any other.
    virtual OsResult<std::unique_ptr<StagedFile>> stageFile(const std::string& name) = 0;

private:
    std::string folder_;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // GetFileAttributes: the attribute bits, or the error (2 missing, 3 missing parent).
    virtual OsResult<std::uint32_t> attributes(const std::string& path) = 0;

    // CreateDirectory: one level, default security. 183 when the name exists, 3 when the parent is missing.
    virtual OsError createDirectory(const std::string& path) = 0;
    // RemoveDirectory: an empty folder only (145 otherwise).
    virtual OsError removeDirectory(const std::string& path) = 0;
    // DeleteFile: a file only; a read-only file gives 5.
    virtual OsError deleteFile(const std::string& path) = 0;
    // CopyFile with overwrite of an existing target.
    virtual OsError copyFile(const std::string& from, const std::string& to) = 0;
    // MoveFile: renames a file within its folder's volume; never replaces anything (183 when the
    // new name is taken, as a file or a folder).
    virtual OsError moveFile(const std::string& from, const std::string& to) = 0;

    // FindFirstFile/FindNextFile on a pattern such as "C:\x\*.*": every entry, hidden, system and
    // folder entries included, "." and ".." included where the system reports them. Order is the
    // system's. A missing folder gives an error; an empty result is no error.
    virtual OsResult<std::vector<DirectoryEntry>> list(const std::string& pattern) = 0;

    virtual OsError setCurrentDirectory(const std::string& path) = 0;
    virtual std::string currentDirectory() = 0;

    // Opens a file read-only without denying others any access.
    virtual OsResult<std::unique_ptr<InputFile>> openForReading(const std::string& path) = 0;
    // Opens a file read-only and, while it is open, keeps every other opener from writing,
    // renaming or deleting it (reading it stays shared): what is read from it cannot change
    // underneath. A file open for writing already cannot be opened so (32). This form is
    // openForReading: a file system that no other program writes to while this one reads (the
    // in-memory machine) needs no more.
    virtual OsResult<std::unique_ptr<InputFile>> openForReadingDenyingWrites(const std::string& path);
    // Starts a new file for `targetPath` (see StagedFile).
    virtual OsResult<std::unique_ptr<StagedFile>> stageFile(const std::string& targetPath) = 0;
    // Opens `folder` (no trailing backslash but a root's) for a run of writes. Never fails: this
    // form asks the system about each name and stages each file by its path (pathOf); an adapter
    // may list the folder once and write new names in place instead.
    virtual std::unique_ptr<TargetFolder> openTargetFolder(const std::string& folder);

    // What is at `path` (see PathInspection), or why nothing can be found there (2, 3). Whether it
    // is a link is judged from this in one place (platform/link_check.h). This form gives the
    // bits attributes() gives, the name its listing shows and no final path; an adapter that can
    // ask the system for final paths gives them.
    virtual OsResult<PathInspection> inspect(const std::string& path);

    // The system's words for an error this file system reported, without a trailing line break.
    // This form gives Windows' English texts (windows_error_text.h); an adapter on a system with
    // texts of its own gives those.
    virtual std::string describeError(OsError code) const;

    // Convenience over attributes().
    bool exists(const std::string& path) { return attributes(path).ok(); }
    bool isDirectory(const std::string& path) {
        auto bits = attributes(path);
        return bits && (*bits & file_attr::kDirectory);
    }
    bool isFile(const std::string& path) {
        auto bits = attributes(path);
        return bits && !(*bits & file_attr::kDirectory);
    }
};

}  // namespace velmora
