// The install run's product database: the template copied to vl_data.mdb, an existing one kept.
#pragma once

#include <string>
#include <vector>

#include "install/needed_file.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace velmora::install {

// What the database step did, for the log and the completion page.
struct DatabaseOutcome {
    bool copied = false;
    // The full path the existing database was moved to; empty when there was none to keep. Set
    // also when the copy failed afterwards and the database could not be moved back.
    std::string keptAs;
    // Why the copy failed, as the log words it; empty when it was copied.
    std::string failure;
};

// Copies demodb.mdb (`demoData`) or blankdb.mdb in `installDir` to vl_data.mdb beside them. The
// copy is written under a temporary name and moved into place only when complete, so a copy
// that fails (a full disk, a missing template) leaves no partial file and an existing
// vl_data.mdb as it was. An existing vl_data.mdb is first renamed to a backup dated by `clock`
// in local time, vl_data.YYYY-MM-DD_HHMM.mdb (then _2, _3, ... before ".mdb" when that name is
// taken): the clinic's data is never overwritten. Never raises: the run goes on without it.
DatabaseOutcome InstallProductDatabase(FileSystem& fileSystem, Clock& clock, const std::string& installDir,
                                       bool demoData);

// The template's file name in the install directory: "demodb.mdb" or "blankdb.mdb".
const char* DatabaseTemplateName(bool demoData);

// Both templates, with the choice that copies each.
std::vector<NeededFile> DatabaseTemplates();

// The backup's name for the moment `time` and the attempt `attempt` (1 for the plain name).
std::string DatabaseBackupName(const LocalTime& time, int attempt);

}  // namespace velmora::install
