// The temp folder cleanup on the in-memory file system, including the attribute bits that Wine
// cannot give a file (0x80 normal, 0x100 temporary, 0x2000 not indexed).
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/memory/memory_file_system.h"
#include "support/temp_cleanup_contract.h"
#include "unit/platform/memory_sandbox.h"

namespace velmora {
namespace testing {

INSTANTIATE_TYPED_TEST_SUITE_P(TempCleanupOnMemory, TempCleanupContract, MemorySandbox);

// Wine accepts these bits but never reports them, so only the in-memory machine can show them: a manifest's
// copy with any of them stays.
TEST(TempCleanup, AManifestsCopyWithBitsBeyondTheKnownOnesStays) {
    using namespace file_attr;
    const std::vector<TempCleanupCase> cases = {
        {"normal", true, {{"MainProgramList.txt", false, kNormal, true}}, true},
        {"not content indexed", true, {{"MainProgramList.txt", false, kNotContentIndexed | kArchive, true}}, true},
        {"temporary", true, {{"MainProgramList.txt", false, kTemporary, true}}, true},
        {"compressed", true, {{"MainProgramList.txt", false, kCompressed | kArchive, true}}, true},
        {"volume label and directory bits are known ones",
         true,
         {{"MainProgramList.txt", false, kVolumeLabel | kArchive, false}},
         false},
    };
    for (const TempCleanupCase& c : cases) TempCleanupContract<MemorySandbox>::run(c);
}

// The log names each entry that stayed and why, and whether the folder went.
TEST(TempCleanup, TheLogNamesWhatStayed) {
    using namespace file_attr;
    const install::TempCleanupOutcome kept = TempCleanupContract<MemorySandbox>::run(
        {"a clinic's own temp folder",
         true,
         {{"MainProgramList.txt", false, 0, false},
          {"patients-2026.csv", false, 0, true},
          {"MainProgramList.TXT.bak", false, kNormal, true}},
         true});
    const std::string temp = "C:\\sandbox\\inst\\temp";
    std::vector<std::string> lines = install::logLinesOf(kept);
    ASSERT_FALSE(lines.empty());
    std::sort(lines.begin(), lines.end() - 1);  // the entries in the listing's order, the folder last
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "temp folder: kept " + temp + "\\MainProgramList.TXT.bak: the setup did not put it there",
                         "temp folder: kept " + temp + "\\patients-2026.csv: the setup did not put it there",
                         "temp folder: " + temp + " kept"}));
    const install::TempCleanupOutcome readOnly = TempCleanupContract<MemorySandbox>::run(
        {"a read-only copy", true, {{"MainProgramList.txt", false, kReadOnly, true}}, true});
    EXPECT_EQ(install::logLinesOf(readOnly).front(),
              "temp folder: kept " + temp + "\\MainProgramList.txt: not deleted: Access is denied.");
    const install::TempCleanupOutcome removed = TempCleanupContract<MemorySandbox>::run(
        {"the copy alone", true, {{"MainProgramList.txt", false, 0, false}}, false});
    EXPECT_EQ(install::logLinesOf(removed), (std::vector<std::string>{"temp folder: " + temp + " removed"}));
    EXPECT_TRUE(install::logLinesOf(TempCleanupContract<MemorySandbox>::run({"none", false, {}, false})).empty());
}

// An empty install directory is unknown, not the root of the current drive.
TEST(TempCleanup, AnEmptyInstallDirectoryTouchesNothing) {
    memory::MemoryFileSystem fs;
    fs.writeFile("C:\\temp\\someone-elses.txt", "keep");
    install::ClearTempFolder(fs, "");
    EXPECT_EQ(fs.readFile("C:\\temp\\someone-elses.txt"), "keep");
    EXPECT_EQ(fs.deleteFile("C:\\temp\\someone-elses.txt"), 0u);
    install::ClearTempFolder(fs, "");
    EXPECT_TRUE(fs.isDirectory("C:\\temp")) << "not even an empty \\temp is removed";
}

}  // namespace testing
}  // namespace velmora
