// The log's words for each exit code of the program.
#include "log/exit_code_meaning.h"

#include "common/exit_codes.h"

namespace velmora::log {

const char* exitCodeMeaning(int exitCode) {
    switch (exitCode) {
        case kExitCompleted: return "the installation completed";
        case kExitCannotStart: return "the setup could not start";
        case kExitCancelled: return "cancelled";
        case kExitFatal: return "ended at once after a fatal error";
        case kExitStuck: return "an error left the wizard on a page it cannot pass";
        case kExitNothingToUpdate: return "nothing to update";
        case kExitUpdatePage: return "the update page was reached";
        case kExitPartlyInstalled: return "the installation completed, but parts of it failed";
        case kExitArchiveMismatch: return "the archive is not the one this program is bound to";
        case kExitAnotherSetupRunning: return "another setup is already running";
        default: return "unknown";
    }
}

}  // namespace velmora::log
