// Opening the archive and setting the base directory: the errors a user can meet.
#include <gtest/gtest.h>

#include "common/error.h"
#include "unit/zip/unzipper_test_support.h"

namespace velmora {
namespace {

using testing::UnzipRig;
using testing::ZipWriter;

// Runs the action and returns the text of the Error it throws, so a test can check a refusal in
// one comparison. A normal return gives "(no error)", which lets a test ask for any failure
// without knowing its wording. Other exception types pass through and fail the test.
std::string errorText(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(UnzipperOpen, AnArchiveThatCannotBeReadGivesAClearErrorAndLeavesNoneOpen) {
    struct Case {
        const char* what;
        std::optional<std::string> content;  // nothing: no file at all
        std::string textPart;
    };
    // The cut archive cannot keep its end record: with a five-letter name, the local header takes
    // 35 bytes, the central record 51 and the end record 22, so 40 bytes stop far short of it.
    const Case cases[] = {
        // The file system's own words for the error.
        {"missing", std::nullopt,
         "Cannot open the archive C:\\Dist\\Setup.zip: " + memory::MemoryFileSystem().describeError(os_error::kFileNotFound)},
        {"empty", std::string(), "The archive C:\\Dist\\Setup.zip is empty"},
        {"not an archive", std::string("just some text, no zip here"), "is not a ZIP archive that can be read"},
        {"cut before its end record", ZipWriter().addFile("a.txt", "abc").bytes().substr(0, 40),
         "no end of central directory record"},
    };
    for (const Case& c : cases) {
        UnzipRig rig;
        // A missing file and a zero-byte file are separate cases: nullopt skips this write, while
        // an empty string still creates the file.
        if (c.content) rig.fs.writeFile(testing::kArchivePath, *c.content);
        const std::string text = errorText([&] { rig.unzipper.setFileName(testing::kArchivePath); });
        EXPECT_NE(text.find(c.textPart), std::string::npos) << c.what << ": " << text;
        EXPECT_FALSE(rig.unzipper.isOpen()) << c.what;
        // The name stays set although the open failed, so a caller must ask isOpen() and not look
        // for a blank name.
        EXPECT_EQ(rig.unzipper.fileName(), testing::kArchivePath) << c.what;
        // No archive open: a folder that does not exist is accepted, extraction is refused.
        EXPECT_NO_THROW(rig.unzipper.setBaseDirectory("C:\\nowhere"));
        EXPECT_EQ(errorText([&] { rig.unzipper.extractFiles("*.*", rig.handlers); }), "Archive does not exist - Filename is blank")
            << c.what;
    }
}

TEST(UnzipperOpen, AFailedOpenClosesThePreviousArchive) {
    UnzipRig rig;
    rig.open(ZipWriter().addFile("a.txt", "abc"));
    ASSERT_TRUE(rig.unzipper.isOpen());
    // Other.zip was never written, so this open fails while a good archive is still open. The old
    // one must be closed all the same, or the next extraction would read from an archive the user
    // no longer chose.
    EXPECT_NE(errorText([&] { rig.unzipper.setFileName("C:\\Dist\\Other.zip"); }), "(no error)");
    EXPECT_FALSE(rig.unzipper.isOpen());
    EXPECT_EQ(errorText([&] { rig.unzipper.extractFiles("*.*", rig.handlers); }), "Archive does not exist - Filename is blank");
}

TEST(UnzipperOpen, AnArchiveWithoutEntriesOpensAndSelectsNothing) {
    UnzipRig rig;
    // A valid archive with no entries is not an error, unlike the zero-byte file refused in the
    // first test. Extraction then reports no outcomes and does not throw.
    rig.open(ZipWriter().bytes());
    EXPECT_TRUE(rig.unzipper.isOpen());
    EXPECT_TRUE(rig.extract("*.*").empty());
}

TEST(UnzipperOpen, TheArchiveStaysReadableWhileOthersChangeTheFolder) {
    // The archive is read from the handle opened at setFileName, not reopened by name.
    UnzipRig rig;
    rig.open(ZipWriter().addFile("a.txt", "abc"));
    rig.fs.writeFile(testing::kArchivePath, "replaced");
    ASSERT_EQ(rig.extract().size(), 1u);
    EXPECT_EQ(rig.fs.readFile(rig.target("a.txt")), "abc");
}

// The backslash after a drive colon stays because "C:" alone means the current folder of that
// drive, not its root. Only one is dropped elsewhere, so a path ending in two keeps one.
TEST(UnzipperBaseDirectory, DropsOneTrailingBackslashButNotAfterADriveColon) {
    struct Case {
        const char* set;
        const char* kept;
    };
    UnzipRig rig;
    rig.open(ZipWriter().addFile("a.txt", "abc"));
    // The folders must exist first, since an open archive makes setBaseDirectory refuse a missing
    // one. C:\out comes from the rig's constructor.
    rig.fs.makeFolders("C:\\out\\sub");
    for (const Case& c : {Case{"C:\\out\\", "C:\\out"}, Case{"C:\\out", "C:\\out"}, Case{"C:\\", "C:\\"},
                          Case{"C:\\out\\sub\\\\", "C:\\out\\sub\\"}, Case{"C:", "C:"}}) {
        rig.unzipper.setBaseDirectory(c.set);
        EXPECT_EQ(rig.unzipper.baseDirectory(), c.kept) << c.set;
    }
}

TEST(UnzipperBaseDirectory, AFolderThatDoesNotExistIsRefusedWhileAnArchiveIsOpen) {
    UnzipRig rig;
    rig.open(ZipWriter().addFile("a.txt", "abc"));
    for (const char* missing : {"C:\\missing", "C:\\out\\a\\b", "D:\\x"}) {
        EXPECT_EQ(errorText([&] { rig.unzipper.setBaseDirectory(missing); }), "Directory does not exist") << missing;
        // A refused folder must leave the earlier setting in place, here the one made by open().
        EXPECT_EQ(rig.unzipper.baseDirectory(), testing::kTargetFolder) << missing;
    }
    // The path exists but names a file, so a check for mere existence would wrongly accept it.
    rig.fs.writeFile("C:\\out\\file.txt", "x");
    EXPECT_EQ(errorText([&] { rig.unzipper.setBaseDirectory("C:\\out\\file.txt"); }), "Directory does not exist");
}

TEST(UnzipperBaseDirectory, FilesLandFlatInTheRootOfADrive) {
    UnzipRig rig;
    rig.open(ZipWriter().addFile("Docs/a.txt", "abc"));
    rig.unzipper.setBaseDirectory("C:\\");
    ASSERT_EQ(rig.extract().size(), 1u);
    EXPECT_EQ(rig.fs.readFile("C:\\a.txt"), "abc");
}

}  // namespace
}  // namespace velmora
