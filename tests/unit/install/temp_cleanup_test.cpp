// The temp folder cleanup on the in-memory file system, including the attribute bits that Wine
// cannot give a file (0x80 normal, 0x100 temporary, 0x2000 not indexed).
#include <gtest/gtest.h>

#include "platform/memory/memory_file_system.h"
#include "support/temp_cleanup_contract.h"
#include "unit/platform/memory_sandbox.h"

namespace velmora {
namespace testing {

INSTANTIATE_TYPED_TEST_SUITE_P(TempCleanupOnFake, TempCleanupContract, MemorySandbox);

// Wine accepts these bits but never reports them, so only the fake can show them.
TEST(TempCleanup, EntriesWithBitsBeyondTheKnownOnesStay) {
    using namespace file_attr;
    const std::vector<TempCleanupCase> cases = {
        {"normal", true, {{"normal.txt", false, kNormal, true}, {"plain.txt", false, kArchive, false}}, true},
        {"not content indexed", true, {{"nci.txt", false, kNotContentIndexed | kArchive, true}}, true},
        {"temporary", true, {{"tmp.txt", false, kTemporary, true}}, true},
        {"compressed", true, {{"packed.txt", false, kCompressed | kArchive, true}}, true},
        {"volume label and directory bits are known ones", true,
         {{"odd.txt", false, kVolumeLabel | kArchive, false}}, false},
    };
    for (const TempCleanupCase& c : cases) TempCleanupContract<MemorySandbox>::run(c);
}

// An empty install directory is unknown, not the root of the current drive.
TEST(TempCleanup, AnEmptyInstallDirectoryTouchesNothing) {
    memory::MemoryFileSystem fs;
    fs.writeFile("C:\\temp\\someone-elses.txt", "keep");
    ClearTempFolder(fs, "");
    EXPECT_EQ(fs.readFile("C:\\temp\\someone-elses.txt"), "keep");
    fs.deleteFile("C:\\temp\\someone-elses.txt");
    ClearTempFolder(fs, "");
    EXPECT_TRUE(fs.isDirectory("C:\\temp")) << "not even an empty \\temp is removed";
}

}  // namespace testing
}  // namespace velmora
