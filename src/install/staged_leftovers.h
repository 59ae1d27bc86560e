// The staged files a run that was stopped (killed, or cut off by a power cut) left in a folder
// the install run writes, removed by the next run.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace velmora::install {

// One staged file found, and what its deletion gave: 0 removed, 32 held open by a running setup.
struct LeftoverOutcome {
    std::string path;
    OsError error = 0;
};

// Deletes, in `folder`, every file with the name the adapters give staged files
// (platform/staged_file_name.h), and nothing else: no file of another name, no folder. A setup
// holds each of its staged files open without delete sharing until it is committed or given
// up, so the file of a setup still running refuses the deletion (32) and is kept: the system
// itself tells a leftover from a file in use. A folder that cannot be listed has nothing found.
std::vector<LeftoverOutcome> removeStagedLeftovers(FileSystem& fileSystem, const std::string& folder);

// The outcome as one line of the setup log, in the file system's words.
std::string logLineOf(const LeftoverOutcome& outcome, const FileSystem& fileSystem);

}  // namespace velmora::install
