// Which entries the reader refuses: passwords, versions, methods, ZIP64, strong encryption and
// names that could write outside the target folder.
#include <gtest/gtest.h>

#include "support/test_archives.h"
#include "unit/zip/unzipper_test_support.h"

namespace velmora {
namespace {

using testing::UnzipRig;
using testing::ZipEntry;
using testing::ZipWriter;
using zip::EntryProblem;

TEST(UnzipperPassword, TheRightPasswordOpensEveryKindOfEncryptedEntry) {
    const std::string text = "secret payload, long enough to deflate well well well well";
    UnzipRig rig;
    rig.open(ZipWriter()
                 .add(ZipEntry::file("stored.txt", text).encrypted("pw"))
                 .add(ZipEntry::file("deflated.txt", text).deflated().encrypted("pw"))
                 // Bit 3: the verifier is the high byte of the DOS time, as Info-ZIP writes it.
                 .add(ZipEntry::file("streamed.txt", text)
                          .deflated()
                          .encrypted("pw")
                          .withDataDescriptor()
                          .withStamp(0x5A21, 0xA3C5))
                 .add(ZipEntry::file("empty.txt", "").encrypted("pw")),
             "pw");
    for (const auto& outcome : rig.extract())
        EXPECT_TRUE(outcome.extracted) << outcome.storedName << ": " << outcome.reason;
    for (const char* name : {"stored.txt", "deflated.txt", "streamed.txt"})
        EXPECT_EQ(rig.fs.readFile(rig.target(name)), text);
}

TEST(UnzipperPassword, AWrongOrMissingPasswordIsReportedWhenTheEntryIsOpened) {
    struct Case {
        const char* password;
        const char* reason;
    };
    // An empty password counts as none and gets its own reason, although both cases report the
    // same problem value.
    for (const Case& c : {Case{"wrong", "wrong password"}, Case{"", "encrypted, no password"}}) {
        UnzipRig rig;
        // A CRC whose high byte differs from the time's: only the right source of the verifier passes.
        rig.open(ZipWriter()
                     .add(ZipEntry::file("a.txt", "aaaa").encrypted("right"))
                     .add(ZipEntry::file("b.txt", "bbbb").encrypted("right").withDataDescriptor())
                     .addFile("plain.txt", "plain"),
                 c.password);
        const auto outcomes = rig.extract();
        ASSERT_EQ(outcomes.size(), 3u);
        // Outcomes come in archive order, so 0 and 1 are the encrypted entries. One takes its
        // verifier from the CRC and the other, with a data descriptor, from the time. Both must be
        // refused.
        for (int i : {0, 1}) {
            EXPECT_EQ(outcomes[i].problem, EntryProblem::wrongPassword) << c.password << " " << outcomes[i].reason;
            EXPECT_EQ(outcomes[i].reason, c.reason);
        }
        // The plain entry needs no password, so neither a wrong nor a missing one may hold it
        // back.
        EXPECT_TRUE(outcomes[2].extracted);
        EXPECT_EQ(rig.targetContents(), std::vector<std::string>{"PLAIN.TXT"});
    }
}

TEST(UnzipperPassword, AWrongPasswordThatPassesTheVerifierFailsOnTheDataAndLeavesNoFile) {
    std::string text;
    for (int i = 0; text.size() < 30000; ++i) text += "line " + std::to_string(i * 7919 % 10007) + " of the payload\n";
    struct Case {
        const char* what;
        ZipEntry entry;
        bool passesVerifier;  // false: the password passes the byte a reader must not check
    };
    // 2021-06-15 12:34:56: the time's high byte (0x64) differs from the CRCs' high bytes.
    const Case cases[] = {
        {"stored", ZipEntry::file("zc-stored.txt", "a short stored secret of the payload").encrypted("right-pw"), true},
        {"deflated", ZipEntry::file("zc-deflated.txt", text).deflated().encrypted("right-pw"), true},
        {"deflated, data descriptor",
         ZipEntry::file("zc-dd-deflated.txt", text)
             .deflated()
             .encrypted("right-pw")
             .withDataDescriptor()
             .withStamp(0x52CF, 0x645C),
         true},
        // With bit 3 the check byte is the time's: a password that gives the CRC's byte fails at
        // once (some readers accept either byte, and would let it through to the data).
        {"data descriptor, the CRC's byte",
         ZipEntry::file("zc-dd-stored.txt", text).encrypted("right-pw").withDataDescriptor().withStamp(0x52CF, 0x645C),
         false},
    };
    for (const Case& c : cases) {
        const std::uint8_t checkByte = c.passesVerifier
                                           ? testing::checkByteOf(c.entry)
                                           : static_cast<std::uint8_t>(testing::zipCrc32(c.entry.content) >> 24);
        if (!c.passesVerifier) {
            ASSERT_NE(checkByte, testing::checkByteOf(c.entry)) << c.what << ": the bytes must differ";
        }
        const std::string wrong = testing::wrongPasswordGivingCheckByte(c.entry, checkByte);
        const std::string archive = ZipWriter().add(c.entry).addFile("plain.txt", "plain").bytes();

        UnzipRig right;
        right.open(archive, "right-pw");
        ASSERT_TRUE(right.extract(c.entry.name)[0].extracted) << c.what;
        EXPECT_EQ(right.fs.readFile(right.target(c.entry.name)), c.entry.content) << c.what;

        UnzipRig rig;
        rig.fs.writeFile(rig.target(c.entry.name), "earlier");
        rig.open(archive, wrong);
        const auto outcomes = rig.extract(c.entry.name);
        ASSERT_EQ(outcomes.size(), 1u) << c.what;
        EXPECT_FALSE(outcomes[0].extracted) << c.what << " " << wrong;
        // Past the verifier, the data itself gives the password away.
        if (c.passesVerifier)
            EXPECT_TRUE(outcomes[0].problem == EntryProblem::format || outcomes[0].problem == EntryProblem::crc)
                << c.what << " " << wrong << ": " << outcomes[0].reason;
        else EXPECT_EQ(outcomes[0].problem, EntryProblem::wrongPassword) << c.what << ": " << outcomes[0].reason;
        EXPECT_EQ(rig.fs.readFile(rig.target(c.entry.name)), "earlier") << c.what << " " << wrong;
        EXPECT_EQ(rig.targetContents(), std::vector<std::string>{memory::MemoryFileSystem::key(c.entry.name)})
            << c.what;
    }
}

TEST(UnzipperRules, VersionMethodZip64AndEncryptionRules) {
    struct Case {
        const char* what;
        ZipEntry entry;
        EntryProblem problem;  // none: extracted
    };
    std::string zip64Extra("\x01\x00\x08\x00", 4);
    zip64Extra += std::string(8, '\0');
    ZipEntry withZip64Extra = ZipEntry::file("zip64-extra.txt", "z");
    withZip64Extra.centralExtra = zip64Extra;
    const Case cases[] = {
        {"version 1.0", ZipEntry::file("v.txt", "v").withVersionNeeded(10), EntryProblem::none},
        {"version 2.0, host byte 3", ZipEntry::file("v.txt", "v").withVersionNeeded(0x0314), EntryProblem::none},
        {"version 2.0, host byte 11", ZipEntry::file("v.txt", "v").withVersionNeeded(0x0B14), EntryProblem::none},
        {"version 2.1", ZipEntry::file("v.txt", "v").withVersionNeeded(21), EntryProblem::none},
        {"version 2.2", ZipEntry::file("v.txt", "v").withVersionNeeded(22), EntryProblem::unsupported},
        {"version 4.5", ZipEntry::file("v.txt", "v").withVersionNeeded(45), EntryProblem::unsupported},
        {"Deflate64 under version 2.0", ZipEntry::file("m.txt", "m").withMethod(9), EntryProblem::unsupported},
        {"bzip2 under version 2.0", ZipEntry::file("m.txt", "m").withMethod(12), EntryProblem::unsupported},
        {"Shrink", ZipEntry::file("m.txt", "m").withMethod(1), EntryProblem::unsupported},
        {"AES (method 99)", ZipEntry::file("m.txt", "m").withMethod(99).withFlags(0x0001), EntryProblem::unsupported},
        {"strong encryption", ZipEntry::file("s.txt", "s").encrypted("pw").withFlags(0x0041),
         EntryProblem::unsupported},
        {"saturated sizes", ZipEntry::file("z.txt", "z").lyingSizes(0xFFFFFFFF, 0xFFFFFFFF), EntryProblem::unsupported},
        {"ZIP64 extra field", withZip64Extra, EntryProblem::unsupported},
        {"stored sizes that differ", ZipEntry::file("s.txt", "0123456789").lyingSizes(std::nullopt, 20),
         EntryProblem::format},
    };
    for (const Case& c : cases) {
        UnzipRig rig;
        rig.open(ZipWriter().add(c.entry).addFile("after.txt", "after"), "pw");
        const auto outcomes = rig.extract();
        ASSERT_EQ(outcomes.size(), 2u) << c.what;
        EXPECT_EQ(outcomes[0].problem, c.problem) << c.what << ": " << outcomes[0].reason;
        EXPECT_EQ(outcomes[0].extracted, c.problem == EntryProblem::none) << c.what;
        EXPECT_TRUE(outcomes[1].extracted) << c.what << ": a refused entry must not stop the run";
    }
}

TEST(UnzipperRules, OverlappingEntriesAreRefused) {
    // Two central records for one local header, a zip bomb whose entry quotes another inside its
    // data, and a size that runs into the next header: none of them is written.
    namespace archives = testing::archives;
    for (const auto& [what, archive] : {std::pair{"shared header", archives::overlapSharedHeader()},
                                        std::pair{"quoted entry", archives::overlapQuoted()},
                                        std::pair{"running on", archives::overlapRunningOn()}}) {
        UnzipRig rig;
        rig.open(archive);
        const auto outcomes = rig.extract();
        ASSERT_EQ(outcomes.size(), 2u) << what;
        // Both entries must be refused, not just the later one. A reader that noticed the overlap
        // only at the second entry would already have written the first.
        for (const auto& outcome : outcomes) {
            EXPECT_EQ(outcome.problem, EntryProblem::format) << what << " " << outcome.storedName;
            EXPECT_EQ(outcome.reason, "overlaps another entry") << what;
        }
        EXPECT_TRUE(rig.targetContents().empty()) << what;
    }
}

TEST(UnzipperRules, HostileNamesNeverLeaveTheTargetFolder) {
    struct Case {
        const char* stored;
        const char* landsAs;  // nullptr: refused as unsafe
    };
    // Only the part after the last slash or backslash counts, so climbing and absolute paths lose
    // their folders and land flat. "C:drive-relative.txt" has no separator, keeps its colon and is
    // refused, while "C:\windows\win.ini" becomes WIN.INI. A last part made of dots, a device name
    // even with an extension, or a character Windows forbids is also refused.
    const Case cases[] = {
        {"../up.txt", "UP.TXT"},
        {"..\\..\\up2.txt", "UP2.TXT"},
        {"/abs/root.txt", "ROOT.TXT"},
        {"C:\\windows\\win.ini", "WIN.INI"},
        {"\\\\server\\share\\unc.txt", "UNC.TXT"},
        {"C:drive-relative.txt", nullptr},
        {"ads.txt:stream", nullptr},
        {"sub/..", nullptr},
        {"..", nullptr},
        {"a/...", nullptr},
        {"CON", nullptr},
        {"docs/aux.txt", nullptr},
        {"lpt9", nullptr},
        {"what?.txt", nullptr},
        {"pipe|.txt", nullptr},
        {"ctl\x1b.txt", nullptr},
    };
    for (const Case& c : cases) {
        UnzipRig rig;
        // The folder exists so that a write to C:\windows\win.ini could succeed and be seen by the
        // sweep at the end of the loop.
        rig.fs.makeFolders("C:\\windows");
        rig.open(ZipWriter().addFile(c.stored, "payload"));
        // The mask is a bare star because several names, such as CON and lpt9, contain no dot.
        const auto outcomes = rig.extract("*");
        ASSERT_EQ(outcomes.size(), 1u) << c.stored;
        EXPECT_EQ(outcomes[0].extracted, c.landsAs != nullptr) << c.stored << ": " << outcomes[0].reason;
        if (!c.landsAs) {
            EXPECT_EQ(outcomes[0].problem, EntryProblem::unsafeName) << c.stored;
        }
        EXPECT_EQ(rig.targetContents(), c.landsAs ? std::vector<std::string>{c.landsAs} : std::vector<std::string>{})
            << c.stored;
        // Sweeps the whole file system, not just the target. The drive root and C:\WINDOWS are
        // matched exactly, so a new key such as C:\WINDOWS\WIN.INI or C:\UP.TXT fails.
        for (const std::string& key : rig.fs.allPaths())
            EXPECT_TRUE(key.rfind("C:\\OUT", 0) == 0 || key.rfind("C:\\DIST", 0) == 0 || key == "C:\\" ||
                        key == "C:\\WINDOWS")
                << c.stored << " wrote " << key;
    }
}

TEST(UnzipperRules, UnicodeNamesReachTheFileSystemAsUtf8) {
    // The first name is flagged as UTF-8 and passes as it is. The second has no flag, so its bytes
    // are read as code page 437, where 0x82 is é, and must be converted before the file system
    // sees them.
    UnzipRig rig;
    rig.open(ZipWriter()
                 .add(ZipEntry::file("Привет.txt", "ru").withFlags(zip::entry_flag::kUtf8Names))
                 .add(ZipEntry::file("caf\x82.txt", "cp437")));
    for (const auto& outcome : rig.extract()) EXPECT_TRUE(outcome.extracted) << outcome.storedName;
    EXPECT_EQ(rig.fs.readFile(rig.target("Привет.txt")), "ru");
    EXPECT_EQ(rig.fs.readFile(rig.target("café.txt")), "cp437");
}

TEST(UnzipperRules, AGoodFileSurvivesALaterFailingEntryOfTheSameFlatName) {
    UnzipRig rig;
    rig.open(testing::archives::badEntries());
    for (const auto& outcome : rig.extract())
        EXPECT_EQ(outcome.extracted, outcome.storedName == "good1.txt" || outcome.storedName == "good2.txt")
            << outcome.storedName << ": " << outcome.reason;
    EXPECT_EQ(rig.fs.readFile(rig.target("good1.txt")), "good one\n");
    // Exactly two files may remain, so the refused entries must leave nothing behind, not even a
    // partial file.
    EXPECT_EQ(rig.targetContents(), (std::vector<std::string>{"GOOD1.TXT", "GOOD2.TXT"}));
}

}  // namespace
}  // namespace velmora
