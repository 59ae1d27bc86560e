// Extraction by mask: the per-entry sequence, overwrite confirmation, the meter, and what a
// failing entry leaves behind.
#include <gtest/gtest.h>

#include "unit/zip/unzipper_test_support.h"

namespace velmora {
namespace {

using testing::UnzipRig;
using testing::ZipEntry;
using testing::ZipWriter;
using zip::EntryProblem;

TEST(UnzipperExtract, WritesFlatWithStampAndAttributesAndNeverMakesFolders) {
    UnzipRig rig;
    rig.open(ZipWriter()
                 .addFolder("Docs/")
                 .add(ZipEntry::file("Docs/Old/readme.txt", "read me")
                          .deflated()
                          .withStamp(0x52CF, 0x6459)
                          .withAttributes(0x21))
                 .add(ZipEntry::file("bin/tool.dll", std::string(5000, 'x')).withAttributes(0x06)));
    const auto outcomes = rig.extract("*.*");
    ASSERT_EQ(outcomes.size(), 2u);  // the folder entry is not selected by "*.*"
    EXPECT_EQ(outcomes[0].index, 1u);
    EXPECT_EQ(outcomes[0].storedName, "Docs/Old/readme.txt");
    EXPECT_EQ(outcomes[0].targetPath, "C:\\out\\readme.txt");
    EXPECT_TRUE(outcomes[0].extracted);
    EXPECT_EQ(rig.fs.readFile("C:\\out\\readme.txt"), "read me");
    EXPECT_EQ(rig.fs.stampOf("C:\\out\\readme.txt").date, 0x52CF);
    EXPECT_EQ(rig.fs.stampOf("C:\\out\\readme.txt").time, 0x6459);
    EXPECT_EQ(rig.fs.attributes("C:\\out\\readme.txt"), 0x21u);
    EXPECT_EQ(rig.fs.attributes("C:\\out\\tool.dll"), 0x06u);
    EXPECT_EQ(rig.targetContents(), (std::vector<std::string>{"README.TXT", "TOOL.DLL"}));
}

// Stored read-only, hidden, system and archive bits come back as stored; an entry that stores none
// of them (a Unix zipper's) gets the archive bit that Windows gives every new file, never
// "normal", which the temp cleanup would leave behind.
TEST(UnzipperExtract, AttributeBitsComeBackAsWindowsKeepsThem) {
    struct Case {
        const char* what;
        ZipEntry entry;
        std::uint32_t listed;
    };
    // Restoring keeps the read-only, hidden, system and archive bits. From 0x181 just 0x01 is
    // left, so that file does not get the archive bit; 0x80 leaves nothing, so 0x20 takes its
    // place.
    const Case cases[] = {
        {"read-only and archive", ZipEntry::file("ra.txt", "x").withAttributes(0x21), 0x21},
        {"read-only alone", ZipEntry::file("r.txt", "x").withAttributes(0x01), 0x01},
        {"hidden and system", ZipEntry::file("hs.txt", "x").withAttributes(0x06), 0x06},
        {"no bit, made on Unix", ZipEntry::file("unix.txt", "x").madeOnUnix(), 0x20},
        {"no bit, made on DOS", ZipEntry::file("dos.txt", "x").withAttributes(0), 0x20},
        {"normal alone, no bit it restores", ZipEntry::file("normal.txt", "x").withAttributes(0x80), 0x20},
        {"bits it does not restore beside read-only", ZipEntry::file("rt.txt", "x").withAttributes(0x181), 0x01},
    };
    for (const Case& c : cases) {
        // A new rig per case keeps the files and settings of one row out of the next.
        UnzipRig rig;
        rig.open(ZipWriter().add(c.entry));
        ASSERT_TRUE(rig.extract()[0].extracted) << c.what;
        EXPECT_EQ(rig.fs.attributes(rig.target(c.entry.name)), c.listed) << c.what;
    }
}

TEST(UnzipperExtract, AFolderEntryIsNeverAFile) {
    UnzipRig rig;
    ZipEntry dosFolder = ZipEntry::file("LEGACY", "");  // MS-DOS marks folders by attribute only
    // 0x10 is the DOS directory bit. The name has no slash, so this bit is the one sign that the
    // entry is a folder.
    dosFolder.externalAttributes = 0x10;
    // Three ways to mark a folder: a trailing slash, the attribute alone, and a trailing backslash
    // on an entry added as a file.
    rig.open(ZipWriter().addFolder("Docs/").add(dosFolder).addFile("Docs\\", ""));
    // The piece "Docs\" selects both spellings of that folder, and "LEGACY" matches as a file
    // name. All three must be selected, or the refusal would not be tested.
    const auto outcomes = rig.extract("Docs\\; LEGACY");
    ASSERT_EQ(outcomes.size(), 3u);
    for (const auto& outcome : outcomes) {
        EXPECT_FALSE(outcome.extracted) << outcome.storedName;
        EXPECT_EQ(outcome.problem, EntryProblem::directory) << outcome.storedName;
    }
    EXPECT_TRUE(rig.targetContents().empty());
}

TEST(UnzipperExtract, SelectsInArchiveOrderAndTheLastSameNamedEntryWins) {
    UnzipRig rig;
    rig.open(ZipWriter().addFile("Docs/a.txt", "docs").addFile("a.txt", "root").addFile("Docs/Old/a.txt", "old"));
    // A mask without a folder part looks at file names alone, so it picks the entry from all three
    // folders.
    const auto outcomes = rig.extract("a.txt");
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[0].storedName, "Docs/a.txt");
    EXPECT_EQ(outcomes[2].storedName, "Docs/Old/a.txt");
    // All three go to the same flat path, so the content shows which one was written last.
    EXPECT_EQ(rig.fs.readFile(rig.target("a.txt")), "old");
    // A mask that selects nothing gives an empty list, not an error, and the same open archive can
    // be extracted from again.
    EXPECT_TRUE(rig.extract("nothing.*").empty());
    EXPECT_TRUE(rig.extract("").empty());
}

// A file the same call wrote earlier counts as existing (the second entry of a flat name).
TEST(UnzipperExtract, AsksToOverwriteOnlyExistingFilesWithConfirmTrue) {
    UnzipRig rig;
    rig.fs.writeFile(rig.target("old.txt"), "before");
    rig.open(ZipWriter().addFile("old.txt", "after").addFile("new.txt", "fresh").addFile("Docs/NEW.txt", "again"));
    std::vector<std::string> asked;
    rig.handlers.onConfirmOverwrite = [&](std::string& path, bool& confirm) {
        asked.push_back(path);
        // The flag arrives as true, so a handler that leaves it alone agrees to the overwrite.
        EXPECT_TRUE(confirm);
    };
    rig.extract();
    // "new.txt" brings no question when first written. "NEW.txt" does, because paths are compared
    // without regard to case, and the handler sees the spelling of the entry being written.
    EXPECT_EQ(asked, (std::vector<std::string>{"C:\\out\\old.txt", "C:\\out\\NEW.txt"}));
    EXPECT_EQ(rig.fs.readFile(rig.target("old.txt")), "after");
    EXPECT_EQ(rig.fs.readFile(rig.target("new.txt")), "again");
    EXPECT_EQ(rig.targetContents(), (std::vector<std::string>{"NEW.TXT", "OLD.TXT"}));
}

// The handler's path is a var parameter: the entry goes where it points, the old file stays.
TEST(UnzipperExtract, TheOverwriteHandlerMayNameAnotherPath) {
    UnzipRig rig;
    rig.fs.writeFile(rig.target("old.txt"), "before");
    rig.open(ZipWriter().addFile("old.txt", "after"));
    // The flag stays true here: changing the path is enough to redirect the entry.
    rig.handlers.onConfirmOverwrite = [&](std::string& path, bool&) { path = rig.target("elsewhere.txt"); };
    const auto outcomes = rig.extract();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].extracted);
    // The outcome reports the path really written, so callers must read it from there and not
    // rebuild it from the stored name.
    EXPECT_EQ(outcomes[0].targetPath, rig.target("elsewhere.txt"));
    EXPECT_EQ(rig.fs.readFile(rig.target("elsewhere.txt")), "after");
    EXPECT_EQ(rig.fs.readFile(rig.target("old.txt")), "before");
}

TEST(UnzipperExtract, DecliningTheOverwriteSkipsTheEntryAndKeepsTheFile) {
    UnzipRig rig;
    rig.fs.writeFile(rig.target("keep.txt"), "mine");
    rig.open(ZipWriter().addFile("keep.txt", "theirs").addFile("other.txt", "goes on"));
    // Declining applies to the entry being asked about. "other.txt" has no file in its way and is
    // still extracted.
    rig.handlers.onConfirmOverwrite = [](std::string&, bool& confirm) { confirm = false; };
    const auto outcomes = rig.extract();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].problem, EntryProblem::overwriteDeclined);
    EXPECT_TRUE(outcomes[1].extracted);
    EXPECT_EQ(rig.fs.readFile(rig.target("keep.txt")), "mine");
}

TEST(UnzipperExtract, MeterCountsTenthsOfEachEntryAndClearsAtStartAndAtTheEnd) {
    UnzipRig rig;
    const std::string big(1 << 20, 'z');  // four 256 KiB chunks: 2, 5, 7 and 10 tenths
    rig.open(
        ZipWriter().add(ZipEntry::file("big.bin", big).deflated()).addFile("empty.txt", "").addFile("small.txt", "s"));
    rig.extract();
    EXPECT_EQ(rig.meter, (std::vector<int>{2, 5, 7, 10, 0, 10, 0, 10, 0}));
}

TEST(UnzipperExtract, AnEntryThatFailsHalfWayLeavesTheMeterUntilTheNextEntryClearsIt) {
    UnzipRig rig;
    const std::string data(1 << 20, 'q');  // declared as 2 MiB: fails when the data runs out
    rig.open(ZipWriter()
                 .add(ZipEntry::file("short.bin", data).deflated().lyingSizes(std::nullopt, 2 << 20))
                 .addFile("next.txt", "n"));
    const auto outcomes = rig.extract();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].problem, EntryProblem::format);
    EXPECT_EQ(rig.meter, (std::vector<int>{1, 2, 3, 5, 0, 10, 0}));
}

TEST(UnzipperExtract, AFailingEntryNeverDamagesTheFileThatWasThere) {
    struct Case {
        const char* what;
        ZipEntry entry;
        EntryProblem problem;
    };
    // 300000 bytes are more than one 256 KiB chunk, so reading this data in full takes a second
    // chunk.
    const std::string data(300000, 'd');
    const Case cases[] = {
        {"bad CRC, stored", ZipEntry::file("x.txt", data).lyingCrc(0xDEADBEEF), EntryProblem::crc},
        {"bad CRC, deflated", ZipEntry::file("x.txt", data).deflated().lyingCrc(0xDEADBEEF), EntryProblem::crc},
        {"inflates past its size", ZipEntry::file("x.txt", data).deflated().lyingSizes(std::nullopt, 1000),
         EntryProblem::format},
        {"inflates short of its size", ZipEntry::file("x.txt", data).deflated().lyingSizes(std::nullopt, 400000),
         EntryProblem::format},
        {"wrong password", ZipEntry::file("x.txt", data).encrypted("other"), EntryProblem::wrongPassword},
    };
    for (const Case& c : cases) {
        UnzipRig rig;
        rig.fs.writeFile(rig.target("x.txt"), "precious");
        // The rig's password must differ from the "other" that the last case is encrypted with.
        // The remaining cases are not encrypted and fail for their own reasons.
        rig.open(ZipWriter().add(c.entry), "secret");
        const auto outcomes = rig.extract();
        ASSERT_EQ(outcomes.size(), 1u) << c.what;
        EXPECT_FALSE(outcomes[0].extracted) << c.what;
        EXPECT_EQ(outcomes[0].problem, c.problem) << c.what << ": " << outcomes[0].reason;
        EXPECT_EQ(rig.fs.readFile(rig.target("x.txt")), "precious") << c.what;
        // A single name in the list means no temporary or partial file was left beside the old
        // one.
        EXPECT_EQ(rig.targetContents(), std::vector<std::string>{"X.TXT"}) << c.what;
    }
}

TEST(UnzipperExtract, AWriteFailureSkipsTheEntryWithoutAPartialFileAndGoesOn) {
    UnzipRig rig;
    // The hook is asked during writing, and 0 lets the write go on. Waiting until some bytes are
    // written makes the failure come in the middle of the file, where a partial one could be left;
    // 600000 bytes span three chunks.
    rig.fs.writeFault = [](const std::string& target, std::uint64_t written) -> OsError {
        return target.find("FULL") != std::string::npos && written > 0 ? os_error::kDiskFull : 0;
    };
    rig.open(ZipWriter().addFile("FULL.bin", std::string(600000, 'f')).addFile("fine.txt", "ok"));
    const auto outcomes = rig.extract();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].problem, EntryProblem::io);
    // The words are the file system's, which reported the failure.
    EXPECT_EQ(outcomes[0].reason, "cannot write C:\\out\\FULL.bin: " + rig.fs.describeError(os_error::kDiskFull));
    // The disk error ends its own entry, not the whole call.
    EXPECT_TRUE(outcomes[1].extracted);
    EXPECT_EQ(rig.targetContents(), std::vector<std::string>{"FINE.TXT"});
}

TEST(UnzipperExtract, ARefusedCommitIsReported) {
    UnzipRig rig;
    rig.fs.writeFile(rig.target("locked.dll"), "in use");
    // The old file is put in place first and then locked, so it is the replacing of an existing
    // file that gets refused.
    rig.fs.lockedPaths.push_back(rig.target("locked.dll"));
    rig.open(ZipWriter().addFile("locked.dll", "new"));
    const auto outcomes = rig.extract();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].problem, EntryProblem::io);
    // A refused replacement must leave the old content whole, not emptied or half written.
    EXPECT_EQ(rig.fs.readFile(rig.target("locked.dll")), "in use");
}

TEST(UnzipperExtract, DeclaredSizesBoundWhatIsWritten) {
    // A bomb: 10 MiB of zeros declared as 1000 bytes. Nothing past the declared size (+1 byte to
    // see the lie) is produced, let alone written.
    UnzipRig rig;
    std::uint64_t mostWritten = 0;
    rig.fs.writeFault = [&](const std::string&, std::uint64_t written) -> OsError {
        mostWritten = std::max(mostWritten, written);
        return 0;
    };
    rig.open(ZipWriter().add(
        ZipEntry::file("bomb.bin", std::string(10 << 20, '\0')).deflated(9).lyingSizes(std::nullopt, 1000)));
    const auto outcomes = rig.extract();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].problem, EntryProblem::format);
    EXPECT_LE(mostWritten, 1000u);
    EXPECT_TRUE(rig.targetContents().empty());
}

}  // namespace
}  // namespace velmora
