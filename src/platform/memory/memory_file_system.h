// An in-memory Windows machine's file system, with the Windows semantics the program relies on:
// drive letters, case-insensitive names, one current directory, attribute bits, the limits on a
// path's length (paths handed over in the form the Win32 adapter gives them) and Win32 error
// numbers. The release checker plays the install run on it, the tests and fuzz targets run on it
// (the tests' other programs, faults and power cuts are theirs: tests/support/faulty_file_system.h)
// and the file-system contract holds it to Windows.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/long_paths.h"

namespace velmora::memory {

class MemoryStagedFile;

class MemoryFileSystem : public FileSystem {
public:
    // Starts with the drive C: (its root) as the current directory. Other drives are added with
    // addDrive; a path on any other drive behaves as on a missing drive.
    MemoryFileSystem();

    void addDrive(char letter);
    // Test set-up helpers: create a folder (and its parents) or a file (parents included). A new
    // file has the archive bit, as on Windows; bits are kept as Windows keeps them (a file left
    // with none lists as "normal", 0x80), here and in every other way a file comes to be.
    void makeFolders(const std::string& path);
    void writeFile(const std::string& path, const std::string& content, std::uint32_t attributes = file_attr::kArchive);
    std::string readFile(const std::string& path) const;  // empty when missing
    DosDateTime stampOf(const std::string& path) const;
    void setAttributes(const std::string& path, std::uint32_t attributes);  // as SetFileAttributes
    // Every path (files and folders) as its upper-case lookup key.
    std::vector<std::string> allPaths() const;

    // Links, as Windows has them (memory_links.cpp). A link at `path` to `target` (absolute; it
    // need not exist): a junction or folder symbolic link (listed with the folder and
    // reparse-point bits, 0x410) or a file symbolic link (0x420). Every call follows a link on
    // the way to what it names. One at the end is taken as itself by attributes, listings,
    // inspect's bits, createDirectory (183), deleteFile (the link goes; 5 for a folder link),
    // removeDirectory (a folder link goes, its target stays), moveFile and a staged file's
    // commit (which replaces the link, never its target); it is followed by opening, copying,
    // listing inside, making current and inspect's final path. The set-up helpers above follow
    // it too: a file written through a link lands where it leads, as a program's would.
    enum class LinkKind { folder, file };
    void makeLink(const std::string& path, const std::string& target, LinkKind kind);

    // The running setup's process id, which its staged files' names carry.
    std::uint32_t processId = 0x00000F00;

    // FileSystem
    OsResult<std::uint32_t> attributes(const std::string& path) override;
    OsError createDirectory(const std::string& path) override;
    OsError removeDirectory(const std::string& path) override;
    OsError deleteFile(const std::string& path) override;
    OsError copyFile(const std::string& from, const std::string& to) override;
    OsError moveFile(const std::string& from, const std::string& to) override;
    OsResult<std::vector<DirectoryEntry>> list(const std::string& pattern) override;
    OsError setCurrentDirectory(const std::string& path) override;
    std::string currentDirectory() override;
    OsResult<std::unique_ptr<InputFile>> openForReading(const std::string& path) override;
    OsResult<std::unique_ptr<StagedFile>> stageFile(const std::string& targetPath) override;
    // As Windows gives it: a link listed with its own bits, its final path where it leads.
    OsResult<PathInspection> inspect(const std::string& path) override;

    struct Node {
        std::string name;  // as created
        bool directory = false;
        std::uint32_t attributes = 0;
        std::string content;
        DosDateTime stamp;
        std::string linkTarget;  // a link's target (absolute); empty for a plain file or folder
    };

    // Resolves a path against the current directory into its absolute form "C:\a\b" (no
    // trailing backslash except at a root). Empty when it cannot name anything.
    std::string absolute(const std::string& path) const;
    static std::string key(const std::string& absolutePath);  // the case-folded lookup key
    // Where the system gets to for an absolute path: every link on the way followed, and one at
    // its end too when `followLast`. Empty when the links go round (the system gives up).
    std::string resolved(const std::string& absolutePath, bool followLast) const;

private:
    friend class MemoryStagedFile;
    Node* find(const std::string& absolutePath);
    // A path without links spelled as its folders and its entry were created.
    std::string spelled(const std::string& realPath) const;
    OsError parentError(const std::string& absolutePath);  // 0 when the parent folder exists
    // 206 when Windows refuses an absolute path for its length, handed over as the Win32 adapter
    // does; 0 for an empty one, which the operation's own checks refuse.
    static OsError lengthError(const std::string& absolutePath, long_paths::PathUse use = long_paths::PathUse::file);
    // Whether the path is a staged file this process holds open, sharing nothing.
    bool locked(const std::string& absolutePath) const;
    // Gives the file or folder at one absolute path another (free) one.
    void rename(const std::string& absoluteFrom, const std::string& absoluteTo);
    // A free staged-file name beside `absoluteTarget`, as the Win32 adapter makes them.
    std::string nextStagedPath(const std::string& absoluteTarget);

    std::map<std::string, Node> nodes_;  // key -> node; roots are "C:\"
    std::string current_ = "C:\\";
    std::set<MemoryStagedFile*> openStaged_;  // held open until committed, abandoned or killed
    std::uint32_t stagedCounter_ = 0;
    bool madeLinks_ = false;  // a link was ever made here (memory_links.cpp)
};

}  // namespace velmora::memory
