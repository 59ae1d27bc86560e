// The start-up check of the archive the window opened against the program's own binding: a
// program bound to an archive installs from that archive alone.
#pragma once

#include <string>

#include "common/text_result.h"
#include "host/archive_binding.h"
#include "log/setup_log.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "zip/unzipper.h"

namespace velmora {

// Runs once FormCreate has opened the archive in `unzipper` and before the window is shown, on the
// very file the reader reads (which no one can write while it is open). Bound to no archive: a
// log line, and the program goes on as it always did. Bound, and the archive's SHA-256 is the
// bound one: a log line naming it. Otherwise (another archive, one that cannot be read to its
// end, an own block that cannot be read): the reason in the log and in an error box of `dialogs`
// (the run's, which log it and answer it unseen where boxes are suppressed), and the program ends
// with kExitArchiveMismatch (ProgramEnded) before anything is installed. No archive open:
// FormCreate told why, and nothing can ever be extracted.
void checkArchiveBinding(const TextResult<ArchiveBinding>& binding, zip::Unzipper& unzipper, FileSystem& fileSystem,
                         const std::string& programPath, log::SetupLog& log, Dialogs& dialogs);

}  // namespace velmora
