// Opening the archive and setting the base directory: the errors a user can meet.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/error.h"
#include "unit/zip/unzipper_test_support.h"

namespace velmora {
namespace {

using testing::UnzipRig;
using testing::ZipLayout;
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
    const Case cases[] = {
        // The file system's own words for the error.
        {"missing", std::nullopt,
         "Cannot open the archive C:\\Dist\\Setup.zip: " +
             memory::MemoryFileSystem().describeError(os_error::kFileNotFound)},
        {"empty", std::string(), "The archive C:\\Dist\\Setup.zip is empty"},
        {"not an archive", std::string("just some text, no zip here"), "is not a ZIP archive that can be read"},
        {"cut before its end record", ZipWriter().addFile("a.txt", "abc").bytes().substr(0, 40),
         "no end of central directory record"},
    };
    for (const Case& c : cases) {
        UnzipRig rig;
        if (c.content) rig.fs.writeFile(testing::kArchivePath, *c.content);
        const std::string text = errorText([&] { rig.unzipper.setFileName(testing::kArchivePath); });
        EXPECT_NE(text.find(c.textPart), std::string::npos) << c.what << ": " << text;
        EXPECT_FALSE(rig.unzipper.isOpen()) << c.what;
        EXPECT_EQ(rig.unzipper.fileName(), testing::kArchivePath) << c.what;
        // No archive open: a folder that does not exist is accepted, extraction is refused.
        EXPECT_NO_THROW(rig.unzipper.setBaseDirectory("C:\\nowhere"));
        EXPECT_EQ(errorText([&] { rig.unzipper.extractFiles("*.*", rig.handlers); }),
                  "Archive does not exist - Filename is blank")
            << c.what;
    }
}

// An archive and where each of its parts landed.
struct Made {
    std::string bytes;
    ZipLayout layout;
};

Made made(const ZipWriter& zip) {
    Made archive;
    archive.bytes = zip.bytes(&archive.layout);
    return archive;
}

// A directory that ends before its end record's count, or runs past the end record's size, is
// damage: opening it would silently install fewer files. A count a writer wrapped at 65,536 is
// not.
TEST(UnzipperOpen, ADamagedDirectoryIsRefusedAndAWrappedCountIsNot) {
    using namespace testing::end_record_field;
    using Damage = std::function<void(std::string&, const ZipLayout&)>;
    const Made threeFiles = made(ZipWriter().addFile("a.txt", "abc").addFile("b.txt", "def").addFile("c.txt", "ghi"));
    ZipWriter many;  // 65,537 files: the end record counts 1
    for (int i = 0; i <= 0x10000; ++i) many.addFile(std::string("e").append(std::to_string(i)).append(".txt"), "");
    const Made manyFiles = made(many);
    const Damage lastSignatureOverwritten = [](std::string& bytes, const ZipLayout& layout) {
        testing::flipByte(bytes, layout.entries.back().centralHeaderOffset);
    };
    struct Case {
        const char* what;
        const Made& archive;
        Damage damage;           // none: the archive as written
        std::string lastName;    // the last entry, which an open archive must extract
        std::string refusedFor;  // empty: it opens
    };
    const Case cases[] = {
        {"the last central signature overwritten", threeFiles, lastSignatureOverwritten, "c.txt",
         "record 3 has no central header signature (its end record counts 3 entries)"},
        {"a count too high", threeFiles,
         [](std::string& bytes, const ZipLayout& layout) {
             testing::overwrite16(bytes, layout.endRecordOffset + kEntriesOnThisDisk, 4);
             testing::overwrite16(bytes, layout.endRecordOffset + kEntries, 4);
         },
         "c.txt", "it ends after 3 records (its end record counts 4 entries)"},
        {"the last record past the directory's recorded size", threeFiles,
         [](std::string& bytes, const ZipLayout& layout) {
             const std::size_t size = layout.endRecordOffset - layout.centralDirectoryOffset;
             testing::overwrite32(bytes, layout.endRecordOffset + kDirectorySize, static_cast<std::uint32_t>(size - 1));
         },
         "c.txt", "record 3 runs past the directory's end"},
        {"65,537 entries counted 1", manyFiles, nullptr, "e65536.txt", ""},
        {"65,537 entries counted 1, the last signature overwritten", manyFiles, lastSignatureOverwritten, "e65536.txt",
         "record 65537 has no central header signature (its end record counts 1 entry)"},
    };
    for (const Case& c : cases) {
        UnzipRig rig;
        std::string bytes = c.archive.bytes;
        if (c.damage) c.damage(bytes, c.archive.layout);
        rig.fs.writeFile(testing::kArchivePath, bytes);
        const std::string text = errorText([&] { rig.unzipper.setFileName(testing::kArchivePath); });
        if (c.refusedFor.empty()) {
            EXPECT_EQ(text, "(no error)") << c.what;
            rig.unzipper.setBaseDirectory(testing::kTargetFolder);
            const auto outcomes = rig.extract(c.lastName);
            EXPECT_EQ(outcomes.size(), 1u) << c.what;
            EXPECT_TRUE(!outcomes.empty() && outcomes[0].extracted) << c.what;
            continue;
        }
        const std::string damaged =
            "The file C:\\Dist\\Setup.zip is not a ZIP archive that can be read: its central directory is damaged: ";
        EXPECT_EQ(text.rfind(damaged, 0), 0u) << c.what << ": " << text;
        EXPECT_NE(text.find(c.refusedFor), std::string::npos) << c.what << ": " << text;
        EXPECT_FALSE(rig.unzipper.isOpen()) << c.what;
        EXPECT_EQ(errorText([&] { rig.unzipper.extractFiles(c.lastName, rig.handlers); }),
                  "Archive does not exist - Filename is blank")
            << c.what;
    }
}

TEST(UnzipperOpen, AFailedOpenClosesThePreviousArchive) {
    UnzipRig rig;
    rig.open(ZipWriter().addFile("a.txt", "abc"));
    ASSERT_TRUE(rig.unzipper.isOpen());
    EXPECT_NE(errorText([&] { rig.unzipper.setFileName("C:\\Dist\\Other.zip"); }), "(no error)");
    EXPECT_FALSE(rig.unzipper.isOpen());
    EXPECT_EQ(errorText([&] { rig.unzipper.extractFiles("*.*", rig.handlers); }),
              "Archive does not exist - Filename is blank");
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
