// The install run's product database: the template copied to vl_data.mdb, an existing one kept.
#pragma once

#include <string>
#include <vector>

#include "install/database_swap.h"
#include "install/install_progress.h"
#include "install/needed_file.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace velmora::install {

// Copies demodb.mdb (`demoData`) or blankdb.mdb in `installDir` to vl_data.mdb beside them. The
// copy is written under a temporary name, forced to the disk, and only then swapped into place,
// so a copy that fails (a full disk, a missing template) leaves no partial file and an existing
// vl_data.mdb as it was, and a power cut at any instant leaves the clinic's data under
// vl_data.mdb or under the backup the log names. An existing vl_data.mdb becomes a backup dated
// by `clock` in local time, vl_data.YYYY-MM-DD_HHMM.mdb (then _2, _3, ... before ".mdb" when that
// name or one of its companion names is taken), with its companion files (a journal, a lock file:
// database_companions.h) under the backup's companion names. What the swap is about to do is
// logged through `progress` before it begins, and forced to the disk: the clinic's data is never
// overwritten, a database that appears while the copy is written is never replaced, and the new
// database never takes a name beside which an old journal lies. Never raises: the run goes on
// without it.
DatabaseOutcome installProductDatabase(FileSystem& fileSystem, Clock& clock, const std::string& installDir,
                                       bool demoData, InstallProgress& progress);

// The template's file name in the install directory: "demodb.mdb" or "blankdb.mdb".
const char* databaseTemplateName(bool demoData);

// Both templates, with the choice that copies each.
std::vector<NeededFile> databaseTemplates();

// The backup's name for the moment `time` and the attempt `attempt` (1 for the plain name).
std::string databaseBackupName(const LocalTime& time, int attempt);

}  // namespace velmora::install
