// The swap of the install run's new database for the one in the install directory: the existing
// database, with the companion files that are part of it, kept under a backup name.
#pragma once

#include <string>
#include <vector>

#include "install/database_companions.h"
#include "platform/file_system.h"

namespace velmora::install {

// What the database step did, for the log and the completion page.
struct DatabaseOutcome {
    // The new database is in place under its name.
    bool copied = false;
    // The full path the existing database is under now that the step is over, when it is no
    // longer under its own name; empty when there was none or it stays where it was. Set also when
    // the swap stopped with the database under its backup name.
    std::string keptAs;
    // The companions kept with it, each under the backup's companion name (full paths).
    std::vector<std::string> keptCompanions;
    // Why the step failed, with where the existing database is, as the log words it; empty when
    // the new database was put in place.
    std::string failure;
};

// The files of one swap: the database's path, the free backup name it is kept under (its
// companion names free too), and the companions that lie beside the database.
struct DatabaseSwap {
    std::string database;
    std::string backup;
    std::vector<CompanionKind> companions;
};

// Puts `copy` (written and forced to the disk) in place of the existing database, which is kept
// under `swap.backup` together with its companions. At every instant the existing database's
// committed rows are under its own name or under the backup's, each with its companions beside
// it, and a new database never takes a name beside which an old journal lies. Where the swap
// cannot go on, everything is put back where it can be, and the failure says where the database
// is. Without companions it is one ReplaceFile.
DatabaseOutcome swapInNewDatabase(FileSystem& fileSystem, StagedFile& copy, const DosDateTime& stamp,
                                  const DatabaseSwap& swap);

}  // namespace velmora::install
