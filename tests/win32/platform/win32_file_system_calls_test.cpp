// The Win32 adapter's ways out of a failed system call: each call of its table made to fail as
// Windows fails it, and what the adapter reports and leaves in the folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/win32/file_system.h"
#include "platform/win32/text.h"
#include "support/temp_folder.h"
#include "support/win32_test_files.h"

namespace velmora::testing {
namespace {

// The error the failing calls below give, and how many of their calls fail before they hand over
// to the system's own (one in each case).
DWORD injected = 0;
int failuresLeft = 0;

bool failsNow() {
    if (failuresLeft == 0) return false;
    --failuresLeft;
    SetLastError(injected);
    return true;
}

// The calls that fail: each gives `injected` while failures are left, else makes the system's call.
namespace failing {

// ReplaceFile's partial outcomes leave the files as Windows documents them: after 1177 the file
// to be replaced is under the backup name already; after 1175 and 1176 both keep their names.
BOOL WINAPI replaceFile(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags, LPVOID exclude,
                        LPVOID reserved) {
    if (failuresLeft == 0) return ReplaceFileW(replaced, replacement, backup, flags, exclude, reserved);
    if (injected == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 && !MoveFileExW(replaced, backup, 0)) return FALSE;
    return !failsNow();
}
BOOL WINAPI flushFileBuffers(HANDLE file) { return !failsNow() && FlushFileBuffers(file); }
BOOL WINAPI writeFile(HANDLE file, LPCVOID data, DWORD length, LPDWORD written, LPOVERLAPPED overlapped) {
    return !failsNow() && WriteFile(file, data, length, written, overlapped);
}
// A write that the system takes without error and without writing anything.
BOOL WINAPI writeFileWritingNothing(HANDLE, LPCVOID, DWORD, LPDWORD written, LPOVERLAPPED) {
    failuresLeft = 0;
    *written = 0;
    return TRUE;
}
// The close of a file is its last flush: the handle goes, and the close can still fail.
BOOL WINAPI closeHandle(HANDLE handle) {
    const BOOL closed = CloseHandle(handle);
    return !failsNow() && closed;
}
BOOL WINAPI moveFileEx(LPCWSTR from, LPCWSTR to, DWORD flags) { return !failsNow() && MoveFileExW(from, to, flags); }
BOOL WINAPI setFileAttributes(LPCWSTR path, DWORD bits) { return !failsNow() && SetFileAttributesW(path, bits); }
BOOL WINAPI setFileInformationByHandle(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID data, DWORD size) {
    return !failsNow() && SetFileInformationByHandle(file, kind, data, size);
}
HANDLE WINAPI createFile(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                         DWORD flags, HANDLE templateFile) {
    if (failsNow()) return INVALID_HANDLE_VALUE;
    return CreateFileW(path, access, share, security, disposition, flags, templateFile);
}
BOOL WINAPI getFileSizeEx(HANDLE file, PLARGE_INTEGER size) { return !failsNow() && GetFileSizeEx(file, size); }
BOOL WINAPI readFile(HANDLE file, LPVOID data, DWORD length, LPDWORD read, LPOVERLAPPED overlapped) {
    return !failsNow() && ReadFile(file, data, length, read, overlapped);
}
BOOL WINAPI findNextFile(HANDLE search, LPWIN32_FIND_DATAW found) {
    return !failsNow() && FindNextFileW(search, found);
}

}  // namespace failing

// What a folder holds: each name with its content, " [read-only]" after a read-only file's.
std::map<std::string, std::string> filesIn(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : namesIn(folder)) {
        const std::string path = folder + "\\" + name;
        const DWORD bits = GetFileAttributesW(win32::widen(path).c_str());
        files[name] = readTestFile(path) +
                      (bits != INVALID_FILE_ATTRIBUTES && (bits & FILE_ATTRIBUTE_READONLY) ? " [read-only]" : "");
    }
    return files;
}

constexpr DosDateTime kStamp{0x5A21, 0x6000};

// "new" written into a staged file, committed read-only.
OsError writeAndCommit(OsResult<std::unique_ptr<StagedFile>> staged) {
    if (!staged) return staged.error();
    if (const OsError error = (*staged)->write("new", 3)) return error;
    return (*staged)->commit(kStamp, file_attr::kArchive | file_attr::kReadOnly);
}

// The adapter's ways of writing "new" over target.txt (which holds "old").
OsError commitNew(FileSystem& fs, const std::string& folder) {
    return writeAndCommit(fs.stageFile(folder + "\\target.txt"));
}
OsError commitKeepingNew(FileSystem& fs, const std::string& folder) {
    auto staged = fs.stageFile(folder + "\\target.txt");
    if (!staged) return staged.error();
    if (const OsError error = (*staged)->write("new", 3)) return error;
    if (const OsError error = (*staged)->flush()) return error;
    return (*staged)->commitKeeping(kStamp, file_attr::kArchive, folder + "\\backup.txt");
}
// A flush that fails: the staged file is dropped then, as its writer drops it.
OsError flushNew(FileSystem& fs, const std::string& folder) {
    auto staged = fs.stageFile(folder + "\\target.txt");
    if (!staged) return staged.error();
    if (const OsError error = (*staged)->write("new", 3)) return error;
    return (*staged)->flush();
}
// A free name, written in place through a target folder.
OsError commitInPlace(FileSystem& fs, const std::string& folder) {
    return writeAndCommit(fs.openTargetFolder(folder)->stageFile("new.txt"));
}
OsError readTarget(FileSystem& fs, const std::string& folder) {
    auto file = fs.openForReading(folder + "\\target.txt");
    if (!file) return file.error();
    char buffer[3];
    return (*file)->readAt(0, buffer, sizeof buffer).error();
}
OsError listFolder(FileSystem& fs, const std::string& folder) { return fs.list(folder + "\\*").error(); }

using Calls = win32::FileSystemCalls;
using Operation = std::function<OsError(FileSystem&, const std::string& folder)>;
using Files = std::map<std::string, std::string>;
const Files kUntouched{{"target.txt", "old"}};

// Puts `stub` in one slot of a table.
template <typename Call>
std::function<void(Calls&)> replacing(Call Calls::*slot, Call stub) {
    return [slot, stub](Calls& calls) { calls.*slot = stub; };
}

// Each run gets a fresh folder holding target.txt ("old") and an adapter whose one call `fail`
// replaces fails once with `error`.
class Win32FileSystemCalls : public ::testing::Test {
protected:
    OsError runFailing(const std::function<void(Calls&)>& fail, DWORD error, const Operation& operation) {
        folder_ = std::make_unique<TempFolder>("calls");
        if (!writeTestFile(folder_->file("target.txt"), "old")) ADD_FAILURE() << "cannot write target.txt";
        Calls calls;
        fail(calls);
        win32::Win32FileSystem fileSystem(calls);
        injected = error;
        failuresLeft = 1;
        const OsError reported = operation(fileSystem, folder_->path());
        EXPECT_EQ(failuresLeft, 0) << "the failing call was not made";
        failuresLeft = 0;
        return reported;
    }
    // What the folder of the last run holds.
    Files after() const { return filesIn(folder_->path()); }

private:
    std::unique_ptr<TempFolder> folder_;
};

TEST_F(Win32FileSystemCalls, ReplaceFilesPartialOutcomesLeaveTheFilesWhereTheErrorSays) {
    const auto replace = replacing(&Calls::replaceFile, failing::replaceFile);
    // 1175 and 1176: both files keep their names.
    EXPECT_EQ(runFailing(replace, ERROR_UNABLE_TO_REMOVE_REPLACED, commitKeepingNew), 1175u);
    EXPECT_EQ(after(), kUntouched);
    EXPECT_EQ(runFailing(replace, ERROR_UNABLE_TO_MOVE_REPLACEMENT, commitKeepingNew), 1176u);
    EXPECT_EQ(after(), kUntouched);
    // 1177: the file to be replaced is under the backup name; the caller, told so, moves it back.
    EXPECT_EQ(runFailing(replace, ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, commitKeepingNew), 1177u);
    EXPECT_EQ(after(), (Files{{"backup.txt", "old"}}));
}

// Nothing of the new file stays beside the target (no temporary file), and the target is as it was.
TEST_F(Win32FileSystemCalls, AFailedWriteFlushCloseOrMoveLeavesTheTargetAsItWas) {
    struct Case {
        const char* what;
        std::function<void(Calls&)> fail;
        Operation operation;
        OsError reported;  // the failing call's ERROR_DISK_FULL (112), or the write fault (29)
    };
    const Case cases[] = {
        {"the write of the last pieces", replacing(&Calls::writeFile, failing::writeFile), commitNew, 112},
        {"a write that writes nothing", replacing(&Calls::writeFile, failing::writeFileWritingNothing), commitNew, 29},
        {"the close, the last flush", replacing(&Calls::closeHandle, failing::closeHandle), commitNew, 112},
        {"the move over the target", replacing(&Calls::moveFileEx, failing::moveFileEx), commitNew, 112},
        {"a flush, the staged file then dropped", replacing(&Calls::flushFileBuffers, failing::flushFileBuffers),
         flushNew, 112},
        {"the flush before a swap", replacing(&Calls::flushFileBuffers, failing::flushFileBuffers), commitKeepingNew,
         112},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runFailing(c.fail, ERROR_DISK_FULL, c.operation), c.reported) << c.what;
        EXPECT_EQ(after(), kUntouched) << c.what;
    }
}

TEST_F(Win32FileSystemCalls, BitsTheSystemRefusesAreReportedOrGivenByName) {
    // After the move the content is in place, and the missing read-only bit is still a failure.
    EXPECT_EQ(
        runFailing(replacing(&Calls::setFileAttributes, failing::setFileAttributes), ERROR_ACCESS_DENIED, commitNew),
        os_error::kAccessDenied);
    EXPECT_EQ(after(), (Files{{"target.txt", "new"}}));
    // A file written in place whose open handle refuses its stamp and bits gets them by name.
    EXPECT_EQ(runFailing(replacing(&Calls::setFileInformationByHandle, failing::setFileInformationByHandle),
                         ERROR_INVALID_PARAMETER, commitInPlace),
              os_error::kSuccess);
    EXPECT_EQ(after(), (Files{{"new.txt", "new [read-only]"}, {"target.txt", "old"}}));
}

TEST_F(Win32FileSystemCalls, ATakenTemporaryNameMovesOnAndARefusedOneStopsTheStaging) {
    const auto create = replacing(&Calls::createFile, failing::createFile);
    // A leftover of an earlier process with the same id holds the first name.
    EXPECT_EQ(runFailing(create, ERROR_FILE_EXISTS, commitNew), os_error::kSuccess);
    EXPECT_EQ(after(), (Files{{"target.txt", "new [read-only]"}}));
    EXPECT_EQ(runFailing(create, ERROR_ACCESS_DENIED, commitNew), os_error::kAccessDenied);
    EXPECT_EQ(after(), kUntouched);
}

TEST_F(Win32FileSystemCalls, AFailedReadOrListingIsReportedAndTheEndOfTheFileIsNoFailure) {
    EXPECT_EQ(runFailing(replacing(&Calls::getFileSizeEx, failing::getFileSizeEx), ERROR_READ_FAULT, readTarget),
              os_error::kReadFault)
        << "a size that cannot be read fails the opening";
    EXPECT_EQ(runFailing(replacing(&Calls::readFile, failing::readFile), ERROR_CRC, readTarget), OsError(ERROR_CRC));
    EXPECT_EQ(runFailing(replacing(&Calls::readFile, failing::readFile), ERROR_HANDLE_EOF, readTarget),
              os_error::kSuccess);
    EXPECT_EQ(runFailing(replacing(&Calls::findNextFile, failing::findNextFile), ERROR_READ_FAULT, listFolder),
              os_error::kReadFault);
    EXPECT_EQ(after(), kUntouched);
}

}  // namespace
}  // namespace velmora::testing
