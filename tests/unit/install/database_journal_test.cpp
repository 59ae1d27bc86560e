// The database step with the companion files of the clinic's database beside it (a hot journal, a
// write-ahead log, a lock file): they travel with the database to its backup's names, the new
// database never takes a name beside an old journal, and at every instant of the swap the
// clinic's committed rows are whole under one name the log leads to.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/ascii.h"
#include "unit/install/database_step_machine.h"

namespace velmora {
namespace {

using namespace testing::database_step;

// A writer of the database was killed in mid-transaction: the file holds its uncommitted pages,
// the journal what they replaced. Only the two together are the committed rows.
constexpr const char* kHotJournal = "the pages the transaction changed, as committed";
const std::string kDatabase = in("vl_data.mdb");
const std::string kBackup = in("vl_data.2026-12-16_0930.mdb");

void plantClinicDatabase(Machine& m, const std::vector<std::string>& companions) {
    m.fs.writeFile(kDatabase, kClinicRows);
    for (const std::string& suffix : companions) m.fs.writeFile(kDatabase + suffix, kHotJournal + suffix);
}

TEST(DatabaseJournal, TheCompanionsGoWithTheDatabaseUnderTheBackupsNames) {
    struct Case {
        const char* what;
        std::vector<std::string> beside;  // the companions' suffixes beside vl_data.mdb
        std::vector<std::string> kept;    // their names beside the backup
    };
    const Case cases[] = {
        {"a hot rollback journal", {"-journal"}, {"vl_data.2026-12-16_0930.mdb-journal"}},
        {"a write-ahead log and its index",
         {"-wal", "-shm"},
         {"vl_data.2026-12-16_0930.mdb-wal", "vl_data.2026-12-16_0930.mdb-shm"}},
        {"a lock file no program holds", {".ldb"}, {"vl_data.2026-12-16_0930.ldb"}},
    };
    for (const Case& c : cases) {
        Machine m;
        std::vector<std::string> beside;
        for (const std::string& suffix : c.beside)
            beside.push_back(suffix[0] == '.' ? in("vl_data" + suffix) : kDatabase + suffix);
        m.fs.writeFile(kDatabase, kClinicRows);
        for (const std::string& path : beside) m.fs.writeFile(path, "companion " + path);

        const install::DatabaseOutcome outcome = m.install();

        EXPECT_TRUE(outcome.copied) << c.what << ": " << outcome.failure;
        EXPECT_EQ(outcome.keptAs, kBackup) << c.what;
        std::vector<std::string> kept;
        for (const std::string& name : c.kept) kept.push_back(in(name));
        EXPECT_EQ(outcome.keptCompanions, kept) << c.what;
        EXPECT_EQ(m.fs.readFile(kBackup), kClinicRows) << c.what;
        for (std::size_t i = 0; i < beside.size(); ++i) {
            EXPECT_EQ(m.fs.readFile(kept[i]), "companion " + beside[i]) << c.what;
            EXPECT_FALSE(m.fs.exists(beside[i])) << c.what << ": " << beside[i] << " left beside the new database";
        }
        EXPECT_EQ(m.fs.readFile(kDatabase), largeTemplate()) << c.what;
        std::string intent = "database: about to keep the existing vl_data.mdb as " + kBackup;
        for (std::size_t i = 0; i < beside.size(); ++i)
            intent += ", with " + beside[i].substr(beside[i].rfind('\\') + 1) + " as " + c.kept[i];
        EXPECT_EQ(m.notes.linesAfterAPowerCut(),
                  std::vector<std::string>{intent + ", and put the new copy in its place"})
            << c.what;
    }
}

// The engine would apply a journal to any database that takes its name: a journal left without
// its database keeps the new copy out, and stays as it is.
TEST(DatabaseJournal, AJournalWithoutItsDatabaseKeepsTheNewCopyOut) {
    Machine m;
    m.fs.writeFile(kDatabase + "-journal", kHotJournal);
    const std::vector<std::string> before = m.names();

    const install::DatabaseOutcome outcome = m.install();

    EXPECT_FALSE(outcome.copied);
    EXPECT_EQ(outcome.failure, "cannot move the copy into place as " + kDatabase +
                                   ": vl_data.mdb-journal lies beside it without its database, and would be "
                                   "applied to the new one");
    EXPECT_FALSE(m.fs.exists(kDatabase));
    EXPECT_EQ(m.fs.readFile(kDatabase + "-journal"), kHotJournal);
    EXPECT_EQ(m.names(), before);
}

// Where the clinic's committed rows are whole: a database file with its clinic's rows and every
// journal it had beside it (the log's index holds no rows), under vl_data.mdb or under a backup
// name the log forced to the disk names. Empty when they are nowhere.
std::string whereTheRowsAreWhole(const Machine& m, const std::vector<std::string>& companions) {
    std::vector<std::string> named{kDatabase};
    for (const std::string& line : m.notes.linesAfterAPowerCut())
        if (ascii::toUpper(line).find(ascii::toUpper(kBackup)) != std::string::npos) named.push_back(kBackup);
    for (const std::string& database : named) {
        bool whole = m.fs.readFile(database) == kClinicRows;
        for (const std::string& suffix : companions)
            if (suffix != "-shm") whole = whole && m.fs.readFile(database + suffix) == kHotJournal + suffix;
        if (whole) return database;
    }
    return {};
}

// The new database never lies under vl_data.mdb with an old journal beside it.
bool newDatabaseBesideAnOldJournal(Machine& m) {
    return m.fs.readFile(kDatabase) == largeTemplate() &&
           (m.fs.exists(kDatabase + "-journal") || m.fs.exists(kDatabase + "-wal"));
}

// The power goes at each instant of the swap in turn (each write forced to the disk, each rename,
// removal and new name), until the step runs to its end.
TEST(DatabaseJournal, APowerCutAtAnyInstantLeavesTheCommittedRowsWhereTheLogLeads) {
    for (const std::vector<std::string>& companions :
         {std::vector<std::string>{"-journal"}, std::vector<std::string>{"-wal", "-shm"}}) {
        for (int cutAt = 1;; ++cutAt) {
            Machine m;
            plantClinicDatabase(m, companions);
            int instant = 0;
            const auto maybeCut = [&] {
                if (++instant != cutAt) return;
                m.fs.cutPower();
                throw PowerCut{};
            };
            m.fs.atDurableStep = [&](const std::string&, testing::FaultyFileSystem::DurableStep) { maybeCut(); };
            m.fs.afterNameChange = [&](const std::string&) { maybeCut(); };

            bool cut = false;
            std::optional<install::DatabaseOutcome> outcome;
            try {
                outcome = m.install();
            } catch (const PowerCut&) {
                cut = true;
            }
            const std::string what = companions[0] + ", the power cut at instant " + std::to_string(cutAt);
            EXPECT_NE(whereTheRowsAreWhole(m, companions), "") << what;
            EXPECT_FALSE(newDatabaseBesideAnOldJournal(m)) << what;
            if (cut) continue;
            ASSERT_TRUE(outcome->copied) << what << ": " << outcome->failure;
            EXPECT_EQ(whereTheRowsAreWhole(m, companions), kBackup) << what;
            EXPECT_GT(cutAt, 5) << "the swap has fewer instants than its steps";
            break;
        }
    }
}

// Each step of the swap refused in turn: the committed rows stay whole, under vl_data.mdb when
// nothing had to move for good (the copies made go again), else under the backup the outcome
// names; and the new database never takes the name while an old journal lies beside it.
TEST(DatabaseJournal, AStepThatIsRefusedLeavesTheRowsWholeAndSaysWhere) {
    struct Case {
        const char* what;
        std::vector<std::string> companions;
        std::function<void(Machine&)> fault;
        const char* rowsUnder;  // vl_data.mdb or the backup
        std::string failureEnd;
    };
    const std::string stays = "; the existing database stays " + kDatabase;
    const Case cases[] = {
        {"the database's program holds its lock file",
         {"-journal"},
         [](Machine& m) {
             m.fs.writeFile(in("vl_data.ldb"), "who has it open");
             m.fs.heldSharingReadWrite.push_back(in("vl_data.ldb"));
         },
         "vl_data.mdb",
         stays},
        {"the disk fills as the journal is copied",
         {"-journal"},
         [](Machine& m) {
             m.fs.writeFault = [](const std::string& target, std::uint64_t) -> OsError {
                 return endsWith(target, "-journal") ? os_error::kDiskFull : 0;
             };
         },
         "vl_data.mdb",
         stays},
        {"the database's program holds the database",
         {"-journal"},
         [](Machine& m) { m.fs.heldSharingReadWrite.push_back(kDatabase); },
         "vl_data.mdb",
         stays},
        {"a program holds the journal",
         {"-journal"},
         [](Machine& m) { m.fs.heldSharingReadWrite.push_back(kDatabase + "-journal"); },
         "vl_data.mdb",
         "; the existing database is back as " + kDatabase},
        {"the log goes, its index is held",
         {"-wal", "-shm"},
         [](Machine& m) { m.fs.heldSharingReadWrite.push_back(kDatabase + "-shm"); },
         "vl_data.mdb",
         stays},
        {"the second journal cannot be removed after the first",
         {"-journal", "-wal"},
         [](Machine& m) { m.fs.heldSharingReadWrite.push_back(kDatabase + "-wal"); },
         "backup",
         "; the existing database is now " + kBackup},
        {"the new copy cannot take the free name",
         {"-journal"},
         [](Machine& m) {
             m.fs.commitFault = [](const std::string& target) -> OsError {
                 return target == kDatabase ? os_error::kAccessDenied : 0;
             };
         },
         "backup",
         "; the existing database is now " + kBackup},
    };
    for (const Case& c : cases) {
        Machine m;
        plantClinicDatabase(m, c.companions);
        c.fault(m);
        const std::vector<std::string> before = m.names();

        const install::DatabaseOutcome outcome = m.install();

        EXPECT_FALSE(outcome.copied) << c.what;
        EXPECT_TRUE(endsWith(outcome.failure, c.failureEnd)) << c.what << ": " << outcome.failure;
        const bool backedUp = std::string(c.rowsUnder) == "backup";
        EXPECT_EQ(whereTheRowsAreWhole(m, c.companions), backedUp ? kBackup : kDatabase) << c.what;
        EXPECT_EQ(outcome.keptAs, backedUp ? kBackup : "") << c.what;
        EXPECT_FALSE(newDatabaseBesideAnOldJournal(m)) << c.what;
        if (!backedUp) {
            EXPECT_EQ(m.names(), before) << c.what;  // every name as it was, no copy left
        }
    }
}

}  // namespace
}  // namespace velmora
