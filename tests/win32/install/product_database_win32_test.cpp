// The product database step on the real file system under Wine: backups by rename beside the
// database, a hot journal that goes with it, and a database (or its lock file) held open by
// another program left as it was.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/product_database.h"
#include "platform/fakes/fake_ports.h"
#include "platform/win32/file_system.h"
#include "platform/win32/scoped_handle.h"
#include "platform/win32/text.h"
#include "support/noted_steps.h"
#include "support/therapist_database.h"
#include "support/temp_folder.h"
#include "support/win32_test_files.h"

namespace velmora {
namespace {

using testing::namesIn;
using testing::readTestFile;
using testing::TempFolder;
using testing::writeTestFile;

TEST(ProductDatabaseOnWin32, ReinstallationsKeepEachDatabaseUnderItsOwnDatedName) {
    TempFolder scratch("database");
    const std::string dir = scratch.path();
    ASSERT_TRUE(writeTestFile(dir + "\\blankdb.mdb", "BLANK"));
    ASSERT_TRUE(writeTestFile(dir + "\\vl_data.mdb", "first clinic data"));
    win32::Win32FileSystem fileSystem;
    fakes::FakeClock clock;
    testing::NotedSteps log;

    const auto first = install::installProductDatabase(fileSystem, clock, dir, false, log);
    ASSERT_TRUE(writeTestFile(dir + "\\vl_data.mdb", "second clinic data"));
    const auto second = install::installProductDatabase(fileSystem, clock, dir, false, log);

    EXPECT_TRUE(first.copied) << first.failure;
    EXPECT_TRUE(second.copied) << second.failure;
    EXPECT_EQ(first.keptAs, dir + "\\vl_data.2026-12-16_0930.mdb");
    EXPECT_EQ(second.keptAs, dir + "\\vl_data.2026-12-16_0930_2.mdb");
    EXPECT_EQ(readTestFile(first.keptAs), "first clinic data");
    EXPECT_EQ(readTestFile(second.keptAs), "second clinic data");
    EXPECT_EQ(readTestFile(dir + "\\vl_data.mdb"), "BLANK");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"blankdb.mdb", "vl_data.2026-12-16_0930.mdb",
                                                      "vl_data.2026-12-16_0930_2.mdb", "vl_data.mdb"}));
}

// The practice program has the database open (sharing nothing, or reading and writing as SQLite
// and Jet share it), or Jet's lock file beside it: the database is in use, and nothing moves.
TEST(ProductDatabaseOnWin32, ADatabaseInUseByAnotherProgramIsLeftAsItWas) {
    struct Case {
        const char* what;
        const char* held;  // the file another program holds
        DWORD sharing;
    };
    const Case cases[] = {
        {"the database, sharing nothing", "vl_data.mdb", 0},
        {"the database, sharing reading and writing", "vl_data.mdb", FILE_SHARE_READ | FILE_SHARE_WRITE},
        {"its lock file, sharing reading and writing", "vl_data.ldb", FILE_SHARE_READ | FILE_SHARE_WRITE},
    };
    for (const Case& c : cases) {
        TempFolder scratch("database-held");
        const std::string dir = scratch.path();
        ASSERT_TRUE(writeTestFile(dir + "\\demodb.mdb", "DEMO"));
        ASSERT_TRUE(writeTestFile(dir + "\\vl_data.mdb", "clinic data"));
        ASSERT_TRUE(writeTestFile(dir + "\\vl_data.ldb", "who has it open"));
        win32::Win32FileSystem fileSystem;
        fakes::FakeClock clock;
        testing::NotedSteps log;
        install::DatabaseOutcome outcome;
        {
            const win32::ScopedKernelHandle held(CreateFileW(win32::widen(dir + "\\" + c.held).c_str(),
                                                             GENERIC_READ | GENERIC_WRITE, c.sharing, nullptr,
                                                             OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(held.valid()) << c.what << ": " << GetLastError();
            outcome = install::installProductDatabase(fileSystem, clock, dir, true, log);
        }
        EXPECT_FALSE(outcome.copied) << c.what;
        EXPECT_NE(outcome.failure.find("(in use by another program)"), std::string::npos)
            << c.what << ": " << outcome.failure;
        EXPECT_EQ(outcome.keptAs, "") << c.what;
        EXPECT_EQ(readTestFile(dir + "\\vl_data.mdb"), "clinic data") << c.what;
        EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"demodb.mdb", "vl_data.ldb", "vl_data.mdb"})) << c.what;
    }
}

// A writer of the clinic's database was killed in mid-transaction: the reinstallation keeps the
// journal with the database, so the backup opens with the committed rows, and the new database
// takes its name with no old journal beside it.
TEST(ProductDatabaseOnWin32, AHotJournalGoesWithTheDatabaseAndTheBackupOpensWithTheCommittedRows) {
    TempFolder scratch("database-journal");
    const std::string dir = scratch.path();
    testing::makeTherapistDatabase(dir + "\\blankdb.mdb");
    testing::makeDatabaseWithHotJournal(dir + "\\vl_data.mdb", 303);
    {
        // The scene: the file alone is not the committed database.
        TempFolder alone("database-alone");
        testing::writeFileBytes(alone.file("vl_data.mdb"), testing::fileBytes(dir + "\\vl_data.mdb"));
        testing::TestConnection withoutItsJournal(alone.file("vl_data.mdb"));
        ASSERT_NE(withoutItsJournal.scalar("SELECT count(*) FROM Therapists"), "303");
    }
    win32::Win32FileSystem fileSystem;
    fakes::FakeClock clock;
    testing::NotedSteps log;

    const install::DatabaseOutcome outcome = install::installProductDatabase(fileSystem, clock, dir, false, log);

    const std::string backup = dir + "\\vl_data.2026-12-16_0930.mdb";
    ASSERT_TRUE(outcome.copied) << outcome.failure;
    EXPECT_EQ(outcome.keptAs, backup);
    EXPECT_EQ(outcome.keptCompanions, std::vector<std::string>{backup + "-journal"});
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"blankdb.mdb", "vl_data.2026-12-16_0930.mdb",
                                                      "vl_data.2026-12-16_0930.mdb-journal", "vl_data.mdb"}));
    testing::TestConnection kept(backup);
    EXPECT_EQ(kept.scalar("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(kept.scalar("SELECT count(*) FROM Therapists"), "303");
    EXPECT_EQ(kept.scalar("SELECT count(*) FROM Therapists WHERE Therapist_Name LIKE 'uncommitted%'"), "0");
    testing::TestConnection installed(dir + "\\vl_data.mdb");
    EXPECT_EQ(installed.scalar("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(installed.scalar("SELECT count(*) FROM Therapists"), "0");
}

}  // namespace
}  // namespace velmora
