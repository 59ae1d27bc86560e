// The POSIX file system adapter that the native tools use, beyond the shared contract: names in
// any letter case, the modes and stamps staged files are given, the reader through it. Native
// builds only (the Windows builds have the Win32 adapter and its own tests).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/posix/posix_file_system.h"
#include "support/extraction_handlers.h"
#include "support/temp_folder.h"
#include "support/test_archives.h"
#include "unit/zip/corpus_expectations.h"
#include "zip/unzipper.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Runs PosixFileSystem on a real temporary folder and expects the paths, error numbers, attributes
// and stamps of Windows. GoogleTest builds a new fixture for each test, so each one starts with an
// empty folder. Paths from at() go to the adapter, while native() names the same files for direct
// access, so that the adapter's work is prepared and checked without relying on it. names() shows
// what is really on disk, including any staged file left behind. The last test puts the Unzipper
// on top of the adapter.
class PosixFileSystemTest : public ::testing::Test {
protected:
    // A path as the program writes it: the root with "\" separators.
    std::string at(const std::string& relative) const { return root_.string() + "\\" + relative; }
    std::string native(const std::string& relative) const { return (root_ / relative).string(); }
    void write(const std::string& relative, const std::string& content) {
        // The stream is a temporary, so the file is closed and its content written out by the end
        // of this statement.
        std::ofstream(native(relative), std::ios::binary) << content;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& item : fs::directory_iterator(root_)) found.push_back(item.path().filename().string());
        // A directory iterator gives no fixed order, and the tests compare with fixed lists.
        // Sorting is by byte, so "README.TXT" comes before "a.txt".
        std::sort(found.begin(), found.end());
        return found;
    }

    posix::PosixFileSystem fileSystem_;
    const testing::TempFolder folder_{"posix"};
    // Must stay below folder_, since members are initialised in the order of their declaration and
    // this one reads folder_.
    const fs::path root_ = folder_.location();
};

TEST_F(PosixFileSystemTest, AttributesAndErrorNumbersFollowWindows) {
    write("file.txt", "x");
    write("locked.txt", "x");
    fs::permissions(native("locked.txt"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EQ(fileSystem_.attributes(at("file.txt")), file_attr::kArchive);
    EXPECT_EQ(fileSystem_.attributes(at("locked.txt")), file_attr::kReadOnly | file_attr::kArchive);
    EXPECT_EQ(fileSystem_.attributes(root_.string()), file_attr::kDirectory);
    EXPECT_EQ(fileSystem_.attributes(at("missing.txt")).error(), os_error::kFileNotFound);
    EXPECT_EQ(fileSystem_.attributes(at("missing\\x.txt")).error(), os_error::kPathNotFound);
    EXPECT_EQ(fileSystem_.createDirectory(at("sub")), 0u);
    EXPECT_EQ(fileSystem_.createDirectory(at("sub")), os_error::kAlreadyExists);
    EXPECT_EQ(fileSystem_.createDirectory(at("a\\b")), os_error::kPathNotFound);
    EXPECT_EQ(fileSystem_.deleteFile(at("locked.txt")), os_error::kAccessDenied);
    EXPECT_EQ(fileSystem_.deleteFile(at("sub")), os_error::kAccessDenied);
    write("sub/inner.txt", "i");
    EXPECT_EQ(fileSystem_.removeDirectory(at("sub")), os_error::kDirNotEmpty);
    EXPECT_EQ(fileSystem_.openForReading(root_.string()).error(), os_error::kAccessDenied);
}

// Every operation finds a name whatever its letter case, in every folder of the path, as Windows
// does: a file written over keeps its name, a name taken in another case is taken, a new file
// keeps the name it was given. Where this system holds two spellings side by side (Windows never
// does), the one spelled exactly wins.
TEST_F(PosixFileSystemTest, NamesAreFoundInAnyLetterCase) {
    fs::create_directory(native("Sub"));
    write("Sub/File.txt", "file");
    write("Sub/Other.txt", "other");
    EXPECT_EQ(fileSystem_.attributes(at("SUB\\FILE.TXT")), file_attr::kArchive);
    EXPECT_EQ(fileSystem_.attributes(at("sub")), file_attr::kDirectory);
    EXPECT_EQ(fileSystem_.attributes(at("sub\\missing.txt")).error(), os_error::kFileNotFound);
    const auto opened = fileSystem_.openForReading(at("sub\\file.TXT"));
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ((*opened)->size(), 4u);
    EXPECT_EQ(fileSystem_.createDirectory(at("SUB")), os_error::kAlreadyExists);
    EXPECT_EQ(fileSystem_.moveFile(at("sub\\file.txt"), at("sub\\OTHER.TXT")), os_error::kAlreadyExists);
    EXPECT_EQ(fileSystem_.copyFile(at("SUB\\FILE.TXT"), at("sub\\other.TXT")), 0u);
    EXPECT_EQ(testing::readWholeFile(native("Sub/Other.txt")), "file");
    const auto listed = fileSystem_.list(at("SUB\\*.TXT"));
    ASSERT_TRUE(listed) << listed.error();
    EXPECT_EQ(listed->size(), 2u);
    {
        const auto staged = fileSystem_.stageFile(at("SUB\\file.txt"));
        ASSERT_TRUE(staged) << staged.error();
        ASSERT_EQ((*staged)->write("staged", 6), 0u);
        EXPECT_EQ((*staged)->commitKeeping({0x5A21, 0x6000}, file_attr::kArchive, at("sub\\OTHER.txt")),
                  os_error::kAlreadyExists)
            << "a backup name taken in another case";
    }
    {
        const auto staged = fileSystem_.stageFile(at("SUB\\file.txt"));
        ASSERT_TRUE(staged) << staged.error();
        ASSERT_EQ((*staged)->write("staged", 6), 0u);
        EXPECT_EQ((*staged)->commit({0x5A21, 0x6000}, file_attr::kArchive), 0u);
    }
    EXPECT_EQ(testing::readWholeFile(native("Sub/File.txt")), "staged");
    EXPECT_EQ(fileSystem_.moveFile(at("sub\\OTHER.TXT"), at("SUB\\New.txt")), 0u);
    EXPECT_EQ(testing::readWholeFile(native("Sub/New.txt")), "file");
    EXPECT_EQ(fileSystem_.deleteFile(at("SUB\\NEW.TXT")), 0u);

    write("Sub/file.txt", "the exact spelling");
    const auto exact = fileSystem_.openForReading(at("Sub\\file.txt"));
    ASSERT_TRUE(exact) << exact.error();
    EXPECT_EQ((*exact)->size(), 18u);
    EXPECT_EQ(fileSystem_.deleteFile(at("SUB\\file.txt")), 0u);
    EXPECT_EQ(fileSystem_.deleteFile(at("SUB\\FILE.TXT")), 0u);
    EXPECT_EQ(fileSystem_.removeDirectory(at("SUB")), 0u);
    EXPECT_TRUE(names().empty());
}

// A listing's pattern as FindFirstFile reads it: letters without regard to case, "?" one whole
// character, "*" and "*.*" every name (with or without a dot), "." and ".." included.
TEST_F(PosixFileSystemTest, AListingPicksNamesAsFindFirstFileDoes) {
    for (const char* name : {"a.txt", "B.TXT", "\xC3\xA9.txt", "ab.txt", "noext"}) write(name, "x");
    struct Case {
        const char* pattern;
        std::set<std::string> names;
    };
    const Case cases[] = {
        {"*.*", {".", "..", "a.txt", "B.TXT", "\xC3\xA9.txt", "ab.txt", "noext"}},
        {"*", {".", "..", "a.txt", "B.TXT", "\xC3\xA9.txt", "ab.txt", "noext"}},
        {"?.txt", {"a.txt", "B.TXT", "\xC3\xA9.txt"}},
        {"??.TXT", {"ab.txt"}},
        {"A*", {"a.txt", "ab.txt"}},
        {"NO?XT", {"noext"}},
        {"*.none", {}},
    };
    for (const Case& c : cases) {
        const auto entries = fileSystem_.list(at(c.pattern));
        // A pattern that matches no name, such as "*.none", is expected to give an empty list and
        // not an error.
        ASSERT_TRUE(entries) << c.pattern << ": " << entries.error();
        std::set<std::string> names;
        for (const DirectoryEntry& entry : *entries) names.insert(entry.name);
        EXPECT_EQ(names, c.names) << c.pattern;
    }
}

TEST_F(PosixFileSystemTest, AStagedFileReplacesItsTargetOnlyOnCommit) {
    write("target.txt", "old");
    const auto staged = fileSystem_.stageFile(at("target.txt"));
    ASSERT_TRUE(staged) << staged.error();
    ASSERT_EQ((*staged)->write("new content", 11), 0u);
    EXPECT_EQ(testing::readWholeFile(native("target.txt")), "old");
    // 2021-06-15 12:34:56, read-only.
    ASSERT_EQ((*staged)->commit({0x52CF, 0x645C}, file_attr::kReadOnly), 0u);
    EXPECT_EQ(testing::readWholeFile(native("target.txt")), "new content");
    struct stat info {};
    ASSERT_EQ(::stat(native("target.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
    std::tm local{};
    const std::time_t mtime = info.st_mtime;
    localtime_r(&mtime, &local);
    EXPECT_EQ(local.tm_year + 1900, 2021);
    EXPECT_EQ(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec, 12 * 3600 + 34 * 60 + 56);
    EXPECT_EQ(names(), std::vector<std::string>{"target.txt"}) << "no temporary file is left";

    // Now read-only, it is refused as a target, as Windows refuses it.
    const auto again = fileSystem_.stageFile(at("target.txt"));
    ASSERT_TRUE(again);
    ASSERT_EQ((*again)->write("x", 1), 0u);
    EXPECT_EQ((*again)->commit({}, 0), os_error::kAccessDenied);
    EXPECT_EQ(testing::readWholeFile(native("target.txt")), "new content");
    EXPECT_EQ(names(), std::vector<std::string>{"target.txt"});
}

TEST_F(PosixFileSystemTest, AnUncommittedStagedFileLeavesNothingAndAnInvalidStampIsNoFailure) {
    {
        const auto dropped = fileSystem_.stageFile(at("dropped.txt"));
        ASSERT_TRUE(dropped);
        ASSERT_EQ((*dropped)->write("partial", 7), 0u);
    }
    EXPECT_TRUE(names().empty());
    const auto undated = fileSystem_.stageFile(at("undated.txt"));
    ASSERT_TRUE(undated);
    EXPECT_EQ((*undated)->commit({0, 0}, 0), 0u);  // month 0, day 0: the time is left as it is
    EXPECT_EQ(names(), std::vector<std::string>{"undated.txt"});
    EXPECT_EQ(fileSystem_.stageFile(at("missing\\x.txt")).error(), os_error::kPathNotFound);
}

// An archive file on disk as Info-ZIP writes one on Unix (password, data descriptors, Unix
// modes, a read-only entry), read through the adapter; same-named entries: the last one wins,
// and a name in another letter case is the same file, as on Windows (the read-only README.TXT
// refuses readme.txt).
TEST_F(PosixFileSystemTest, TheReaderExtractsAnArchiveThroughIt) {
    namespace archives = testing::archives;
    write("setup.zip", archives::password());
    zip::Unzipper unzipper(fileSystem_);
    unzipper.setPassword(archives::kPassword);
    unzipper.setFileName(native("setup.zip"));
    unzipper.setBaseDirectory(root_.string());
    std::vector<std::string> problems;
    testing::ExtractionHandlers handlers;
    handlers.onEntryDone = [&](const zip::EntryOutcome& outcome) {
        if (!outcome.extracted) problems.push_back(outcome.storedName + ": " + outcome.reason);
    };
    unzipper.extractFiles("*.txt", handlers);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "readme.txt: cannot write " + at("readme.txt") + ": Access is denied.");
    EXPECT_EQ(names(), (std::vector<std::string>{"README.TXT", "a.txt", "empty.txt", "setup.zip"}));
    const auto sources = archives::passwordSources();
    for (const auto& [file, source] :
         {std::pair{"README.TXT", "Docs/README.TXT"}, std::pair{"a.txt", "a.txt"}, std::pair{"empty.txt", "empty.txt"}})
        EXPECT_EQ(testing::readWholeFile(native(file)), sources.at(source)) << file;
    EXPECT_EQ(fileSystem_.attributes(at("readme.txt")), file_attr::kReadOnly | file_attr::kArchive);
    EXPECT_EQ(fileSystem_.attributes(at("a.txt")), file_attr::kArchive);
}

}  // namespace
}  // namespace velmora
