// The target folder's paths: one backslash between the folder and a name, also at a drive root.
#include <gtest/gtest.h>

#include "platform/memory/memory_file_system.h"

namespace velmora {
namespace {

TEST(TargetFolder, ANameJoinsItsFolderWithOneBackslashAlsoAtADriveRoot) {
    memory::MemoryFileSystem fs;
    EXPECT_EQ(fs.openTargetFolder("C:\\")->pathOf("a.txt"), "C:\\a.txt");
    EXPECT_EQ(fs.openTargetFolder("C:\\Velmora")->pathOf("a.txt"), "C:\\Velmora\\a.txt");

    // A file staged at the root lands there, under the name the system reports back.
    auto root = fs.openTargetFolder("C:\\");
    const auto staged = root->stageFile("a.txt");
    ASSERT_TRUE(staged) << staged.error();
    ASSERT_EQ((*staged)->write("x", 1), 0u);
    ASSERT_EQ((*staged)->commit({0x5A21, 0x6000}, 0x20), 0u);
    EXPECT_TRUE(fs.isFile("C:\\a.txt"));
    EXPECT_TRUE(root->contains("A.TXT"));
}

}  // namespace
}  // namespace velmora
