// The product database step: a full disk, a held file or a missing template leaves the clinic's
// database as it was; a reinstallation keeps it as a dated backup, never overwriting another; a
// power cut or a swap that stops half-way never leaves the clinic's rows where the log does not
// lead.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/ascii.h"
#include "unit/install/database_step_machine.h"
#include "platform/staged_file_name.h"
#include "platform/windows_error_text.h"

namespace velmora {
namespace {

using namespace testing::database_step;

TEST(ProductDatabase, AFailedCopyLeavesTheClinicsDatabaseAsItWasAndNothingBeside) {
    struct Case {
        const char* what;
        std::function<void(Machine&)> fault;
        std::string reason;  // the system's own words, which differ between Windows, Wine and the table
    };
    const Case cases[] = {
        {"the disk fills half-way through the copy",
         [](Machine& m) {
             m.fs.writeFault = [](const std::string& target, std::uint64_t written) -> OsError {
                 return endsWith(target, "vl_data.mdb") && written > 0 ? os_error::kDiskFull : 0;
             };
         },
         windowsErrorText(os_error::kDiskFull)},
        {"the template is missing", [](Machine& m) { EXPECT_EQ(m.fs.deleteFile(in("blankdb.mdb")), 0u); },
         "cannot open blankdb.mdb: " + windowsErrorText(os_error::kFileNotFound)},
        {"another program holds the database open", [](Machine& m) { m.fs.lockedPaths.push_back(in("vl_data.mdb")); },
         "cannot move the copy into place as " + in("vl_data.mdb") + ": " +
             windowsErrorText(os_error::kSharingViolation)},
        // As the practice program holds it while it runs.
        {"another program holds the database open sharing reading and writing",
         [](Machine& m) { m.fs.heldSharingReadWrite.push_back(in("vl_data.mdb")); },
         "cannot move the copy into place as " + in("vl_data.mdb") + ": " +
             windowsErrorText(os_error::kSharingViolation) + " (in use by another program)"},
        {"another program holds the database's lock file",
         [](Machine& m) {
             m.fs.writeFile(in("vl_data.ldb"), "who has it open");
             m.fs.heldSharingReadWrite.push_back(in("vl_data.ldb"));
         },
         "cannot move " + in("vl_data.ldb") + " to " + in("vl_data.2026-12-16_0930.ldb") + ": " +
             windowsErrorText(os_error::kSharingViolation)},
    };
    for (const Case& c : cases) {
        Machine m;
        m.fs.writeFile(in("vl_data.mdb"), "the clinic's records");
        c.fault(m);
        const auto before = m.names();

        const install::DatabaseOutcome outcome = m.install();

        EXPECT_FALSE(outcome.copied) << c.what;
        EXPECT_NE(outcome.failure.find(c.reason), std::string::npos) << c.what << ": " << outcome.failure;
        EXPECT_TRUE(outcome.keptAs.empty()) << c.what;
        EXPECT_TRUE(endsWith(outcome.failure, "; the existing database stays " + in("vl_data.mdb")))
            << c.what << ": " << outcome.failure;
        m.fs.lockedPaths.clear();
        EXPECT_EQ(m.fs.readFile(in("vl_data.mdb")), "the clinic's records") << c.what;
        EXPECT_EQ(m.names(), before) << c.what;  // no partial copy, no backup
    }
}

// The commit is refused before anything moves: the database stays under its own name.
TEST(ProductDatabase, ACopyThatCannotBeMovedIntoPlaceLeavesTheDatabaseAsItWas) {
    Machine m;
    m.fs.writeFile(in("vl_data.mdb"), "the clinic's records");
    m.fs.commitFault = [](const std::string&) -> OsError { return os_error::kAccessDenied; };
    const auto before = m.names();

    const install::DatabaseOutcome outcome = m.install();

    EXPECT_FALSE(outcome.copied);
    EXPECT_EQ(outcome.keptAs, "");
    EXPECT_EQ(outcome.failure, "cannot move the copy into place as " + in("vl_data.mdb") + ": " +
                                   windowsErrorText(os_error::kAccessDenied) + "; the existing database stays " +
                                   in("vl_data.mdb"));
    EXPECT_EQ(m.fs.readFile(in("vl_data.mdb")), "the clinic's records");
    EXPECT_EQ(m.names(), before);
}

// Whether `path` is vl_data.mdb itself or a file the log names (letter case aside).
bool reachable(const Machine& m, const std::string& path) {
    const std::string wanted = ascii::toUpper(path);
    if (wanted == ascii::toUpper(in("vl_data.mdb"))) return true;
    for (const std::string& line : m.notes.linesAfterAPowerCut())
        if (ascii::toUpper(line).find(wanted) != std::string::npos) return true;
    return false;
}

// Every fault the swap can meet: a power cut at each of its steps and each of ReplaceFile's
// partial outcomes. At every one the clinic's rows are under vl_data.mdb or under a backup the
// log named, and forced to the disk, before the swap began, and vl_data.mdb, where it is, is
// never a zero-filled copy.
TEST(ProductDatabase, AtEveryFaultTheClinicsRowsAreWhereTheLogLeads) {
    using Step = testing::FaultyFileSystem::DurableStep;
    const std::string backup = in("vl_data.2026-12-16_0930.mdb");
    const std::string blank = largeTemplate();
    struct Case {
        const char* what;
        std::optional<Step> cutAt;  // the power goes at this step
        OsError replaceOutcome;     // else ReplaceFile fails with this
        bool backupHeld;            // a program holds the backup name's file: no move back
        const char* database;       // vl_data.mdb afterwards (nullptr: none)
        const char* backedUp;       // the backup afterwards (nullptr: none)
        std::string failure;        // the end of the outcome's failure
    };
    const std::string stays = "; the existing database stays " + in("vl_data.mdb");
    const Case cases[] = {
        {"power cut after the copy", Step::copyWritten, 0, false, kClinicRows, nullptr, ""},
        {"power cut after the flush", Step::copyFlushed, 0, false, kClinicRows, nullptr, ""},
        {"power cut inside the swap", Step::targetMovedAside, 0, false, nullptr, kClinicRows, ""},
        {"the database cannot be removed", std::nullopt, os_error::kUnableToRemoveReplaced, false, kClinicRows, nullptr,
         windowsErrorText(os_error::kUnableToRemoveReplaced) + stays},
        {"the copy cannot take the name", std::nullopt, os_error::kUnableToMoveReplacement, false, kClinicRows, nullptr,
         windowsErrorText(os_error::kUnableToMoveReplacement) + stays},
        {"the database is left under the backup name and moved back", std::nullopt, os_error::kUnableToMoveReplacement2,
         false, kClinicRows, nullptr,
         windowsErrorText(os_error::kUnableToMoveReplacement2) + "; the existing database is back as " +
             in("vl_data.mdb")},
        {"the database is left under the backup name for good", std::nullopt, os_error::kUnableToMoveReplacement2, true,
         nullptr, kClinicRows,
         windowsErrorText(os_error::kUnableToMoveReplacement2) + "; the existing database is now " + backup},
    };
    for (const Case& c : cases) {
        Machine m;
        m.clock.time = {2026, 12, 16, 9, 30, 41};
        m.fs.writeFile(in("vl_data.mdb"), kClinicRows);
        bool cut = false;
        m.fs.atDurableStep = [&](const std::string&, Step step) {
            if (step != c.cutAt) return;
            cut = true;
            m.fs.cutPower();
            throw PowerCut{};
        };
        m.fs.replaceFault = [&](const std::string&) { return c.replaceOutcome; };
        if (c.backupHeld) m.fs.lockedPaths.push_back(backup);

        std::optional<install::DatabaseOutcome> outcome;
        try {
            outcome = m.install();
        } catch (const PowerCut&) {
        }

        EXPECT_EQ(cut, c.cutAt.has_value()) << c.what;
        m.fs.lockedPaths.clear();
        EXPECT_EQ(m.fs.exists(in("vl_data.mdb")), c.database != nullptr) << c.what;
        if (c.database) {
            EXPECT_EQ(m.fs.readFile(in("vl_data.mdb")), c.database) << c.what;
        }
        EXPECT_EQ(m.fs.exists(backup), c.backedUp != nullptr) << c.what;
        if (c.backedUp) {
            EXPECT_EQ(m.fs.readFile(backup), c.backedUp) << c.what;
        }
        for (const std::string& path : m.fs.allPaths())
            if (m.fs.readFile(path) == kClinicRows) {
                EXPECT_TRUE(reachable(m, path)) << c.what << ": " << path;
            }
        if (!outcome) continue;
        EXPECT_FALSE(outcome->copied) << c.what;
        EXPECT_TRUE(endsWith(outcome->failure, c.failure)) << c.what << ": " << outcome->failure;
        EXPECT_EQ(outcome->keptAs, c.backedUp ? backup : "") << c.what;
        for (const std::string& name : m.names()) {
            EXPECT_FALSE(isStagedFileName(name)) << c.what << ": " << name;
        }
    }
}

// The copy is forced to the disk before it takes the database's name: a power cut right after
// the run leaves the template's bytes, not a zero-filled file of its size.
TEST(ProductDatabase, APowerCutAfterTheRunLeavesTheNewDatabaseWhole) {
    for (const bool existing : {false, true}) {
        Machine m;
        if (existing) m.fs.writeFile(in("vl_data.mdb"), kClinicRows);
        const install::DatabaseOutcome outcome = m.install();
        m.fs.cutPower();
        EXPECT_TRUE(outcome.copied) << existing << ": " << outcome.failure;
        EXPECT_EQ(m.fs.readFile(in("vl_data.mdb")), largeTemplate()) << existing;
        if (existing) {
            EXPECT_EQ(m.fs.readFile(outcome.keptAs), kClinicRows);
        }
    }
}

// The backup is named in the log before the swap, and the swap never replaces a database that
// appeared while the copy was written.
TEST(ProductDatabase, TheBackupIsNamedBeforeTheSwapAndANewcomerIsNeverReplaced) {
    {
        Machine m;
        m.fs.writeFile(in("vl_data.mdb"), kClinicRows);
        bool namedBeforeTheSwap = false;
        m.fs.replaceFault = [&](const std::string&) -> OsError {
            namedBeforeTheSwap = m.notes.mention("database: about to keep the existing vl_data.mdb as " +
                                                 in("vl_data.2026-12-16_0930.mdb") +
                                                 ", and put the new copy in its place");
            return 0;
        };
        EXPECT_TRUE(m.install().copied);
        EXPECT_TRUE(namedBeforeTheSwap) << ::testing::PrintToString(m.notes.lines);
    }
    Machine m;
    m.fs.commitFault = [&m](const std::string&) -> OsError {
        // Another program makes a database after the step found none, just before the swap.
        m.fs.writeFile(in("vl_data.mdb"), "made meanwhile");
        return 0;
    };
    const install::DatabaseOutcome outcome = m.install();
    EXPECT_FALSE(outcome.copied);
    EXPECT_EQ(outcome.failure, "cannot move the copy into place as " + in("vl_data.mdb") + ": " +
                                   windowsErrorText(os_error::kAlreadyExists));
    EXPECT_EQ(m.fs.readFile(in("vl_data.mdb")), "made meanwhile");
}

TEST(ProductDatabase, ADiskThatFillsLeavesNoPartialDatabaseWhereThereWasNone) {
    Machine m;
    m.fs.writeFault = [](const std::string&, std::uint64_t written) -> OsError {
        return written > 0 ? os_error::kDiskFull : 0;
    };
    const install::DatabaseOutcome outcome = m.install();
    EXPECT_FALSE(outcome.copied);
    EXPECT_FALSE(m.fs.exists(in("vl_data.mdb")));
}

TEST(ProductDatabase, AnExistingDatabaseIsKeptAsADatedBackupAndTheTemplateTakesItsPlace) {
    Machine m;
    m.fs.writeFile(in("vl_data.mdb"), "the clinic's records");
    m.clock.time = {2026, 12, 16, 9, 30, 41};

    const install::DatabaseOutcome outcome = m.install(true);

    EXPECT_TRUE(outcome.copied) << outcome.failure;
    EXPECT_EQ(outcome.keptAs, in("vl_data.2026-12-16_0930.mdb"));
    EXPECT_EQ(m.fs.readFile(outcome.keptAs), "the clinic's records");
    EXPECT_EQ(m.fs.readFile(in("vl_data.mdb")), "DEMO");
    // The new database is stamped with the moment it was written (DOS: 2-second steps).
    EXPECT_EQ(m.fs.stampOf(in("vl_data.mdb")).date, ((2026 - 1980) << 9) | (12 << 5) | 16);
    EXPECT_EQ(m.fs.stampOf(in("vl_data.mdb")).time, (9 << 11) | (30 << 5) | 20);
}

TEST(ProductDatabase, BackupsOfOneMinuteNeverOverwriteEachOther) {
    Machine m;
    m.fs.writeFile(in("vl_data.mdb"), "first");
    // Another spelling of the same name is the same file on Windows: taken too.
    m.fs.writeFile(in("VL_DATA.2026-12-16_0930_2.MDB"), "left by hand");

    const auto first = m.install();
    m.fs.writeFile(in("vl_data.mdb"), "second");
    const auto second = m.install();

    EXPECT_EQ(first.keptAs, in("vl_data.2026-12-16_0930.mdb"));
    EXPECT_EQ(second.keptAs, in("vl_data.2026-12-16_0930_3.mdb"));
    EXPECT_EQ(m.fs.readFile(first.keptAs), "first");
    EXPECT_EQ(m.fs.readFile(in("vl_data.2026-12-16_0930_2.mdb")), "left by hand");
    EXPECT_EQ(m.fs.readFile(second.keptAs), "second");
    EXPECT_EQ(m.fs.readFile(in("vl_data.mdb")), largeTemplate());
}

TEST(ProductDatabase, BackupNamesCarryTheLocalMinuteAndASuffixAfterTheFirst) {
    const LocalTime newYear{2027, 1, 2, 0, 5, 59};
    EXPECT_EQ(install::databaseBackupName(newYear, 1), "vl_data.2027-01-02_0005.mdb");
    EXPECT_EQ(install::databaseBackupName(newYear, 2), "vl_data.2027-01-02_0005_2.mdb");
    EXPECT_EQ(install::databaseBackupName(newYear, 12), "vl_data.2027-01-02_0005_12.mdb");
}

}  // namespace
}  // namespace velmora
