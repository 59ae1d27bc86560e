// Emptying and removing the temp folder under the install directory: the setup's own files only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/link_check.h"

namespace velmora::install {

// What the cleanup did, for the log.
struct TempCleanupOutcome {
    struct Kept {
        std::string name;  // as the folder lists it
        std::string why;
    };
    std::string folder;             // the temp folder; empty for an unknown install directory
    bool found = false;             // there was one
    std::optional<FoundLink> link;  // it is a link: nothing in it was touched
    std::vector<Kept> kept;         // entries left in it
    bool removed = false;
};

// A setup run puts only the manifest's copy into installDir + "\temp", and that is all the
// cleanup deletes, as a file, when its attribute bits lie within 0x3F; everything else in the
// folder stays, named in the outcome. The folder is removed only when that left it empty, and
// is never entered when it is a link (below the install directory) or through a subfolder. An
// empty install directory is unknown, not the root of the current drive: nothing is touched.
TempCleanupOutcome ClearTempFolder(FileSystem& fileSystem, const std::string& installDir);

// The log's lines: each entry kept and why, then whether the folder went. None when there was no
// temp folder.
std::vector<std::string> logLinesOf(const TempCleanupOutcome& outcome);

}  // namespace velmora::install
