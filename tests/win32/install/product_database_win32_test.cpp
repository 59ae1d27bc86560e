// The product database step on the real file system under Wine: backups by rename beside the
// database, and a database held open by another program left as it was.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/product_database.h"
#include "platform/fakes/fake_ports.h"
#include "platform/win32/file_system.h"
#include "platform/win32/scoped_handle.h"
#include "platform/win32/text.h"
#include "support/temp_folder.h"
#include "support/win32_test_files.h"

namespace velmora {
namespace {

using testing::namesIn;
using testing::readTestFile;
using testing::TempFolder;
using testing::writeTestFile;

// Each test puts a source database and an existing vl_data.mdb in a temp folder, runs the step
// there, then checks both the returned outcome and the files left behind. The last argument goes
// with the source: false with blankdb.mdb, true with demodb.mdb. The clock is a fake, so the date
// in a backup's name can be written out in full.
TEST(ProductDatabaseOnWin32, ReinstallationsKeepEachDatabaseUnderItsOwnDatedName) {
    TempFolder scratch("database");
    const std::string dir = scratch.path();
    ASSERT_TRUE(writeTestFile(dir + "\\blankdb.mdb", "BLANK"));
    ASSERT_TRUE(writeTestFile(dir + "\\vl_data.mdb", "first clinic data"));
    win32::Win32FileSystem fileSystem;
    fakes::FakeClock clock;

    const auto first = install::InstallProductDatabase(fileSystem, clock, dir, false);
    // Replaces the blank copy the first run left, so that the two backups differ in content and a
    // mix-up would show.
    ASSERT_TRUE(writeTestFile(dir + "\\vl_data.mdb", "second clinic data"));
    const auto second = install::InstallProductDatabase(fileSystem, clock, dir, false);

    EXPECT_TRUE(first.copied) << first.failure;
    EXPECT_TRUE(second.copied) << second.failure;
    EXPECT_EQ(first.keptAs, dir + "\\vl_data.2026-12-16_0930.mdb");
    // Both runs read the same clock time, 09:30, so the plain dated name is already taken and the
    // second backup gets _2 instead of overwriting the first.
    EXPECT_EQ(second.keptAs, dir + "\\vl_data.2026-12-16_0930_2.mdb");
    EXPECT_EQ(readTestFile(first.keptAs), "first clinic data");
    EXPECT_EQ(readTestFile(second.keptAs), "second clinic data");
    EXPECT_EQ(readTestFile(dir + "\\vl_data.mdb"), "BLANK");
    // The full listing also proves that the source stays and no stray file remains.
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"blankdb.mdb", "vl_data.2026-12-16_0930.mdb",
                                                      "vl_data.2026-12-16_0930_2.mdb", "vl_data.mdb"}));
}

TEST(ProductDatabaseOnWin32, ADatabaseHeldOpenWithoutSharingIsLeftAsItWas) {
    TempFolder scratch("database-held");
    const std::string dir = scratch.path();
    ASSERT_TRUE(writeTestFile(dir + "\\demodb.mdb", "DEMO"));
    ASSERT_TRUE(writeTestFile(dir + "\\vl_data.mdb", "clinic data"));
    win32::Win32FileSystem fileSystem;
    fakes::FakeClock clock;
    // Declared outside the block so that it outlives the handle.
    install::DatabaseOutcome outcome;
    {
        // The practice program has the database open and shares nothing.
        const win32::ScopedKernelHandle held(CreateFileW(win32::widen(dir + "\\vl_data.mdb").c_str(),
                                                         GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                                                         nullptr));
        ASSERT_TRUE(held.valid()) << GetLastError();
        // Runs while the handle is open: share mode 0 refuses other opens, including the delete
        // access a rename needs.
        outcome = install::InstallProductDatabase(fileSystem, clock, dir, true);
    }
    EXPECT_FALSE(outcome.copied);
    EXPECT_NE(outcome.failure, "");
    EXPECT_EQ(outcome.keptAs, "");
    // Readable only because the block above has closed the exclusive handle.
    EXPECT_EQ(readTestFile(dir + "\\vl_data.mdb"), "clinic data");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"demodb.mdb", "vl_data.mdb"}));
}

}  // namespace
}  // namespace velmora
