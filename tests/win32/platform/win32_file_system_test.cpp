// What only the Win32 adapter shows: the archive's stamp on a committed file, names beyond the
// ANSI code page, a target that another program holds open, and a file held against writers.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>

#include "platform/win32/scoped_handle.h"
#include "platform/win32/text.h"
#include "win32/platform/win32_sandbox.h"

namespace velmora::testing {
namespace {

// The DOS date and time of a file's last-write time, in local time as archives store it.
DosDateTime stampOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(win32::widen(path).c_str(), GetFileExInfoStandard, &data)) return {};
    FILETIME local{};
    WORD date = 0, time = 0;
    if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToDosDateTime(&local, &date, &time))
        return {};
    return {date, time};
}

OsError commitWithStamp(FileSystem& fs, const std::string& target, DosDateTime stamp) {
    const auto staged = fs.stageFile(target);
    if (!staged) return staged.error();
    if (OsError failed = (*staged)->write("stamped", 7)) return failed;
    return (*staged)->commit(stamp, file_attr::kArchive);
}

TEST(Win32FileSystem, CommittedFilesCarryTheArchiveStampAndABadStampIsLeftAlone) {
    Win32Sandbox sandbox;
    struct Case {
        const char* what;
        DosDateTime stamp;
        bool kept;
    };
    // 2025-01-01 12:00:00; 1999-12-31 23:59:58; day 0 and month 13 do not convert.
    for (const Case& c :
         {Case{"a plain stamp", {0x5A21, 0x6000}, true}, Case{"the last second of a century", {0x279F, 0xBF7D}, true},
          Case{"a zero date", {0x0000, 0x0000}, false}, Case{"month 13", {0x5AA1, 0x6000}, false}}) {
        const std::string target = sandbox.root() + "\\" + c.what + ".txt";
        ASSERT_EQ(commitWithStamp(sandbox.fileSystem(), target, c.stamp), 0u) << c.what;
        const DosDateTime got = stampOf(target);
        if (c.kept) {
            EXPECT_EQ(got.date, c.stamp.date) << c.what;
            EXPECT_EQ(got.time, c.stamp.time) << c.what;
        } else {
            // The time of writing stays: some day after 2020.
            EXPECT_GT(got.date >> 9, 40) << c.what;
        }
    }
}

TEST(Win32FileSystem, NamesBeyondTheAnsiCodePageWorkEverywhere) {
    Win32Sandbox sandbox;
    FileSystem& fs = sandbox.fileSystem();
    const std::string folder = sandbox.root() + "\\Ünïcødé Папка 東京";
    const std::string file = folder + "\\файл ✓.txt";
    ASSERT_EQ(fs.createDirectory(folder), 0u);
    ASSERT_EQ(commitWithStamp(fs, file, {0x5A21, 0x6000}), 0u);
    EXPECT_TRUE(fs.isFile(file));
    const auto entries = fs.list(folder + "\\*.*");
    ASSERT_TRUE(entries) << entries.error();
    bool found = false;
    for (const DirectoryEntry& entry : *entries) found = found || entry.name == "файл ✓.txt";
    EXPECT_TRUE(found);
    ASSERT_EQ(fs.setCurrentDirectory(folder), 0u);
    EXPECT_EQ(fs.currentDirectory(), folder);
    ASSERT_EQ(fs.copyFile(file, "копия.txt"), 0u);
    const auto copy = fs.openForReading(folder + "\\копия.txt");
    ASSERT_TRUE(copy) << copy.error();
    EXPECT_EQ((*copy)->size(), 7u);
}

// Another program holding the file open without sharing: the commit fails with the system's
// error, the file keeps its content once released, and the staged copy is gone.
TEST(Win32FileSystem, ATargetHeldOpenWithoutSharingIsLeftAsItWas) {
    Win32Sandbox sandbox;
    FileSystem& fs = sandbox.fileSystem();
    const std::string target = sandbox.root() + "\\held.dll";
    sandbox.writeFile(target, "in use");
    win32::ScopedKernelHandle holder(CreateFileW(win32::widen(target).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder.valid()) << GetLastError();
    const OsError error = commitWithStamp(fs, target, {0x5A21, 0x6000});
    holder.reset();

    EXPECT_TRUE(error == os_error::kSharingViolation || error == os_error::kAccessDenied) << error;
    const auto file = fs.openForReading(target);
    ASSERT_TRUE(file) << file.error();
    std::string content(static_cast<std::size_t>((*file)->size()), '\0');
    ASSERT_EQ((*file)->readAt(0, content.data(), content.size()), content.size());
    EXPECT_EQ(content, "in use");
    const auto entries = fs.list(sandbox.root() + "\\*.*");
    ASSERT_TRUE(entries) << entries.error();
    std::vector<std::string> files;
    for (const DirectoryEntry& entry : *entries)
        if (!(entry.attributes & file_attr::kDirectory)) files.push_back(entry.name);
    EXPECT_EQ(files, std::vector<std::string>{"held.dll"});
}

// A file opened denying writes (the archive the program checked at start) stays as it was while
// it is open: no one can write it, delete it, rename it or put another file in its place, and it
// can still be read; afterwards each of these works again. One already open for writing cannot be
// opened so.
TEST(Win32FileSystem, AFileOpenedDenyingWritesCannotChangeWhileOpen) {
    Win32Sandbox sandbox;
    FileSystem& fs = sandbox.fileSystem();
    const std::string archive = sandbox.root() + "\\Setup.zip";
    const std::string other = sandbox.root() + "\\Other.zip";
    sandbox.writeFile(archive, "checked");
    sandbox.writeFile(other, "swapped");
    const std::wstring path = win32::widen(archive);
    const auto writer = [&] {
        return win32::ScopedKernelHandle(CreateFileW(path.c_str(), GENERIC_WRITE,
                                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                     OPEN_EXISTING, 0, nullptr));
    };
    {
        const auto held = fs.openForReadingDenyingWrites(archive);
        ASSERT_TRUE(held) << held.error();
        EXPECT_FALSE(writer().valid());
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        EXPECT_EQ(fs.deleteFile(archive), os_error::kSharingViolation);
        EXPECT_EQ(fs.moveFile(archive, sandbox.root() + "\\Moved.zip"), os_error::kSharingViolation);
        EXPECT_FALSE(MoveFileExW(win32::widen(other).c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING));
        const auto reader = fs.openForReading(archive);
        ASSERT_TRUE(reader) << reader.error();
        std::string content(7, '\0');
        EXPECT_EQ((*reader)->readAt(0, content.data(), content.size()), content.size());
        EXPECT_EQ(content, "checked");
    }
    {
        const win32::ScopedKernelHandle writing = writer();
        ASSERT_TRUE(writing.valid()) << GetLastError();
        const auto refused = fs.openForReadingDenyingWrites(archive);
        EXPECT_EQ(refused.error(), os_error::kSharingViolation);
    }
    EXPECT_EQ(fs.deleteFile(archive), 0u);
}

// Through a target folder a free name is written in place: it still gets the archive's stamp and
// its bits, a name in another alphabet's other case replaces its file, and a name a Win32 path
// would change (trailing dots) lands where that path points.
TEST(Win32FileSystem, ATargetFolderWritesEveryNameAsAWin32PathWould) {
    Win32Sandbox sandbox;
    FileSystem& fs = sandbox.fileSystem();
    sandbox.writeFile(sandbox.root() + "\\ärger.txt", "old");
    auto folder = fs.openTargetFolder(sandbox.root());
    auto write = [&folder](const std::string& name, std::uint32_t attributes) {
        const auto staged = folder->stageFile(name);
        if (!staged) return staged.error();
        if (OsError failed = (*staged)->write("content", 7)) return failed;
        return (*staged)->commit({0x279F, 0xBF7D}, attributes);  // 1999-12-31 23:59:58
    };
    EXPECT_TRUE(folder->contains("ÄRGER.TXT"));
    EXPECT_EQ(write("ÄRGER.TXT", file_attr::kArchive), 0u);
    EXPECT_EQ(write("fresh.dll", file_attr::kReadOnly | file_attr::kHidden | file_attr::kArchive), 0u);
    EXPECT_EQ(write("trail.txt.", file_attr::kArchive), 0u);
    EXPECT_TRUE(folder->contains("TRAIL.TXT"));
    folder.reset();

    const std::string fresh = sandbox.root() + "\\fresh.dll";
    const DosDateTime stamp = stampOf(fresh);
    EXPECT_EQ(stamp.date, 0x279F);
    EXPECT_EQ(stamp.time, 0xBF7D);
    const auto bits = fs.attributes(fresh);
    ASSERT_TRUE(bits) << bits.error();
    EXPECT_EQ(*bits & (file_attr::kReadOnly | file_attr::kHidden), file_attr::kReadOnly | file_attr::kHidden);
    const auto entries = fs.list(sandbox.root() + "\\*.*");
    ASSERT_TRUE(entries) << entries.error();
    std::set<std::string> files;
    for (const DirectoryEntry& entry : *entries)
        if (!(entry.attributes & file_attr::kDirectory)) files.insert(entry.name);
    EXPECT_EQ(files, (std::set<std::string>{"ärger.txt", "fresh.dll", "trail.txt"}));
    const auto replaced = fs.openForReading(sandbox.root() + "\\ärger.txt");
    ASSERT_TRUE(replaced) << replaced.error();
    EXPECT_EQ((*replaced)->size(), 7u);
}

}  // namespace
}  // namespace velmora::testing
