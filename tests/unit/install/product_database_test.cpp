// The product database step: a full disk, a held file or a missing template leaves the clinic's
// database as it was; a reinstallation keeps it as a dated backup, never overwriting another.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "install/product_database.h"
#include "platform/memory/memory_file_system.h"
#include "platform/fakes/fake_ports.h"
#include "platform/windows_error_text.h"

namespace velmora {
namespace {

// Runs InstallProductDatabase on an in-memory machine and checks both the outcome it reports and
// the files that remain. A Machine starts with two templates, and a test may add an existing
// vl_data.mdb, a fault or a clock time before the call. The last argument picks the template:
// false takes blankdb.mdb, true takes demodb.mdb. Where the step fails, the old database must read
// as before and the folder listing must be unchanged. The last test needs no machine and checks
// the backup names alone.
constexpr const char* kInstallDir = "C:\\Velmora";

std::string in(const std::string& name) { return std::string(kInstallDir) + "\\" + name; }

// Larger than one block of the copy, so that a write can fail half-way through it.
std::string largeTemplate() { return std::string(300 * 1024, 'T'); }

// The length is checked first: with a text shorter than the tail the subtraction would wrap round,
// and compare would throw. Case matters here, unlike in the file system's own names.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Both templates are in place from the start, so the step can succeed unless a test takes
// something away. There is no vl_data.mdb until a test writes one.
struct Machine {
    Machine() {
        fs.makeFolders(kInstallDir);
        fs.writeFile(in("blankdb.mdb"), largeTemplate());
        fs.writeFile(in("demodb.mdb"), "DEMO");
    }
    // The files in the install directory, by name.
    std::vector<std::string> names() {
        const auto entries = fs.list(in("*.*"));
        // Not an ASSERT, which returns without a value and so cannot be used in a function that
        // returns one.
        EXPECT_EQ(entries.error(), 0u);
        std::vector<std::string> result;
        if (!entries) return result;
        for (const DirectoryEntry& entry : *entries)
            if (entry.name != "." && entry.name != "..") result.push_back(entry.name);
        return result;
    }
    memory::MemoryFileSystem fs;
    fakes::FakeClock clock;
};

TEST(ProductDatabase, AFailedCopyLeavesTheClinicsDatabaseAsItWasAndNothingBeside) {
    struct Case {
        const char* what;
        // Applied after the clinic's database is written and before the step runs.
        std::function<void(Machine&)> fault;
        std::string reason;  // the system's own words, which differ between Windows, Wine and the table
    };
    const Case cases[] = {
        {"the disk fills half-way through the copy",
         [](Machine& m) {
             // A result of 0 lets the write go on. The first write passes because nothing is
             // written yet; a later one fails, which needs a template larger than one block.
             m.fs.writeFault = [](const std::string& target, std::uint64_t written) -> OsError {
                 return endsWith(target, "vl_data.mdb") && written > 0 ? os_error::kDiskFull : 0;
             };
         },
         windowsErrorText(os_error::kDiskFull)},
        {"the template is missing", [](Machine& m) { m.fs.deleteFile(in("blankdb.mdb")); },
         "cannot open blankdb.mdb: " + windowsErrorText(os_error::kFileNotFound)},
        {"another program holds the database open",
         [](Machine& m) { m.fs.lockedPaths.push_back(in("vl_data.mdb")); },
         "cannot rename the existing " + in("vl_data.mdb") + " to a backup: " +
             windowsErrorText(os_error::kSharingViolation)},
    };
    for (const Case& c : cases) {
        Machine m;
        m.fs.writeFile(in("vl_data.mdb"), "the clinic's records");
        c.fault(m);
        // Taken after the fault, so that a template the fault deleted does not count as a change
        // made by the step.
        const auto before = m.names();

        const install::DatabaseOutcome outcome = install::InstallProductDatabase(m.fs, m.clock, kInstallDir, false);

        EXPECT_FALSE(outcome.copied) << c.what;
        // Searched for rather than compared whole, since in the disk-full row the reason is only
        // the system's words.
        EXPECT_NE(outcome.failure.find(c.reason), std::string::npos) << c.what << ": " << outcome.failure;
        EXPECT_TRUE(outcome.keptAs.empty()) << c.what;
        // Lifted so that the read below judges the file's content and not the lock.
        m.fs.lockedPaths.clear();
        EXPECT_EQ(m.fs.readFile(in("vl_data.mdb")), "the clinic's records") << c.what;
        EXPECT_EQ(m.names(), before) << c.what;  // no partial copy, no backup
    }
}

// The last move fails after the clinic's database was renamed: it goes back under its own name.
TEST(ProductDatabase, ACopyThatCannotBeMovedIntoPlacePutsTheDatabaseBack) {
    Machine m;
    m.fs.writeFile(in("vl_data.mdb"), "the clinic's records");
    // Writing is left alone, so the copy is complete and only its move into place fails. The fault
    // stays set for every path, so putting the old database back must not depend on a commit.
    m.fs.commitFault = [](const std::string&) -> OsError { return os_error::kAccessDenied; };
    const auto before = m.names();

    const install::DatabaseOutcome outcome = install::InstallProductDatabase(m.fs, m.clock, kInstallDir, false);

    EXPECT_FALSE(outcome.copied);
    EXPECT_EQ(outcome.keptAs, "");
    EXPECT_EQ(outcome.failure, "cannot move the copy into place as " + in("vl_data.mdb") + ": " +
                                   windowsErrorText(os_error::kAccessDenied));
    EXPECT_EQ(m.fs.readFile(in("vl_data.mdb")), "the clinic's records");
    EXPECT_EQ(m.names(), before);
}

TEST(ProductDatabase, ADiskThatFillsLeavesNoPartialDatabaseWhereThereWasNone) {
    Machine m;
    m.fs.writeFault = [](const std::string&, std::uint64_t written) -> OsError {
        return written > 0 ? os_error::kDiskFull : 0;
    };
    const install::DatabaseOutcome outcome = install::InstallProductDatabase(m.fs, m.clock, kInstallDir, false);
    EXPECT_FALSE(outcome.copied);
    // A truncated file under this name would look like a database to whatever opens it next.
    EXPECT_FALSE(m.fs.exists(in("vl_data.mdb")));
}

TEST(ProductDatabase, AnExistingDatabaseIsKeptAsADatedBackupAndTheTemplateTakesItsPlace) {
    Machine m;
    m.fs.writeFile(in("vl_data.mdb"), "the clinic's records");
    // The 41 seconds do not appear in the backup's name, but they do count in the stamp of the new
    // file.
    m.clock.time = {2026, 12, 16, 9, 30, 41};

    const install::DatabaseOutcome outcome = install::InstallProductDatabase(m.fs, m.clock, kInstallDir, true);

    EXPECT_TRUE(outcome.copied) << outcome.failure;
    EXPECT_EQ(outcome.keptAs, in("vl_data.2026-12-16_0930.mdb"));
    EXPECT_EQ(m.fs.readFile(outcome.keptAs), "the clinic's records");
    EXPECT_EQ(m.fs.readFile(in("vl_data.mdb")), "DEMO");
    // The new database is stamped with the moment it was written (DOS: 2-second steps).
    EXPECT_EQ(m.fs.stampOf(in("vl_data.mdb")).date, ((2026 - 1980) << 9) | (12 << 5) | 16);
    // The seconds field holds 41 / 2 = 20, which reads back as 40 seconds. In the date above, the
    // year is stored as 2026 - 1980 = 46.
    EXPECT_EQ(m.fs.stampOf(in("vl_data.mdb")).time, (9 << 11) | (30 << 5) | 20);
}

// The clock is left at its preset time, which the expected names show to be 09:30 on 2026-12-16.
// Both runs fall in that minute, so only the suffix can keep their backups apart.
TEST(ProductDatabase, BackupsOfOneMinuteNeverOverwriteEachOther) {
    Machine m;
    m.fs.writeFile(in("vl_data.mdb"), "first");
    // Another spelling of the same name is the same file on Windows: taken too.
    m.fs.writeFile(in("VL_DATA.2026-12-16_0930_2.MDB"), "left by hand");

    const auto first = install::InstallProductDatabase(m.fs, m.clock, kInstallDir, false);
    // Replaces the template's copy with content of its own, so the two backups can be told apart.
    m.fs.writeFile(in("vl_data.mdb"), "second");
    const auto second = install::InstallProductDatabase(m.fs, m.clock, kInstallDir, false);

    EXPECT_EQ(first.keptAs, in("vl_data.2026-12-16_0930.mdb"));
    // The plain name was taken by the first run and _2 by the file spelled in capitals, so the
    // search goes on to _3.
    EXPECT_EQ(second.keptAs, in("vl_data.2026-12-16_0930_3.mdb"));
    EXPECT_EQ(m.fs.readFile(first.keptAs), "first");
    EXPECT_EQ(m.fs.readFile(in("vl_data.2026-12-16_0930_2.mdb")), "left by hand");
    EXPECT_EQ(m.fs.readFile(second.keptAs), "second");
    EXPECT_EQ(m.fs.readFile(in("vl_data.mdb")), largeTemplate());
}

TEST(ProductDatabase, BackupNamesCarryTheLocalMinuteAndASuffixAfterTheFirst) {
    // Every part is padded to two digits, so 0:05 becomes 0005, and the 59 seconds are dropped
    // rather than rounded up. The suffix is not padded, and number 1 has none.
    const LocalTime newYear{2027, 1, 2, 0, 5, 59};
    EXPECT_EQ(install::DatabaseBackupName(newYear, 1), "vl_data.2027-01-02_0005.mdb");
    EXPECT_EQ(install::DatabaseBackupName(newYear, 2), "vl_data.2027-01-02_0005_2.mdb");
    EXPECT_EQ(install::DatabaseBackupName(newYear, 12), "vl_data.2027-01-02_0005_12.mdb");
}

}  // namespace
}  // namespace velmora
