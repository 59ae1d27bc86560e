// The database swap: ReplaceFile for a database alone; for one with companions, its row
// companions copied under the backup's names, then the renames, so that the clinic's rows are
// whole under one name or the other at every instant.
#include "install/database_swap.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "common/text_result.h"
#include "install/staged_copy.h"

namespace velmora::install {

namespace {

std::string reason(const FileSystem& fileSystem, const std::string& what, OsError error) {
    return failureOf(fileSystem, what, error).text;
}

std::string staysAt(const std::string& database) { return "; the existing database stays " + database; }
std::string backAs(const std::string& database) { return "; the existing database is back as " + database; }
std::string nowAt(const std::string& backup) { return "; the existing database is now " + backup; }

DatabaseOutcome failed(std::string failure) {
    DatabaseOutcome outcome;
    outcome.failure = std::move(failure);
    return outcome;
}

// ReplaceFile's partial outcomes, each with where the existing database is.
DatabaseOutcome replaceAlone(FileSystem& fileSystem, StagedFile& copy, const DosDateTime& stamp,
                             const DatabaseSwap& swap) {
    DatabaseOutcome outcome;
    const OsError error = copy.commitKeeping(stamp, file_attr::kArchive, swap.backup);
    if (error == os_error::kSuccess) {
        outcome.copied = true;
        outcome.keptAs = swap.backup;
        return outcome;
    }
    outcome.failure = reason(fileSystem, "cannot move the copy into place as " + swap.database, error);
    if (error != os_error::kUnableToMoveReplacement2) {
        outcome.failure += staysAt(swap.database);
        return outcome;
    }
    // Stopped half-way with the database under its backup name: it goes back under its own name,
    // so the run leaves things as they were, or it stays where the log already says.
    if (fileSystem.moveFile(swap.backup, swap.database) == os_error::kSuccess) {
        outcome.failure += backAs(swap.database);
        return outcome;
    }
    outcome.failure += nowAt(swap.backup);
    outcome.keptAs = swap.backup;
    return outcome;
}

// A whole copy of `from` under the free name `to`, on the disk before it takes the name; empty,
// or why it could not be made.
std::string copyDurably(FileSystem& fileSystem, const std::string& from, const std::string& to,
                        const DosDateTime& stamp) {
    TextResult<std::unique_ptr<StagedFile>> staged = stageCopy(fileSystem, from, from, to);
    if (!staged) return staged.failure();
    if (const OsError error = (*staged)->commitKeeping(stamp, file_attr::kArchive, {}))
        return reason(fileSystem, "cannot write " + to, error);
    return {};
}

// The swap of a database with companions, step by step, with what each failure must undo.
class CompanionSwap {
public:
    CompanionSwap(FileSystem& fileSystem, StagedFile& copy, const DosDateTime& stamp, const DatabaseSwap& swap)
        : fileSystem_(fileSystem),
          copy_(copy),
          stamp_(stamp),
          swap_(swap) {}

    DatabaseOutcome run() {
        // The lock files first: they hold no rows, so moving them changes nothing of the data,
        // and one that another program holds shows the database in use before anything else
        // has moved.
        for (const CompanionKind& kind : swap_.companions) {
            if (kind.holds != CompanionHolds::openers) continue;
            if (const OsError error = fileSystem_.moveFile(beside(kind), kept(kind)))
                return untouched(reason(fileSystem_, "cannot move " + beside(kind) + " to " + kept(kind), error));
            moved_.push_back(kind);
        }
        // The journals copied under the backup's names, on the disk, before the database takes
        // that name: the moment it does, it has them beside it.
        for (const CompanionKind& kind : swap_.companions) {
            if (kind.holds != CompanionHolds::rows) continue;
            if (std::string failure = copyDurably(fileSystem_, beside(kind), kept(kind), stamp_); !failure.empty())
                return untouched(std::move(failure));
            copied_.push_back(kind);
        }
        if (const OsError error = fileSystem_.moveFile(swap_.database, swap_.backup))
            return untouched(reason(fileSystem_, "cannot keep " + swap_.database + " as " + swap_.backup, error));
        // The database's rows are whole under the backup's name now: the old journals go from
        // beside its own name, which no new database takes while one is left there.
        bool removedOne = false;
        for (const CompanionKind& kind : copied_) {
            if (const OsError error = fileSystem_.deleteFile(beside(kind))) {
                std::string failure = reason(fileSystem_, "cannot remove " + beside(kind), error) +
                                      ": the new copy is not put beside it";
                if (!removedOne && fileSystem_.moveFile(swap_.backup, swap_.database) == os_error::kSuccess)
                    return untouched(std::move(failure), backAs(swap_.database));
                return keptOnly(std::move(failure));
            }
            removedOne = true;
        }
        if (const OsError error = copy_.commitKeeping(stamp_, file_attr::kArchive, {}))
            return keptOnly(reason(fileSystem_, "cannot move the copy into place as " + swap_.database, error));
        DatabaseOutcome outcome = kept();
        outcome.copied = true;
        return outcome;
    }

private:
    std::string beside(const CompanionKind& kind) const { return companionPath(swap_.database, kind); }
    std::string kept(const CompanionKind& kind) const { return companionPath(swap_.backup, kind); }

    // The database is under the backup's name with all its companions.
    DatabaseOutcome kept() const {
        DatabaseOutcome outcome;
        outcome.keptAs = swap_.backup;
        for (const CompanionKind& kind : swap_.companions) outcome.keptCompanions.push_back(kept(kind));
        return outcome;
    }
    DatabaseOutcome keptOnly(std::string failure) const {
        DatabaseOutcome outcome = kept();
        outcome.failure = std::move(failure) + nowAt(swap_.backup);
        return outcome;
    }

    // The database under its own name again with its companions: the copies made go, the lock
    // files come back. A copy that cannot go is a copy only, beside no database of its name: the
    // clinic's rows are where the outcome says either way.
    DatabaseOutcome untouched(std::string failure, const std::string& where = {}) {
        for (const CompanionKind& kind : copied_) fileSystem_.deleteFile(kept(kind)).ignore();
        for (const CompanionKind& kind : moved_)
            if (const OsError error = fileSystem_.moveFile(kept(kind), beside(kind)))
                failure += "; " + reason(fileSystem_, kept(kind) + " cannot be moved back", error);
        return failed(std::move(failure) + (where.empty() ? staysAt(swap_.database) : where));
    }

    FileSystem& fileSystem_;
    StagedFile& copy_;
    const DosDateTime& stamp_;
    const DatabaseSwap& swap_;
    std::vector<CompanionKind> moved_;   // lock files under the backup's names
    std::vector<CompanionKind> copied_;  // journals copied under the backup's names
};

}  // namespace

DatabaseOutcome swapInNewDatabase(FileSystem& fileSystem, StagedFile& copy, const DosDateTime& stamp,
                                  const DatabaseSwap& swap) {
    if (swap.companions.empty()) return replaceAlone(fileSystem, copy, stamp, swap);
    return CompanionSwap(fileSystem, copy, stamp, swap).run();
}

}  // namespace velmora::install
